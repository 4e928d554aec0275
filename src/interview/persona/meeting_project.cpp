/*
 * Finds projects by reading the description in each sub-folder of the meetings folder, and derives
 * the paths of their archives from the project names. A name passes through companyFileComponent
 * before it becomes part of a path, and a name it rejects yields no path, no listing entry and no
 * write. The archive folder follows from the name inside the description, not from the sub-folder
 * where that description was found. Listing and archive writing hand file errors to the caller,
 * while the archive and background readers fall back to an empty or template text.
 */
#include "interview/persona/meeting_project.h"

#include <QDir>
#include <algorithm>

#include "foundation/env.h"
#include "foundation/log.h"
#include "model/data_layout.h"
#include "model/safe_file_name.h"

namespace orvane {

namespace {

// A project's description is a few lines of JSON. The projects are listed as the application
// starts: only a regular file is read, so that a pipe at the name cannot hold it.
constexpr qint64 kMaximumDescriptionBytes = qint64(1) << 20;

// The one place that pairs kinds with texts: both conversions and allMeetingKinds walk it, so a
// new kind needs a row here. The texts are also what project.json holds, so changing one makes
// descriptions with the old text fail to decode.
const QList<std::pair<MeetingKind, QString>>& kindTable() {
  static const QList<std::pair<MeetingKind, QString>> table{
      {MeetingKind::client, QStringLiteral("客户沟通")},
      {MeetingKind::seminar, QStringLiteral("说明会")},
      {MeetingKind::interview, QStringLiteral("面试")},
      {MeetingKind::internship, QStringLiteral("实习会议")}};
  return table;
}

}  // namespace

QList<MeetingKind> allMeetingKinds() {
  QList<MeetingKind> kinds;
  for (const auto& row : kindTable()) kinds.append(row.first);
  return kinds;
}

QString toRaw(MeetingKind kind) {
  for (const auto& [candidate, raw] : kindTable()) {
    if (candidate == kind) return raw;
  }
  // Reached only by a value without a row in the table.
  return {};
}

std::optional<MeetingKind> meetingKindFromRaw(const QString& raw) {
  for (const auto& [kind, text] : kindTable()) {
    if (text == raw) return kind;
  }
  return std::nullopt;
}

// Stops at the first failure, in the order object, name, kind. Other keys are ignored, and the
// name is not checked here for use as a folder; listMeetingProjects does that.
std::expected<MeetingProject, json::JsonError> MeetingProject::decode(const QByteArray& bytes) {
  const auto object = json::parseObject(bytes);
  if (!object) return std::unexpected(object.error());
  const auto name = json::requireString(*object, QStringLiteral("name"));
  if (!name) return std::unexpected(name.error());
  const auto kindText = json::requireString(*object, QStringLiteral("kind"));
  if (!kindText) return std::unexpected(kindText.error());
  const std::optional<MeetingKind> kind = meetingKindFromRaw(*kindText);
  if (!kind) {
    // The value is a string but no known kind, so the error carries the rejected text as its
    // detail.
    return std::unexpected(json::JsonError{.kind = json::JsonError::Kind::wrongType,
                                           .key = QStringLiteral("kind"),
                                           .offset = -1,
                                           .detail = *kindText});
  }
  return MeetingProject{*name, *kind};
}

QJsonObject MeetingProject::toJson() const {
  return {{QStringLiteral("name"), name}, {QStringLiteral("kind"), toRaw(kind)}};
}

QString meetingsDirectoryPath(const DataLayout& layout) {
  if (const std::optional<QString> folder = env::value("ORVANE_MEETINGS_DIR")) return *folder;
  return layout.recordsRoot;
}

std::optional<QString> meetingProjectFolder(const QString& meetingsDirectory,
                                            const QString& projectName) {
  // "a/b" becomes the single component "a／b" and stays one folder level, while "../x" is refused.
  const std::optional<QString> component = companyFileComponent(projectName);
  if (!component) return std::nullopt;
  return QDir(meetingsDirectory).filePath(*component);
}

std::expected<QList<MeetingProject>, files::FileError> listMeetingProjects(
    const QString& meetingsDirectory) {
  const auto entries = files::listDirectory(meetingsDirectory, /*skipHidden=*/true);
  if (!entries) {
    // No meetings folder yet means no projects. Other failures, such as a plain file at that path,
    // reach the caller as errors.
    if (entries.error().kind == files::FileError::Kind::missing) return QList<MeetingProject>();
    return std::unexpected(entries.error());
  }
  struct Dated {
    MeetingProject project;
    QDateTime modified;
  };
  QList<Dated> found;
  for (const files::DirEntry& entry : *entries) {
    // A loose file among the entries needs no check of its own: no description can be read beneath
    // it, so it is skipped like a folder without one.
    const auto bytes = files::readRegularFileAtMost(
        QDir(entry.path).filePath(QString::fromLatin1(MeetingProject::kDescriptionFileName)),
        kMaximumDescriptionBytes);
    if (!bytes) continue;
    const auto project = MeetingProject::decode(*bytes);
    if (!project) continue;
    // Without this check the list could offer a project for which projectArchivePath has no path
    // and writeProjectArchive fails.
    if (!companyFileComponent(project->name)) {
      log::info(QStringLiteral("meetings"),
                QStringLiteral("Project left out, its name is no folder name: ") + entry.path);
      continue;
    }
    found.append({*project, entry.modified});
  }
  // Stable, so folders with equal times keep the order in which the directory listing gave them.
  std::stable_sort(found.begin(), found.end(), [](const Dated& a, const Dated& b) {
    // Entries without a valid time go last and count as equal among themselves. This keeps the
    // comparison a strict ordering, which std::stable_sort requires.
    if (!a.modified.isValid() || !b.modified.isValid()) {
      return a.modified.isValid() && !b.modified.isValid();
    }
    return a.modified > b.modified;
  });
  QList<MeetingProject> projects;
  for (const Dated& dated : found) projects.append(dated.project);
  return projects;
}

std::expected<QList<MeetingProject>, files::FileError> listMeetingProjects(
    const DataLayout& layout) {
  return listMeetingProjects(meetingsDirectoryPath(layout));
}

std::optional<QString> projectArchivePath(const QString& meetingsDirectory,
                                          const QString& projectName) {
  const std::optional<QString> folder = meetingProjectFolder(meetingsDirectory, projectName);
  if (!folder) return std::nullopt;
  return QDir(*folder).filePath(QString::fromUtf8(MeetingProject::kArchiveFileName));
}

// A refused name, a missing archive and an unreadable one all give the same empty text, so a
// caller that must tell them apart has to use the path.
QString projectArchiveText(const QString& meetingsDirectory, const QString& projectName) {
  const std::optional<QString> path = projectArchivePath(meetingsDirectory, projectName);
  if (!path) return {};
  return files::readText(*path).value_or(QString());
}

// The folder comes last here but first in the other archive functions. All three parameters are
// strings, so swapped arguments still compile.
std::expected<void, files::FileError> writeProjectArchive(const QString& text,
                                                          const QString& projectName,
                                                          const QString& meetingsDirectory) {
  const std::optional<QString> folder = meetingProjectFolder(meetingsDirectory, projectName);
  if (!folder) {
    return std::unexpected(files::FileError{.kind = files::FileError::Kind::invalidName,
                                            .sysErrno = 0,
                                            .path = projectName,
                                            .detail = {}});
  }
  if (auto made = files::makeDirectories(*folder); !made) return std::unexpected(made.error());
  // The path has a value here, because the folder lookup above succeeded for the same name.
  return files::writeAtomic(*projectArchivePath(meetingsDirectory, projectName), text.toUtf8());
}

QString jobContextTemplate() {
  return QStringLiteral(
      "# 个人背景\n[填写教育或工作经历、技能和应聘方向]\n\n# 回答原则\n"
      "仅使用已确认的事实。没有相关经历时，如实说明。");
}

QString loadJobContext(const QString& supportRoot) {
  return loadContextFile(supportRoot, QStringLiteral("job-context.md"), jobContextTemplate());
}

QString loadContextFile(const QString& supportRoot, const QString& fileName,
                        const QString& templateText) {
  const QString path = QDir(supportRoot).filePath(fileName);
  const auto text = files::readText(path);
  // Only zero length counts as empty: a file holding a single space is returned as it is.
  if (text && !text->isEmpty()) return *text;
  // The error may be read only when there is no text, so the order of the two operands matters.
  const bool replaceable = text || text.error().kind == files::FileError::Kind::missing;
  if (!replaceable) {
    // Not UTF-8 or not readable: the user's file stays as it is.
    log::error(fileName, text.error().message());
    return templateText;
  }
  // Saving the template is a best effort: if the folder or the file cannot be written, the caller
  // still gets the template and a later call tries again.
  if (files::makeDirectories(supportRoot)) {
    (void)files::writeAtomic(path, templateText.toUtf8());
  }
  return templateText;
}

}  // namespace orvane
