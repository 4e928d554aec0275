#pragma once

// What the bank pager, the tabs and the rescue phrases show, decided without a window.

#include <QHash>
#include <QList>
#include <QString>
#include <optional>
#include <set>

#include "interview/bank/interview_entry.h"
#include "interview/reply/reply_assist_types.h"
#include "model/notch_answer_selection.h"
#include "ui/windows/notch_answer_hot_keys.h"

namespace orvane::prompter_modules {

// The bank's positions by entry id, built once per bank change so that a streamed answer never
// scans the bank.
class PagerIndex {
 public:
  PagerIndex() = default;
  explicit PagerIndex(const QList<InterviewEntry>& entries);
  // The hit's position when the bank holds that very entry (every field equal).
  std::optional<qsizetype> positionOf(const InterviewEntry& hit,
                                      const QList<InterviewEntry>& entries) const;

 private:
  QHash<qint64, qsizetype> firstById_;
};

// "i/n · question" for a hit in the bank, the question alone for a hit no longer in it, else
// the bank's size ("题库 · n 题", the only part converted for Traditional Chinese).
QString pagerTitle(qsizetype entries, std::optional<qsizetype> position,
                   const std::optional<InterviewEntry>& hit);
inline const char* kSamplePagerTitle = "3/42 · 入社後、どんな仕事に挑戦したいですか？";

// The same guard the store's deepening applies.
bool deepenEnabled(bool hasHeard, bool hasShownAnswer, bool answerThinking, bool rewriteThinking);

// The menu's label of a recent question: its bank question, else what was heard, trimmed; from
// 37 characters on, the first 35 and "…".
QString historyLabel(const AnsweredQuestion& item);

struct BankSection {
  QString source;
  QList<InterviewEntry> entries;

  bool operator==(const BankSection&) const = default;
};
// One section per source in the order each source first appears, entries in bank order.
QList<BankSection> bankSections(const QList<InterviewEntry>& entries);

// `base`, and the action's shortcut in brackets while its hot key is registered.
QString hintedHelp(const QString& base, NotchAnswerHotKeyAction action,
                   const std::set<NotchAnswerHotKeyAction>& available);
// A tab's help: its shortcut alone while registered, else the tab's title.
QString tabHelp(NotchAnswerTab tab, const std::set<NotchAnswerHotKeyAction>& available);
NotchAnswerHotKeyAction tabAction(NotchAnswerTab tab);

// A tab chosen, also the one already chosen: that tab and no rescue phrase.
NotchAnswerSelection choosingTab(NotchAnswerTab tab);

// Font sizes from the layout's answer font size.
double reverseQuestionFontSize(double fontSize);
double cheatItemFontSize(double fontSize);
struct RescueCardFonts {
  double ja = 0;
  double kana = 0;
  double zh = 0;

  bool operator==(const RescueCardFonts&) const = default;
};
RescueCardFonts rescueCardFonts(double fontSize);

// The sample source's company notes.
QString sampleCompanyNotes();

}  // namespace orvane::prompter_modules
