/*
 * Encodes marked text as one request, decodes a reply into plain text, and splits a mode file's
 * command line into argument vectors. Encoding goes through the text once from left to right,
 * writing kept spans as blanks and the stretches between them escaped. Decoding needs no list of
 * spans, because an unescaped bracket is dropped wherever it stands. The three functions share no
 * state.
 */
#include "platform/translation/apertium_stream_format.h"

#include <algorithm>

namespace orvane::platform::apertium {
namespace {

bool isStreamSpecial(QChar c) {
  switch (c.unicode()) {
    case u'\\':
    case u'[':
    case u']':
    case u'^':
    case u'$':
    case u'{':
    case u'}':
    case u'<':
    case u'>':
    case u'@':
    case u'/':
      return true;
    default:
      return false;
  }
}

bool isFormatCharacter(QChar c) { return c == u'\n' || c == u'\r' || c == u'\t' || c == u'\f'; }

// A null would end the request early and shift every later reply by one.
QChar safeCharacter(QChar c) { return c == QChar(0) ? QChar(u' ') : c; }

// Blank content passes through here too, so a bracket in a kept span cannot close its blank early:
// "a]b" is written as "[a\]b]".
void appendEscaped(QString& out, QStringView text) {
  for (QChar c : text) {
    c = safeCharacter(c);
    if (isStreamSpecial(c)) out += u'\\';
    out += c;
  }
}

void appendBlank(QString& out, QStringView content) {
  out += u'[';
  appendEscaped(out, content);
  out += u']';
}

}  // namespace

QString encodeRequest(const MarkedText& marked) {
  const QString& text = marked.text;
  QString out;
  out.reserve(text.size() + text.size() / 8 + 4);
  auto appendPlain = [&](qsizetype from, qsizetype to) {
    qsizetype i = from;
    while (i < to) {
      if (isFormatCharacter(text[i])) {
        qsizetype end = i;
        while (end < to && isFormatCharacter(text[end])) ++end;
        appendBlank(out, QStringView(text).mid(i, end - i));
        i = end;
      } else {
        qsizetype end = i;
        while (end < to && !isFormatCharacter(text[end])) ++end;
        appendEscaped(out, QStringView(text).mid(i, end - i));
        i = end;
      }
    }
  };
  qsizetype position = 0;
  for (const TextSpan& span : marked.keep) {
    // The lower bound is where the last span ended, so a span that overlaps it or runs past the
    // text is cut down and no character is written twice. In eight characters, spans 2-5 and 4-9
    // are kept as 2-5 and 5-8.
    const qsizetype start = std::clamp(span.start, position, text.size());
    const qsizetype end = std::clamp(span.end, start, text.size());
    appendPlain(position, start);
    if (end > start) appendBlank(out, QStringView(text).mid(start, end - start));
    position = end;
  }
  appendPlain(position, text.size());
  out += QStringLiteral("[]");
  return out;
}

QString decodeReply(const QString& reply) {
  QString out;
  out.reserve(reply.size());
  for (qsizetype i = 0; i < reply.size(); ++i) {
    const QChar c = reply[i];
    // A backslash takes the next character with it before brackets are looked at, so "\[" gives
    // "[". A lone one at the very end is kept.
    if (c == u'\\' && i + 1 < reply.size()) {
      out += reply[++i];
    } else if (c != u'[' && c != u']') {
      out += c;
    }
  }
  return out;
}

std::expected<QList<QStringList>, QString> parseModePipeline(const QString& modeFileText) {
  QList<QStringList> stages;
  QStringList words;
  QString word;
  // Tracked apart from the word's text so that '' still counts as an argument, an empty one.
  bool inWord = false;
  auto endWord = [&] {
    if (inWord) words.append(word);
    word.clear();
    inWord = false;
  };
  auto endStage = [&]() -> bool {
    endWord();
    if (words.isEmpty()) return false;
    stages.append(words);
    words.clear();
    return true;
  };

  const QString text = modeFileText.trimmed();
  for (qsizetype i = 0; i < text.size(); ++i) {
    const QChar c = text[i];
    if (c == u'\'' || c == u'"') {
      const qsizetype close = text.indexOf(c, i + 1);
      if (close < 0) return std::unexpected(QStringLiteral("unbalanced quote"));
      const QString quoted = text.mid(i + 1, close - i - 1);
      if (c == u'"' && (quoted.contains(u'$') || quoted.contains(u'`') || quoted.contains(u'\\'))) {
        return std::unexpected(QStringLiteral("needs a shell: ") + quoted);
      }
      // Quoted text joins whatever touches it: a'b c'd is the single word "ab cd".
      word += quoted;
      inWord = true;
      i = close;
    } else if (c == u'|') {
      if (!endStage()) return std::unexpected(QStringLiteral("empty pipeline stage"));
    } else if (c.isSpace()) {
      endWord();
    } else if (QStringView(u";&<>()`\\*?~{}").contains(c)) {
      return std::unexpected(QStringLiteral("needs a shell: ") + c);
    } else if (c == u'$') {
      // $1 is the generator's option, $2 the tagger's; nothing else is expanded.
      if (inWord || i + 1 >= text.size() || (text[i + 1] != u'1' && text[i + 1] != u'2') ||
          (i + 2 < text.size() && !text[i + 2].isSpace() && text[i + 2] != u'|')) {
        // The marker must be a whole word, so "x$1", "$10" and "$HOME" all end here.
        return std::unexpected(QStringLiteral("needs a shell: $"));
      }
      // -n: the generator leaves unknown words unmarked; the tagger needs no option.
      if (text[i + 1] == u'1') words.append(QStringLiteral("-n"));
      ++i;
    } else {
      word += c;
      inWord = true;
    }
  }
  // The last stage has no bar after it and is closed here, which is also where an empty file or a
  // trailing bar fails.
  if (!endStage()) return std::unexpected(QStringLiteral("empty pipeline stage"));

  for (QStringList& stage : stages) {
    // Index 1 is the place right after the program name; it is a valid position because endStage
    // refuses a stage without words.
    if (!stage.contains(QStringLiteral("-z"))) stage.insert(1, QStringLiteral("-z"));
  }
  return stages;
}

}  // namespace orvane::platform::apertium
