/*
 * Reads one suggested reply, either from a JSON object or from labelled free text. For free text,
 * parseModelOutput cuts at the gist label first and looks for the full translation only in what
 * follows, so without a gist label both zh and full stay empty. Each piece then loses its bold
 * marks and outer white space.
 */
#include "interview/records/reply_option.h"

#include <QJsonValue>

#include "foundation/regex.h"
#include "interview/bank/interview_text.h"

namespace orvane {

namespace {

constexpr auto kFlags = Regex::Flags(Regex::Flag::caseInsensitive) | Regex::Flag::multiline;

const Regex& gistMarker() {
  // The lookbehind demands a line feed before the label, so a label opening the reply does not
  // match. The colon is required too, so a label word that merely starts a sentence cuts nothing.
  static const Regex pattern(
      QString::fromUtf8("(?m)(?<=\\n)[ \\t]*(?:中文|大意|要点|要約|中文大意|简体中文|繁體中文|"
                        "繁体中文|英文|英语|英語|日文|日语|日本語|韩语|韓語|韓国語|한국어|요약|"
                        "English|Chinese|Japanese|Korean|Gist|Summary)[ \\t]*[：:]"),
      kFlags);
  return pattern;
}

const Regex& fullTranslationMarker() {
  static const Regex pattern(
      QString::fromUtf8("(?m)(?<=\\n)[ \\t]*(?:全文|全文翻译|全文翻譯|全文翻訳|전문|전문 번역|Full|"
                        "Full translation|Translation)[ \\t]*[：:]"),
      kFlags);
  return pattern;
}

QString firstLine(const QString& text) {
  const qsizetype end = text.indexOf(QLatin1Char('\n'));
  return end < 0 ? text : text.left(end);
}

QString cleaned(QString text) {
  // Marks go before trimming, since removing them can expose white space at the ends. Trimming
  // also takes the "\r" that firstLine leaves on text with "\r\n" line ends.
  text.remove(QLatin1String("**"));
  return interview_text::trimmedFully(text);
}

}  // namespace

std::optional<ReplyOption> ReplyOption::fromJson(const QJsonObject& object) {
  const QJsonValue ja = object.value(QLatin1String("ja"));
  const QJsonValue zh = object.value(QLatin1String("zh"));
  const QJsonValue why = object.value(QLatin1String("why"));
  if (!ja.isString() || !zh.isString()) return std::nullopt;
  // An explicit null counts as absent, but a "why" of another type rejects the whole object.
  if (!why.isUndefined() && !why.isNull() && !why.isString()) return std::nullopt;
  ReplyOption option;
  option.ja = ja.toString();
  option.zh = zh.toString();
  if (why.isString()) option.why = why.toString();
  return option;
}

ReplyOption ReplyOption::parseModelOutput(const QString& reply,
                                          std::optional<AssistProvider> provider) {
  QString japanese = reply;
  QString rest;
  if (const auto match = gistMarker().find(reply)) {
    japanese = reply.left(match->start());
    rest = reply.mid(match->end());
  } else {
    // Catches the label at the very start or inside a line, where gistMarker cannot match:
    // "本文。中文:行内" gives ja "本文。" and zh "行内".
    for (const char* label : {"中文：", "中文:"}) {
      const QString marker = QString::fromUtf8(label);
      const qsizetype at = reply.indexOf(marker);
      if (at >= 0) {
        japanese = reply.left(at);
        rest = reply.mid(at + marker.size());
        break;
      }
    }
  }
  std::optional<QString> full;
  if (const auto match = fullTranslationMarker().find(rest)) {
    const QString translation = cleaned(firstLine(rest.mid(match->end())));
    // A label with nothing after it leaves full unset rather than set to an empty string.
    if (!translation.isEmpty()) full = translation;
    // Cut even when the translation was empty, so the label cannot end up in zh: "\n全文：" leaves
    // "\n", whose first line is empty.
    rest = rest.left(match->start());
  }
  ReplyOption option;
  option.ja = cleaned(japanese);
  option.zh = cleaned(firstLine(rest));
  option.provider = provider;
  option.full = full;
  return option;
}

void deliverParsedReplyOption(const QString& reply, std::optional<AssistProvider> provider,
                              const std::function<void(ReplyOption)>& completion) {
  // An empty std::function would throw when called, so it is skipped. The call happens before this
  // function returns.
  if (completion) completion(ReplyOption::parseModelOutput(reply, provider));
}

}  // namespace orvane
