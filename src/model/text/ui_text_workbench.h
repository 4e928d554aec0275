#pragma once

// Texts of the work window: the header's library button and settings menu, the live step, the
// prepare page and the Ultra translation switch.

#include <QString>

namespace orvane::UIText {

// Window header and top bar.
QString libraryButtonLabel();
QString settingsGearHelp();
QString settingsGearLabel();

// Live step.
QString liveEnd();
QString liveCaptions();

// Prepare page.
QString prepareCompanyLabel();
QString prepareProfileLabel();
QString prepareAnswerStyleLabel();
QString prepareSessionLabel();
QString prepareFullTranslationLabel();
QString prepareEdit();
QString prepareNewCompany();
QString prepareCustomBank();
// The answer-style menu's spoken name with the current template's title.
QString prepareAnswerStyleAccessibility(const QString& title);
QString sessionKindInterview();
QString sessionKindBriefing();
QString startInterview();
QString startBriefing();
// The company of a briefing started without one; never offered as a company.
QString noCompanyPlaceholder();

// Ultra translation switch.
QString ultraToggleTitle();
QString ultraToggleDetail();
QString ultraUnsupported();

// A page of the work window that has nothing to show in this build yet.
QString workbenchPageNotReady();

}  // namespace orvane::UIText
