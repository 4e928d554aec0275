#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QUuid>
#include <optional>

namespace orvane {

// What company removal needs of the briefing store: its records, where their files lie, and a
// way to forget records whose files were moved away. Main thread only.
class CompanyRemovalBriefings {
 public:
  struct Record {
    QUuid id;
    QString company;

    bool operator==(const Record&) const = default;
  };

  virtual ~CompanyRemovalBriefings() = default;

  // In the store's order.
  virtual QList<Record> records() const = 0;
  // The record's file (it need not exist).
  virtual QString recordPath(const QUuid& id) const = 0;
  // The company's interview draft file (it need not exist); none when there is nowhere for one.
  virtual std::optional<QString> draftPath(const QString& company) const = 0;
  // Drops the records from memory; their files are already gone.
  virtual void forgetRecords(const QSet<QUuid>& ids) = 0;
};

// No briefing store: no records and no drafts, so removal has nothing of briefings to move.
class NoCompanyRemovalBriefings final : public CompanyRemovalBriefings {
 public:
  QList<Record> records() const override { return {}; }
  QString recordPath(const QUuid&) const override { return {}; }
  std::optional<QString> draftPath(const QString&) const override { return std::nullopt; }
  void forgetRecords(const QSet<QUuid>&) override {}
};

}  // namespace orvane
