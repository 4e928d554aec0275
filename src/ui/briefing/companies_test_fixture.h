#pragma once

// The briefing store as company removal reaches it, for the companies page's tests. Test-only.

#include <QSet>

#include "briefing/briefing_store.h"
#include "interview/records/company_removal_briefings.h"

namespace orvane::test {

// The briefing store as company removal sees it.
class StoreBriefings final : public CompanyRemovalBriefings {
 public:
  explicit StoreBriefings(BriefingStore& store) : store_(store) {}
  QList<Record> records() const override {
    QList<Record> result;
    for (const BriefingRecord& record : store_.records())
      result.append({record.id, record.company});
    return result;
  }
  QString recordPath(const QUuid& id) const override { return store_.recordUrl(id); }
  std::optional<QString> draftPath(const QString& company) const override {
    return store_.draftUrl(company);
  }
  void forgetRecords(const QSet<QUuid>& ids) override { store_.forgetRecords(ids); }

 private:
  BriefingStore& store_;
};

}  // namespace orvane::test
