#pragma once

#include <QString>
#include <QStringList>

#include "interview/persona/assist_profile.h"

namespace orvane {

// The six boxes of the guided profile form, and how they are written into a persona and read
// back from one, so that an unchanged form is recognised as unchanged.
struct ProfileDraft {
  static constexpr int kIdentityLimit = 360;     // characters
  static constexpr int kBackgroundLimit = 6000;  // characters

  QString basics;
  QString strengths;
  QString weaknesses;
  QString interests;
  QString intro;
  QString resume;

  bool operator==(const ProfileDraft&) const = default;

  ProfileDraft() = default;
  ProfileDraft(QString basics, QString strengths, QString weaknesses, QString interests,
               QString intro, QString resume);
  // The draft a persona gives back.
  explicit ProfileDraft(const AssistProfile& profile);

  // All six boxes blank.
  bool isEmpty() const;
  // Section lines, a blank line, the cleaned résumé; at most 6000 characters.
  QString composedBackground() const;
  // One item per line, or per separator when typed on one line; normalised like tags.
  QStringList strengthList() const;
  // Writes identity, strengths and background; everything else stays.
  void apply(AssistProfile& profile) const;

  static QString singleLine(const QString& text);
};

// "求职者（经历见背景资料）": the identity of a persona made from background material only.
QString profileDraftIdentityPlaceholder();

// Résumé text with "\n" endings, lines trimmed, runs of blank lines made one; 6000 characters.
QString cleanedResumeText(const QString& text);

}  // namespace orvane
