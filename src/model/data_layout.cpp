#include "model/data_layout.h"

#include <QDir>
#include <QFileInfo>

#include "foundation/app_info.h"
#include "foundation/app_paths.h"
#include "foundation/files.h"
#include "foundation/user_defaults.h"
#include "model/text/traditional_chinese.h"

namespace orvane {
namespace {

QString joined(const QString& folder, const QString& name) {
  return name.isEmpty() ? folder : QDir::cleanPath(folder + u'/' + name);
}

QString recordsFolderName() { return QString::fromUtf8(DataLayout::kRecordsFolderName); }

}  // namespace

QString DataLayout::Item::id() const {
  return (inRecordsRoot ? QStringLiteral("records/") : QStringLiteral("support/")) + relativePath;
}

QString DataLayout::Item::path(const DataLayout& layout) const {
  return joined(inRecordsRoot ? layout.recordsRoot : layout.supportRoot, relativePath);
}

DataLayout::BaseFolders DataLayout::BaseFolders::standard() {
  return {app_paths::dataHome(), app_paths::documentsFolder()};
}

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
  if (!folder || folder->isEmpty()) return std::nullopt;
  return QDir::cleanPath(QFileInfo(*folder).absoluteFilePath());
}

bool DataLayout::usesCustomFolder(const UserDefaults& defaults) {
  return customFolder(defaults).has_value();
}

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
    const QString root = QDir::cleanPath(QFileInfo(*customFolder).absoluteFilePath());
    return {root, joined(root, recordsFolderName())};
  }
  return {applicationSupportFolder(bundleIdentifier, bases),
          defaultRecordsRoot(defaults, bundleIdentifier, bases)};
}

DataLayout DataLayout::current(const UserDefaults& defaults, const QString& bundleIdentifier,
                               const BaseFolders& bases) {
  return forFolder(customFolder(defaults), defaults, bundleIdentifier, bases);
}

DataLayout DataLayout::current(const UserDefaults& defaults) {
  return current(defaults, app_info::bundleIdentifier(), BaseFolders::standard());
}

QList<DataLayout::Item> DataLayout::makeItems(AppLanguage language) {
  auto local = [language](const char16_t* zh) {
    const QString text = QString::fromUtf16(zh);
    return language == AppLanguage::traditionalChinese ? convertToTraditionalChinese(text) : text;
  };
  return {
      {local(u"人设档案"), local(u"职种母版、标签、默认档案、公司绑定"),
       QStringLiteral("assist-profiles.json"), false},
      {local(u"面试稿（题库）"), local(u"通用题库和各公司题库"), QStringLiteral("InterviewBank"),
       false},
      {local(u"专属面试稿 · 说明会转写与纪要"), local(u"说明会记录、纪要、每家公司的专属面试稿"),
       QStringLiteral("Briefings"), false},
      {local(u"实时转写"), local(u"保存的转写文稿"), QStringLiteral("Transcripts"), false},
      {local(u"背景资料"), local(u"工作背景、求职背景、参考资料、救急短句"),
       QStringLiteral("job-context.md"), false},
      {local(u"面试记录"), local(u"会议记录、纪要、面试复盘"), QString(), true},
  };
}

const QList<DataLayout::Item>& DataLayout::items() {
  static const QList<Item> table = makeItems(currentAppLanguage());
  return table;
}

RecordsLocationOutcome DataLayout::settleRecordsLocation(UserDefaults& defaults,
                                                         const QString& documentsFolder) {
  const QString key = QString::fromLatin1(kRecordsInDocumentsKey);
  if (usesCustomFolder(defaults) || defaults.contains(key)) {
    return RecordsLocationOutcome::unchanged;
  }
  const auto listing = files::listDirectory(documentsFolder, false);
  if (listing) {
    defaults.set(key, true);
    return RecordsLocationOutcome::keptInDocuments;
  }
  if (listing.error().kind == files::FileError::Kind::missing) {
    defaults.set(key, false);
    return RecordsLocationOutcome::applicationSupport;
  }
  // Unreadable for now (permissions, I/O): ask again at the next start.
  return RecordsLocationOutcome::failed;
}

}  // namespace orvane
