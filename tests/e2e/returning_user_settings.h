#pragma once

#include <QJsonObject>

namespace orvane::test {

// The settings file of a returning user, shared by the binary-level and the in-process
// application tests: English to Spanish on the device, transcripts saved with their translation,
// onboarding done; `autoExpand` expands the shell at launch ("orvane.shell.autoExpand").
QJsonObject returningUserSettings(bool autoExpand = true);

}  // namespace orvane::test
