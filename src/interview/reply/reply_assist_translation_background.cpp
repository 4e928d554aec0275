/*
 * Builds the background for translation from the selected profile, the saved Japanese level, the
 * interview company and the briefing. Persona and company are joined first and cut afterwards, so
 * each limit covers labels and separators too. Terms pass through one filter in order of priority:
 * glossary, company name, then briefing hotwords.
 */
#include <QSet>

#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "interview/bank/interview_text.h"
#include "interview/persona/assist_profile_store.h"
#include "interview/reply/reply_assist_store.h"
#include "model/japanese_level.h"

namespace orvane {

namespace {

QString firstCharacters(const QString& value, int limit) {
  return text::graphemeCount(value) > limit ? text::graphemePrefix(value, limit) : value;
}

}  // namespace

TranslationBackground ReplyAssistStore::translationBackground() const {
  const AssistProfile profile = profiles_.library().selectedProfile();
  const JapaneseLevel level =
      defaults_.stringValue(QString::fromLatin1(kJapaneseLevelKey))
          .and_then([](const QString& raw) { return japaneseLevelFromRaw(raw); })
          .value_or(JapaneseLevel::n2);

  QStringList personaParts;
  for (const QString& part :
       {profile.identity, profile.persona, profile.strengths.join(QStringLiteral("、")),
        languageLevelText(profile.languageLevel, level)}) {
    const QString cleaned = interview_text::trimmedFully(part);
    if (!cleaned.isEmpty()) personaParts.append(cleaned);
  }

  TranslationBackground background;
  background.persona =
      firstCharacters(personaParts.join(QStringLiteral("；")), kBackgroundPersonaLimit);

  const QString company = interview_text::trimmedFully(interviewCompany_.value_or(QString()));
  if (!company.isEmpty()) {
    // The notes come last, so a cut takes them before the company name.
    background.company = firstCharacters(
        QStringLiteral("公司：") + company + QLatin1Char('\n') + companyNotesForAnswers(),
        kBackgroundCompanyLimit);
  }

  QStringList candidates;
  for (const ASRGlossaryEntry& entry : profile.asrGlossary) candidates.append(entry.term);
  candidates.append(interviewCompany_.value_or(QString()));
  candidates.append(briefing_->recognitionHotwords());
  QSet<QString> seen;
  for (const QString& candidate : candidates) {
    // Only accepted terms count towards the limit, and a full list shuts out later sources: 100
    // distinct glossary terms leave no room for the company name.
    if (background.terms.size() >= kBackgroundTermLimit) break;
    const QString term = interview_text::trimmedFully(candidate);
    // An overlong term is dropped whole, since a cut term would be a different word.
    if (term.isEmpty() || text::graphemeCount(term) > kBackgroundTermLengthLimit) continue;
    // The lowercase key serves only for comparison; the first spelling met is the one kept.
    const QString key = text::lowercased(term);
    if (seen.contains(key)) continue;
    seen.insert(key);
    background.terms.append(term);
  }
  return background;
}

}  // namespace orvane
