#pragma once

// The fixed interview exchange the prompter shows without a live session: the settings previews
// and any demonstration.

#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "ui/prompter/prompter_line.h"

namespace orvane {

class UserDefaults;
struct PrompterEnvironment;

namespace PrompterSample {

// Read for the preview sample, written by nothing.
inline constexpr const char* kDemoSampleKey = "orvane.display.demoSample";

QString shortAnswer();
QString longAnswer();
// The long sample when the default holds exactly "long", else the short one; read each call.
QString answer(const UserDefaults& defaults);
// The Japanese question shown with `answer` and its translation. The translations of the sample
// are in `targetLanguage` (a LanguageOption id), none into Japanese; without a target they are
// the Chinese ones, converted for a Traditional Chinese interface.
std::pair<QString, QString> question(const QString& answer,
                                     const std::optional<QString>& targetLanguage = std::nullopt);
// The language a host's sample translates into: the one it names, else the target language of
// the session its models follow; none without either.
std::optional<QString> targetLanguage(const PrompterEnvironment& environment);
// Three rows of an interview, made once per process and target language, in the interface
// language of that moment.
const QList<PrompterLine>& lines(const std::optional<QString>& targetLanguage = std::nullopt);
// The three rows made now, with fresh identifiers.
QList<PrompterLine> makeLines(const std::optional<QString>& targetLanguage = std::nullopt);

}  // namespace PrompterSample
}  // namespace orvane
