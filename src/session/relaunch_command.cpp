/*
 * Builds the shell call that reopens the application: "relaunch" fills $0, so processId arrives as
 * $1 and applicationPath as $2.
 */
#include "session/relaunch_command.h"

namespace orvane {

RelaunchCommand RelaunchCommand::make(qint64 processId, const QString& applicationPath) {
  return {QString::fromLatin1(kShell),
          {QStringLiteral("-c"), QString::fromLatin1(kScript), QStringLiteral("relaunch"),
           QString::number(processId), applicationPath}};
}

}  // namespace orvane
