#pragma once

#include <QString>
#include <expected>

namespace orvane::test {

// Apertium's Spanish of `english` on this machine, as the application's on-device English to
// Spanish pair gives it (unknown words left unmarked), trimmed; the reason when Apertium could
// not run. A speech test compares a caption's translation with it: whatever words the recogniser
// made of the speech, their translation is this. Kept per text, for tests that ask while polling.
std::expected<QString, QString> onDeviceSpanish(const QString& english);

}  // namespace orvane::test
