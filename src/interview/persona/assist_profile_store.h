#pragma once

#include <QObject>
#include <QString>
#include <expected>
#include <functional>
#include <optional>

#include "foundation/files.h"
#include "interview/persona/assist_profile.h"
#include "interview/persona/profile_draft.h"

namespace orvane {

class Scheduler;
struct DataLayout;

// The one owner of the persona library; the application creates one and hands it out. Every
// change is a transaction: change a copy, compare, publish, save at once. A failed save keeps the
// change in memory and says so through saveError. Main thread only.
class AssistProfileStore : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString saveError READ saveError NOTIFY saveErrorChanged)
  Q_PROPERTY(QString readProblem READ readProblem NOTIFY readProblemChanged)

 public:
  static constexpr const char* kFileName = "assist-profiles.json";
  static constexpr const char* kFileEnvironmentKey = "ORVANE_PROFILES_FILE";

  // ORVANE_PROFILES_FILE (relative to the current folder), else the file in the support root.
  static QString defaultFilePath(const DataLayout& layout);

  // Reads the library from `filePath`: a missing, unreadable or undecodable file, or one
  // without personas, gives the built-in library. `scheduler` dates a file set aside. Only a
  // regular file of at most kMaximumFileBytes is read: a pipe or a device at the name is never
  // waited on, and is set aside at once.
  AssistProfileStore(QString filePath, const Scheduler& scheduler, QObject* parent = nullptr);
  static constexpr qint64 kMaximumFileBytes = qint64(64) << 20;

  const QString& filePath() const { return filePath_; }
  const AssistProfileLibrary& library() const { return library_; }
  // Empty after a successful save.
  QString saveError() const { return saveError_; }
  // The file that could not be read and where it is, to be said where the personas show; empty
  // when the file was read or there was none.
  QString readProblem() const { return readProblem_; }
  // What stood at the file's name and was no file, renamed as the library was read; for the
  // start to say.
  const std::optional<files::SetAside>& setAsideAtLoad() const { return setAsideAtLoad_; }

  static std::expected<void, files::FileError> writeLibrary(const AssistProfileLibrary& library,
                                                            const QString& path);

  // One transaction over the library; false when the mutation changed nothing.
  bool commit(const std::function<void(AssistProfileLibrary&)>& mutation);

  void select(const QUuid& id);
  void updateProfile(const AssistProfile& profile);
  void setDefaultProfile(const std::optional<QUuid>& id);
  void bindCompany(const QString& company, const std::optional<QUuid>& profileId);
  void addProfile();
  void addProfile(const AssistProfile& templateProfile);
  void duplicateProfile(const QUuid& id);
  void deleteProfile(const QUuid& id);
  void restoreBuiltInProfiles();

  // Selects the persona bound to the company, else the default; true when the selection changed.
  bool activateProfileForCompany(const std::optional<QString>& company);
  // Writes the form into the user's own persona, or into a new one made from the job-interview
  // persona when a built-in persona is selected.
  void applyProfileDraft(const ProfileDraft& draft);
  // The selected persona unless it is a built-in one.
  std::optional<AssistProfile> customSelectedProfile() const;

 signals:
  void libraryChanged();
  void saveErrorChanged();
  void readProblemChanged();

 private:
  void setSaveError(const QString& message);
  // Moves a file that could not be read or decoded out of the way before it is replaced.
  std::expected<void, files::FileError> setAsideUnreadableFile();

  QString filePath_;
  const Scheduler& scheduler_;
  AssistProfileLibrary library_;
  QString saveError_;
  QString readProblem_;
  bool unreadableFileOnDisk_ = false;
  std::optional<files::SetAside> setAsideAtLoad_;
};

}  // namespace orvane
