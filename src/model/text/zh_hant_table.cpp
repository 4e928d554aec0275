/*
 * Turns the tab-separated phrase table into rows and checks them in two passes. The first pass
 * cuts the bytes into lines and fields, undoes the escapes and drops a malformed line with an
 * error. The second indexes the reviewed rows by first UTF-16 unit and reports each unreviewed row
 * whose Traditional text lacks a reviewed form it owes. Problems are collected in the returned
 * table and parsing goes on, so callers have to look at its errors themselves.
 */
#include "model/text/zh_hant_table.h"

#include <algorithm>
#include <optional>
#include <utility>

namespace orvane {

namespace detail {
// Generated at build time from zh_hant_table.tsv (see src/model/CMakeLists.txt).
extern const unsigned char kZhHantTableTsv[];
extern const std::size_t kZhHantTableTsvSize;
}  // namespace detail

namespace {

// Works on bytes, which is sound because a UTF-8 multi-byte character holds no byte equal to a
// backslash, tab or line break. The caller has to check the encoding first, since fromUtf8
// replaces malformed input silently.
std::optional<QString> unescaped(QByteArrayView field) {
  QByteArray out;
  out.reserve(field.size());
  for (qsizetype i = 0; i < field.size(); ++i) {
    const char c = field[i];
    // In a file with CRLF line ends the carriage return stays on the last field, so a two-field
    // row is refused here.
    if (c == '\r') return std::nullopt;
    if (c != '\\') {
      out.append(c);
      continue;
    }
    // Steps onto the character after the backslash; a field that ends in a lone backslash has none
    // and is refused.
    if (++i == field.size()) return std::nullopt;
    switch (field[i]) {
      case 't':
        out.append('\t');
        break;
      case 'n':
        out.append('\n');
        break;
      case '\\':
        out.append('\\');
        break;
      default:
        return std::nullopt;
    }
  }
  return QString::fromUtf8(out);
}

QByteArray escaped(const QString& text) {
  QByteArray out;
  for (const char c : text.toUtf8()) {
    switch (c) {
      case '\t':
        out.append("\\t");
        break;
      case '\n':
        out.append("\\n");
        break;
      case '\\':
        out.append("\\\\");
        break;
      default:
        out.append(c);
    }
  }
  return out;
}

bool isValidUtf8(QByteArrayView bytes) {
  // Round-tripping catches both malformed sequences and lone surrogates.
  return QString::fromUtf8(bytes).toUtf8() == bytes;
}

}  // namespace

ZhHantReviewedWords::ZhHantReviewedWords(const std::vector<ZhHantRow>& rows) {
  for (const ZhHantRow& row : rows) {
    // An empty key has no front(), and in split it would match everywhere with length 0, so the
    // scan would never advance.
    if (row.reviewed && !row.simplified.isEmpty()) {
      byFirstUnit_[row.simplified.front()].push_back({row.simplified, row.traditional});
    }
  }
  for (auto& words : byFirstUnit_) {
    // split takes the first match in a bucket, so longer keys must come first: 退出登录 before 退出. The
    // stable sort lets the earlier row win when a key occurs twice.
    std::stable_sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
      return a.simplified.size() > b.simplified.size();
    });
  }
}

std::vector<ZhHantReviewedWords::Piece> ZhHantReviewedWords::split(const QString& simplified,
                                                                   QStringView skippedKey) const {
  std::vector<Piece> pieces;
  QString between;
  qsizetype i = 0;
  while (i < simplified.size()) {
    const Word* match = nullptr;
    // A bucket is only a first filter; the full comparison below decides.
    if (const auto words = byFirstUnit_.constFind(simplified[i]); words != byFirstUnit_.cend()) {
      for (const Word& word : *words) {
        if (!skippedKey.isEmpty() && word.simplified == skippedKey) continue;
        if (QStringView(simplified).sliced(i).startsWith(word.simplified)) {
          match = &word;
          break;
        }
      }
    }
    if (!match) {
      between += simplified[i++];
      continue;
    }
    // Text gathered before the match has to go out first to keep the pieces in order. The exchange
    // also empties it for the next run.
    if (!between.isEmpty()) pieces.push_back({std::exchange(between, {}), std::nullopt});
    pieces.push_back({match->simplified, match->traditional});
    i += match->simplified.size();
  }
  if (!between.isEmpty()) pieces.push_back({between, std::nullopt});
  return pieces;
}

namespace {

// Where `row` gives a reviewed word otherwise, the first such word; every use of a word must find
// its reviewed form in the Traditional text.
std::optional<ZhHantReviewedWords::Piece> contradictedWord(const ZhHantReviewedWords& words,
                                                           const ZhHantRow& row) {
  // Counts are kept per Traditional form, so two Simplified words that share a form add up and the
  // text must hold it that many times.
  QHash<QString, qsizetype> uses;
  std::vector<ZhHantReviewedWords::Piece> used;
  for (ZhHantReviewedWords::Piece& piece : words.split(row.simplified)) {
    // A row whose whole text is itself a reviewed key is not measured against that key.
    if (!piece.reviewed || piece.simplified == row.simplified) continue;
    if (uses[*piece.reviewed]++ == 0) used.push_back(std::move(piece));
  }
  for (const ZhHantReviewedWords::Piece& piece : used) {
    // Only the number of occurrences is compared, not their places. For 转写完再转写 the form 轉錄 is owed
    // twice; 轉錄完再轉寫 has it once, so 1 < 2 returns the word.
    if (row.traditional.count(*piece.reviewed) < uses.value(*piece.reviewed)) return piece;
  }
  return std::nullopt;
}

}  // namespace

ZhHantTable parseZhHantTable(QByteArrayView tsv) {
  ZhHantTable table;
  std::vector<qsizetype> lineOfRow;
  qsizetype lineNumber = 0;
  qsizetype start = 0;
  while (start < tsv.size()) {
    qsizetype end = tsv.indexOf('\n', start);
    if (end < 0) end = tsv.size();
    const QByteArrayView line = tsv.sliced(start, end - start);
    // Without a final line break, end is the size and start passes it, which ends the loop. Blank
    // lines still count, so reported numbers match the file.
    start = end + 1;
    ++lineNumber;
    if (line.isEmpty()) continue;

    const auto fail = [&](const char* why) {
      table.errors.append(QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(why)));
    };
    if (!isValidUtf8(line)) {
      fail("not valid UTF-8");
      continue;
    }
    // Fields are cut at raw tabs before any unescaping, so an escaped tab stays inside its field.
    const QList<QByteArrayView> fields = [&] {
      QList<QByteArrayView> parts;
      qsizetype from = 0;
      for (qsizetype tab = line.indexOf('\t'); tab >= 0; tab = line.indexOf('\t', from)) {
        parts.append(line.sliced(from, tab - from));
        from = tab + 1;
      }
      parts.append(line.sliced(from));
      return parts;
    }();
    if (fields.size() < 2 || fields.size() > 3) {
      fail("expected two or three tab-separated fields");
      continue;
    }
    if (fields.size() == 3 && fields[2] != "reviewed") {
      fail("the third field can only be \"reviewed\"");
      continue;
    }
    auto simplified = unescaped(fields[0]);
    auto traditional = unescaped(fields[1]);
    if (!simplified || !traditional) {
      fail("bad escape or carriage return");
      continue;
    }
    if (simplified->isEmpty() || traditional->isEmpty()) {
      fail("empty field");
      continue;
    }
    table.rows.push_back({std::move(*simplified), std::move(*traditional), fields.size() == 3});
    // Kept parallel to table.rows: skipped and refused lines make row indexes and line numbers
    // differ.
    lineOfRow.push_back(lineNumber);
  }

  // Needs the complete list, since a reviewed word may stand below a row that uses it. Errors
  // found here therefore follow those of the first pass, whatever their line numbers.
  const ZhHantReviewedWords words(table.rows);
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    if (table.rows[i].reviewed) continue;
    if (const auto word = contradictedWord(words, table.rows[i])) {
      // The two words go into one arg call, so a "%3" inside the first is not taken for a
      // placeholder.
      table.errors.append(QStringLiteral("line %1: the reviewed word %2 must read %3 here too")
                              .arg(lineOfRow[i])
                              .arg(word->simplified, *word->reviewed));
    }
  }
  return table;
}

QByteArray formatZhHantRow(const ZhHantRow& row) {
  QByteArray line = escaped(row.simplified) + '\t' + escaped(row.traditional);
  if (row.reviewed) line += "\treviewed";
  return line;
}

const ZhHantTable& builtInZhHantTable() {
  // A function-local static is initialized once, even when threads race to the first call, and the
  // reference stays valid until the program's static objects are destroyed.
  static const ZhHantTable table =
      parseZhHantTable(QByteArrayView(reinterpret_cast<const char*>(detail::kZhHantTableTsv),
                                      qsizetype(detail::kZhHantTableTsvSize)));
  return table;
}

}  // namespace orvane
