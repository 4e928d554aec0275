#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <expected>
#include <optional>

#include "foundation/files.h"
#include "foundation/json.h"

namespace orvane {

struct DataLayout;

// What kind of meeting the assistant listens to; the raw value is also its text in prompts.
enum class MeetingKind { client, seminar, interview, internship };

QList<MeetingKind> allMeetingKinds();
QString toRaw(MeetingKind kind);
std::optional<MeetingKind> meetingKindFromRaw(const QString& raw);

// An ongoing project whose meetings share one folder and one archive. Made outside the
// application as a "project.json" in a sub-folder of the meetings folder.
struct MeetingProject {
  static constexpr const char* kDescriptionFileName = "project.json";
  static constexpr const char* kArchiveFileName = "项目档案.md";

  QString name;
  MeetingKind kind = MeetingKind::client;

  bool operator==(const MeetingProject&) const = default;

  // Strict: "name" and "kind" required, kind one of the four raw values.
  static std::expected<MeetingProject, json::JsonError> decode(const QByteArray& bytes);
  QJsonObject toJson() const;
};

// ORVANE_MEETINGS_DIR when set, else the layout's records root. Not created here.
QString meetingsDirectoryPath(const DataLayout& layout);

// The folder of a project's archive, records and minutes: the name as one safe file-name
// component inside the meetings folder. None when the name has no safe form (empty, "..", a
// hidden name, control characters), so that no outside name reaches a path beyond the folder.
std::optional<QString> meetingProjectFolder(const QString& meetingsDirectory,
                                            const QString& projectName);

// The projects described in the folder's non-hidden sub-folders, newest folder first. A missing
// folder gives an empty list; sub-folders without a readable description, and projects whose
// name has no safe folder form, are left out.
std::expected<QList<MeetingProject>, files::FileError> listMeetingProjects(
    const QString& meetingsDirectory);
std::expected<QList<MeetingProject>, files::FileError> listMeetingProjects(
    const DataLayout& layout);

// The project's "项目档案.md"; none when the name has no safe folder form.
std::optional<QString> projectArchivePath(const QString& meetingsDirectory,
                                          const QString& projectName);
// The project's archive text; empty when there is none or it cannot be read.
QString projectArchiveText(const QString& meetingsDirectory, const QString& projectName);

// Replaces the project's "项目档案.md", creating its folder.
std::expected<void, files::FileError> writeProjectArchive(const QString& text,
                                                          const QString& projectName,
                                                          const QString& meetingsDirectory);

// The text written into a missing or empty "job-context.md".
QString jobContextTemplate();
// The user's "job-context.md" in the support root, read afresh. A missing or empty file is
// replaced by the template; a file that cannot be read as UTF-8 is left alone and the template
// stands in for it. Never fails.
QString loadJobContext(const QString& supportRoot);

// The user's background file `fileName` in the support root, as loadJobContext reads its own.
QString loadContextFile(const QString& supportRoot, const QString& fileName,
                        const QString& templateText);

}  // namespace orvane
