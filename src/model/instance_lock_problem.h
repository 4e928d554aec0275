#pragma once

#include <QString>

namespace orvane {

// Why a folder or a file in it would not hold the instance lock. The launch words it for the user
// in the interface language (UIText::instanceLockProblem) and in English for the log.
struct InstanceLockProblem {
  enum class Kind {
    system,            // a system call failed; `systemMessage` is the system's own words
    notAFolder,        // something other than a folder stands at the folder's name
    otherUsersFolder,  // the folder belongs to user `owner`
    openToOthers,      // other users may create or remove names in the folder
    pathTooLong,       // the socket's path in the folder would be too long
    link,              // a symbolic link stands at the lock file's name
    notALockFile,      // something other than a plain file stands at the lock file's name
  };

  Kind kind = Kind::system;
  QString path;
  QString systemMessage = {};
  unsigned owner = 0;

  bool operator==(const InstanceLockProblem&) const = default;
};

}  // namespace orvane
