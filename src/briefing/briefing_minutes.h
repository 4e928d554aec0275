#pragma once

// The minutes the cloud AI writes after a briefing: what the company does and looks for, the
// selection process, remarks worth echoing, reverse questions, how the prepared questions were
// answered and, for the deep tier, the fit, key-point cards and public-source research.
//
// Read leniently wherever they come from: every field has a default, a bad field gives its
// default, a list element that is not an object is skipped. Values; usable from any thread.

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace orvane {

struct BriefingMinutes {
  // A proper noun that recognition may have got wrong.
  struct NameCheck {
    QString heard;
    QString likely;
    QString reason;
    bool operator==(const NameCheck&) const = default;
  };
  // 求める人物像: what the company wants, who fits, who does not.
  struct IdealPerson {
    QStringList wanted;
    QStringList fit;
    QStringList notFit;
    bool operator==(const IdealPerson&) const = default;
  };
  // One selection step; `date` is free text as the AI gave it.
  struct Step {
    QString label;
    QString date;
    QString note;
    bool operator==(const Step&) const = default;
  };
  struct Selection {
    QList<Step> steps;
    QStringList notes;
    bool operator==(const Selection&) const = default;
  };
  struct Quote {
    QString quote;
    QString use;
    bool operator==(const Quote&) const = default;
  };
  // 逆質問: the question in Japanese, its Chinese gloss, why to ask it.
  struct ReverseQuestion {
    QString ja;
    QString zh;
    QString why;
    bool operator==(const ReverseQuestion&) const = default;
  };
  // `status`: "answered", "partial" or "not_covered"; `asked`: "yes", "no" or "unknown". Other
  // texts are kept as given (readers treat them like "not_covered" and "unknown").
  struct PreparedAnswer {
    QString question;
    QString status = QStringLiteral("not_covered");
    QString answer;
    QString quote;
    QString asked = QStringLiteral("unknown");
    bool operator==(const PreparedAnswer&) const = default;
  };
  struct MyQuestion {
    QString asked;
    QString answer;
    QString quote;
    bool operator==(const MyQuestion&) const = default;
  };
  // The match with the user's persona; `score` out of 100 as the AI gives it.
  struct Fit {
    std::optional<qint64> score;
    QStringList reasons;
    QStringList gaps;
    bool operator==(const Fit&) const = default;
  };
  struct Card {
    QString title;
    QString body;
    QString tag;
    bool operator==(const Card&) const = default;
  };
  // A researched fact, its source address and when it was fetched, all as the AI wrote them.
  struct ResearchItem {
    QString topic;
    QString fact;
    QString sourceUrl;
    QString fetched;
    bool operator==(const ResearchItem&) const = default;
  };
  struct Research {
    QList<ResearchItem> items;
    QStringList notFound;  // topics with nothing citable
    bool operator==(const Research&) const = default;
  };

  QString company;
  QString position;
  QString summary;
  QList<NameCheck> nameCheck;
  QStringList business;
  IdealPerson idealPerson;
  QStringList training;
  QStringList workStyle;
  QStringList culture;
  Selection selection;
  QList<Quote> quotable;
  QList<ReverseQuestion> reverseQuestions;
  QList<PreparedAnswer> preparedQuestions;
  QList<MyQuestion> myQuestions;
  QStringList positionFocus;
  std::optional<Fit> fit;            // deep tier
  QList<Card> cards;                 // deep tier
  std::optional<Research> research;  // deep tier

  bool operator==(const BriefingMinutes&) const = default;

  // The lenient reading; none only when `value` is not an object.
  static std::optional<BriefingMinutes> fromJson(const QJsonValue& value);
  // Every field under its key, lists also when empty; `fit`, `research` and the score only when
  // present (16 keys, or 18).
  QJsonObject toJson() const;

  // The minutes in an AI reply: the JSON object in it, keys read from snake case at every level;
  // name checks that correct nothing are dropped. None when the reply holds no JSON object.
  static std::optional<BriefingMinutes> parseReply(const QString& reply);

  // A few lines of background for later prompts, cut to `limit` characters without a marker.
  QString backgroundDigest(int limit) const;
};

}  // namespace orvane
