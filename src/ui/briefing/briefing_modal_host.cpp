/*
 * Shows the page of the case that BriefingUI::modal names and sets that modal to none when the
 * page ends. Closing only changes the modal; modalChanged then runs follow(), which presents one
 * notch page and hides the rest. A notch page gets its content from makePage(), which puts the
 * page from buildPage() into a Slot. While a case is open, recordsChanged runs refreshOpenPage(),
 * which updates, replaces or drops the page in that slot. The case last followed is kept in
 * shown_, and slot_ points to the content last built.
 */
#include "ui/briefing/briefing_modal_host.h"

#include <QApplication>
#include <QVBoxLayout>

#include "interview/bank/interview_bank.h"
#include "model/company_key.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/briefing/briefing_record_page.h"
#include "ui/briefing/card_merge_page.h"
#include "ui/briefing/deep_confirm_page.h"
#include "ui/briefing/delete_page.h"
#include "ui/briefing/draft_page.h"
#include "ui/briefing/import_page.h"
#include "ui/briefing/rename_page.h"
#include "ui/briefing/transcript_page.h"
#include "ui/notch/notch_page.h"

namespace orvane {

using Kind = BriefingUI::Modal::Kind;

namespace {

// The cases the constructor and follow() go through. A new case needs an entry here, a place in
// pages_, a row in the page table and a branch in buildPage().
constexpr std::array<Kind, 7> kKinds{Kind::transcript,   Kind::confirmDeep, Kind::rename,
                                     Kind::deleteRecord, Kind::draft,       Kind::mergeCard,
                                     Kind::importer};

// The enumerator's value is the index into pages_, so the values must stay within 0 to 6; the
// order of kKinds does not matter.
std::size_t indexOf(Kind kind) { return static_cast<std::size_t>(kind); }

}  // namespace

// Each row is width, height and whether a scrim tap closes. The last value also decides what
// happens to a case without a page: a draft of an unknown company keeps its scrim, which a tap can
// close, while a deep confirm of an unknown record is cleared.
BriefingModalPageLayout BriefingModalPageLayout::of(Kind kind) {
  switch (kind) {
    case Kind::transcript:
      return {760, 640, true};
    case Kind::confirmDeep:
      return {520, 420, false};
    case Kind::rename:
    case Kind::deleteRecord:
      return {460, 260, true};
    case Kind::draft:
      return {860, 700, true};
    case Kind::mergeCard:
      return {760, 680, false};
    case Kind::importer:
      return {760, 640, false};
  }
  return {};
}

// Callers must test hasPage and not the record: for a merge the record can be found while its
// minutes are absent, and then there is no page.
BriefingModalContent BriefingModalContent::lookUp(const BriefingUI::Modal& modal,
                                                  const BriefingStore& store) {
  BriefingModalContent content;
  switch (modal.kind) {
    case Kind::draft:
      content.company = store.company(modal.companyKey);
      content.hasPage = content.company.has_value();
      break;
    case Kind::importer:
      // An import has no subject in the store, so nothing can be missing.
      content.hasPage = true;
      break;
    case Kind::mergeCard:
      content.record = store.record(modal.recordId);
      content.hasPage = content.record && content.record->minutes.has_value();
      break;
    default:
      content.record = store.record(modal.recordId);
      content.hasPage = content.record.has_value();
      break;
  }
  return content;
}

// The card's content: the page of the open case, replaced when the case's subject changes. Its
// size hint is the table's largest card, so the card keeps its size whatever the page.
class BriefingModalHost::Slot : public QWidget {
 public:
  Slot(QSize largest, QWidget* parent = nullptr) : QWidget(parent), largest_(largest) {
    layout_ = new QVBoxLayout(this);
    layout_->setContentsMargins(0, 0, 0, 0);
    layout_->setSpacing(0);
  }

  // The card takes the table's size, not the least its page needs.
  QSize sizeHint() const override { return largest_; }
  // With a layout set, QWidget would take this from the page inside, and a page with wrapped text
  // could then tie the card's height to its width.
  bool hasHeightForWidth() const override { return false; }
  QWidget* page() const { return page_; }

  // Takes ownership of the page and accepts null, which empties the slot and hides it.
  void setPage(std::unique_ptr<QWidget> page) {
    if (page_) {
      // A button of the old page may be the one that asked for this.
      page_->hide();
      // The old page lives on until the event loop deletes it, so it must leave the layout now or
      // it would share the space with the new one.
      layout_->removeWidget(page_);
      page_->deleteLater();
    }
    page_ = page.release();
    if (page_) {
      page_->setParent(this);
      layout_->addWidget(page_);
      // setParent() leaves a widget hidden, so it has to be shown explicitly.
      page_->show();
    }
    // Without a page only the scrim shows.
    setVisible(page_ != nullptr);
    // makePage() fills the slot before the slot has a parent, hence the check.
    if (parentWidget()) parentWidget()->update();
  }

 private:
  QSize largest_;
  QVBoxLayout* layout_;
  QPointer<QWidget> page_;
};

BriefingModalHost::BriefingModalHost(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(dependencies) {
  setObjectName(QStringLiteral("orvane.briefing.modalHost"));
  for (const Kind kind : kKinds) {
    const BriefingModalPageLayout layout = BriefingModalPageLayout::of(kind);
    // The seven notch pages exist from the start, but their content is built through the factory,
    // from the modal and the store as they are at that moment.
    auto* page = new NotchPage(
        *this,
        NotchPage::Options{.maxWidth = layout.maxWidth,
                           .maxHeight = layout.maxHeight,
                           .dismissOnScrimTap = layout.dismissOnScrimTap},
        [this, kind] { return makePage(kind); }, deps_.scheduler, deps_.appearance);
    page->setObjectName(QStringLiteral("orvane.briefing.scrim"));
    page->onPresentedChanged = [this, kind](bool presented) {
      // A scrim tap: whatever case is open, none is.
      const auto& modal = deps_.ui.modal();
      // The kind is compared because the page may also go away when another case opens. The modal
      // then already names that other case, which must stay.
      if (!presented && modal && modal->kind == kind) deps_.ui.setModal(std::nullopt);
    };
    pages_[indexOf(kind)] = page;
  }
  connect(&deps_.ui, &BriefingUI::modalChanged, this, [this] { follow(); });
  connect(&deps_.store, &BriefingStore::recordsChanged, this, [this] { refreshOpenPage(); });
  // Takes up a case that was open before the host existed; with none it makes the host transparent
  // to the pointer.
  follow();
}

BriefingModalHost::~BriefingModalHost() {
  // The notch pages outlast this body. A change of presentation during their teardown would
  // otherwise call into a host that is already partly destroyed.
  for (NotchPage* page : pages_) page->onPresentedChanged = nullptr;
}

NotchPage& BriefingModalHost::notchPage(Kind kind) const { return *pages_[indexOf(kind)]; }

QWidget* BriefingModalHost::currentPage() const {
  // The slot can outlast its case, so an existing slot alone does not mean that a page is shown.
  if (!shown_ || !slot_) return nullptr;
  return slot_->page();
}

void BriefingModalHost::close() { deps_.ui.setModal(std::nullopt); }

void BriefingModalHost::follow() {
  const std::optional<BriefingUI::Modal> modal = deps_.ui.modal();
  if (modal) {
    const BriefingModalContent content = BriefingModalContent::lookUp(*modal, deps_.store);
    if (BriefingModalContent::clearsModal(modal->kind,
                                          content.hasPage && hasPageKind(modal->kind))) {
      // modalChanged brings control back into follow() with no case, and that nested run does the
      // hiding. Going on here would present the case just cleared.
      deps_.ui.setModal(std::nullopt);
      return;
    }
  }
  // Kept before shown_ is overwritten: the comparison below needs the case that was on screen.
  const std::optional<BriefingUI::Modal> previous = shown_;
  shown_ = modal;
  setAttribute(Qt::WA_TransparentForMouseEvents, !modal.has_value());
  // Hide first, so that the page shown last owns the slot.
  for (const Kind kind : kKinds) {
    if (!modal || modal->kind != kind) pages_[indexOf(kind)]->setPresented(false);
  }
  if (!modal) return;
  raise();
  NotchPage& page = *pages_[indexOf(modal->kind)];
  // A presented page does not show a new subject by being presented again. Going from the rename
  // of one record to the rename of another therefore swaps the page inside the slot, and the card
  // stays up.
  if (page.isPresented() && previous && previous->kind == modal->kind && *previous != *modal) {
    // Another subject of the same case: its page replaces the one shown.
    if (slot_) {
      slot_->setPage(buildPage(*modal, BriefingModalContent::lookUp(*modal, deps_.store)));
    }
    return;
  }
  page.setPresented(true);
  // Keys go to the page itself first, so a page with its own Escape (the import's close) hears it;
  // the others pass it on to their notch page.
  if (QWidget* shown = currentPage(); shown && !shown->isAncestorOf(QApplication::focusWidget())) {
    // Skipped when a child of the page already has the focus, such as a field that took it on
    // being shown.
    shown->setFocus(Qt::OtherFocusReason);
  }
}

std::unique_ptr<QWidget> BriefingModalHost::makePage(Kind kind) {
  // Cleared first, so that each early return below leaves no pointer to the content of an earlier
  // case.
  slot_ = nullptr;
  const auto& modal = deps_.ui.modal();
  if (!modal || modal->kind != kind) return nullptr;
  std::unique_ptr<QWidget> page =
      buildPage(*modal, BriefingModalContent::lookUp(*modal, deps_.store));
  // No page: only the scrim shows.
  if (!page) return nullptr;
  const BriefingModalPageLayout layout = BriefingModalPageLayout::of(kind);
  auto slot = std::make_unique<Slot>(QSize(int(layout.maxWidth), int(layout.maxHeight)));
  slot->setPage(std::move(page));
  // The notch page receives the slot itself; slot_ only watches it and turns null when it is
  // destroyed.
  slot_ = slot.get();
  return slot;
}

std::unique_ptr<QWidget> BriefingModalHost::buildPage(const BriefingUI::Modal& modal,
                                                      const BriefingModalContent& content) {
  // This check is what allows the optionals below to be dereferenced: hasPage implies the record,
  // the company or the minutes that the case needs.
  if (!content.hasPage) return nullptr;
  auto close = [this] { this->close(); };
  switch (modal.kind) {
    case Kind::transcript:
      return std::make_unique<TranscriptPage>(*content.record, close, deps_.appearance);
    case Kind::confirmDeep:
      return std::make_unique<DeepConfirmPage>(*content.record, deps_.workflow, close,
                                               deps_.appearance);
    case Kind::rename:
      return std::make_unique<RenamePage>(*content.record, deps_.store, close, deps_.appearance);
    case Kind::deleteRecord:
      return std::make_unique<DeletePage>(*content.record, deps_.store, close, deps_.appearance);
    case Kind::draft:
      return std::make_unique<DraftPage>(*content.company, deps_.store, deps_.workflow, close,
                                         deps_.appearance);
    case Kind::mergeCard:
      // Calling an empty std::function throws, so the folder is checked before it is asked for.
      if (!deps_.bankFolder) return nullptr;
      return std::make_unique<CardMergePage>(*content.record, *content.record->minutes,
                                             deps_.bankFolder(), deps_.scheduler, close,
                                             deps_.appearance);
    case Kind::importer: {
      auto page = std::make_unique<ImportPage>(deps_.store, deps_.importServices, deps_.scheduler,
                                               close, deps_.appearance);
      // Opened while a company is chosen: the import is that company's.
      const std::optional<QString>& key = deps_.ui.selectedCompanyKey();
      // The bank is read only when a company is chosen, since without a key no name could match.
      const QStringList bank =
          key && deps_.bankFolder ? InterviewBank::companyNames(deps_.bankFolder()) : QStringList();
      if (const auto company = importPresetCompany(key, deps_.store.companies(), bank)) {
        page->model().presetCompany(*company);
      }
      return page;
    }
  }
  return nullptr;
}

// The first match wins. Bank names are normalized only for the comparison and returned as spelled:
// the key of "acme robotics " gives "Acme Robotics".
std::optional<QString> importPresetCompany(const std::optional<QString>& selectedKey,
                                           const QList<BriefingStore::Company>& briefingCompanies,
                                           const QStringList& bankCompanies) {
  if (!selectedKey) return std::nullopt;
  for (const BriefingStore::Company& company : briefingCompanies) {
    if (company.key == *selectedKey) return company.name;
  }
  for (const QString& name : bankCompanies) {
    if (normalizedCompanyKey(name) == *selectedKey) return name;
  }
  return std::nullopt;
}

bool BriefingModalHost::hasPageKind(Kind kind) const {
  // Without the bank folder there is nowhere to merge into.
  return kind != Kind::mergeCard || bool(deps_.bankFolder);
}

// Runs on each change of the records, also when it concerns another record, so it changes as
// little as it can: what the user has typed must survive.
void BriefingModalHost::refreshOpenPage() {
  const std::optional<BriefingUI::Modal> modal = deps_.ui.modal();
  if (!modal) return;
  const BriefingModalContent content = BriefingModalContent::lookUp(*modal, deps_.store);
  if (BriefingModalContent::clearsModal(modal->kind, content.hasPage && hasPageKind(modal->kind))) {
    deps_.ui.setModal(std::nullopt);
    return;
  }
  // Nothing was built for this case, so there is nothing to bring up to date.
  if (!slot_) return;
  // The draft, import and merge pages keep what the user did; only a gone subject ends them.
  if (content.hasPage &&
      (modal->kind == Kind::draft || modal->kind == Kind::importer ||
       modal->kind == Kind::mergeCard) &&
      slot_->page() != nullptr) {
    return;
  }
  // The cast gives null both for an empty slot and for a page that does not show a record.
  auto* recordPage = dynamic_cast<BriefingRecordPage*>(slot_->page());
  if (content.hasPage && content.record && recordPage != nullptr &&
      recordPage->record().id == content.record->id) {
    // The same record is updated in place, which keeps the page and its input; an unchanged one is
    // not touched at all.
    if (recordPage->record() != *content.record) recordPage->setRecord(*content.record);
    return;
  }
  if (!content.hasPage && slot_->page() == nullptr) return;
  // Reached, for example, when the record of an open transcript is deleted: buildPage() returns
  // null, the slot hides, and the scrim stays until it is tapped.
  slot_->setPage(buildPage(*modal, content));
}

}  // namespace orvane
