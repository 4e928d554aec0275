/*
 * Supplies the rescue phrases, either from the user's JSON file or from a built-in list. Loading
 * runs in three stages: read the text, decode it, then check the phrases as a set. A failure at
 * any stage gives the complete built-in list, so user phrases and built-in ones are not mixed.
 */
#include "model/notch_rescue_phrase.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>
#include <optional>

#include "core/text_metrics.h"
#include "foundation/files.h"
#include "model/data_layout.h"
#include "model/text/traditional_chinese.h"
#include "model/text/ui_text_support.h"

namespace orvane {

QList<NotchRescuePhrase> NotchRescuePhrase::makeBuiltIn(AppLanguage language) {
  const auto local = [language](const ui_text::Variants& variants) {
    return ui_text::pick(language, variants);
  };
  // The sentences are said in Japanese whatever the interface language; the gloss stays Chinese,
  // in Traditional characters under a Traditional Chinese interface.
  const auto japanese = [](const char* text) { return QString::fromUtf8(text); };
  const auto chinese = [language](const char* text) {
    const QString simplified = QString::fromUtf8(text);
    return language == AppLanguage::traditionalChinese ? convertToTraditionalChinese(simplified)
                                                       : simplified;
  };
  return {
      {local({.en = "Didn't catch that", .ko = "잘 못 들음", .ja = "聞き取れない", .zh = "没听清"}),
       japanese("恐れ入ります、音声が少し途切れてしまいまして、もう一度お願いできますでしょうか。"),
       japanese("おそれいります、おんせいがすこしとぎれてしまいまして、もういちどおねがいできますで"
                "しょうか。"),
       chinese("不好意思，声音刚才断了一下，可以请您再说一遍吗？")},
      {local({.en = "3 sec to think", .ko = "3초 정리", .ja = "3秒整理", .zh = "整理3秒"}),
       japanese("ありがとうございます。少し整理してからお答えしてもよろしいでしょうか。"),
       japanese("ありがとうございます。すこしせいりしてからおこたえしてもよろしいでしょうか。"),
       chinese("谢谢。可以让我稍微整理一下再回答吗？")},
      {local({.en = "Check the question", .ko = "의도 확인", .ja = "意図の確認", .zh = "确认意图"}),
       japanese("確認させていただきたいのですが、〇〇についてのお話でお間違いないでしょうか。"),
       japanese("かくにんさせていただきたいのですが、〇〇についてのおはなしでおまちがいないでしょう"
                "か。"),
       chinese("我想确认一下，您问的是关于〇〇的事，对吗？")},
      {local({.en = "Another angle", .ko = "다른 각도로", .ja = "角度を変える", .zh = "换个角度"}),
       japanese("結論から申し上げますと、〜"), japanese("けつろんからもうしあげますと、〜"),
       chinese("先说结论的话，……")},
  };
}

const QList<NotchRescuePhrase>& NotchRescuePhrase::builtIn() {
  // Initialised once, even with concurrent first calls. A later change of the interface language
  // does not reach this list; makeBuiltIn gives the phrases for a given language.
  static const QList<NotchRescuePhrase> phrases = makeBuiltIn(currentAppLanguage());
  return phrases;
}

QString NotchRescuePhrase::fileLocation(const DataLayout& layout) {
  return QDir(layout.supportRoot).filePath(QLatin1String(kFileName));
}

namespace {

// One entry of the wrong shape rejects the whole text. Keys other than the four are ignored.
std::optional<QList<NotchRescuePhrase>> decodePhrases(const QString& text) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(text.toUtf8(), &error);
  if (error.error != QJsonParseError::NoError || !document.isArray()) return std::nullopt;
  QList<NotchRescuePhrase> phrases;
  for (const QJsonValue& entry : document.array()) {
    if (!entry.isObject()) return std::nullopt;
    const QJsonObject object = entry.toObject();
    QString fields[4];
    const char* keys[4] = {"label", "ja", "kana", "zh"};
    for (int i = 0; i < 4; ++i) {
      const QJsonValue value = object.value(QLatin1String(keys[i]));
      // A missing key yields an undefined value, which is not a string, so absent, null and
      // numeric fields are all rejected here.
      if (!value.isString()) return std::nullopt;
      fields[i] = value.toString();
    }
    // Positional: the order of the keys above must follow the member order of the struct.
    phrases.append({fields[0], fields[1], fields[2], fields[3]});
  }
  return phrases;
}

// Trimming serves this test alone; the stored text keeps its spaces.
bool isBlank(const QString& text) { return text_metrics::trimmedView(text).isEmpty(); }

// The reading and the gloss may be empty, since they are not checked.
bool isAcceptable(const QList<NotchRescuePhrase>& phrases) {
  if (phrases.isEmpty()) return false;
  QSet<QString> labels;
  for (const NotchRescuePhrase& phrase : phrases) {
    // Labels identify phrases, so a repeat rejects the list. The comparison is exact: "A" and "A "
    // may stand together.
    if (labels.contains(phrase.label)) return false;
    labels.insert(phrase.label);
  }
  for (const NotchRescuePhrase& phrase : phrases) {
    if (isBlank(phrase.label) || isBlank(phrase.ja)) return false;
  }
  return true;
}

}  // namespace

QList<NotchRescuePhrase> NotchRescuePhrase::load(const QString& path) {
  const auto text = files::readText(path);
  if (!text) return builtIn();
  const auto phrases = decodePhrases(*text);
  if (!phrases || !isAcceptable(*phrases)) return builtIn();
  return *phrases;
}

}  // namespace orvane
