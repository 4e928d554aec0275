/*
 * Scans C++ source byte by byte with a small lexer and gathers the string literals that hold Han
 * characters. Literal text collects in a pending entry that stays open across spaces and comments;
 * the next real token closes it, which is what joins adjacent literals. A name after a dot and the
 * punctuators behind it steer a skipping state that marks literals to leave out. The tree function
 * runs the lexer over sorted paths and gives up at the first file it cannot open.
 */
#include "han_literals.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <algorithm>
#include <optional>

#include "foundation/text.h"

namespace orvane::zh_hant_tool {
namespace {

// Bytes from 0x80 up count as name characters, so a UTF-8 character outside a literal is consumed
// whole and does not reach punctuator().
bool isIdentifierStart(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_' ||
         static_cast<unsigned char>(c) >= 0x80;
}
bool isIdentifierChar(char c) { return isIdentifierStart(c) || (c >= '0' && c <= '9'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }
int hexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

void appendUtf8(QByteArray& out, char32_t c) { out += QString::fromUcs4(&c, 1).toUtf8(); }

class Lexer {
 public:
  Lexer(const QByteArray& source, const QString& file) : s_(source), file_(file) {}

  // Moves the result out, so a Lexer serves for one run. The flush() at the end closes a literal
  // that no further token follows.
  std::vector<SourceLiteral> run() {
    while (pos_ < s_.size()) step();
    flush();
    return std::move(found_);
  }

 private:
  enum class Width { narrow, wide };  // wide: u"", U"", L"" (escapes are code points)

  // Gives '\0' past the end, which is neither a digit nor a quote, so lookahead and the digit
  // loops need no bounds check of their own.
  char at(qsizetype i) const { return i < s_.size() ? s_[i] : '\0'; }

  // Newlines are counted here, so moving pos_ by hand would put later line numbers off. The clamp
  // lets callers overshoot at the end of an unclosed comment or literal.
  void advance(qsizetype n = 1) {
    for (qsizetype end = std::min(pos_ + n, s_.size()); pos_ < end; ++pos_) {
      if (s_[pos_] == '\n') ++line_;
    }
  }

  void step() {
    const char c = s_[pos_];
    // Comments and white space return without calling token(), so a pending literal stays open and
    // can join one that follows them.
    if (c == '/' && at(pos_ + 1) == '/') {
      while (pos_ < s_.size() && s_[pos_] != '\n') advance();
      return;
    }
    if (c == '/' && at(pos_ + 1) == '*') {
      advance(2);
      while (pos_ < s_.size() && !(s_[pos_] == '*' && at(pos_ + 1) == '/')) advance();
      advance(2);
      return;
    }
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\\') {
      advance();
      return;
    }
    // Numbers are consumed whole because the separators in 1'000'000 would otherwise open
    // character literals. Checking the digit after '.' keeps .5 from looking like a member access.
    if (isDigit(c) || (c == '.' && isDigit(at(pos_ + 1)))) {
      skipNumber();
      return;
    }
    if (isIdentifierStart(c)) {
      identifierOrPrefixedLiteral();
      return;
    }
    if (c == '"') {
      stringLiteral(Width::narrow);
      return;
    }
    if (c == '\'') {
      characterLiteral();
      return;
    }
    punctuator(c);
  }

  void skipNumber() {
    token(Token::other);
    while (pos_ < s_.size()) {
      const char c = s_[pos_];
      // A sign continues the number only after an exponent letter, as in 0x1p-3.
      if ((c == '+' || c == '-') && pos_ > 0 && QByteArrayView("eEpP").contains(s_[pos_ - 1])) {
        advance();
      } else if (isIdentifierChar(c) || c == '.' || c == '\'') {
        advance();
      } else {
        break;
      }
    }
  }

  void identifierOrPrefixedLiteral() {
    const qsizetype start = pos_;
    while (pos_ < s_.size() && isIdentifierChar(s_[pos_])) advance();
    const QByteArrayView name(s_.constData() + start, pos_ - start);
    const char next = at(pos_);
    // A prefix counts only with the quote directly behind it; otherwise R or u8 is an ordinary
    // name.
    if (next == '"' &&
        (name == "R" || name == "u8R" || name == "uR" || name == "UR" || name == "LR")) {
      rawStringLiteral();
      return;
    }
    if (next == '"' && (name == "u8" || name == "u" || name == "U" || name == "L")) {
      stringLiteral(name == "u8" ? Width::narrow : Width::wide);
      return;
    }
    if (next == '\'' && (name == "u8" || name == "u" || name == "U" || name == "L")) {
      characterLiteral();
      return;
    }
    token(Token::identifier, name.toByteArray());
  }

  void characterLiteral() {
    token(Token::other);
    advance();  // opening quote
    // Stepping two bytes over a backslash keeps '\'' from ending at its inner quote. Stopping at
    // the newline limits a stray quote to its own line.
    while (pos_ < s_.size() && s_[pos_] != '\'' && s_[pos_] != '\n')
      advance(s_[pos_] == '\\' ? 2 : 1);
    advance();
  }

  void stringLiteral(Width width) {
    const int line = line_;
    advance();  // opening quote
    QByteArray bytes;
    while (pos_ < s_.size() && s_[pos_] != '"' && s_[pos_] != '\n') {
      if (s_[pos_] != '\\') {
        bytes += s_[pos_];
        advance();
        continue;
      }
      escape(bytes, width);
    }
    advance();  // closing quote
    // A suffix such as _s must be consumed here: read as a name it would call token() and cut the
    // literal off from an adjacent one.
    skipSuffix();
    literal(bytes, line);
  }

  void escape(QByteArray& out, Width width) {
    advance();  // backslash
    const char c = at(pos_);
    // In a narrow literal \xe4\xb8\xad adds three bytes that flush() decodes together as 中; in a
    // wide one \x4e2d is already the code point and is encoded as those same three bytes.
    const auto unit = [&](char32_t value) {
      if (width == Width::wide) {
        appendUtf8(out, value);
      } else {
        out += char(value & 0xFF);  // a byte of an encoded character
      }
    };
    switch (c) {
      case 'n':
        out += '\n';
        advance();
        return;
      case 't':
        out += '\t';
        advance();
        return;
      case 'r':
        out += '\r';
        advance();
        return;
      case 'a':
        out += '\a';
        advance();
        return;
      case 'b':
        out += '\b';
        advance();
        return;
      case 'f':
        out += '\f';
        advance();
        return;
      case 'v':
        out += '\v';
        advance();
        return;
      case 'x': {
        advance();
        char32_t value = 0;
        while (hexValue(at(pos_)) >= 0) {
          value = value * 16 + char32_t(hexValue(at(pos_)));
          advance();
        }
        unit(value);
        return;
      }
      case 'u':
      case 'U': {
        advance();
        char32_t value = 0;
        // These escapes name a code point whatever the prefix, so the value is encoded directly
        // and bypasses unit().
        for (int digits = c == 'u' ? 4 : 8; digits > 0 && hexValue(at(pos_)) >= 0; --digits) {
          value = value * 16 + char32_t(hexValue(at(pos_)));
          advance();
        }
        appendUtf8(out, value);
        return;
      }
      default:
        if (c >= '0' && c <= '7') {
          char32_t value = 0;
          // Octal escapes take at most three digits: \1011 gives 1, 8, then 65, which is 'A', and
          // leaves the last 1 as text.
          for (int digits = 3; digits > 0 && at(pos_) >= '0' && at(pos_) <= '7'; --digits) {
            value = value * 8 + char32_t(at(pos_) - '0');
            advance();
          }
          unit(value);
          return;
        }
        out += c;  // \" \' \\ \?
        advance();
    }
  }

  void rawStringLiteral() {
    const int line = line_;
    advance();  // quote
    const qsizetype open = s_.indexOf('(', pos_);
    if (open < 0) {
      pos_ = s_.size();
      return;
    }
    // For R"x(…)x" the closing sequence is )x", so a plain )" inside the text does not end it.
    const QByteArray closing = ')' + s_.mid(pos_, open - pos_) + '"';
    advance(open + 1 - pos_);
    qsizetype end = s_.indexOf(closing, pos_);
    if (end < 0) end = s_.size();
    const QByteArray bytes = s_.mid(pos_, end - pos_);
    advance(end - pos_ + closing.size());
    skipSuffix();
    literal(bytes, line);
  }

  void skipSuffix() {
    while (pos_ < s_.size() && isIdentifierChar(s_[pos_])) advance();
  }

  // Adjacent literals form one; whatever else comes next ends it.
  void literal(const QByteArray& bytes, int line) {
    // Only the first part sets the line and the skipped mark. skipping_ cannot change between
    // adjacent parts, since punctuator() flushes through token() before touching it.
    if (!pending_) pending_ = Pending{{}, line, skipping_};
    pending_->bytes += bytes;
    last_ = Token::other;
  }

  void flush() {
    if (!pending_) return;
    // Decoding waits until the parts are joined, and text without a Han character, such as スタート,
    // is dropped here.
    const QString text = QString::fromUtf8(pending_->bytes);
    if (!pending_->skipped && text::containsWhere(text, text::isHan)) {
      found_.push_back({text, file_, pending_->line});
    }
    pending_.reset();
  }

  enum class Token { identifier, dot, other };

  // Flushes first, then remembers a name only if a dot came directly before it, so a plain
  // variable called ja does not start skipping.
  void token(Token kind, QByteArray name = {}) {
    flush();
    if (kind == Token::identifier && last_ == Token::dot) {
      memberName_ = name;
    } else if (kind != Token::dot) {
      memberName_.clear();
    }
    last_ = kind;
  }

  void punctuator(char c) {
    const bool assignment = c == '=' && at(pos_ + 1) != '=';
    // Read before token(), which overwrites last_ and clears memberName_. The second '=' of a
    // comparison finds last_ already reset, so v.ja == "日" does not start skipping.
    const QByteArray member = last_ == Token::identifier ? memberName_ : QByteArray();
    token(c == '.' ? Token::dot : Token::other);
    advance();
    if (assignment && (member == "en" || member == "ko" || member == "ja")) {
      skipping_ = true;
      depth_ = 0;
      return;
    }
    if (!skipping_) return;
    // Commas inside brackets belong to the skipped value. In .ja = f("検出", g("一", "二")), .zh = …
    // the depth goes 1, 2, 1, 0, and only the comma after that ends skipping.
    if (c == '(' || c == '[' || c == '{') {
      ++depth_;
    } else if (c == ')' || c == ']' || c == '}') {
      // A closer at depth 0 belongs to the enclosing initializer, so a skipped member that comes
      // last ends here without a comma.
      if (depth_ == 0) {
        skipping_ = false;
      } else {
        --depth_;
      }
    } else if (c == ',' && depth_ == 0) {
      skipping_ = false;
    }
  }

  struct Pending {
    QByteArray bytes;
    int line = 0;
    bool skipped = false;
  };

  // Held by reference: the source must outlive the Lexer.
  const QByteArray& s_;
  QString file_;
  qsizetype pos_ = 0;
  int line_ = 1;
  std::optional<Pending> pending_;
  std::vector<SourceLiteral> found_;
  Token last_ = Token::other;
  QByteArray memberName_;
  bool skipping_ = false;
  int depth_ = 0;
};

}  // namespace

std::vector<SourceLiteral> hanLiterals(const QByteArray& source, const QString& file) {
  return Lexer(source, file).run();
}

std::expected<std::vector<SourceLiteral>, QString> hanLiteralsInTree(const QString& root) {
  const QDir rootDir(root);
  if (!rootDir.exists()) return std::unexpected(QStringLiteral("no such folder: ") + root);
  QStringList paths;
  QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    if (!path.endsWith(QLatin1String("_test.cpp"))) paths.append(path);
  }
  // Directory iteration promises no order; sorting makes the result, and which occurrence of a
  // text comes first, repeatable.
  paths.sort();
  std::vector<SourceLiteral> all;
  for (const QString& path : paths) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      return std::unexpected(QStringLiteral("cannot read %1: %2").arg(path, file.errorString()));
    }
    auto found = hanLiterals(file.readAll(), rootDir.relativeFilePath(path));
    all.insert(all.end(), std::make_move_iterator(found.begin()),
               std::make_move_iterator(found.end()));
  }
  return all;
}

}  // namespace orvane::zh_hant_tool
