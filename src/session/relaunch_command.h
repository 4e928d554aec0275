#pragma once

#include <QString>
#include <QStringList>

namespace orvane {

// How the application is reopened after it quits: a shell waits (up to about 10 s) for the
// old process to end, then starts the program again. The process id and the program are
// separate arguments of the shell, never pasted into the script.
struct RelaunchCommand {
  static constexpr const char* kShell = "/bin/sh";
  static constexpr const char* kScript =
      "i=0; while /bin/kill -0 \"$1\" 2>/dev/null; do i=$((i+1)); [ $i -gt 100 ] && exit 0; "
      "/bin/sleep 0.1; done; exec \"$2\"";

  QString program;
  QStringList arguments;

  static RelaunchCommand make(qint64 processId, const QString& applicationPath);
};

}  // namespace orvane
