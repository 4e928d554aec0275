/*
 * Works out where the program keeps its data: a support root and a records root, and the items
 * that live under them. current() reads the custom folder from the defaults and hands it to
 * forFolder(), which puts both roots inside it or else falls back to the standard places. In the
 * fallback a stored flag decides whether records lie in Documents or in the support folder.
 * settleRecordsLocation() sets that flag once, so it has to run before a layout is built for its
 * answer to count.
 */
#include "model/data_layout.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/app_info.h"
#include "foundation/app_paths.h"
#include "foundation/files.h"
#include "foundation/user_defaults.h"
#include "model/text/ui_text_support.h"

namespace orvane {
namespace {

// An empty name means the folder itself, returned as it is. Other results are cleaned, so "/a/"
// and "b" give "/a/b" and not "/a//b".
QString joined(const QString& folder, const QString& name) {
  return name.isEmpty() ? folder : QDir::cleanPath(folder + u'/' + name);
}

QString recordsFolderName() { return QString::fromUtf8(DataLayout::kRecordsFolderName); }

}  // namespace

// The prefix keeps equal relative paths under the two roots apart. An item with an empty path,
// such as the interview records, gets just "records/".
QString DataLayout::Item::id() const {
  return (inRecordsRoot ? QStringLiteral("records/") : QStringLiteral("support/")) + relativePath;
}

// The item stores no absolute path, so the same item can be resolved against two layouts, for
// example an old and a new folder.
QString DataLayout::Item::path(const DataLayout& layout) const {
  return joined(inRecordsRoot ? layout.recordsRoot : layout.supportRoot, relativePath);
}

DataLayout::BaseFolders DataLayout::BaseFolders::standard() {
  return {app_paths::dataHome(), app_paths::documentsFolder()};
}

// Gives each bundle identifier a folder of its own, so other builds do not share data with the
// release build. An identifier "dev.test" gives "Orvane-dev.test", and an empty one
// "Orvane-unbundle".
QString DataLayout::baseFolderName(const QString& bundleIdentifier) {
  if (bundleIdentifier == QLatin1String(kReleaseBundleIdentifier)) return QStringLiteral("Orvane");
  const QString identifier =
      bundleIdentifier.isEmpty() ? QStringLiteral("unbundle") : bundleIdentifier;
  return QStringLiteral("Orvane-") + identifier;
}

QString DataLayout::applicationSupportFolder(const QString& bundleIdentifier,
                                             const BaseFolders& bases) {
  return joined(bases.applicationSupport, baseFolderName(bundleIdentifier));
}

QString DataLayout::documentsFolder(const QString& bundleIdentifier, const BaseFolders& bases) {
  return joined(bases.documents, baseFolderName(bundleIdentifier));
}

std::optional<QString> DataLayout::customFolder(const UserDefaults& defaults) {
  const auto folder = defaults.stringValue(QString::fromLatin1(kDataFolderKey));
  // An empty stored value counts the same as no value, so both lead to the standard places.
  if (!folder || folder->isEmpty()) return std::nullopt;
  // A relative path is resolved against the current working directory. The folder need not exist;
  // this only shapes the path.
  return QDir::cleanPath(QFileInfo(*folder).absoluteFilePath());
}

bool DataLayout::usesCustomFolder(const UserDefaults& defaults) {
  return customFolder(defaults).has_value();
}

// Applies only without a custom folder. In Documents the base folder itself is the records root,
// while in the support folder the records get a subfolder, because other data lies beside them.
QString DataLayout::defaultRecordsRoot(const UserDefaults& defaults,
                                       const QString& bundleIdentifier, const BaseFolders& bases) {
  if (defaults.convertedBool(QString::fromLatin1(kRecordsInDocumentsKey))) {
    return documentsFolder(bundleIdentifier, bases);
  }
  return joined(applicationSupportFolder(bundleIdentifier, bases), recordsFolderName());
}

DataLayout DataLayout::forFolder(const std::optional<QString>& customFolder,
                                 const UserDefaults& defaults, const QString& bundleIdentifier,
                                 const BaseFolders& bases) {
  if (customFolder && !customFolder->isEmpty()) {
    // The path is made absolute and cleaned again, since a caller may pass a folder that did not
    // come through customFolder().
    const QString root = QDir::cleanPath(QFileInfo(*customFolder).absoluteFilePath());
    // With a custom folder the records go into a subfolder of it, and the records-in-Documents
    // flag is not looked at.
    return {root, joined(root, recordsFolderName())};
  }
  return {applicationSupportFolder(bundleIdentifier, bases),
          defaultRecordsRoot(defaults, bundleIdentifier, bases)};
}

// Takes the identifier and base folders from the caller, so a layout can be worked out without the
// real home folders.
DataLayout DataLayout::current(const UserDefaults& defaults, const QString& bundleIdentifier,
                               const BaseFolders& bases) {
  return forFolder(customFolder(defaults), defaults, bundleIdentifier, bases);
}

DataLayout DataLayout::current(const UserDefaults& defaults) {
  return current(defaults, app_info::bundleIdentifier(), BaseFolders::standard());
}

// Only the labels and descriptions depend on the language. The relative paths are the names on
// disk and must stay the same in each language. The last field picks the root: true means the
// records root.
QList<DataLayout::Item> DataLayout::makeItems(AppLanguage language) {
  auto local = [language](const ui_text::Variants& variants) {
    return ui_text::pick(language, variants);
  };
  return {
      {local({.en = "Profiles", .ko = "프로필", .ja = "プロフィール", .zh = "人设档案"}),
       local({.en = "Job-type templates, tags, default profile, company links",
              .ko = "직종별 템플릿, 태그, 기본 프로필, 회사 연결",
              .ja = "職種別テンプレート、タグ、既定のプロフィール、企業との紐付け",
              .zh = "职种母版、标签、默认档案、公司绑定"}),
       QStringLiteral("assist-profiles.json"), false},
      {local({.en = "Interview drafts (question bank)",
              .ko = "면접 초안(질문집)",
              .ja = "面接の下書き（質問集）",
              .zh = "面试稿（题库）"}),
       local({.en = "General bank and each company's bank",
              .ko = "공통 질문집과 회사별 질문집",
              .ja = "共通の質問集と企業ごとの質問集",
              .zh = "通用题库和各公司题库"}),
       QStringLiteral("InterviewBank"), false},
      {local({.en = "Tailored drafts · Briefing transcripts and minutes",
              .ko = "맞춤 면접 초안 · 설명회 전사와 회의록",
              .ja = "企業別の面接下書き · 説明会の文字起こしと議事録",
              .zh = "专属面试稿 · 说明会转写与纪要"}),
       local({.en = "Briefing records, minutes, each company's tailored interview draft",
              .ko = "설명회 기록, 회의록, 회사별 맞춤 면접 초안",
              .ja = "説明会の記録、議事録、企業ごとの面接下書き",
              .zh = "说明会记录、纪要、每家公司的专属面试稿"}),
       QStringLiteral("Briefings"), false},
      {local({.en = "Live transcription",
              .ko = "실시간 전사",
              .ja = "リアルタイム文字起こし",
              .zh = "实时转写"}),
       local({.en = "Saved transcripts",
              .ko = "저장된 전사 문서",
              .ja = "保存した文字起こし",
              .zh = "保存的转写文稿"}),
       QStringLiteral("Transcripts"), false},
      {local({.en = "Background", .ko = "배경 자료", .ja = "背景資料", .zh = "背景资料"}),
       local({.en = "Work background, job-search background, references, rescue phrases",
              .ko = "경력 배경, 구직 배경, 참고 자료, 긴급 문구",
              .ja = "職務の背景、就活の背景、参考資料、お助けフレーズ",
              .zh = "工作背景、求职背景、参考资料、救急短句"}),
       QStringLiteral("job-context.md"), false},
      {local({.en = "Interview records", .ko = "면접 기록", .ja = "面接記録", .zh = "面试记录"}),
       local({.en = "Meeting records, minutes, interview debriefs",
              .ko = "회의 기록, 회의록, 면접 복기",
              .ja = "会議の記録、議事録、面接の振り返り",
              .zh = "会议记录、纪要、面试复盘"}),
       QString(), true},
  };
}

// The table is built on the first call and then kept, so its texts stay in the language that was
// current at that moment. Callers may hold the reference.
const QList<DataLayout::Item>& DataLayout::items() {
  static const QList<Item> table = makeItems(currentAppLanguage());
  return table;
}

RecordsLocationOutcome DataLayout::settleRecordsLocation(UserDefaults& defaults,
                                                         const QString& documentsFolder) {
  const QString key = QString::fromLatin1(kRecordsInDocumentsKey);
  // contains() asks whether the key is present, not whether it is true: a stored false is also a
  // settled answer and is not asked again.
  if (usesCustomFolder(defaults) || defaults.contains(key)) {
    return RecordsLocationOutcome::unchanged;
  }
  const auto listing = files::listDirectory(documentsFolder, false);
  // Being able to list the folder is enough, even when it is empty; its contents are not examined.
  if (listing) {
    defaults.set(key, true);
    return RecordsLocationOutcome::keptInDocuments;
  }
  // False is stored only when the folder is known to be missing. Any other error leaves the key
  // unset, because a wrong false would point the program away from records that are there.
  if (listing.error().kind == files::FileError::Kind::missing) {
    defaults.set(key, false);
    return RecordsLocationOutcome::applicationSupport;
  }
  // Unreadable for now (permissions, I/O): ask again at the next start.
  return RecordsLocationOutcome::failed;
}

}  // namespace orvane
