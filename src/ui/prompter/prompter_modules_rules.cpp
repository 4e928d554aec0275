/*
 * Computes titles, labels, sections, tooltips and font sizes as plain values from the arguments.
 * Only PagerIndex keeps state, a map from entry id to list position; its zero-based result goes to
 * pagerTitle, which adds one for display. The tooltip functions depend on the set of registered
 * actions they are given, so a caller must ask again when that set changes.
 */
#include "ui/prompter/prompter_modules_rules.h"

#include <algorithm>

#include "foundation/text.h"
#include "model/text/ui_text_prompter_controls.h"

namespace orvane::prompter_modules {

PagerIndex::PagerIndex(const QList<InterviewEntry>& entries) {
  // Backwards: the first of equal ids is the one kept.
  for (qsizetype i = entries.size() - 1; i >= 0; --i) firstById_[entries[i].id] = i;
}

// An id missing from the index ends the search without a scan. A later entry that shares its id
// with an earlier one is not indexed, so only the scan finds it.
std::optional<qsizetype> PagerIndex::positionOf(const InterviewEntry& hit,
                                                const QList<InterviewEntry>& entries) const {
  const auto found = firstById_.constFind(hit.id);
  // The index may stem from a longer list; without the size check the access below could run past
  // the end.
  if (found == firstById_.constEnd() || *found >= entries.size()) return std::nullopt;
  if (entries[*found] == hit) return *found;
  // A reloaded bank may hold the same entry under another id: compare the rest.
  for (qsizetype i = 0; i < entries.size(); ++i) {
    if (entries[i] == hit) return i;
  }
  return std::nullopt;
}

QString pagerTitle(qsizetype entries, std::optional<qsizetype> position,
                   const std::optional<InterviewEntry>& hit) {
  if (hit) {
    if (!position) return hit->question;
    return QString::number(*position + 1) + QLatin1Char('/') + QString::number(entries) +
           QString::fromUtf8(" · ") + hit->question;
  }
  return UIText::prompterBankCount(int(entries));
}

bool deepenEnabled(bool hasHeard, bool hasShownAnswer, bool answerThinking, bool rewriteThinking) {
  return hasHeard && hasShownAnswer && !answerThinking && !rewriteThinking;
}

QString historyLabel(const AnsweredQuestion& item) {
  const QString label = item.question.value_or(item.heard).trimmed();
  // Counted as a reader sees characters, so a cut never splits an emoji or an accent.
  if (text::graphemeCount(label) < 37) return label;
  // 36 characters stay whole and 37 become 35 plus the ellipsis, so no label exceeds 36.
  return text::graphemePrefix(label, 35) + QString::fromUtf8("…");
}

QList<BankSection> bankSections(const QList<InterviewEntry>& entries) {
  QList<BankSection> sections;
  QHash<QString, qsizetype> bySource;
  for (const InterviewEntry& entry : entries) {
    auto found = bySource.constFind(entry.source);
    if (found == bySource.constEnd()) {
      // The size is read before the append, so it is the new section's index, which stays valid as
      // the list grows.
      found = bySource.insert(entry.source, sections.size());
      sections.append({entry.source, {}});
    }
    sections[*found].entries.append(entry);
  }
  return sections;
}

QString hintedHelp(const QString& base, NotchAnswerHotKeyAction action,
                   const std::set<NotchAnswerHotKeyAction>& available) {
  if (!available.contains(action)) return base;
  return base + QString::fromUtf8("（") + shortcutLabel(action) + QString::fromUtf8("）");
}

NotchAnswerHotKeyAction tabAction(NotchAnswerTab tab) {
  switch (tab) {
    case NotchAnswerTab::answer:
      return NotchAnswerHotKeyAction::answerTab;
    case NotchAnswerTab::reverseQuestions:
      return NotchAnswerHotKeyAction::reverseQuestionsTab;
    case NotchAnswerTab::cheatSheet:
      return NotchAnswerHotKeyAction::cheatSheetTab;
  }
  return NotchAnswerHotKeyAction::answerTab;
}

QString tabHelp(NotchAnswerTab tab, const std::set<NotchAnswerHotKeyAction>& available) {
  const NotchAnswerHotKeyAction action = tabAction(tab);
  return available.contains(action) ? shortcutLabel(action) : toRaw(tab);
}

NotchAnswerSelection choosingTab(NotchAnswerTab tab) { return {tab, std::nullopt}; }

// The floor takes over below 18: 21 gives 17, while 14 would give 10 and becomes 14.
double reverseQuestionFontSize(double fontSize) { return std::max(fontSize - 4, 14.0); }
double cheatItemFontSize(double fontSize) { return std::max(fontSize - 6, 13.0); }

RescueCardFonts rescueCardFonts(double fontSize) {
  return {std::max(fontSize, 15.0), std::max(fontSize - 6, 12.0), std::max(fontSize - 7, 12.0)};
}

QString sampleCompanyNotes() {
  // The module tests expect these sentences and their UTF-8 length, so a changed text needs them
  // changed too.
  return QString::fromUtf8(
      "## 公司亮点\n- 地域の飲食店向けに予約管理サービスを展開\n## 核心业务\n"
      "- 企画と営業の両方に関われる\n## 逆質問\n- 入社1年目の方は、どんな仕事から始めますか？");
}

}  // namespace orvane::prompter_modules
