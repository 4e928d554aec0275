#pragma once

// The fixed interview exchange the prompter shows without a live session: the settings previews
// and any demonstration.

#include <QList>
#include <QString>
#include <utility>

#include "ui/prompter/prompter_line.h"

namespace orvane {

class UserDefaults;

namespace PrompterSample {

// Read for the preview sample, written by nothing.
inline constexpr const char* kDemoSampleKey = "orvane.display.demoSample";

QString shortAnswer();
QString longAnswer();
// The long sample when the default holds exactly "long", else the short one; read each call.
QString answer(const UserDefaults& defaults);
// The Japanese question and its Chinese translation shown with `answer`.
std::pair<QString, QString> question(const QString& answer);
// Three rows of an interview, made once per process in the interface language of that moment.
const QList<PrompterLine>& lines();
// The three rows made now, with fresh identifiers.
QList<PrompterLine> makeLines();

}  // namespace PrompterSample
}  // namespace orvane
