#pragma once

// What the companies and briefing views share with the briefing modal pages: the open page, the
// company the companies page shows and the notice of the last export or removal, with whose it
// is. Nothing is kept across launches. Made once by the application. Main thread only.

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

  // What an action left to say, and whose it is: a record card's export names its record and
  // shows on that card only; the companies page's removal names none and shows there.
  struct Notice {
    QString text;
    QUuid recordId;
    bool isError = false;

    static Notice ofRecord(const QUuid& id, QString text, bool isError = false) {
      return {std::move(text), id, isError};
    }
    static Notice ofCompanies(QString text) { return {std::move(text), {}, false}; }
    bool operator==(const Notice&) const = default;
  };

  explicit BriefingUI(QObject* parent = nullptr) : QObject(parent) {}

  const std::optional<Modal>& modal() const { return modal_; }
  void setModal(const std::optional<Modal>& modal);
  const std::optional<QString>& selectedCompanyKey() const { return selectedCompanyKey_; }
  // Another company ends what the last notice reported: it goes.
  void setSelectedCompanyKey(const std::optional<QString>& key);
  const std::optional<Notice>& notice() const { return notice_; }
  void setNotice(const std::optional<Notice>& notice);
  // The notice a record card shows: one about its own record, nothing else.
  std::optional<Notice> noticeFor(const QUuid& recordId) const;
  // The notice the companies page shows: one that names no record.
  std::optional<Notice> companiesNotice() const;

  // `date` in the user's time zone with the Chinese (mainland) pattern `pattern`, whatever the
  // interface language.
  static QString chineseDateString(const QString& pattern, const QDateTime& date);

 signals:
  void modalChanged();
  void selectedCompanyKeyChanged();
  void noticeChanged();

 private:
  std::optional<Modal> modal_;
  std::optional<QString> selectedCompanyKey_;
  std::optional<Notice> notice_;
};

}  // namespace orvane
