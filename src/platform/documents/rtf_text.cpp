/*
 * Takes the plain text out of an RTF document in one pass over its bytes. A stack holds the state
 * of each open group, so a setting made inside braces ends with them. Characters given as bytes
 * are gathered and decoded together in the current charset, while Unicode and ASCII text is
 * appended directly, after the waiting bytes have been flushed. Groups that hold no body text are
 * still parsed, so that their braces match, but print nothing. Input that does not start as RTF,
 * or is nested too deeply, gives nullopt.
 */
#include "platform/documents/rtf_text.h"

#include <QSet>
#include <algorithm>
#include <vector>

#include "platform/documents/text_decoding.h"

namespace orvane::platform {
namespace {

// Destinations whose text is not part of the document's body.
const QSet<QByteArray>& skippedDestinations() {
  // Built at the first call and shared by later readers. The names are matched exactly, upper and
  // lower case included.
  static const QSet<QByteArray> words = {"fonttbl",
                                         "colortbl",
                                         "stylesheet",
                                         "info",
                                         "pict",
                                         "object",
                                         "header",
                                         "headerl",
                                         "headerr",
                                         "headerf",
                                         "footer",
                                         "footerl",
                                         "footerr",
                                         "footerf",
                                         "fldinst",
                                         "datafield",
                                         "themedata",
                                         "listtable",
                                         "listoverridetable",
                                         "rsidtbl",
                                         "generator",
                                         "xmlnstbl",
                                         "latentstyles",
                                         "datastore",
                                         "colorschememapping",
                                         "filetbl",
                                         "revtbl",
                                         "pgdsctbl",
                                         "template",
                                         "userprops",
                                         "docvar",
                                         "xe",
                                         "tc",
                                         "footnote",
                                         "annotation",
                                         "atnid",
                                         "atnauthor",
                                         "private",
                                         "nonshppict",
                                         "shpinst",
                                         "sp",
                                         "mmathPr",
                                         "operator",
                                         "author",
                                         "title",
                                         "subject",
                                         "keywords",
                                         "comment",
                                         "doccomm",
                                         "company",
                                         "category",
                                         "manager",
                                         "hlinkbase"};
  return words;
}

// Copied when a group opens and dropped when it closes, so inner groups inherit these values and
// cannot change the outer ones.
struct GroupState {
  int fallbackLength = 1;  // \ucN: characters that follow a \uN for readers without Unicode
  bool skipped = false;
};

class RtfReader {
 public:
  // Keeps a reference to the caller's bytes, which must outlive the reader.
  explicit RtfReader(const QByteArray& rtf) : data_(rtf) {}

  std::optional<QString> read() {
    qsizetype start = 0;
    // A UTF-8 byte order mark is three bytes long and may stand before the opening brace.
    if (data_.startsWith("\xEF\xBB\xBF")) {
      start = 3;
    }
    while (start < data_.size() && (data_[start] == ' ' || data_[start] == '\n' ||
                                    data_[start] == '\r' || data_[start] == '\t')) {
      ++start;
    }
    // Near the end of the data mid() returns fewer than five bytes, so empty or very short input
    // fails the comparison too.
    if (data_.mid(start, 5) != "{\\rtf") {
      return std::nullopt;
    }
    stack_.push_back({});  // the state outside the document's group
    for (i_ = start; i_ < data_.size();) {
      const char c = data_[i_];
      if (c == '{') {
        flushBytes();
        // The stack has one entry more than there are open groups, so with a limit of N the Nth
        // nested group is accepted and the next one refuses the whole document.
        if (int(stack_.size()) > kRtfNestingLimit) {
          return std::nullopt;
        }
        stack_.push_back(stack_.back());
        pendingFallback_ = 0;
        ++i_;
      } else if (c == '}') {
        flushBytes();
        pendingFallback_ = 0;
        ++i_;
        // Two entries are the outside state and the document's own group, so this brace closes the
        // document and whatever follows it is ignored.
        if (stack_.size() <= 2) {
          break;  // the document's own group has ended
        }
        stack_.pop_back();
      } else if (c == '\\') {
        readControl();
      } else if (c == '\r' || c == '\n') {
        // Raw line breaks only wrap the source. Breaks in the text come from control words such as
        // \par.
        ++i_;
      } else {
        ++i_;
        if (consumeFallback()) {
          continue;
        }
        // A byte of 0x80 or more means nothing without the charset, so it waits in bytes_. ASCII
        // bytes are printed as they are.
        if (static_cast<unsigned char>(c) >= 0x80) {
          addByte(c);
        } else {
          put(QString(QChar::fromLatin1(c)));
        }
      }
    }
    // Also reached when the data ends with groups still open: a truncated document gives the text
    // read so far.
    flushBytes();
    return out_;
  }

 private:
  GroupState& state() { return stack_.back(); }

  bool consumeFallback() {
    if (pendingFallback_ > 0) {
      --pendingFallback_;
      return true;
    }
    return false;
  }

  // Bytes are held back because a character may need several: in a Shift-JIS document \'93\'fa is
  // the single character 日, and neither byte can be decoded alone. Skipped groups add nothing, so
  // flushBytes need not check for them.
  void addByte(char byte) {
    if (!state().skipped) {
      bytes_.append(byte);
    }
  }

  // Must run before the charset changes and before other text is appended, or the bytes would be
  // decoded wrongly or land out of order. Bytes that cannot be decoded are dropped.
  void flushBytes() {
    if (bytes_.isEmpty()) {
      return;
    }
    out_ += decodedLeniently(bytes_, charset_.constData()).value_or(QString());
    bytes_.clear();
  }

  // Flushes first even in a skipped group, since the waiting bytes were gathered where text still
  // counted.
  void put(const QString& text) {
    flushBytes();
    if (!state().skipped) {
      out_ += text;
    }
  }

  static bool isLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
  static bool isDigit(char c) { return c >= '0' && c <= '9'; }
  static int hexValue(char c) {
    if (isDigit(c)) return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }

  // Handles the backslash at i_ and moves i_ past what it used. A backslash as the last byte ends
  // the parse.
  void readControl() {
    if (i_ + 1 >= data_.size()) {
      i_ = data_.size();
      return;
    }
    const char next = data_[i_ + 1];
    if (isLetter(next)) {
      readControlWord();
      return;
    }
    i_ += 2;
    if (next == '\'') {
      const int high = i_ < data_.size() ? hexValue(data_[i_]) : -1;
      const int low = i_ + 1 < data_.size() ? hexValue(data_[i_ + 1]) : -1;
      // Without two hex digits only the \' is passed over, and what follows is read as ordinary
      // input.
      if (high < 0 || low < 0) {
        return;
      }
      i_ += 2;
      if (!consumeFallback()) {
        addByte(char(high * 16 + low));
      }
      return;
    }
    if (next == '*') {
      // Holds until this group closes, and groups opened inside it inherit it.
      state().skipped = true;  // an optional destination this reader does not know
      return;
    }
    if (consumeFallback()) {
      return;
    }
    switch (next) {
      case '\\':
      case '{':
      case '}':
        put(QString(QChar::fromLatin1(next)));
        break;
      case '~':
        put(QString(QChar(0x00A0)));
        break;
      case '_':
        put(QString(QChar(0x2011)));
        break;
      case '\n':
      // A backslash before a line break means the same as \par.
      case '\r':
        put(QStringLiteral("\n"));
        break;
      default:
        break;  // optional hyphens, index marks and the like print nothing
    }
  }

  // Reads letters, an optional signed number and one optional space, then acts on the word. i_ is
  // moved before the word is looked at, so each early return leaves it at the next unread byte.
  void readControlWord() {
    qsizetype j = i_ + 1;
    const qsizetype wordStart = j;
    while (j < data_.size() && isLetter(data_[j]) && j - wordStart < 32) {
      ++j;
    }
    const QByteArray word = data_.mid(wordStart, j - wordStart);
    bool hasParameter = false;
    bool negative = false;
    qint64 parameter = 0;
    if (j < data_.size() && data_[j] == '-') {
      negative = true;
      ++j;
    }
    const qsizetype digitsStart = j;
    // Ten digits at most keep the value below 10 to the power of 10, which a qint64 holds with
    // ease.
    while (j < data_.size() && isDigit(data_[j]) && j - digitsStart < 10) {
      parameter = parameter * 10 + (data_[j] - '0');
      ++j;
    }
    hasParameter = j > digitsStart;
    if (negative) {
      parameter = -parameter;
    }
    if (j < data_.size() && data_[j] == ' ') {
      // In "\tab x" the space is used up here and the text is a tab and "x". A second space would
      // be printed.
      ++j;  // the delimiting space belongs to the control word
    }
    i_ = j;

    if (word == "bin") {
      // Raw bytes follow, which may hold any character, braces included.
      flushBytes();
      // The separating space is already behind, so the count starts at the first raw byte. A
      // length past the end is cut to the end, and a missing or negative one skips nothing.
      const qint64 length = hasParameter && parameter > 0 ? parameter : 0;
      i_ = std::min<qint64>(data_.size(), i_ + length);
      return;
    }
    // Stands after \bin, whose raw bytes must be jumped over even within a fallback.
    if (consumeFallback()) {
      return;
    }
    if (word == "u" && hasParameter) {
      qint64 unit = parameter < 0 ? parameter + 65536 : parameter;
      if (unit >= 0 && unit <= 0xFFFF) {
        put(QString(QChar(char16_t(unit))));
      }
      pendingFallback_ = state().fallbackLength;
    } else if (word == "uc") {
      state().fallbackLength = hasParameter ? int(std::clamp<qint64>(parameter, 0, 16)) : 1;
    } else if (word == "ansicpg" && hasParameter) {
      // Bytes gathered so far belong to the old charset. An unknown code page leaves that charset
      // in force.
      flushBytes();
      if (auto charset = charsetOfCodePage(int(std::clamp<qint64>(parameter, 0, 65535)))) {
        charset_ = *charset;
      }
    } else if (word == "par" || word == "line" || word == "sect" || word == "page" ||
               word == "row") {
      put(QStringLiteral("\n"));
    } else if (word == "tab" || word == "cell") {
      put(QStringLiteral("\t"));
    } else if (word == "emdash") {
      put(QString(QChar(0x2014)));
    } else if (word == "endash") {
      put(QString(QChar(0x2013)));
    } else if (word == "bullet") {
      put(QString(QChar(0x2022)));
    } else if (word == "lquote") {
      put(QString(QChar(0x2018)));
    } else if (word == "rquote") {
      put(QString(QChar(0x2019)));
    } else if (word == "ldblquote") {
      put(QString(QChar(0x201C)));
    } else if (word == "rdblquote") {
      put(QString(QChar(0x201D)));
    } else if (word == "emspace" || word == "enspace" || word == "qmspace") {
      put(QStringLiteral(" "));
    } else if (skippedDestinations().contains(word)) {
      // Bytes waiting from before this word are body text, so they are printed before the group
      // goes silent.
      flushBytes();
      state().skipped = true;
    }
  }

  const QByteArray& data_;
  qsizetype i_ = 0;
  std::vector<GroupState> stack_;
  int pendingFallback_ = 0;
  // In force until an \ansicpg names another. It is not part of GroupState, so a change outlasts
  // the group it was made in.
  QByteArray charset_ = "windows-1252";
  QByteArray bytes_;
  QString out_;
};

}  // namespace

std::optional<QString> rtfText(const QByteArray& rtf) { return RtfReader(rtf).read(); }

}  // namespace orvane::platform
