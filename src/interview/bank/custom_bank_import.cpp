/*
 * Turns a pasted, loosely formatted question bank into a CustomBankDocument with a list of
 * findings. Checker::run splits the text, takes a bank out of its code fence, normalises heading
 * marks and then walks the lines once, with the current section and the open entry as its state.
 * Confirmation markers are replaced and the errors and warnings worked out when the walk is over,
 * which puts the fixes ahead of them in the list. The public helpers for question lines, question
 * keys and company names serve the same pass and can be called by themselves.
 */
#include "interview/bank/custom_bank_import.h"

#include <QSet>
#include <array>

#include "foundation/regex.h"
#include "foundation/text.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/interview_text.h"
#include "model/safe_file_name.h"
#include "model/text/ui_text.h"

namespace orvane {

namespace {

using Level = CustomBankIssue::Level;
using interview_text::trimmed;
using interview_text::trimmedFully;

QString utf8(const char* s) { return QString::fromUtf8(s); }

bool endsWithAny(const QString& text, std::initializer_list<const char*> suffixes) {
  for (const char* suffix : suffixes) {
    if (text.endsWith(utf8(suffix))) return true;
  }
  return false;
}

bool containsAny(const QString& text, std::initializer_list<const char*> parts) {
  for (const char* part : parts) {
    if (text.contains(utf8(part))) return true;
  }
  return false;
}

QString withoutBold(QString text) { return text.remove(QLatin1String("**")); }

// Matched against the whole trimmed line. A question that misses this form is still accepted by
// questionLine, but the walk then reports a fix.
const Regex& canonicalQuestionPattern() {
  static const Regex pattern(QStringLiteral("^\\*\\*Q[0-9]+\\. .+\\*\\*$"));
  return pattern;
}

// Group 2 is the text after the number. The number is required and the punctuation behind it is
// optional, so "q2：志望動機は？" and "Question 4: Why us?" both match.
const Regex& numberedQuestionPattern() {
  static const Regex pattern(
      utf8("^(?:Q|Ｑ|問|質問|问题|Question\\s*)\\s*([0-9０-９]+)\\s*[.．:：、)）]?\\s*(.*)$"),
      Regex::Flag::caseInsensitive);
  return pattern;
}

// Also takes a compound number: "1-2. 志望動機は？" becomes "志望動機は？".
const Regex& headingNumberPattern() {
  static const Regex pattern(utf8("^[0-9０-９]+(?:[-‐][0-9]+)?\\s*[.．、)）]?\\s*"));
  return pattern;
}

// Punctuation after the digits is required here, so a bold question that starts with "3年後" keeps
// its 3.
const Regex& boldNumberPattern() {
  static const Regex pattern(utf8("^[0-9０-９]+\\s*[.．、)）]\\s*"));
  return pattern;
}

// "-", "*" and "+" count as markers just with white space behind them, while a number with
// punctuation or a "・" may touch the text.
const Regex& listMarkerPattern() {
  static const Regex pattern(utf8("^(?:[0-9０-９]+[.．、)）]\\s*|・\\s*|[-*+]\\s+)"));
  return pattern;
}

// The separator and at least one character after it are required. "A：はい" gives はい, but "回答は特にない行"
// has no separator and stays an ordinary line.
const Regex& inlineAnswerPattern() {
  static const Regex pattern(utf8("^(?:A[0-9０-９]*|Ａ|回答|答え|参考回答)\\s*[.．:：]\\s*(.+)$"));
  return pattern;
}

const Regex& sectionNumberPattern() {
  static const Regex pattern(utf8("^[0-9０-９]+[.．、]\\s*"));
  return pattern;
}

// Accepts both bracket widths and an optional note in group 1: "[要确认: 年収]" captures 年収, "［待確認］"
// captures nothing. The 【】 brackets written in its place do not match, so text already converted
// is left as it is.
const Regex& confirmMarkerPattern() {
  static const Regex pattern(
      utf8("[\\[［](?:要确认|要確認|待确认|待確認)(?:\\s*[:：]\\s*([^\\]］]*))?[\\]］]"));
  return pattern;
}

// Cuts everything up to the end of the match, so the pattern has to be anchored at the start;
// otherwise text ahead of the match would be lost too.
QString removingMatch(const Regex& pattern, const QString& text) {
  const std::optional<RegexMatch> match = pattern.find(text);
  return match ? text.mid(match->end()) : text;
}

// The question text of a numbered or heading line, with an inline answer split off.
std::optional<std::pair<QString, std::optional<QString>>> inlineSplit(const QString& text) {
  QString question = trimmed(text);
  std::optional<QString> answer;
  // The space before the label is part of each separator, so a word that merely ends in "A:" is
  // not split. "自己紹介をお願いします A: 学生時代は…" gives the question before the space and the answer after
  // the colon.
  for (const QString& separator : {utf8(" A:"), utf8(" A："), utf8(" 回答："), utf8("　A：")}) {
    const qsizetype at = question.indexOf(separator);
    if (at < 0) continue;
    answer = trimmed(question.mid(at + separator.size()));
    question = question.left(at);
  }
  const QString open = utf8("（");
  const QString close = utf8("）");
  if (question.startsWith(open)) {
    const qsizetype at = question.indexOf(close);
    // Drops a short leading remark such as （一次面接）. The count includes the opening bracket, here 5,
    // so up to seven characters inside the brackets are dropped and a longer bracket stays part of
    // the question.
    if (at >= 0 && text::graphemeCount(question.left(at)) <= 8) {
      question = trimmed(question.mid(at + close.size()));
    }
  }
  // A single character is too little for a question, so "Q1. 短" is refused as a whole.
  if (text::graphemeCount(question) < 2) return std::nullopt;
  if (answer && answer->isEmpty()) answer.reset();
  return std::pair{question, answer};
}

// Reads a line as answer points whatever its list dash or bold marks: "- **答题要点**：結論から" loses both
// and yields 結論から.
std::optional<QString> pointsValue(const QString& line) {
  QString a = trimmed(line);
  if (a.startsWith(QLatin1String("- ")) || a.startsWith(QLatin1String("* "))) a = a.mid(2);
  a = withoutBold(a);
  if (a.startsWith(QLatin1Char('>'))) return std::nullopt;
  for (const char* label : {"答题要点", "答題要点", "回答要点", "回答のポイント", "回答ポイント",
                            "ポイント", "要点", "答题思路", "Points", "Key points"}) {
    const QString name = utf8(label);
    if (!a.startsWith(name)) continue;
    const QString rest = a.mid(name.size());
    // The colon has to follow the label directly, so a sentence that just begins with 要点 is not
    // taken for a points line.
    if (!rest.startsWith(utf8("：")) && !rest.startsWith(QLatin1Char(':'))) continue;
    const QString value = trimmed(rest.mid(1));
    if (value.isEmpty()) return std::nullopt;
    return value;
  }
  return std::nullopt;
}

std::optional<QString> inlineAnswerValue(const QString& line) {
  const std::optional<RegexMatch> match = inlineAnswerPattern().find(trimmed(withoutBold(line)));
  if (!match) return std::nullopt;
  return match->captured(1);
}

std::optional<QString> titleCompany(const QString& title) {
  QString company = title;
  // Longer words stand before the words they contain. With 题库 first, "定制面试题库" would leave 定制面试
  // behind as a company name.
  for (const char* word : {"定制面试题库", "面试题库", "定制题库", "定製題庫", "题库", "題庫",
                           "面接対策", "想定問答集", "想定問答"}) {
    // A space, not nothing, takes the place of the word, so that text on both sides of it does not
    // run together; doubled spaces are collapsed below.
    company.replace(utf8(word), QStringLiteral(" "));
  }
  static const Regex spaces(QStringLiteral("\\s{2,}"));
  company = spaces.replaceAll(company, QStringLiteral(" "));
  // Separators are stripped at the ends of the name and kept inside it. A title such as "定制面试题库"
  // shrinks to nothing and counts as having no company.
  static const QString edge = utf8("·・-—｜|：:");
  qsizetype start = 0;
  qsizetype end = company.size();
  const auto trims = [&](QChar c) {
    return interview_text::isWhite(c.unicode()) || edge.contains(c);
  };
  while (start < end && trims(company[start])) ++start;
  while (end > start && trims(company[end - 1])) --end;
  company = company.mid(start, end - start);
  if (company.isEmpty()) return std::nullopt;
  return company;
}

enum class SectionKind { quickCard, questions, reverse, other };

SectionKind sectionKind(const QString& title) {
  const QString t = removingMatch(sectionNumberPattern(), title);
  // Tested first because 逆質問 contains 質問, which would otherwise make it a questions section. The
  // card words come next, so a title with 企業研究 and Q&A goes to the card.
  if (containsAny(t, {"逆質問", "逆质问", "反问", "逆质問", "Reverse"}))
    return SectionKind::reverse;
  if (containsAny(t, {"速查卡", "速记", "公司信息", "公司概要", "企業情報", "会社情報", "企業研究",
                      "会社概要", "企业信息", "Company"})) {
    return SectionKind::quickCard;
  }
  if (containsAny(t, {"问题", "問題", "問答", "问答", "質問", "想定", "Q&A", "QA", "回答"})) {
    return SectionKind::questions;
  }
  return SectionKind::other;
}

bool isPlainSentence(const QString& sentence) {
  if (endsWithAny(sentence, {"である。", "であった。", "だ。", "だった。", "と考える。", "と思う。",
                             "している。"})) {
    return true;
  }
  // した。 needs its own test because the polite ました。 and でした。 end in it too: 集中した。 is plain,
  // 続けてきました。 is not.
  return sentence.endsWith(utf8("した。")) && !sentence.endsWith(utf8("ました。")) &&
         !sentence.endsWith(utf8("でした。"));
}

// Judges each answer line separately, and one plain line is enough for a warning.
bool looksPlainForm(const QStringList& answer) {
  for (const QString& line : answer) {
    int sentences = 0;
    int plain = 0;
    for (const QString& piece : interview_bank::splitSentences(line)) {
      const QString sentence = trimmedFully(piece);
      if (sentence.isEmpty()) continue;
      ++sentences;
      if (isPlainSentence(sentence)) ++plain;
    }
    // Half is enough: one plain sentence out of two gives 2 >= 2 and counts, one out of three
    // gives 2 < 3 and does not.
    if (sentences >= 1 && 2 * plain >= sentences) return true;
  }
  return false;
}

// Sets `changed` to true and does not reset it, so a caller can pass one flag through many texts
// and ask at the end whether any was altered.
QString replacingConfirmMarkers(const QString& text, bool& changed) {
  const QList<RegexMatch> matches = confirmMarkerPattern().findAll(text);
  if (matches.isEmpty()) return text;
  changed = true;
  QString out;
  qsizetype at = 0;
  for (const RegexMatch& match : matches) {
    out += text.mid(at, match.start() - at);
    // The note may be missing or blank; then the plain 【要確認】 is written, without a colon.
    const QString note = trimmedFully(match.captured(1));
    out += note.isEmpty() ? utf8("【要確認】") : utf8("【要確認：") + note + utf8("】");
    at = match.end();
  }
  return out + text.mid(at);
}

// A quick-card or extra line in a form the bank reader keeps as text: it takes every "### "
// line for a question heading, every "**Q1…**" line for a question and the rows under a
// "| 问题 |" header for entries.
QString readerSafeLine(const QString& line) {
  const QString t = trimmed(line);
  if (t.startsWith(QLatin1String("### "))) return utf8("【") + trimmed(t.mid(4)) + utf8("】");
  if (interview_bank::boldQuestion(t)) return withoutBold(line);
  if (t.startsWith(QLatin1Char('|'))) {
    static const QSet<QString> headerWords = {utf8("问题"), utf8("追问"), utf8("問題"),
                                              utf8("質問")};
    const QStringList cells = interview_bank::tableCells(t);
    // Bracketing the first cell is enough, since the bracketed word is no longer one of the header
    // words: "| 问题 | 内容 |" becomes "| 【问题】 | 内容 |".
    if (!cells.isEmpty() && headerWords.contains(cells.first())) {
      const qsizetype open = line.indexOf(QLatin1Char('|'));
      qsizetype close = line.indexOf(QLatin1Char('|'), open + 1);
      // A row without a second bar has nothing to keep after its first cell.
      if (close < 0) close = line.size();
      return line.left(open + 1) + utf8(" 【") + cells.first() + utf8("】 ") + line.mid(close);
    }
  }
  return line;
}

// Holds the state of one check. It is good for a single run: the document and the issues are moved
// out at the end, and nothing resets the section, the flags or the noted fixes.
class Checker {
 public:
  CustomBankCheck run(const QString& pasted, const std::optional<QString>& company) {
    QStringList lines = splitLines(pasted);
    unwrapFence(lines);
    fixFullWidthHeadings(lines);
    for (const QString& line : lines) walk(line);
    // An entry is stored when the next question or heading arrives; the last one has neither, so
    // it is stored here.
    flush();
    // Has to precede the final findings, which take their excerpts and duplicate keys from the
    // replaced text.
    replaceConfirmMarkers();

    QString name = company ? trimmedFully(*company) : QString();
    // A typed company wins over the title, but one made of blanks counts as not typed.
    if (name.isEmpty()) name = titleCompany_.value_or(QString());
    document_.company = name;
    finalFindings();
    return CustomBankCheck{std::move(document_), std::move(issues_)};
  }

 private:
  enum class Section { none, quickCard, questions, reverse };

  static QStringList splitLines(QString text) {
    // The pair goes first; replacing lone carriage returns first would turn each "\r\n" into two
    // line breaks.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // A byte order mark would sit in front of the first "# " and could hide the title.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    return text.split(QLatin1Char('\n'));
  }

  // Reports a repair once however often it was made. The message alone is the key, so fixes that
  // name a section title are still reported once per title.
  void addFix(const QString& section, const QString& message) {
    if (fixMessages_.contains(message)) return;
    fixMessages_.insert(message);
    issues_.append({Level::fixed, section, message});
  }

  void unwrapFence(QStringList& lines) {
    QList<qsizetype> fences;
    for (qsizetype i = 0; i < lines.size(); ++i) {
      if (trimmed(lines[i]).startsWith(QLatin1String("```"))) fences.append(i);
    }
    qsizetype bestStart = -1;
    qsizetype bestSize = -1;
    // Fences are taken in pairs, opening and closing, so a last one without a partner is ignored.
    // On equal size the earlier block wins.
    for (qsizetype k = 0; k + 1 < fences.size(); k += 2) {
      const qsizetype size = fences[k + 1] - fences[k] - 1;
      if (size > bestSize) {
        bestSize = size;
        bestStart = fences[k] + 1;
      }
    }
    // Covers text without a complete fence pair as well as pairs with nothing between them.
    if (bestSize <= 0) return;
    const QStringList block = lines.mid(bestStart, bestSize);
    // A heading mark or a question line is the evidence. Without this test, a code sample quoted
    // inside a bank would replace the bank around it.
    const bool looksLikeBank = std::any_of(block.cbegin(), block.cend(), [](const QString& line) {
      return line.startsWith(QLatin1Char('#')) || CustomBankImport::questionLine(line);
    });
    if (!looksLikeBank) return;
    lines = block;
    addFix(UIText::bankSectionWhole(), UIText::bankFixUnwrappedCodeFence());
  }

  // Has to run before the walk, which recognises headings by the ASCII mark. In a line that starts
  // with ＃ all full-width marks are replaced, so "＃＃" turns into "##".
  void fixFullWidthHeadings(QStringList& lines) {
    const QChar fullWidth(0xFF03);
    for (QString& line : lines) {
      if (!trimmed(line).startsWith(fullWidth)) continue;
      line.replace(fullWidth, QLatin1Char('#'));
      addFix(UIText::bankSectionWhole(), UIText::bankFixFullWidthHeadingMark());
    }
  }

  // Does nothing without an open entry, so it can be called at every boundary.
  void flush() {
    if (entry_) {
      document_.entries.append(std::move(*entry_));
      // Moving out of an optional leaves it engaged; without the reset the next flush would append
      // a second, emptied entry.
      entry_.reset();
    }
  }

  // Sorts one line. The order of the tests matters: titles and section headings first, then the
  // reverse section, then questions, and what remains is handled by section.
  void walk(const QString& line) {
    const QString t = trimmed(line);
    if (t.startsWith(QLatin1String("# "))) {
      flush();
      // A later title replaces an earlier one, even if it yields no company.
      titleCompany_ = titleCompany(trimmed(withoutBold(t.mid(2))));
      section_ = Section::none;
      return;
    }
    if (t.startsWith(QLatin1String("## "))) {
      flush();
      sectionTitle(trimmed(withoutBold(t.mid(3))));
      return;
    }
    // Stands before the question test so that a line with a question number in this section is
    // added to the reverse questions and does not open an entry.
    if (section_ == Section::reverse) {
      const QString question =
          trimmed(removingMatch(listMarkerPattern(), interview_bank::cleanAnswerLine(t)));
      if (!question.isEmpty()) document_.reverseQuestions.append(question);
      return;
    }
    // A Q-style number opens an entry in any section that gets this far. Headings and bold lines
    // do so just inside a questions section; on the card "### 1-2. 志望動機は？" becomes the note 【1-2.
    // 志望動機は？】.
    if (const auto question = CustomBankImport::questionLine(line);
        question && (section_ == Section::questions || question->isExplicit)) {
      flush();
      if (!question->canonical) {
        addFix(UIText::bankSectionQuestions(), UIText::bankFixQuestionLines());
      }
      // A numbered question may come before any questions heading, so the section is switched for
      // the lines that follow it.
      section_ = Section::questions;
      entry_ = CustomBankDocument::Entry{
          .question = question->text, .answer = {}, .points = {}, .extra = {}};
      if (question->inlineAnswer) entry_->answer.append(*question->inlineAnswer);
      return;
    }
    switch (section_) {
      case Section::none:
        // Remembered for finalFindings, which uses it to tell a chat reply from a badly formatted
        // bank.
        if (!t.isEmpty()) sawLooseText_ = true;
        return;
      case Section::quickCard:
        document_.notes.append(readerSafeLine(line));
        return;
      case Section::questions:
        answerLine(line, t);
        return;
      case Section::reverse:
        return;
    }
  }

  // Sets the section for the lines that follow. A fix is reported when a title was recognised but
  // differs from the expected wording, such as 逆质问 for 逆質問.
  void sectionTitle(const QString& title) {
    switch (sectionKind(title)) {
      case SectionKind::quickCard:
        if (title != utf8("公司速查卡")) {
          addFix(UIText::bankSectionQuickCard(), UIText::bankFixTakenAsQuickCard(title));
        }
        sawQuickCard_ = true;
        section_ = Section::quickCard;
        return;
      case SectionKind::reverse:
        if (!title.contains(utf8("逆質問"))) {
          addFix(UIText::bankSectionReverse(), UIText::bankFixTakenAsReverse(title));
        }
        sawReverse_ = true;
        section_ = Section::reverse;
        return;
      case SectionKind::questions:
        section_ = Section::questions;
        return;
      case SectionKind::other:
        // An unknown heading belongs to the card as long as no questions have started.
        // sawQuickCard_ is not set here, so a bank with such sections alone still gets the missing
        // card warning.
        if (section_ == Section::none || section_ == Section::quickCard) {
          // A sub-title of the card; "### " would read back as a question heading.
          document_.notes.append(utf8("【") + title + utf8("】"));
          addFix(UIText::bankSectionQuickCard(), UIText::bankFixMergedIntoQuickCard(title));
          section_ = Section::quickCard;
        } else {
          // After questions or reverse questions an unknown heading leads back to the questions,
          // so numberless question headings below it are still recognised.
          section_ = Section::questions;
        }
        return;
    }
  }

  // Files a line under the open entry, trying points, quote and labelled answer in that order.
  // Lines with no open entry, blank lines and "---" rules are dropped.
  void answerLine(const QString& line, const QString& t) {
    if (!entry_ || t.isEmpty() || t == QLatin1String("---")) return;
    if (const std::optional<QString> points = pointsValue(t)) {
      if (!t.startsWith(utf8("答题要点："))) {
        addFix(UIText::bankSectionQuestions(), UIText::bankFixPointsLabel());
      }
      // Repeated points lines are joined: 結論から and then 具体例 give 結論から；具体例.
      entry_->points = entry_->points.isEmpty() ? *points : entry_->points + utf8("；") + *points;
    } else if (t.startsWith(QLatin1Char('>'))) {
      entry_->answer.append(interview_bank::cleanAnswerLine(t));
    } else if (const std::optional<QString> answer = inlineAnswerValue(t)) {
      entry_->answer.append(*answer);
      addFix(UIText::bankSectionQuestions(), UIText::bankFixInlineAnswers());
    } else if (!entry_->points.isEmpty() || !entry_->extra.isEmpty()) {
      entry_->extra.append(readerSafeLine(line));
    } else {
      entry_->answer.append(interview_bank::cleanAnswerLine(t));
      addFix(UIText::bankSectionQuestions(), UIText::bankFixAnswerQuote());
    }
  }

  // One flag is shared by all the texts, so a single fix is reported whatever the number of
  // markers.
  void replaceConfirmMarkers() {
    bool changed = false;
    const auto replaceAll = [&](QStringList& texts) {
      for (QString& text : texts) text = replacingConfirmMarkers(text, changed);
    };
    replaceAll(document_.notes);
    replaceAll(document_.reverseQuestions);
    for (CustomBankDocument::Entry& entry : document_.entries) {
      entry.question = replacingConfirmMarkers(entry.question, changed);
      replaceAll(entry.answer);
      entry.points = replacingConfirmMarkers(entry.points, changed);
      replaceAll(entry.extra);
    }
    if (changed) addFix(UIText::bankSectionWhole(), UIText::bankFixConfirmationMarkers());
  }

  // Adds the errors and warnings in a fixed order: company, questions, card, reverse questions,
  // then entry by entry.
  void finalFindings() {
    const QString& company = document_.company;
    if (company.isEmpty()) {
      issues_.append({Level::error, UIText::bankSectionWhole(), UIText::bankNoCompanyName()});
    } else if (!CustomBankImport::isValidCompanyName(company)) {
      // Picks the message that names the characters to remove; other invalid names get the general
      // one.
      const bool slashOrColon =
          company.contains(QLatin1Char('/')) || company.contains(QLatin1Char(':'));
      issues_.append({Level::error, UIText::bankSectionWhole(),
                      slashOrColon ? UIText::bankCompanyHasSlashOrColon(company)
                                   : UIText::bankCompanyNotAFileName(company)});
    }
    const QList<CustomBankDocument::Entry>& entries = document_.entries;
    if (entries.isEmpty()) {
      // Loose text with no card heading points to a chat reply, as when the paste is "1. 志望業界は？"
      // and the like; otherwise the message explains the question format.
      issues_.append({Level::error, UIText::bankSectionQuestions(),
                      sawLooseText_ && !sawQuickCard_ ? UIText::bankNoQuestionsAIStillAsking()
                                                      : UIText::bankNoQuestionsFormat()});
      // Without questions, warnings about the card or reverse questions would only hide the error
      // that matters.
      return;
    }
    const bool notesBlank =
        std::all_of(document_.notes.cbegin(), document_.notes.cend(),
                    [](const QString& note) { return trimmedFully(note).isEmpty(); });
    // A card heading with nothing but blank lines under it counts as no card.
    if (!sawQuickCard_ || notesBlank) {
      issues_.append({Level::warning, UIText::bankSectionQuickCard(), UIText::bankNoQuickCard()});
    }
    if (!sawReverse_ || document_.reverseQuestions.isEmpty()) {
      issues_.append(
          {Level::warning, UIText::bankSectionReverse(), UIText::bankNoReverseQuestions()});
    }
    // Holds the keys of the entries seen so far, so the first of two equal questions stays
    // unmarked and the later one gets the warning.
    QSet<QString> keys;
    for (qsizetype n = 0; n < entries.size(); ++n) {
      const CustomBankDocument::Entry& entry = entries[n];
      const QString label = QStringLiteral("Q%1").arg(n + 1);
      const QString excerpt = interview_text::cutWithEllipsis(entry.question, 18);
      const bool answered = std::any_of(entry.answer.cbegin(), entry.answer.cend(),
                                        [](const QString& a) { return !trimmed(a).isEmpty(); });
      // An entry without an answer gets that warning alone; plain form is judged only where there
      // is text.
      if (!answered) {
        issues_.append({Level::warning, label, UIText::bankNoAnswer(excerpt)});
      } else if (looksPlainForm(entry.answer)) {
        issues_.append({Level::warning, label, UIText::bankPlainFormAnswer(excerpt)});
      }
      if (entry.points.isEmpty()) {
        issues_.append({Level::warning, label, UIText::bankNoPoints(excerpt)});
      }
      const QString key = CustomBankImport::questionKey(entry.question);
      if (keys.contains(key)) {
        issues_.append({Level::warning, label, UIText::bankDuplicateQuestion(excerpt)});
      }
      keys.insert(key);
    }
  }

  Section section_ = Section::none;
  // Set while the walk is below a question; headings and the next question close it.
  std::optional<CustomBankDocument::Entry> entry_;
  CustomBankDocument document_;
  QList<CustomBankIssue> issues_;
  QSet<QString> fixMessages_;
  std::optional<QString> titleCompany_;
  // Set by a recognised card heading, not by sections merged into the card.
  bool sawQuickCard_ = false;
  bool sawReverse_ = false;
  bool sawLooseText_ = false;
};

}  // namespace

// The level part is a fixed English word, but section and message are in the interface language,
// so the id of the same finding differs between languages.
QString CustomBankIssue::id() const {
  const char* name = level == Level::error     ? "error"
                     : level == Level::warning ? "warning"
                                               : "fixed";
  return QString::fromLatin1(name) + u'|' + section + u'|' + message;
}

namespace {

QList<CustomBankIssue> issuesOf(const QList<CustomBankIssue>& issues, Level level) {
  QList<CustomBankIssue> found;
  for (const CustomBankIssue& issue : issues) {
    if (issue.level == level) found.append(issue);
  }
  return found;
}

}  // namespace

QList<CustomBankIssue> CustomBankCheck::errors() const { return issuesOf(issues, Level::error); }
QList<CustomBankIssue> CustomBankCheck::warnings() const {
  return issuesOf(issues, Level::warning);
}
QList<CustomBankIssue> CustomBankCheck::fixes() const { return issuesOf(issues, Level::fixed); }

bool CustomBankCheck::isImportable() const {
  return std::none_of(issues.cbegin(), issues.cend(),
                      [](const CustomBankIssue& issue) { return issue.level == Level::error; });
}

qsizetype CustomBankCheck::toConfirmCount() const {
  return std::count_if(document.entries.cbegin(), document.entries.cend(),
                       [](const CustomBankDocument::Entry& entry) {
                         // Counts entries, not markers: one with markers in both its answer and
                         // its points counts once. Notes, extra lines and reverse questions are
                         // left out.
                         return containsConfirmationMarker(entry.answer.join(QLatin1Char('\n'))) ||
                                containsConfirmationMarker(entry.points);
                       });
}

CustomBankCheck CustomBankImport::check(const QString& text,
                                        const std::optional<QString>& company) {
  return Checker().run(text, company);
}

// Recognises a question line and reduces it to its text. A Q-style number is tried first, with or
// without "###" and bold marks around it, then a bare heading, then a bold line.
std::optional<CustomBankImport::QuestionLine> CustomBankImport::questionLine(const QString& line) {
  const QString t = trimmed(line);
  if (t.isEmpty() || t.startsWith(QLatin1Char('>'))) return std::nullopt;
  // Tested on the line as pasted, because the marks it looks for are removed below.
  const bool canonical = canonicalQuestionPattern().matchesWhole(t);
  QString rest = t;
  qsizetype hashes = 0;
  while (hashes < rest.size() && rest[hashes] == QLatin1Char('#')) ++hashes;
  const bool heading = hashes > 0;
  // One or two marks are a title or a section heading, which the walk handles itself; a question
  // needs at least three.
  if (heading && hashes < 3) return std::nullopt;
  rest = trimmed(rest.mid(hashes));
  const bool bold = rest.startsWith(QLatin1String("**"));
  const QString v = trimmed(withoutBold(rest));

  if (const std::optional<RegexMatch> match = numberedQuestionPattern().find(v)) {
    const auto split = inlineSplit(match->captured(2));
    if (!split) return std::nullopt;
    return QuestionLine{split->first, canonical, true, split->second};
  }
  if (heading) {
    const auto split = inlineSplit(removingMatch(headingNumberPattern(), v));
    if (!split) return std::nullopt;
    return QuestionLine{split->first, false, false, split->second};
  }
  // A bold line has to end like a question, or bold phrases such as **会社の強み** would be taken for
  // one.
  if (bold && t.endsWith(QLatin1String("**")) &&
      endsWithAny(v, {"？", "?", "か。", "ください。", "ください", "か"})) {
    return QuestionLine{removingMatch(boldNumberPattern(), v), false, false, std::nullopt};
  }
  return std::nullopt;
}

// Gives a key under which two wordings of a question compare equal. "志望動機を教えてください。" loses the full
// stop, then the polite ending, and becomes 志望動機, the same as the bare noun.
QString CustomBankImport::questionKey(const QString& question) {
  static const QString dropped = utf8("。、，,.!！?？「」（）()・");
  const QString normal = interview_text::normalized(question);
  QString key;
  key.reserve(normal.size());
  for (const QChar c : normal) {
    if (!interview_text::isWhite(c.unicode()) && !dropped.contains(c)) key.append(c);
  }
  // Just one ending is removed, the first that fits, so longer forms have to stand before their
  // own tails; with お願いします first, the を would stay in the key.
  for (const char* ending : {"をお願いします", "お願いします", "を教えてください", "教えてください",
                             "ください", "ですか", "ますか"}) {
    const QString suffix = utf8(ending);
    if (key.endsWith(suffix)) {
      key.chop(suffix.size());
      break;
    }
  }
  return key;
}

bool CustomBankImport::isValidCompanyName(const QString& name) {
  const QString company = trimmedFully(name);
  if (company.isEmpty() || company.contains(QLatin1Char('/')) ||
      company.contains(QLatin1Char(':')) || company.startsWith(QLatin1Char('.'))) {
    return false;
  }
  // Characters are counted as graphemes, so a letter with combining marks is one. The byte length
  // is a separate matter, left to the comparison below.
  if (text::graphemeCount(company) > kMaxCompanyComponentCharacters) return false;
  // The bank file and its backups are named after it unchanged: no control characters or line
  // breaks, and short enough in bytes for a backup's suffix.
  return companyFileComponent(company) == company;
}

}  // namespace orvane
