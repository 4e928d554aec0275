#pragma once

// What the companies and briefing views share with the briefing modal pages: the open page, the
// company the companies page shows and the last export or removal notice. Nothing is kept across
// launches. Made once by the application. Main thread only.

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUuid>
#include <optional>

namespace orvane {

class BriefingUI : public QObject {
  Q_OBJECT

 public:
  // One modal page and its subject: a record id, a company key, or none for the importer.
  struct Modal {
    enum class Kind { transcript, confirmDeep, rename, deleteRecord, draft, mergeCard, importer };

    Kind kind = Kind::importer;
    QUuid recordId;      // every kind but draft and importer
    QString companyKey;  // draft only

    static Modal transcript(const QUuid& id) { return {Kind::transcript, id, {}}; }
    static Modal confirmDeep(const QUuid& id) { return {Kind::confirmDeep, id, {}}; }
    static Modal rename(const QUuid& id) { return {Kind::rename, id, {}}; }
    static Modal deleteRecord(const QUuid& id) { return {Kind::deleteRecord, id, {}}; }
    static Modal draft(const QString& companyKey) { return {Kind::draft, {}, companyKey}; }
    static Modal mergeCard(const QUuid& id) { return {Kind::mergeCard, id, {}}; }
    static Modal importer() { return {Kind::importer, {}, {}}; }

    bool operator==(const Modal&) const = default;
  };

  explicit BriefingUI(QObject* parent = nullptr) : QObject(parent) {}

  const std::optional<Modal>& modal() const { return modal_; }
  void setModal(const std::optional<Modal>& modal);
  const std::optional<QString>& selectedCompanyKey() const { return selectedCompanyKey_; }
  void setSelectedCompanyKey(const std::optional<QString>& key);
  const std::optional<QString>& exportMessage() const { return exportMessage_; }
  void setExportMessage(const std::optional<QString>& message);

  // `date` in the user's time zone with the Chinese (mainland) pattern `pattern`, whatever the
  // interface language.
  static QString chineseDateString(const QString& pattern, const QDateTime& date);

 signals:
  void modalChanged();
  void selectedCompanyKeyChanged();
  void exportMessageChanged();

 private:
  std::optional<Modal> modal_;
  std::optional<QString> selectedCompanyKey_;
  std::optional<QString> exportMessage_;
};

}  // namespace orvane
