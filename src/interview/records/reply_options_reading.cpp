/*
 * Turns the model's JSON array of reply options into objects in two ways. parseReplyOptions
 * accepts the whole array or nothing, while parsePartialReplyOptions walks unfinished text object
 * by object and keeps what can already be shown. Both leave the check of a complete object to
 * ReplyOption::fromJson. forwardPartialReplyOptions adds the provider and passes the partial list
 * on.
 */
#include "interview/records/reply_options_reading.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include "foundation/text.h"
#include "model/text/ui_text_bank.h"

namespace orvane {

namespace LegacyAssistResponse {

QString CLIError::localizedDescription() const {
  // Cut by whole characters, so the message cannot end in half an emoji or a letter without its
  // accent.
  return UIText::unreadableModelReply(text::graphemePrefix(raw_, 200));
}

}  // namespace LegacyAssistResponse

namespace {

std::optional<ReplyOption> optionOfObjectText(const QString& objectText) {
  QJsonParseError error;
  const QJsonDocument document = QJsonDocument::fromJson(objectText.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  return ReplyOption::fromJson(document.object());
}

// The "ja" value of an unfinished object as far as it goes; none without a "ja" key or string.
std::optional<QString> partialJa(QStringView object) {
  const qsizetype key = object.indexOf(u"\"ja\"");
  if (key < 0) return std::nullopt;
  // Steps over the four characters of the quoted key; the loop below then skips the colon and
  // spacing up to the opening quote.
  qsizetype i = key + 4;
  while (i < object.size() && (object[i] == u' ' || object[i] == u':' || object[i] == u'\n')) ++i;
  // Either the value has not begun to arrive or it is not a string.
  if (i >= object.size() || object[i] != u'"') return std::nullopt;
  QString value;
  for (++i; i < object.size(); ++i) {
    const QChar c = object[i];
    if (c == u'"') break;
    if (c != u'\\') {
      value += c;
      continue;
    }
    // The text may stop right after a backslash. That half escape is dropped, so "は\" gives "は"
    // until more arrives.
    if (++i >= object.size()) break;
    const QChar escaped = object[i];
    value += escaped == u'n' ? QChar(u'\n') : escaped == u't' ? QChar(u'\t') : escaped;
  }
  return value;
}

}  // namespace

std::expected<QList<ReplyOption>, LegacyAssistResponse::CLIError> parseReplyOptions(
    const QString& text) {
  const auto unreadable = [&] {
    // Carries the entire reply, not only the bracketed part, so the message shows what the model
    // really wrote.
    return std::unexpected(LegacyAssistResponse::CLIError::unreadable(text));
  };
  const qsizetype open = text.indexOf(QLatin1Char('['));
  const qsizetype close = text.lastIndexOf(QLatin1Char(']'));
  // Text around the array is tolerated, but a "]" that stands only before the first "[" encloses
  // nothing.
  if (open < 0 || close < 0 || close < open) return unreadable();
  QJsonParseError error;
  const QJsonDocument document =
      QJsonDocument::fromJson(text.mid(open, close - open + 1).toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return unreadable();
  const QJsonArray array = document.array();
  if (array.isEmpty()) return unreadable();
  QList<ReplyOption> options;
  for (const QJsonValue& element : array) {
    if (!element.isObject()) return unreadable();
    std::optional<ReplyOption> option = ReplyOption::fromJson(element.toObject());
    // One unfit element rejects the list, including the options already read.
    if (!option) return unreadable();
    options.append(std::move(*option));
  }
  return options;
}

// For example, [{"ja":"はい","zh":"是"},{"ja":"いい gives two options: the first complete, the second
// with ja "いい" and an empty zh. Options get new ids on each call, so the same option read again
// from longer text cannot be matched by id.
QList<ReplyOption> parsePartialReplyOptions(const QString& text) {
  QList<ReplyOption> options;
  const qsizetype open = text.indexOf(QLatin1Char('['));
  if (open < 0) return options;
  qsizetype scan = open + 1;
  while (true) {
    const qsizetype start = text.indexOf(QLatin1Char('{'), scan);
    if (start < 0) return options;
    bool inString = false;
    bool escaped = false;
    int depth = 0;
    qsizetype end = -1;
    for (qsizetype i = start; i < text.size(); ++i) {
      const QChar c = text[i];
      // Braces inside strings must not count: in {"ja":"a}b"} the first "}" is text. The escape
      // flag keeps \" from ending the string too early.
      if (inString) {
        if (escaped) {
          escaped = false;
        } else if (c == u'\\') {
          escaped = true;
        } else if (c == u'"') {
          inString = false;
        }
        continue;
      }
      if (c == u'"') {
        inString = true;
      } else if (c == u'{') {
        ++depth;
      } else if (c == u'}' && --depth == 0) {
        // Depth is back at zero, so this brace closes the object opened at start and not a nested
        // one.
        end = i;
        break;
      }
    }
    // The object runs to the end of the text, so nothing complete can follow it and the scan ends
    // here.
    if (end < 0) {
      const std::optional<QString> ja = partialJa(QStringView(text).mid(start));
      if (ja && !ja->isEmpty()) {
        ReplyOption partial;
        partial.ja = *ja;
        options.append(std::move(partial));
      }
      return options;
    }
    // A closed object that does not parse or lacks a required field is passed over, and the scan
    // goes on behind it.
    if (auto option = optionOfObjectText(text.mid(start, end - start + 1))) {
      options.append(std::move(*option));
    }
    scan = end + 1;
  }
}

void forwardPartialReplyOptions(const QString& text, AssistProvider provider,
                                const std::optional<ReplyPartialSink>& sink) {
  // Both layers are tested: the optional may be unset, or it may hold an empty function, which
  // would throw when called.
  if (!sink || !*sink) return;
  QList<ReplyOption> options = parsePartialReplyOptions(text);
  if (options.isEmpty()) return;
  for (ReplyOption& option : options) option.provider = provider;
  (*sink)(std::move(options));
}

}  // namespace orvane
