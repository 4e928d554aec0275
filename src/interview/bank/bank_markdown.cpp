/*
 * Turns the Markdown of a question bank into entries and company notes. parseMarkdown feeds the
 * lines in order to a Reader, which keeps at most one block open, either a question or notes, and
 * closes it when a heading or bold question starts the next. Closing a question sends its body
 * through makeEntry, which derives the answer, points and cautions. Question rows in a table
 * become entries at once, so they come before the question they stand under. The last block is
 * stored only by finish.
 */
#include "interview/bank/bank_markdown.h"

#include <QSet>
#include <array>

#include "foundation/text.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/interview_text.h"

namespace orvane::interview_bank {

namespace {

const QString& reverseQuestion() {
  static const QString question = QString::fromUtf8("何か質問はありますか（逆質問）");
  return question;
}

QString utf8(const char* s) { return QString::fromUtf8(s); }

// The point labels, cleaned as answer lines ("**结构**" becomes "结构").
const QStringList& pointLabels() {
  static const QStringList labels = [] {
    QStringList list;
    for (const char* label : {"答题要点", "回答要点", "回答骨架", "**结构**", "结构"}) {
      list.append(cleanAnswerLine(QString::fromUtf8(label)));
    }
    return list;
  }();
  return labels;
}

// Needs a non-empty string, since it dereferences the first scalar; isNumericCharacter tests for
// that before calling.
char32_t firstScalarOf(const QString& character) { return *text::scalars(character).begin(); }

bool isNumericCharacter(const QString& character) {
  return !character.isEmpty() && interview_text::isNumeric(firstScalarOf(character));
}

// The text after the last newline is appended too, so the result has at least one line, and "a\n"
// gives "a" and an empty line.
QStringList splitLines(const QString& text) {
  QStringList lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < text.size(); ++i) {
    if (interview_text::isNewline(text[i].unicode())) {
      lines.append(text.mid(start, i - start));
      start = i + 1;
    }
  }
  lines.append(text.mid(start));
  return lines;
}

// Strips spaces and both colon forms from either end, so "： abc " becomes "abc"; colons inside the
// text stay.
QString trimPointRest(const QString& rest) {
  QStringList chars = interview_text::characters(rest);
  const auto strip = [](const QString& c) {
    return c == QLatin1String(":") || c == u"：" ||
           (c.size() == 1 && interview_text::isSpace(c[0].unicode()));
  };
  while (!chars.isEmpty() && strip(chars.first())) chars.removeFirst();
  while (!chars.isEmpty() && strip(chars.last())) chars.removeLast();
  return chars.join(QString());
}

struct QuestionBlock {
  QString question;
  QString section;
  QStringList body;
};

struct NotesBlock {
  QString name;
  QStringList lines;
};

class Reader {
 public:
  explicit Reader(const QString& source) : source_(source), isGeneral_(source == kGeneralSource) {}

  void read(const QString& rawLine) {
    const QString line = interview_text::trimmed(rawLine);
    if (line.startsWith(QLatin1String("## "))) {
      headerRow_ = false;
      section(interview_text::trimmed(line.mid(3)));
    } else if (line.startsWith(QLatin1String("### "))) {
      headerRow_ = false;
      heading(interview_text::trimmed(line.mid(4)));
    } else if (const std::optional<QString> question = boldQuestion(line)) {
      headerRow_ = false;
      closeBlocks();
      // A bold question belongs to the current "## " section.
      question_ = QuestionBlock{*question, section_, {}};
    } else if (line.startsWith(QLatin1Char('|'))) {
      tableRow(rawLine, line);
    } else {
      headerRow_ = false;
      bodyLine(rawLine, line);
    }
  }

  ParsedBank finish() {
    closeBlocks();
    // Moves the result out, so the Reader is spent after this call.
    return std::move(result_);
  }

 private:
  // A 逆質問 title opens a question with the fixed reverse-question text, so the lines below become
  // its answer. In a company bank, a title without 问题 or 問題 opens notes under the bank's source
  // and keeps its heading as the first line. Otherwise no block is open, and bodyLine drops plain
  // lines until a heading or bold question opens one.
  void section(const QString& title) {
    closeBlocks();
    section_ = title;
    if (title.contains(utf8("逆質問"))) {
      question_ = QuestionBlock{reverseQuestion(), title, {}};
    } else if (!isGeneral_ && !title.contains(utf8("问题")) && !title.contains(utf8("問題"))) {
      notes_ = NotesBlock{source_, {QStringLiteral("## ") + title}};
    }
  }

  void heading(const QString& text) {
    closeBlocks();
    // Below a section whose title contains 各社, each "### " heading names a company and opens
    // notes; elsewhere it is a question.
    if (section_.contains(utf8("各社"))) {
      notes_ = NotesBlock{companyNotesName(text), {QStringLiteral("### ") + text}};
    } else {
      question_ = QuestionBlock{stripNumbering(text), section_, {}};
    }
  }

  void tableRow(const QString& rawLine, const QString& line) {
    const QStringList cells = tableCells(line);
    const bool separator = std::all_of(cells.cbegin(), cells.cend(), [](const QString& cell) {
      return std::all_of(cell.cbegin(), cell.cend(),
                         [](QChar c) { return c == u'-' || c == u':'; });
    });
    // all_of is true for an empty range, so this also catches a lone "|", which yields no cells.
    // The calls to cells.first() below rely on that.
    if (separator) return;  // an empty row too
    static const QSet<QString> headerWords = {utf8("问题"), utf8("追问"), utf8("問題"),
                                              utf8("質問")};
    if (headerWords.contains(cells.first())) {
      headerRow_ = true;
      return;
    }
    if (headerRow_ && cells.size() >= 2 && !cells.first().isEmpty()) {
      // A row takes the open question's text as its section, which ties follow-up rows to their
      // question. The first cell is the question, the second its answer, and further cells are
      // ignored.
      const QString sectionName = question_ ? question_->question : section_;
      result_.entries.append(makeEntry(cells[0], sectionName, {cells[1]}, source_));
      return;
    }
    bodyLine(rawLine, line);
  }

  void bodyLine(const QString& rawLine, const QString& line) {
    // Notes keep the raw line with its indentation, while a question body gets the trimmed one, so
    // that makeEntry finds ">" at the very start.
    if (notes_) {
      notes_->lines.append(rawLine);
    } else if (question_) {
      question_->body.append(line);
    }
  }

  // Must run before a new block is opened, or the old one would be overwritten and lost. A
  // question without body lines still yields an entry. Both blocks are reset, so a second call
  // adds nothing.
  void closeBlocks() {
    if (question_) {
      result_.entries.append(
          makeEntry(question_->question, question_->section, question_->body, source_));
      question_.reset();
    }
    if (notes_) {
      const QString text = interview_text::trimmedFully(notes_->lines.join(QLatin1Char('\n')));
      if (!text.isEmpty()) {
        auto existing = result_.notes.find(notes_->name);
        if (existing == result_.notes.end()) {
          result_.notes.insert(notes_->name, text);
        } else {
          // Notes for a name that was already seen are appended on a new line, not replaced.
          existing.value() += QLatin1Char('\n') + text;
        }
      }
      notes_.reset();
    }
  }

  const QString source_;
  const bool isGeneral_;
  QString section_;
  std::optional<QuestionBlock> question_;
  std::optional<NotesBlock> notes_;
  // True only while consecutive table lines follow a header row; read clears it on every other
  // kind of line, so a later table needs its own header.
  bool headerRow_ = false;
  ParsedBank result_;
};

}  // namespace

ParsedBank parseMarkdown(const QString& text, const QString& source) {
  Reader reader(source);
  for (const QString& line : splitLines(text)) reader.read(line);
  return reader.finish();
}

// Cuts at the earliest bracket of either width, so "A社（東京）" gives "A社". Without a bracket the
// whole heading is used.
QString companyNotesName(const QString& heading) {
  qsizetype cut = heading.size();
  for (const QString& bracket : {utf8("（"), QStringLiteral("(")}) {
    const qsizetype at = heading.indexOf(bracket);
    if (at >= 0) cut = std::min(cut, at);
  }
  return interview_text::trimmed(heading.left(cut));
}

// Drops the first word only if it consists of numeric characters, hyphens and dots: "1-2. 志望動機"
// becomes "志望動機", but "Q1 志望動機" is returned unchanged.
QString stripNumbering(const QString& heading) {
  const qsizetype space = heading.indexOf(QLatin1Char(' '));
  if (space < 0) return heading;
  for (const QString& c : interview_text::characters(heading.left(space))) {
    if (!isNumericCharacter(c) && c != QLatin1String("-") && c != QLatin1String(".")) {
      return heading;
    }
  }
  return heading.mid(space + 1);
}

std::optional<QString> boldQuestion(const QString& line) {
  if (!line.startsWith(QLatin1String("**Q")) || !line.endsWith(QLatin1String("**"))) {
    return std::nullopt;
  }
  const QStringList chars = interview_text::characters(line);
  // Three characters of "**Q", one digit and the closing "**" make six, so "**Q1**" has no
  // question text and is refused. The size test also makes chars[3] valid.
  if (chars.size() <= 6 || !isNumericCharacter(chars[3])) return std::nullopt;
  qsizetype i = 3;
  const qsizetype end = chars.size() - 2;
  // The numbering ends at the first space, so a question that itself begins with a number
  // ("3年後…", as the canonical writer puts it after "**Q1. ") keeps it.
  while (i < end &&
         (isNumericCharacter(chars[i]) || chars[i] == QLatin1String(".") || chars[i] == u"．")) {
    ++i;
  }
  while (i < end && chars[i] == QLatin1String(" ")) ++i;
  QString question = chars.mid(i, end - i).join(QString());
  const QString open = utf8("（");
  const QString close = utf8("）");
  // A leading full-width bracket is a remark, not part of the question: "**Q2（必問）自己紹介**" gives
  // "自己紹介". An unclosed bracket stays.
  if (question.startsWith(open)) {
    const qsizetype at = question.indexOf(close);
    if (at >= 0) question = question.mid(at + close.size());
  }
  return interview_text::trimmed(question);
}

// Expects a line that starts with "|", as the first piece is dropped as the empty text before it.
// The closing bar is optional: "|a|b|" and "|a|b" both give a and b.
QStringList tableCells(const QString& line) {
  QStringList pieces = line.split(QLatin1Char('|'));
  pieces.removeFirst();
  if (line.endsWith(QLatin1Char('|')) && !pieces.isEmpty()) pieces.removeLast();
  for (QString& piece : pieces) piece = cleanAnswerLine(piece);
  return pieces;
}

// Quoted lines, if there are any, form the whole answer; otherwise all kept lines do. Labelled
// lines give the first points, and sentences of the answer then fill the list. Lines outside the
// quotes still count for labelled points and cautions.
InterviewEntry makeEntry(const QString& question, const QString& section,
                         const QStringList& bodyLines, const QString& source) {
  QStringList kept;
  QStringList quotes;
  for (const QString& line : bodyLines) {
    const QString cleaned = cleanAnswerLine(line);
    if (!cleaned.isEmpty() && cleaned != QLatin1String("---")) kept.append(cleaned);
    // The quote mark is looked for in the line before cleaning.
    if (line.startsWith(QLatin1Char('>')) && !cleaned.isEmpty()) quotes.append(cleaned);
  }
  InterviewEntry entry;
  entry.source = source;
  entry.section = section;
  entry.question = question;
  entry.answer = (quotes.isEmpty() ? kept : quotes).join(QLatin1Char('\n'));

  const auto labelOf = [](const QString& line) -> std::optional<QString> {
    for (const QString& label : pointLabels()) {
      if (line.startsWith(label)) return label;
    }
    return std::nullopt;
  };
  // A point is cut to a tag's length; its whole text stays for the reader of the bank.
  const auto addPoint = [&entry](bool flagged, const QString& whole, const QString& shown) {
    const QString mark = flagged ? QStringLiteral("⚠ ") : QString();
    // Both lists grow together, so one index finds a shown point and its whole text.
    entry.points.append(mark + shown);
    entry.wholePoints.append(mark + whole);
  };
  for (const QString& line : kept) {
    const std::optional<QString> label = labelOf(line);
    if (!label) continue;
    const QString rest = trimPointRest(line.mid(label->size()));
    // Has to be read before the brackets are removed on the next step, as the marker may stand
    // inside them.
    const bool marked = containsConfirmationMarker(rest);
    const QString point = interview_text::trimmed(removingMarkedBrackets(rest));
    if (point.isEmpty()) continue;
    addPoint(marked, point, interview_text::cutWithEllipsis(point, 70));
  }
  for (const QString& line : kept) entry.cautions += cautionNotes(line);

  const auto sentencePoints = [&](const QString& text, bool asLabel) {
    for (const MarkedSentence& sentence : markedSentences(text)) {
      // Labelled points count towards the limit but aren't limited themselves: four of them leave
      // room for two sentences, and six or more leave none.
      if (entry.points.size() > 5) break;
      const QString cleaned = interview_text::trimmedFully(
          removingMarkedBrackets(interview_text::trimmedFully(sentence.text)));
      if (interview_text::characterCount(cleaned) < 2) continue;
      // In a quoted answer the anchor words, when found, serve as both the shown and the whole
      // point. Without them the sentence is cut to 34 characters, or to 40 in a plain answer.
      const std::optional<QString> words = asLabel ? anchorWords(cleaned) : std::nullopt;
      addPoint(sentence.flagged, words.value_or(cleaned),
               words.value_or(interview_text::cutWithEllipsis(cleaned, asLabel ? 34 : 40)));
    }
  };
  if (!quotes.isEmpty()) {
    sentencePoints(entry.answer, true);
  } else {
    QStringList plain;
    for (const QString& line : kept) {
      // Labelled lines have already given their points, so they are left out here to avoid
      // repeating them.
      if (!line.startsWith(utf8("（")) && !labelOf(line)) plain.append(line);
    }
    sentencePoints(plain.join(QLatin1Char('\n')), false);
  }

  QStringList cautions;
  // Keeps the first of equal cautions, in the order of the lines.
  for (const QString& caution : entry.cautions) {
    if (!cautions.contains(caution)) cautions.append(caution);
  }
  entry.cautions = cautions;
  return entry;
}

}  // namespace orvane::interview_bank
