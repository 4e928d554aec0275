#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>
#include <vector>

#include "foundation/json.h"
#include "model/japanese_level.h"

namespace orvane {

class UserDefaults;

// The JSON body of every request to the cloud AI service. Keys are the field names in snake
// case; absent optional fields are left out, never written as null.
struct AIRequest {
  enum class Task {
    rewrite,
    deepen,
    directions,
    debrief,
    notes,
    briefingLive,
    briefingMinutes,
    briefingDeep,
    briefingRewrite,
  };

  // One earlier exchange: the interviewer's question and the user's answer.
  struct Turn {
    QString q;
    QString a;
    bool operator==(const Turn&) const = default;
  };

  struct Draft {
    QString kind;
    QString text;
    bool operator==(const Draft&) const = default;
  };

  // What the persona block is built from: the fields of the user's persona record that it
  // reads. The interview flows fill it from their own profile type.
  struct ProfileSource {
    enum class Politeness { teineigo, keigo, casual };
    enum class Stage { casual, first, second, final };
    // `shortLength` is the persona's "short" answer length.
    enum class AnswerLength { shortLength, standard, detailed };

    QString identity;
    QString languageLevel;
    Politeness politeness = Politeness::teineigo;
    Stage stage = Stage::first;
    AnswerLength answerLength = AnswerLength::standard;
    bool furiganaEnabled = false;
    QStringList guardrails;
    QString persona;
    QStringList strengths;
    QString background;
  };

  // The persona block. The first ten fields are always written.
  struct Profile {
    static constexpr const char* kGistLanguageKey = "orvane.gistLanguage";
    static constexpr int kBackgroundLimit = 1000;  // characters

    QString identity;
    QString background;
    QString languageLevel;
    QString stage;
    QString politeness;
    int lengthSeconds = 45;
    bool furigana = false;
    QStringList guardrails;
    QString persona;
    QStringList strengths;
    std::optional<QString> gistLanguage;
    std::optional<QString> jlpt;
    std::optional<bool> fullTranslation;

    bool operator==(const Profile&) const = default;

    // The persona block of `source`. `extraBackground` is appended to the background after a
    // blank line; `deepen` counts a short answer length as standard. The gist language comes
    // from the user setting "orvane.gistLanguage" in `defaults`.
    static Profile make(const ProfileSource& source, const QString& extraBackground, bool deepen,
                        JapaneseLevel level, const UserDefaults& defaults);

    QJsonObject toJson() const;
  };

  Task task = Task::rewrite;
  std::optional<QString> templateName;  // JSON key "template"
  std::optional<QString> heard;
  std::optional<std::vector<Turn>> recent;
  std::optional<QString> currentAnswer;
  std::optional<QString> bankQuestion;
  std::optional<QString> bankAnswer;
  std::optional<QStringList> cautions;
  std::optional<QString> companyNotes;
  std::optional<QStringList> targetTraits;
  std::optional<QString> glossary;
  std::optional<QString> interviewMemory;
  std::optional<QString> interviewerOpening;
  std::optional<Profile> profile;
  std::optional<QString> transcript;
  std::optional<QString> previousMemory;
  std::optional<QString> newTranscript;
  std::optional<QString> company;
  std::optional<QString> position;
  std::optional<QString> meetingDate;
  std::optional<QString> companyUrl;
  std::optional<QStringList> preparedQuestions;
  std::optional<QString> briefingTranscript;
  std::optional<QString> briefingState;
  std::optional<QString> briefingMinutes;
  std::optional<std::vector<Draft>> drafts;
  std::optional<QString> session;
  std::optional<QString> effort;
  std::optional<bool> speculative;

  bool operator==(const AIRequest&) const = default;

  QJsonObject toJson() const;
  // The compact JSON text of toJson().
  std::expected<QByteArray, json::JsonError> encode() const;

  // One turn per recent caption exchange, in order: the question before the first
  // "\n我的回答：" without any "面试官：" label, the rest as the answer.
  static std::vector<Turn> turns(const QStringList& recent);
};

// "rewrite", "briefing_live", …
QString toRaw(AIRequest::Task task);
std::optional<AIRequest::Task> aiTaskFromRaw(const QString& raw);

// The level stored under "orvane.profile.japaneseLevel"; n2 when absent or unknown.
JapaneseLevel japaneseLevelSetting(const UserDefaults& defaults);

}  // namespace orvane
