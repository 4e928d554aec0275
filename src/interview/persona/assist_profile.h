#pragma once

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <optional>

#include "foundation/json.h"

// The persona ("Profile" on screen): who the user is, how answers must sound, and the words the
// recogniser mishears. Enumeration raw values are the labels shown and stored, never localised.
namespace orvane {

enum class PolitenessLevel { teineigo, keigo, casual };
enum class InterviewStage { casual, first, second, final };
enum class AnswerLength { shortLength, standard, detailed };

QList<PolitenessLevel> allPolitenessLevels();
QList<InterviewStage> allInterviewStages();
QList<AnswerLength> allAnswerLengths();

QString toRaw(PolitenessLevel level);
QString toRaw(InterviewStage stage);
QString toRaw(AnswerLength length);
std::optional<PolitenessLevel> politenessLevelFromRaw(const QString& raw);
std::optional<InterviewStage> interviewStageFromRaw(const QString& raw);
std::optional<AnswerLength> answerLengthFromRaw(const QString& raw);

// The sentence count prompts ask for: "2〜3 句", …; converted for Traditional Chinese.
QString sentenceHint(AnswerLength length);

// A word the recogniser tends to write wrongly, with the wrong forms seen.
struct ASRGlossaryEntry {
  QString term;
  QStringList misheard;

  bool operator==(const ASRGlossaryEntry&) const = default;

  // The heard text with misheard forms replaced by their terms, longest form first. An
  // occurrence lying inside an occurrence of its own term is already right and stays.
  static QString applyCorrections(const QString& text, const QList<ASRGlossaryEntry>& entries);
  // The glossary block of AI prompts; "（无）" when there is nothing to say.
  static QString promptText(const std::optional<QString>& company,
                            const QList<ASRGlossaryEntry>& entries);
  // One entry per line: "term = form, form".
  static QString editorText(const QList<ASRGlossaryEntry>& entries);
  static QList<ASRGlossaryEntry> parseEditorText(const QString& text);
  static std::optional<ASRGlossaryEntry> parseLine(const QString& line);
};

struct AssistProfile {
  static constexpr const char* kDefaultLanguageLevel = "日语 简明口语";

  QUuid id;
  QString name;
  QString identity;
  QString languageLevel;
  PolitenessLevel politeness = PolitenessLevel::teineigo;
  InterviewStage stage = InterviewStage::first;
  AnswerLength answerLength = AnswerLength::standard;
  bool furiganaEnabled = false;
  QStringList guardrails;
  QList<ASRGlossaryEntry> asrGlossary;
  QString persona;
  QStringList strengths;
  QStringList tags;
  QString background;

  bool operator==(const AssistProfile&) const = default;

  static AssistProfile jobInterviewPreset();
  static AssistProfile businessPreset();
  static AssistProfile bilingualMeetingPreset();
  static QList<AssistProfile> builtInPresets();
  static bool isBuiltInId(const QUuid& id);

  // A persona with a fresh id, the default language level and nothing else filled.
  static AssistProfile blank(const QString& name);

  // The name as shown: a built-in persona (known by its id) that still has the name it was
  // seeded with shows it in the interface language; every other name shows as stored.
  QString displayName() const;
  // One of this persona's tags as shown: a tag a built-in persona is seeded with in the
  // interface language, whichever persona holds it (a copy of a built-in keeps its tags); every
  // other tag as stored.
  QString displayTag(const QString& tag) const;

  // Trimmed, empties dropped, later duplicates (ignoring letter case) dropped.
  static QStringList normalizedTags(const QStringList& items);

  // Every search token (split at white space and "、", lower-cased) occurs in the persona's
  // searchable text.
  bool matches(const QString& search) const;

  QJsonObject toJson() const;
  // Lenient: every field falls back on its own; see the repairs in the implementation.
  static AssistProfile fromJson(const QJsonObject& object);
};

struct AssistProfileLibrary {
  QList<AssistProfile> profiles;
  std::optional<QUuid> selectedID;
  std::optional<QUuid> defaultID;
  QMap<QString, QUuid> companyBindings;  // company key -> persona id

  bool operator==(const AssistProfileLibrary&) const = default;

  struct Group {
    QString title;  // as shown: the untagged group's title or the tag's shown form
    QString tag;    // the first tag the group stands for; empty for the untagged group
    QList<AssistProfile> profiles;
    bool operator==(const Group&) const = default;
  };

  static AssistProfileLibrary builtInDefault();

  // The selection, else the first persona, else the job-interview built-in.
  AssistProfile selectedProfile() const;
  std::optional<AssistProfile> defaultProfile() const;
  std::optional<AssistProfile> boundProfile(const QString& company) const;
  std::optional<AssistProfile> profile(const QUuid& id) const;

  QList<AssistProfile> filteredProfiles(const QString& search) const;
  // Grouped by first tag, in order of first appearance, the untagged group last and the default
  // persona first in its group.
  QList<Group> groups(const QString& search) const;
  // Distinct tags, most used first, ties by text.
  QStringList allTags() const;

  // `name`, or `name` + " N" with the first free N from 2.
  QString uniqueName(const QString& name) const;

  // Mutations; each changes nothing when its precondition fails.
  void select(const QUuid& id);
  void update(const AssistProfile& profile);
  void setDefault(const std::optional<QUuid>& id);
  void bind(const QString& company, const std::optional<QUuid>& profileId);
  void add(const std::optional<AssistProfile>& templateProfile,
           const std::optional<QString>& name = std::nullopt);
  void duplicate(const QUuid& id);
  void remove(const QUuid& id);
  void restoreBuiltIns();

  QJsonObject toJson() const;
  // Pretty JSON, sorted keys, "/" not escaped, upper-case ids.
  QByteArray encode() const;
  static AssistProfileLibrary fromJson(const QJsonObject& object);
  // Not JSON or not an object gives the error; field problems are repaired.
  static std::expected<AssistProfileLibrary, json::JsonError> decode(const QByteArray& bytes);
};

// "6A0C0F51-0001-4000-8000-000000000001"
QString uuidText(const QUuid& id);

}  // namespace orvane
