/*
 * Builds the review page and the collapsible list of saved reports at its foot. ReviewView stacks
 * a title with a page picker, a debrief sheet and a ReviewHistoryDrawer; picker and workbench
 * model follow each other, and debriefChanged() decides whether the picker shows. The drawer's
 * scan() lists the reports through a BackgroundPool and stores them in loaded_, from which
 * rebuild() recreates the rows. The two button classes paint themselves, resolving colours from
 * the shared appearance at each paint. Appearance and model are held by reference, so they must
 * outlive these widgets.
 */
#include "ui/workbench/review_view.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

#include "interview/reply/reply_assist_store.h"
#include "model/text/ui_text_company.h"
#include "model/text/ui_text_console.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/console_widgets.h"
#include "ui/workbench/sheet_header.h"
#include "ui/workbench/workbench_empty_page.h"

namespace orvane {

namespace {

// Shared by the page header, the toggle row, the painted report rows and the empty label, so their
// left edges line up.
constexpr int kSidePadding = 48;

// The history toggle: a chevron turned down while open, the title and the report count.
class HistoryToggle : public QAbstractButton {
 public:
  HistoryToggle(platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), appearance_(appearance) {
    setText(UIText::earlierReviews());
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
  }

  void setState(bool expanded, qsizetype count) {
    expanded_ = expanded;
    count_ = count;
    // The count is part of sizeHint(), so the layout has to ask again; update() alone would
    // repaint at the old width.
    updateGeometry();
    update();
  }

  QSize sizeHint() const override {
    const QFontMetricsF title(FontToken{14, QFont::Medium}.font());
    // These widths mirror paintEvent(): 12 + 8 is the x of 20 where the title starts, and the
    // later 8 is the gap before the count. A title 90 wide with a count 8 wide gives 20 + 90 + 8 +
    // 8 + 4 = 130. Change both places together, because the Maximum size policy lets the button
    // grow no wider than this hint.
    double width = 12 + 8 + title.horizontalAdvance(text());
    if (count_ > 0) width += 8 + title.horizontalAdvance(QString::number(count_));
    return QSizeF(width + 4, 44).toSize();
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    if (isDown()) painter.setOpacity(0.6);
    const QColor secondary = DesignColor::textSecondary.resolve(scheme);
    const double middle = height() / 2.0;
    painter.save();
    // Moving the origin to the chevron's centre makes the quarter turn spin it in place, from
    // pointing right to pointing down. The restore() below is needed so that the text isn't moved
    // or turned too.
    painter.translate(6, middle);
    if (expanded_) painter.rotate(90);
    DesignIcons::paint(painter, QRectF(-5, -5, 10, 10), QStringLiteral("chevron.right"), secondary);
    painter.restore();
    const QFont font = FontToken{14, QFont::Medium}.font();
    const QFontMetricsF metrics(font);
    painter.setFont(font);
    painter.setPen(secondary);
    double x = 20;
    painter.drawText(QRectF(x, 0, metrics.horizontalAdvance(text()) + 1, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, text());
    x += metrics.horizontalAdvance(text()) + 8;
    if (count_ > 0) {
      painter.setPen(DesignColor::textTertiary.resolve(scheme));
      painter.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
                       QString::number(count_));
    }
    if (hasFocus()) {
      painter.setPen(QPen(DesignColor::accent.resolve(scheme), 1.5));
      painter.setBrush(Qt::NoBrush);
      // The 1 pixel inset keeps the outer half of the 1.5 wide stroke inside the widget, where it
      // isn't clipped.
      painter.drawRoundedRect(QRectF(rect()).adjusted(1, 8, -1, -8), 8, 8);
    }
  }

 private:
  platform::DesktopAppearance& appearance_;
  bool expanded_ = false;
  qsizetype count_ = 0;
};

// One report: its stamp and its company across the full width; a click opens it.
class ReportRow : public QAbstractButton {
 public:
  ReportRow(const ReviewHistoryItem& item, platform::DesktopAppearance& appearance, QWidget* parent)
      : QAbstractButton(parent), item_(item), appearance_(appearance) {
    // This text serves as the accessible name; paintEvent() draws stamp and company separately
    // from item_, each in its own font and colour.
    setText(item.stamp + QStringLiteral("  ") + item.company);
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumHeight(34);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  }

  const ReviewHistoryItem& item() const { return item_; }
  // Set by the drawer's rebuild(), which knows the file actions; the row itself only reports the
  // global position of the request.
  std::function<void(const QPoint& at)> onContextMenu;

  QSize sizeHint() const override { return {400, 34}; }

 protected:
  void contextMenuEvent(QContextMenuEvent* event) override {
    if (onContextMenu) onContextMenu(event->globalPos());
  }

  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    if (underMouse() || hasFocus()) {
      painter.fillRect(rect(), DesignColor::hover.resolve(scheme));
    }
    // The system font's digits are already of one width.
    const QFont stampFont = FontToken{13, QFont::Normal}.font();
    const QFontMetricsF stampMetrics(stampFont);
    painter.setFont(stampFont);
    painter.setPen(DesignColor::textTertiary.resolve(scheme));
    const double stampWidth = stampMetrics.horizontalAdvance(item_.stamp) + 1;
    painter.drawText(QRectF(kSidePadding, 0, stampWidth, height()),
                     Qt::AlignLeft | Qt::AlignVCenter, item_.stamp);
    const QFont companyFont = FontToken{14, QFont::Normal}.font();
    painter.setFont(companyFont);
    painter.setPen(DesignColor::textPrimary.resolve(scheme));
    const double x = kSidePadding + stampWidth + 16;
    // The company starts after the stamp's measured width. With a stamp of 110 in a row 600 wide,
    // x is 48 + 111 + 16 = 175 and 377 remain for the name, which is elided beyond that. The max()
    // keeps the width from going negative in a very narrow row.
    const QRectF company(x, 0, std::max(0.0, width() - x - kSidePadding), height());
    painter.drawText(
        company, Qt::AlignLeft | Qt::AlignVCenter,
        QFontMetricsF(companyFont).elidedText(item_.company, Qt::ElideRight, company.width()));
  }

 private:
  ReviewHistoryItem item_;
  platform::DesktopAppearance& appearance_;
};

}  // namespace

// Builds the widgets once and ends with rebuild() to put them in the closed, empty state. No scan
// starts here; that waits for showEvent(), setRoot() or a direct call to scan().
ReviewHistoryDrawer::ReviewHistoryDrawer(Options options, QWidget* parent)
    : QWidget(parent), o_(std::move(options)) {
  setObjectName(QStringLiteral("orvane.review.history"));
  auto* column = new QVBoxLayout(this);
  // The top margin of 1 keeps the children off the line that paintEvent() draws there.
  column->setContentsMargins(0, 1, 0, 0);
  column->setSpacing(0);

  auto* toggleRow = new QHBoxLayout();
  toggleRow->setContentsMargins(kSidePadding, 0, kSidePadding, 0);
  toggleRow->setSpacing(16);
  auto* toggle = new HistoryToggle(o_.appearance, this);
  toggle->setObjectName(QStringLiteral("orvane.review.reviewHistoryToggle"));
  toggle_ = toggle;
  connect(toggle_, &QAbstractButton::clicked, this, [this] { setExpanded(!isExpanded_); });
  toggleRow->addWidget(toggle_);
  toggleRow->addStretch(1);
  auto* library =
      new SymbolButton(QString(), UIText::allTranscripts(), FontToken{13, QFont::Normal},
                       DesignColor::textTertiary, o_.appearance, this);
  library->setObjectName(QStringLiteral("orvane.review.allTranscripts"));
  connect(library, &QAbstractButton::clicked, this, [this] {
    if (o_.showLibrary) o_.showLibrary();
  });
  // An explicit hide outlasts the later show of the parent, so without a callback the button stays
  // out of sight.
  library->setVisible(o_.showLibrary != nullptr);
  toggleRow->addWidget(library);
  column->addLayout(toggleRow);

  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(QStringLiteral("orvane.review.historyList"));
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setWidgetResizable(true);
  scroll_->setMaximumHeight(200);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  scroll_->viewport()->setAutoFillBackground(false);
  list_ = new QWidget();
  list_->setAttribute(Qt::WA_TranslucentBackground);
  listRows_ = new QVBoxLayout(list_);
  listRows_->setContentsMargins(0, 0, 0, 0);
  listRows_->setSpacing(0);
  scroll_->setWidget(list_);
  column->addWidget(scroll_);
  column->addSpacing(0);

  empty_ = new QLabel(UIText::noSavedReviews(), this);
  empty_->setObjectName(QStringLiteral("orvane.review.historyEmpty"));
  empty_->setFont(FontToken{13, QFont::Normal}.font());
  empty_->setContentsMargins(kSidePadding, 0, kSidePadding, 14);
  setTextColor(*empty_, DesignColor::textTertiary, colorSchemeOf(o_.appearance));
  column->addWidget(empty_);
  // The label keeps the colour it was last given, so it has to be set again; the border is
  // resolved at paint time and needs only a repaint.
  connect(&o_.appearance, &platform::DesktopAppearance::changed, this, [this] {
    setTextColor(*empty_, DesignColor::textTertiary, colorSchemeOf(o_.appearance));
    update();
  });
  rebuild();
}

// Only changes what is visible: opening shows the reports loaded so far and starts no scan.
void ReviewHistoryDrawer::setExpanded(bool expanded) {
  if (expanded == isExpanded_) return;
  isExpanded_ = expanded;
  rebuild();
}

// An equal root returns early, so repeated calls with the same folder cost no scan.
void ReviewHistoryDrawer::setRoot(std::optional<QString> root) {
  if (root == o_.root) return;
  o_.root = std::move(root);
  scan();
}

void ReviewHistoryDrawer::scan() {
  if (!o_.root) return;
  // Numbers this scan so that its completion can tell whether it is still the latest. If setRoot()
  // starts scan 2 while scan 1 runs, scan 1 finishes with 1 against 2 and its list is dropped,
  // whichever ends first.
  const quint64 generation = ++scanGeneration_;
  auto result = std::make_shared<QList<ReviewHistoryItem>>();
  BackgroundPool& pool = o_.pool ? *o_.pool : BackgroundPool::general();
  // The work gets its own copy of the root and writes only to the shared result, so it doesn't
  // touch the drawer. The completion creates and removes widgets and so must run on their thread.
  // It has to test alive before scanGeneration_, because reading that member of a destroyed drawer
  // would be invalid.
  pool.dispatch([root = *o_.root, result] { *result = scanReports(root); },
                [this, alive = std::weak_ptr<bool>(alive_), generation, result] {
                  // A later scan wins; a view gone away takes nothing.
                  if (alive.expired() || generation != scanGeneration_) return;
                  loaded_ = std::move(*result);
                  rebuild();
                });
}

// Walks the layout rather than the children of list_, since rows discarded by rebuild() remain
// children until their deferred deletion. The pointers are good only until the next rebuild().
QList<QWidget*> ReviewHistoryDrawer::rows() const {
  QList<QWidget*> found;
  for (int index = 0; index < listRows_->count(); ++index) {
    if (QWidget* row = listRows_->itemAt(index)->widget()) found.append(row);
  }
  return found;
}

void ReviewHistoryDrawer::rebuild() {
  // The cast is sound because the constructor stores a HistoryToggle in toggle_; the header can
  // name only the base class, as the toggle type is local to this source file.
  static_cast<HistoryToggle*>(toggle_)->setState(isExpanded_, loaded_.size());
  // takeAt() hands over the layout item but not its widget, so each is disposed of separately.
  // Deferring the row's deletion lets a handler of that row still on the stack return first.
  while (QLayoutItem* item = listRows_->takeAt(0)) {
    if (QWidget* row = item->widget()) row->deleteLater();
    delete item;
  }
  int index = 0;
  // Rows are made whether the drawer is open or closed; only the visibility of the scroll area
  // depends on isExpanded_.
  for (const ReviewHistoryItem& item : loaded_) {
    auto* row = new ReportRow(item, o_.appearance, list_);
    row->setObjectName(QStringLiteral("orvane.review.historyRow.%1").arg(index++));
    // The handlers keep their own copy of the path, since a later scan replaces loaded_ and would
    // leave a reference to the item dangling.
    const QString path = item.path;
    connect(row, &QAbstractButton::clicked, this, [this, path] {
      if (o_.files.open) o_.files.open(path);
    });
    row->onContextMenu = [this, path, row](const QPoint& at) { openContextMenu(path, row, at); };
    listRows_->addWidget(row);
  }
  // Closed, both the list and the empty label are hidden; open, exactly one of them shows,
  // depending on loaded_.
  scroll_->setVisible(isExpanded_ && !loaded_.isEmpty());
  const int rowsHeight = static_cast<int>(loaded_.size()) * 34;
  // The 34 above is the row height from ReportRow and must follow it. Three rows give 102 + 8 =
  // 110; seven need 238 but get 200 + 8 = 208, so the list scrolls.
  scroll_->setFixedHeight(std::min(200, rowsHeight) + 8);
  empty_->setVisible(isExpanded_ && loaded_.isEmpty());
}

// popup() returns at once, so the menu lives on the heap and deletes itself on closing. As a child
// of the row it also goes if a rebuild() removes that row while the menu is open.
void ReviewHistoryDrawer::openContextMenu(const QString& path, QWidget* row, const QPoint& at) {
  auto* menu = new QMenu(row);
  menu->setObjectName(QStringLiteral("orvane.review.historyRow.menu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QAction* reveal = menu->addAction(UIText::showInFinder());
  connect(reveal, &QAction::triggered, this, [this, path] {
    if (o_.files.reveal) o_.files.reveal(path);
  });
  menu->popup(at);
}

void ReviewHistoryDrawer::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Scanning at each appearance picks up reports saved while the page was hidden; the old rows
  // stay until the result arrives.
  scan();
}

void ReviewHistoryDrawer::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(QRect(0, 0, width(), 1),
                          DesignColor::border.resolve(colorSchemeOf(o_.appearance)));
}

// Lays out header, sheet and drawer, wires them to the model and store, then calls
// debriefChanged() once for the state that already exists.
ReviewView::ReviewView(Options options, QWidget* parent) : QWidget(parent), o_(std::move(options)) {
  setObjectName(QStringLiteral("orvane.workbench.reviewPage"));
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);

  auto* header = new QHBoxLayout();
  header->setContentsMargins(kSidePadding, 36, kSidePadding, 14);
  header->setSpacing(16);
  auto* title = new QLabel(this);
  title->setObjectName(QStringLiteral("orvane.review.title"));
  title->setTextFormat(Qt::RichText);
  QFont titleFont = FontToken{32, QFont::DemiBold}.font();
  titleFont.setLetterSpacing(QFont::AbsoluteSpacing, -0.8);
  title->setFont(titleFont);
  // The label's text is markup, so the plain title is given separately for assistive tools.
  title->setAccessibleName(UIText::reviewTitle());
  // The accent colour goes into the markup by name, so a change of appearance needs new markup as
  // well as a new text colour.
  const auto paintTitle = [this, title] {
    const ColorScheme scheme = colorSchemeOf(o_.appearance);
    setTextColor(*title, DesignColor::textPrimary, scheme);
    title->setText(SheetHeader::titleMarkup(UIText::reviewTitle(),
                                            DesignColor::accent.resolve(scheme).name()));
  };
  paintTitle();
  connect(&o_.appearance, &platform::DesktopAppearance::changed, this, paintTitle);
  header->addWidget(title);
  header->addStretch(1);
  QStringList titles;
  for (DebriefPage page : allDebriefPages()) titles << UIText::debriefPageTitle(page);
  picker_ = new SegmentPicker(titles, o_.appearance, this);
  picker_->setObjectName(QStringLiteral("orvane.review.debriefPage"));
  picker_->nameSegments();
  picker_->setAccessibleName(UIText::debriefSectionsLabel());
  // Segment titles were added in the order of allDebriefPages(), so an index maps straight back to
  // a page. The choice goes to the model, whose change signal below then sets the picker; page
  // changes made elsewhere take the same way.
  connect(picker_, &SegmentPicker::chosen, this, [this](int index) {
    const QList<DebriefPage> pages = allDebriefPages();
    if (index >= 0 && index < pages.size()) o_.workbench.setDebriefPage(pages[index]);
  });
  connect(&o_.workbench, &WorkbenchModel::debriefPageChanged, this, [this] {
    picker_->setCurrentIndex(
        static_cast<int>(allDebriefPages().indexOf(o_.workbench.debriefPage())));
  });
  // The signal tells only of later changes, so the model's present page is set by hand.
  picker_->setCurrentIndex(static_cast<int>(allDebriefPages().indexOf(o_.workbench.debriefPage())));
  header->addWidget(picker_);
  column->addLayout(header);

  QWidget* sheet = o_.makeDebriefSheet ? o_.makeDebriefSheet(this) : nullptr;
  // Covers both no factory and a factory that returned null, so there is a widget to add. Its
  // stretch of 1 gives it the spare height and leaves the drawer at the bottom.
  if (!sheet)
    sheet =
        new WorkbenchEmptyPage(QStringLiteral("orvane.review.debriefSheet"), o_.appearance, this);
  column->addWidget(sheet, 1);

  // The drawer receives copies of these options; a later change of folder has to go through its
  // setRoot(), as o_.historyRoot is read only here.
  drawer_ = new ReviewHistoryDrawer(ReviewHistoryDrawer::Options{.root = o_.historyRoot,
                                                                 .showLibrary = o_.showLibrary,
                                                                 .files = o_.files,
                                                                 .appearance = o_.appearance,
                                                                 .pool = o_.pool},
                                    this);
  column->addWidget(drawer_);

  if (o_.assist) {
    connect(o_.assist, &ReplyAssistStore::interviewDebriefChanged, this,
            &ReviewView::debriefChanged);
  }
  debriefChanged();
}

// Tells three cases apart: no store or no debrief hides the picker and leaves the page alone, a
// structured debrief shows the picker, and a fallback hides it and switches the page.
void ReviewView::debriefChanged() {
  // Two levels of absence: the pointer is null without a store, while the optional it points to is
  // empty when the store has no debrief. The checks below test them in that order before reading
  // the debrief.
  const std::optional<InterviewDebrief>* debrief =
      o_.assist ? &o_.assist->interviewDebrief() : nullptr;
  const bool has = debrief && debrief->has_value();
  const bool fallback = has && (*debrief)->fallbackMarkdown.has_value();
  picker_->setVisible(showsPagePicker(has, fallback));
  // A fallback debrief has its whole text on the questions page, which the hidden picker could
  // no longer reach.
  if (fallback) o_.workbench.setDebriefPage(DebriefPage::questions);
}

}  // namespace orvane
