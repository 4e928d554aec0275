/*
 * Turns a Japanese level into the texts that depend on it and rewrites saved persona lines to
 * match it. One table maps levels to raw values in both directions, and most texts are built on
 * toRaw() with unsure handled apart, since its raw value "none" is not meant for reading. The
 * prompt fragments are fixed literals; only the picker label goes through the localised UIText.
 */
#include "model/japanese_level.h"

#include "foundation/raw_values.h"
#include "foundation/regex.h"
#include "foundation/text.h"
#include "model/text/ui_text_support.h"

namespace orvane {
namespace {

// Spaces and tabs (Unicode Zs and U+0009) but not line breaks.
bool isSpaceOrTab(QChar c) { return c == u'\t' || c.category() == QChar::Separator_Space; }

// The second loop stops at `start`, so an all-blank string gives an empty result, not a negative
// length. Line breaks survive, unlike with QString::trimmed().
QString trimmedSpacesAndTabs(const QString& s) {
  qsizetype start = 0;
  qsizetype end = s.size();
  while (start < end && isSpaceOrTab(s[start])) ++start;
  while (end > start && isSpaceOrTab(s[end - 1])) --end;
  return s.mid(start, end - start);
}

// Compares whole graphemes, so a prefix whose last character carries a combining mark in `s` is
// not a match, as it would be with startsWith().
bool hasCharacterPrefix(const QString& s, const QString& prefix) {
  return text::graphemePrefix(s, text::graphemeCount(prefix)) == prefix;
}

// Serves both as the wording to recognise and as the output for n1 and unsure. If it changes, the
// old text belongs in the legacy set, or saved personas keep it unadjusted.
const QString kGuardrail = QStringLiteral("不要夸大日语水平");

QString guardrail(JapaneseLevel level) {
  // Nothing is higher than N1, and unsure has no level to name, so both get the general wording.
  if (level == JapaneseLevel::n1 || level == JapaneseLevel::unsure) return kGuardrail;
  return QStringLiteral("不要说成比 ") + lineLabel(level) + QStringLiteral(" 更高的日语水平");
}

constexpr auto kRawValues = std::to_array<RawValue<JapaneseLevel>>({
    {JapaneseLevel::n1, u"N1"},
    {JapaneseLevel::n2, u"N2"},
    {JapaneseLevel::n3, u"N3"},
    {JapaneseLevel::n4, u"N4"},
    {JapaneseLevel::n5, u"N5"},
    {JapaneseLevel::unsure, u"none"},
});

}  // namespace

QList<JapaneseLevel> allJapaneseLevels() {
  return {JapaneseLevel::n1, JapaneseLevel::n2, JapaneseLevel::n3,
          JapaneseLevel::n4, JapaneseLevel::n5, JapaneseLevel::unsure};
}

QString toRaw(JapaneseLevel level) { return rawValueOf(kRawValues, level); }

std::optional<JapaneseLevel> japaneseLevelFromRaw(const QString& raw) {
  return valueOfRaw(kRawValues, raw);
}

QString lineLabel(JapaneseLevel level) {
  return level == JapaneseLevel::unsure ? QStringLiteral("水平不确定") : toRaw(level);
}

QString promptLevel(JapaneseLevel level) {
  return level == JapaneseLevel::unsure ? QStringLiteral("N2") : toRaw(level);
}

QString promptLevelLine(JapaneseLevel level) {
  if (level == JapaneseLevel::unsure) return QStringLiteral("日语水平不确定，按 N2 写");
  return QStringLiteral("日语水平 ") + toRaw(level);
}

QString readingAidInstruction(JapaneseLevel level) {
  QString scope;
  // The scope widens as the level falls, from rare words at N1 to nearly all kanji words at N5.
  // unsure shares the N2 text, in line with promptLevel().
  switch (level) {
    case JapaneseLevel::n1:
      scope = QStringLiteral("N1 级别、平时少见的难读汉字词（没有就不标）");
      break;
    case JapaneseLevel::n2:
    case JapaneseLevel::unsure:
      scope = QStringLiteral("N2 以上、不好读的汉字词");
      break;
    case JapaneseLevel::n3:
      scope = QStringLiteral("N3 以上（N2、N1 级别）的汉字词");
      break;
    case JapaneseLevel::n4:
      scope = QStringLiteral("除了 N5、N4 级别最基础的词以外的汉字词");
      break;
    case JapaneseLevel::n5:
      scope = QStringLiteral("除了日、人、私这类最基础汉字以外的所有汉字词");
      break;
  }
  return QStringLiteral("朗读辅助：日语回答里 ") + scope +
         QStringLiteral(
             "，在词后用半角括号标平假名读音，例如 携わる(たずさわる)；在自然的换气处插入「／」。"
             "中文行不要加这些标记。");
}

QString shortLabel(JapaneseLevel level) {
  return level == JapaneseLevel::unsure ? UIText::jlptNotTakenOrUnsure() : toRaw(level);
}

const QSet<QString>& japaneseLevelLegacyGuardrailLines() {
  static const QSet<QString> lines = {QStringLiteral("不要说成 N1 或夸大日语水平")};
  return lines;
}

QStringList adjustedGuardrails(const QStringList& guardrails, JapaneseLevel level) {
  QStringList result;
  QSet<QString> seen;
  for (const QString& line : guardrails) {
    const QString trimmed = trimmedSpacesAndTabs(line);
    // Trimming serves the comparison only; a line that is no level guardrail is kept with its
    // blanks.
    const bool isLevelGuardrail =
        trimmed == kGuardrail || japaneseLevelLegacyGuardrailLines().contains(trimmed);
    const QString adjusted = isLevelGuardrail ? guardrail(level) : line;
    // Checked after rewording, so two different wordings of the guardrail collapse into one line.
    if (seen.contains(adjusted)) continue;
    seen.insert(adjusted);
    result.append(adjusted);
  }
  return result;
}

QString languageLevelText(const QString& line, JapaneseLevel level) {
  // A level mention: N2, （N3）, Ｎ１, half- or full-width brackets and digits.
  static const Regex levelMention(QStringLiteral("[（(]?\\s*[NＮ][1-5１-５]\\s*[)）]?"));
  // A space replaces the mention so that its neighbours don't fuse: "日语Ｎ１流利" becomes "日语 流利".
  // Surplus spaces are collapsed next.
  const QString withoutLevel = levelMention.replaceAll(line, QStringLiteral(" "));
  const QString cleaned =
      trimmedSpacesAndTabs(withoutLevel.split(u' ', Qt::SkipEmptyParts).join(u' '));
  const QString label = lineLabel(level);

  // A line about another language is left as it is, apart from the level mention.
  for (const char16_t* other : {u"英语", u"英語", u"English", u"韩语", u"韓国語", u"한국어"}) {
    // Runs before the Japanese check, so a line naming both languages comes back without a level.
    if (cleaned.contains(QStringView(other))) return cleaned;
  }
  for (const char16_t* japanese : {u"日语", u"日語", u"日本語"}) {
    const QString prefix = QString::fromUtf16(japanese);
    if (!hasCharacterPrefix(cleaned, prefix)) continue;
    // Keeps the line's own name for Japanese: "日本語 N3 ビジネスレベル" at N2 leaves the rest "ビジネスレベル" and
    // gives "日本語 N2 ビジネスレベル".
    const QString rest = trimmedSpacesAndTabs(cleaned.mid(prefix.size()));
    return prefix + u' ' + label + (rest.isEmpty() ? QString() : u' ' + rest);
  }
  return QStringLiteral("日语 ") + label +
         (cleaned.isEmpty() ? QString() : QStringLiteral(" · ") + cleaned);
}

namespace UIText {
QString jlptNotTakenOrUnsure() {
  return ui_text::pick({.en = "Not taken / not sure",
                        .ko = "응시 안 함 / 잘 모름",
                        .ja = "未受験・わからない",
                        .zh = "没考过 / 不确定"});
}
}  // namespace UIText

}  // namespace orvane
