#pragma once

#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

#include "briefing/briefing_store.h"
#include "briefing/briefing_ui.h"
#include "ui/briefing/import_page.h"

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class BriefingWorkflow;
class NotchPage;
class Scheduler;

// The page table of the host: each case's largest card and whether a scrim tap closes it.
struct BriefingModalPageLayout {
  double maxWidth = 0;
  double maxHeight = 0;
  bool dismissOnScrimTap = true;

  static BriefingModalPageLayout of(BriefingUI::Modal::Kind kind);
  bool operator==(const BriefingModalPageLayout&) const = default;
};

// What the host shows for the open case, looked up in the store now.
struct BriefingModalContent {
  std::optional<BriefingRecord> record;
  std::optional<BriefingStore::Company> company;
  // False: the case names nothing the store holds (for mergeCard: a record without minutes), and
  // only the scrim shows.
  bool hasPage = false;

  // A case whose scrim does not close it must not leave an empty scrim over the window: the host
  // clears the case instead.
  static bool clearsModal(BriefingUI::Modal::Kind kind, bool hasPage) {
    return !hasPage && !BriefingModalPageLayout::of(kind).dismissOnScrimTap;
  }
  static BriefingModalContent lookUp(const BriefingUI::Modal& modal, const BriefingStore& store);
};

// The company an import opened while `selectedKey` is chosen is for: its spelling among the
// briefing companies, else among the bank's companies (a company with a bank but no briefing
// yet); none when nothing is chosen or the key names neither.
std::optional<QString> importPresetCompany(const std::optional<QString>& selectedKey,
                                           const QList<BriefingStore::Company>& briefingCompanies,
                                           const QStringList& bankCompanies);

// The briefing pages over the whole work area: one notch page per case of `BriefingUI::modal`,
// presented while the case is open and built from the store when presented; the page follows the
// store's records while it is open. A scrim tap (where the case allows it) and every page's close
// set `modal` to none; nothing else is written. Transparent to the pointer while nothing shows.
class BriefingModalHost : public QWidget {
 public:
  struct Dependencies {
    BriefingUI& ui;
    BriefingStore& store;
    BriefingWorkflow& workflow;
    Scheduler& scheduler;
    const platform::DesktopAppearance& appearance;
    // What the import page chooses files with and transcribes through; without a chooser its
    // choose button does nothing.
    ImportPageModel::Services importServices = {};
    // The interview bank folder the card merge writes into, asked when its page is built;
    // none: no card merge page.
    std::function<QString()> bankFolder = nullptr;
  };

  BriefingModalHost(Dependencies dependencies, QWidget* parent = nullptr);
  ~BriefingModalHost() override;

  // The notch page of a case, for tests.
  NotchPage& notchPage(BriefingUI::Modal::Kind kind) const;
  // The page shown now; null when none or only the scrim.
  QWidget* currentPage() const;

 private:
  class Slot;

  void follow();
  void close();
  std::unique_ptr<QWidget> makePage(BriefingUI::Modal::Kind kind);
  std::unique_ptr<QWidget> buildPage(const BriefingUI::Modal& modal,
                                     const BriefingModalContent& content);
  void refreshOpenPage();
  bool hasPageKind(BriefingUI::Modal::Kind kind) const;

  Dependencies deps_;
  std::array<NotchPage*, 7> pages_{};
  QPointer<Slot> slot_;
  std::optional<BriefingUI::Modal> shown_;
};

}  // namespace orvane
