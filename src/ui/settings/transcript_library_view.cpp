/*
 * Builds and drives the library screen for saved transcripts: a header with mode picker and folder
 * buttons, then either an empty state or a list beside two draft editors. The session store holds
 * the transcripts, the selection and the drafts; the widgets here show that state and send user
 * input back to it. The store's change signals lead to render, renderMode or renderDetail, which
 * copy its state into the widgets. The constructor builds the whole widget tree before it connects
 * signals and renders, because the render methods use the widgets without null checks. Colours and
 * width-dependent layouts are handled apart, in applyColors and applyLayouts.
 */
#include "ui/settings/transcript_library_view.h"

#include <QAbstractListModel>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_library.h"
#include "platform/desktop/clipboard.h"
#include "session/translation_session_store.h"
#include "ui/design/border_rule.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_buttons.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/segmented_control.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/settings_view_model.h"
#include "ui/settings/transcript_library_logic.h"
#include "ui/settings/transcript_library_row.h"

namespace orvane {

namespace tl = transcript_library;

// The store's list as rows for the lazily painting list view.
class TranscriptLibraryListModel final : public QAbstractListModel {
 public:
  explicit TranscriptLibraryListModel(TranslationSessionStore& session, QObject* parent)
      : QAbstractListModel(parent), session_(session) {}

  // The list is flat, so a valid parent has no children. The top level reports the store's current
  // size, with no count cached in the model.
  int rowCount(const QModelIndex& parent) const override {
    return parent.isValid() ? 0 : int(session_.savedTranscripts().size());
  }
  // Bounds are checked against the store at the time of the call, so an index left from before the
  // list shrank yields an empty value. UserRole carries the transcript id that selectRow reads
  // back.
  QVariant data(const QModelIndex& index, int role) const override {
    if (!index.isValid() || index.row() >= rowCount({})) return {};
    const SavedTranscript& entry = session_.savedTranscripts()[index.row()];
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole) return entry.title;
    if (role == Qt::UserRole) return entry.id;
    return {};
  }
  // The reset has an empty body because the rows live in the store and have already changed when
  // this runs. It makes the view drop its old indexes and ask for counts and sizes again.
  void reload() {
    beginResetModel();
    endResetModel();
  }

 private:
  // Not owned; the rows are read from here on each call, so the store must outlive the model.
  TranslationSessionStore& session_;
};

namespace {

constexpr FontToken kCaptionFont{11, QFont::DemiBold};
constexpr FontToken kModeTitleFont{13, QFont::Medium};
constexpr FontToken kSmallFont{12, QFont::Normal};

// Changes the text colour in a copy of the label's palette and leaves its other colours as they
// were. A null label is skipped.
void paintLabel(QLabel* label, const ColorToken& token, ColorScheme scheme) {
  if (label == nullptr) return;
  QPalette palette = label->palette();
  palette.setColor(QPalette::WindowText, token.resolve(scheme));
  label->setPalette(palette);
}

QLabel* makeLabel(const QString& text, const FontToken& font, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font.font());
  return label;
}

// Renders at device pixels and then marks the pixmap with the ratio, so it stays sharp but keeps
// its logical size. A size of 20 at ratio 2 gives a 40 by 40 image drawn as 20 by 20. Without the
// ratio on the pixmap it would show at twice the size.
QPixmap symbolPixmap(const QString& name, int size, const QColor& tint, qreal ratio) {
  QPixmap pixmap = QPixmap::fromImage(DesignIcons::render(name, QSize(size, size) * ratio, tint));
  pixmap.setDevicePixelRatio(ratio);
  return pixmap;
}

// Paints each row as a TranscriptLibraryRow; only rows on screen are asked for.
class RowDelegate final : public QStyledItemDelegate {
 public:
  RowDelegate(TranslationSessionStore& session, platform::DesktopAppearance& appearance,
              QObject* parent)
      : QStyledItemDelegate(parent), session_(session), appearance_(appearance) {}

  void paint(QPainter* painter, const QStyleOptionViewItem& option,
             const QModelIndex& index) const override {
    // The index row is used directly as a position in the store's list, so the model has to be
    // reset whenever that list changes, before the next paint.
    const SavedTranscript& entry = session_.savedTranscripts()[index.row()];
    const TranscriptLibraryRow row{entry, session_.selectedSavedTranscriptId() == entry.id};
    // Two pixels are taken off the top and the bottom, which leaves a gap of 4 between
    // neighbouring rows. sizeHint adds the same 4, so a row that asks for 56 gets a 60 high cell
    // and is painted 56 high. Change both together.
    row.paint(*painter, option.rect.adjusted(0, 2, 0, -2), colorSchemeOf(appearance_));
  }
  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    // The height is worked out with the selected flag off, so selecting a row does not alter the
    // hint and needs no new list layout.
    const SavedTranscript& entry = session_.savedTranscripts()[index.row()];
    // The width decides how the title wraps and so how tall the row is. Before the view has a
    // usable rectangle the option's width can be zero, and the fixed list width less 16 stands in
    // for it.
    const int width = option.rect.width() > 0 ? option.rect.width() : tl::kListWidth - 16;
    return TranscriptLibraryRow{entry, false}.sizeHint(width) + QSize(0, 4);
  }

 private:
  TranslationSessionStore& session_;
  platform::DesktopAppearance& appearance_;
};

// A still row of 11 level bars, the library's empty-state mark.
class StillWaveform final : public QWidget {
 public:
  StillWaveform(platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), appearance_(appearance) {
    // Wide enough for the row of bars: 11 bars of 4 and 10 gaps of 4 make 84, which leaves 4 on
    // each side of 92.
    setFixedSize(92, 30);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor tint = DesignColor::accent.resolve(colorSchemeOf(appearance_));
    constexpr int kBars = 11;
    constexpr double kBar = 4;
    constexpr double kGap = 4;
    const double total = kBars * kBar + (kBars - 1) * kGap;
    double x = (width() - total) / 2;
    for (int i = 0; i < kBars; ++i, x += kBar + kGap) {
      // Width and height are both 4 and the corner radius is 2, so each bar comes out as a round
      // dot. With a widget height of 30 its top is at 13, which centres the row.
      const QRectF bar(x, (height() - kBar) / 2, kBar, kBar);
      painter.setBrush(tint);
      painter.setPen(Qt::NoPen);
      painter.drawRoundedRect(bar, kBar / 2, kBar / 2);
    }
  }

 private:
  platform::DesktopAppearance& appearance_;
};

// The rounded, bordered box around one draft editor.
class EditorFrame final : public QWidget {
 public:
  EditorFrame(platform::DesktopAppearance& appearance, QWidget* parent)
      : QWidget(parent), appearance_(appearance) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ColorScheme scheme = colorSchemeOf(appearance_);
    QPainterPath shape;
    // The half-pixel inset puts the centre line of the 1-wide pen on pixel centres. Without it
    // half of the border would fall outside the widget and be clipped, and the rest would look
    // blurred.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    painter.fillPath(shape, DesignColor::surface.resolve(scheme));
    painter.setPen(QPen(DesignColor::border.resolve(scheme), 1));
    painter.drawPath(shape);
  }

 private:
  platform::DesktopAppearance& appearance_;
};

// A plain rule in the border colour.
}  // namespace

// session_ is bound through deps_ and not through the parameter, which has been moved from by
// then. The list model is created in the initialisers because makeColumns hands it to the list
// view.
TranscriptLibraryView::TranscriptLibraryView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent),
      deps_(std::move(dependencies)),
      session_(deps_.session),
      copyFeedback_(new CopyFeedback(deps_.scheduler, this)),
      listModel_(new TranscriptLibraryListModel(session_, this)) {
  setObjectName(QStringLiteral("orvane.library.view"));
  auto* root = new QVBoxLayout(this);
  root->setContentsMargins(0, 0, 0, 0);
  root->setSpacing(0);
  root->addWidget(makeHeader());
  rule_ = new BorderRule(Qt::Horizontal, deps_.appearance, this);
  root->addWidget(rule_);
  // Page 0 is the empty state and page 1 the columns. render reaches the columns by that index, so
  // the order of these two calls matters.
  main_ = new QStackedWidget(this);
  main_->addWidget(makeEmptyState());
  main_->addWidget(makeColumns());
  root->addWidget(main_, 1);

  // Recorded before the signal is connected, so the first change is compared with the count the
  // view was built with.
  lastCount_ = session_.savedTranscripts().size();
  // The model is reset first so that the list agrees with the store before anything else reads it.
  // The selection is restored only when the count differs: going from 3 transcripts to 2 runs
  // syncSelection, while a change that keeps 3 leaves the selection alone.
  connect(&session_, &TranslationSessionStore::savedTranscriptsChanged, this, [this] {
    listModel_->reload();
    const qsizetype count = session_.savedTranscripts().size();
    if (count != lastCount_) {
      lastCount_ = count;
      syncSelection();
    }
    render();
  });
  // The signals can share one loop because their member pointers have the same type, which the
  // braced list needs to deduce its element type.
  for (auto signal : {&TranslationSessionStore::selectedSavedTranscriptIdChanged,
                      &TranslationSessionStore::savedDraftSourceTextChanged,
                      &TranslationSessionStore::savedDraftTranslationTextChanged,
                      &TranslationSessionStore::isTranscriptCleanupRunningChanged,
                      &TranslationSessionStore::savedDraftReadFailureChanged}) {
    connect(&session_, signal, this, &TranscriptLibraryView::renderDetail);
  }
  connect(&session_, &TranslationSessionStore::selectedSavedTranscriptIdChanged, list_->viewport(),
          qOverload<>(&QWidget::update));
  // The selected model decides whether the picker or a plain title is shown, and the content mode
  // decides which segment is chosen, so both lead to renderMode.
  connect(&session_, &TranslationSessionStore::selectedModelChanged, this,
          &TranscriptLibraryView::renderMode);
  connect(&session_, &TranslationSessionStore::savedTranscriptContentModeChanged, this,
          &TranscriptLibraryView::renderMode);
  connect(copyFeedback_, &CopyFeedback::isVisibleChanged, this,
          &TranscriptLibraryView::renderDetail);
  // These affect more than the detail pane: render reads the persistence switch and the capture
  // lock to set the empty state's text and its button.
  for (auto signal :
       {&TranslationSessionStore::isTranscriptPersistenceEnabledChanged,
        &TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged}) {
    connect(&session_, signal, this, &TranscriptLibraryView::render);
  }
  connect(&deps_.appearance, &platform::DesktopAppearance::changed, this,
          &TranscriptLibraryView::applyColors);
  // Both calls touch widgets from every section, so they have to stay after the header, the empty
  // state and the columns are built.
  render();
  applyColors();
}

TranscriptLibraryView::~TranscriptLibraryView() = default;

QSize TranscriptLibraryView::minimumSizeHint() const {
  return {tl::kMinimumWidth, tl::kMinimumHeight};
}

QSize TranscriptLibraryView::sizeHint() const { return {960, 620}; }

QWidget* TranscriptLibraryView::makeHeader() {
  auto* header = new QWidget(this);
  auto* column = new QVBoxLayout(header);
  column->setContentsMargins(24, 16, 24, 16);
  column->setSpacing(12);

  auto* titleRow = new QHBoxLayout;
  titleRow->setSpacing(12);
  icon_ = new QLabel(header);
  icon_->setFixedSize(40, 40);
  icon_->setAlignment(Qt::AlignCenter);
  icon_->setAutoFillBackground(false);
  titleRow->addWidget(icon_);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  title_ = makeLabel(UIText::savedTranscripts(), DesignFont::title, header);
  subtitle_ = makeLabel(UIText::saveTranscriptFilesHelp(), kSmallFont, header);
  // Wrapped text is capped at two lines plus 2 spare pixels. At a line spacing of 15 that is 32,
  // so a longer help text cannot push the toolbar down.
  subtitle_->setWordWrap(true);
  subtitle_->setMaximumHeight(2 * QFontMetrics(subtitle_->font()).lineSpacing() + 2);
  texts->addWidget(title_);
  texts->addWidget(subtitle_);
  titleRow->addLayout(texts, 1);
  titleRow->addSpacing(12);
  close_ = new WorkbenchCapsuleButton(UIText::libraryClose(), false, DesignColor::accent,
                                      deps_.appearance, header);
  close_->setObjectName(QStringLiteral("orvane.library.close"));
  // The dismiss callback may be empty, in which case the button does nothing.
  connect(close_, &QAbstractButton::clicked, this, [this] {
    if (deps_.dismiss) deps_.dismiss();
  });
  titleRow->addWidget(close_);
  column->addLayout(titleRow);

  // The toolbar: the mode group, then the buttons; stacked when the width is short.
  toolbar_ = new QBoxLayout(QBoxLayout::LeftToRight);
  toolbar_->setSpacing(9);
  auto* modeGroup = new QWidget(header);
  auto* modeRow = new QHBoxLayout(modeGroup);
  modeRow->setContentsMargins(0, 0, 0, 0);
  modeRow->setSpacing(8);
  modeCaption_ = makeLabel(WorkbenchMonoLabel::shownText(UIText::librarySavedContent()),
                           kCaptionFont, modeGroup);
  QFont caption = modeCaption_->font();
  caption.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
  modeCaption_->setFont(caption);
  modeRow->addWidget(modeCaption_);
  modeTitle_ = makeLabel(QString(), kModeTitleFont, modeGroup);
  modeTitle_->setObjectName(QStringLiteral("orvane.library.modeTitle"));
  modeRow->addWidget(modeTitle_);
  auto* picker = new SegmentedControl(deps_.appearance, DesignColor::accent, modeGroup);
  modePicker_ = picker;
  modePicker_->setObjectName(QStringLiteral("orvane.library.modePicker"));
  modePicker_->setAccessibleName(UIText::librarySavedContent());
  // The enum value itself is the segment id. The click handler casts the id back to the enum and
  // renderMode uses the same cast to mark the chosen segment, so the three places must agree.
  for (const auto& [mode, name] :
       {std::pair{SavedTranscriptContentMode::original, "original"},
        std::pair{SavedTranscriptContentMode::originalAndTranslation, "originalAndTranslation"},
        std::pair{SavedTranscriptContentMode::translation, "translation"}}) {
    QAbstractButton* segment =
        picker->addSegment(static_cast<int>(mode), UIText::savedContentModeTitle(mode));
    segment->setObjectName(QStringLiteral("orvane.library.mode.") + QLatin1String(name));
  }
  // Rendering straight after the store call brings the chosen segment back in line with what the
  // store holds, even if the store sends no change signal.
  connect(picker, &SegmentedControl::segmentClicked, this, [this](int id) {
    session_.setSavedTranscriptContentMode(static_cast<SavedTranscriptContentMode>(id));
    renderMode();
  });
  modePicker_->setMinimumWidth(210);
  modePicker_->setMaximumWidth(380);
  modeRow->addWidget(modePicker_);
  toolbar_->addWidget(modeGroup, 0, Qt::AlignLeft);
  toolbar_->addStretch(1);
  auto* buttonGroup = new QWidget(header);
  auto* buttons = new QHBoxLayout(buttonGroup);
  buttons->setContentsMargins(0, 0, 0, 0);
  buttons->setSpacing(9);
  openFolder_ = new WorkbenchCapsuleButton(UIText::openSaveFolder(), false, DesignColor::accent,
                                           deps_.appearance, buttonGroup);
  openFolder_->setSymbolName(QStringLiteral("folder"));
  openFolder_->setObjectName(QStringLiteral("orvane.library.openFolder"));
  connect(openFolder_, &QAbstractButton::clicked, this, &TranscriptLibraryView::openFolder);
  deleteAll_ = new WorkbenchCapsuleButton(UIText::libraryDeleteAll(), false, DesignColor::danger,
                                          deps_.appearance, buttonGroup);
  deleteAll_->setSymbolName(QStringLiteral("trash"));
  deleteAll_->setObjectName(QStringLiteral("orvane.library.deleteAll"));
  deleteAll_->setToolTip(UIText::deleteAllTranscriptsHelp());
  // The click only opens the question. The deletion is passed along as an action and runs if the
  // user presses the destructive button.
  connect(deleteAll_, &QAbstractButton::clicked, this, [this] {
    confirm(
        UIText::deleteAllTranscriptsConfirm(), UIText::libraryDeleteAll(),
        [this] { session_.deleteAllSavedTranscripts(); },
        QStringLiteral("orvane.library.confirmDeleteAll"));
  });
  buttons->addWidget(openFolder_);
  buttons->addWidget(deleteAll_);
  toolbar_->addWidget(buttonGroup, 0, Qt::AlignLeft);
  column->addLayout(toolbar_);

  noticeRow_ = new QWidget(header);
  noticeRow_->setObjectName(QStringLiteral("orvane.library.noticeRow"));
  auto* noticeLayout = new QHBoxLayout(noticeRow_);
  noticeLayout->setContentsMargins(0, 0, 0, 0);
  noticeLayout->setSpacing(9);
  notice_ = makeLabel(QString(), kSmallFont, noticeRow_);
  notice_->setObjectName(QStringLiteral("orvane.library.notice"));
  notice_->setWordWrap(true);
  notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  noticeLayout->addWidget(notice_, 1);
  copyPath_ = new WorkbenchCapsuleButton(UIText::libraryCopyPath(), false, DesignColor::accent,
                                         deps_.appearance, noticeRow_);
  copyPath_->setSymbolName(QStringLiteral("doc.on.doc"));
  copyPath_->setObjectName(QStringLiteral("orvane.library.copyPath"));
  // Does nothing without a current notice that carries a path. The button's copied wording stays
  // until the next showNotice with a notice puts the normal label back.
  connect(copyPath_, &QAbstractButton::clicked, this, [this] {
    if (!shownNotice_ || !shownNotice_->copyablePath) return;
    deps_.clipboard.putPlainText(*shownNotice_->copyablePath);
    copyPath_->setText(UIText::libraryCopied());
  });
  noticeLayout->addWidget(copyPath_, 0, Qt::AlignTop);
  // Starts hidden; showNotice makes the row appear and hides it again when given no notice.
  noticeRow_->hide();
  column->addWidget(noticeRow_);
  return header;
}

QWidget* TranscriptLibraryView::makeEmptyState() {
  empty_ = new QWidget(this);
  empty_->setObjectName(QStringLiteral("orvane.library.empty"));
  auto* column = new QVBoxLayout(empty_);
  column->setContentsMargins(32, 32, 32, 32);
  column->setSpacing(16);
  column->addStretch(1);
  column->addWidget(new StillWaveform(deps_.appearance, empty_), 0, Qt::AlignHCenter);
  emptyTitle_ = makeLabel(UIText::savedTranscriptsEmpty(), DesignFont::title, empty_);
  emptyTitle_->setAlignment(Qt::AlignCenter);
  emptyTitle_->setWordWrap(true);
  column->addWidget(emptyTitle_);
  emptyHelp_ = makeLabel(UIText::saveTranscriptFilesHelp(), kSmallFont, empty_);
  emptyHelp_->setAlignment(Qt::AlignCenter);
  emptyHelp_->setWordWrap(true);
  // This width must match the one passed to heightForWidth below, or the reserved height would
  // belong to a different wrapping.
  emptyHelp_->setFixedWidth(460);
  // Aligned in the column, a wrapped label is not asked its height for its width.
  emptyHelp_->setMinimumHeight(emptyHelp_->heightForWidth(460));
  column->addWidget(emptyHelp_, 0, Qt::AlignHCenter);
  // The switch the empty library waits for, where the user reads that it waits for it.
  auto* saving = new WorkbenchCapsuleButton(UIText::saveTranscriptFiles(), true,
                                            DesignColor::accent, deps_.appearance, empty_);
  saving->setObjectName(QStringLiteral("orvane.library.saveFiles"));
  // The lock is checked again at the click, because the button's enabled state is only as fresh as
  // the last render. Once the store reports the switch as on, render hides this button and changes
  // the title.
  connect(saving, &QAbstractButton::clicked, this, [this] {
    if (!isCaptureLocked(session_)) session_.setIsTranscriptPersistenceEnabled(true);
  });
  saveFiles_ = saving;
  column->addWidget(saving, 0, Qt::AlignHCenter);
  column->addStretch(1);
  return empty_;
}

// Puts the fixed-width list, a vertical rule and the detail stack side by side, with the detail
// stack taking the remaining width. applyLayouts subtracts the list and the rule by hand, so a
// change of widths here has to be made there too.
QWidget* TranscriptLibraryView::makeColumns() {
  auto* columns = new QWidget(this);
  auto* row = new QHBoxLayout(columns);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(0);
  list_ = new QListView(columns);
  list_->setObjectName(QStringLiteral("orvane.library.list"));
  list_->setFixedWidth(tl::kListWidth);
  list_->setFrameShape(QFrame::NoFrame);
  list_->setModel(listModel_);
  // The view does not take ownership of a delegate, so the list is made its parent and deletes it.
  list_->setItemDelegate(new RowDelegate(session_, deps_.appearance, list_));
  // Titles take one or two lines, so row heights differ. With uniform sizes on, the view would
  // apply one item's height to the whole list.
  list_->setUniformItemSizes(false);
  list_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
  list_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Qt's own selection is switched off because the selected id lives in the store. The delegate
  // compares ids to draw the tint, so there is no second selection to keep in step.
  list_->setSelectionMode(QAbstractItemView::NoSelection);
  list_->setContentsMargins(8, 8, 8, 8);
  list_->viewport()->setAutoFillBackground(false);
  list_->setAutoFillBackground(false);
  list_->setMouseTracking(true);
  DarkScrollBar::follow(*list_, deps_.appearance);
  // Clicks and keyboard activation share one handler. On platforms where a single click activates
  // an item both signals can arrive for it, and selectRow then simply runs twice with the same id.
  connect(list_, &QListView::clicked, this, &TranscriptLibraryView::selectRow);
  connect(list_, &QListView::activated, this, &TranscriptLibraryView::selectRow);
  row->addWidget(list_);
  listRule_ = new BorderRule(Qt::Vertical, deps_.appearance, columns);
  row->addWidget(listRule_);

  detailStack_ = new QStackedWidget(columns);
  placeholder_ = new QWidget(detailStack_);
  placeholder_->setObjectName(QStringLiteral("orvane.library.placeholder"));
  auto* placeholderColumn = new QVBoxLayout(placeholder_);
  placeholderColumn->addStretch(1);
  placeholderIcon_ = new QLabel(placeholder_);
  placeholderIcon_->setAlignment(Qt::AlignCenter);
  placeholderColumn->addWidget(placeholderIcon_);
  placeholderText_ = makeLabel(UIText::selectSavedTranscript(), DesignFont::title, placeholder_);
  placeholderText_->setAlignment(Qt::AlignCenter);
  placeholderColumn->addWidget(placeholderText_);
  placeholderColumn->addStretch(1);
  detailStack_->addWidget(placeholder_);
  detailStack_->addWidget(makeDetail());
  row->addWidget(detailStack_, 1);
  return columns;
}

QWidget* TranscriptLibraryView::makeDetail() {
  // Gets its final parent when makeColumns adds it to the detail stack. It stays behind the
  // placeholder until a transcript is selected.
  detail_ = new QWidget(this);
  detail_->setObjectName(QStringLiteral("orvane.library.detail"));
  auto* column = new QVBoxLayout(detail_);
  column->setContentsMargins(32, 32, 32, 32);
  column->setSpacing(12);

  auto* header = new QHBoxLayout;
  header->setSpacing(8);
  detailTitle_ = makeLabel(UIText::libraryEditSaved(), DesignFont::title, detail_);
  header->addWidget(detailTitle_);
  header->addStretch(1);
  fixProgress_ = new QProgressBar(detail_);
  fixProgress_->setObjectName(QStringLiteral("orvane.library.fixProgress"));
  // An empty range turns the bar into a busy indicator, since cleanup reports no amount of
  // progress here, just running or not.
  fixProgress_->setRange(0, 0);
  fixProgress_->setTextVisible(false);
  fixProgress_->setFixedSize(28, 6);
  header->addWidget(fixProgress_);
  auto* fix = new OrvanePressButton(UIText::fixTyposButtonTitle(), deps_.scheduler,
                                    deps_.appearance, detail_);
  fix->setSymbolName(QStringLiteral("text.badge.checkmark"));
  fix->setObjectName(QStringLiteral("orvane.library.fixTypos"));
  fix->setAccessibleName(UIText::libraryFixTyposLabel());
  connect(fix, &QAbstractButton::clicked, this, &TranscriptLibraryView::fixTypos);
  fix_ = fix;
  header->addWidget(fix_);
  auto* copy =
      new OrvanePressButton(UIText::libraryCopy(), deps_.scheduler, deps_.appearance, detail_);
  copy->setObjectName(QStringLiteral("orvane.library.copy"));
  copy->setAccessibleName(UIText::libraryCopy());
  connect(copy, &QAbstractButton::clicked, this, [this] { copyDraftsToPasteboard(); });
  copy_ = copy;
  header->addWidget(copy_);
  column->addLayout(header);

  editors_ = new QBoxLayout(QBoxLayout::LeftToRight);
  editors_->setSpacing(12);
  // Builds one captioned editor and returns its column. The caption and the editor are handed back
  // through the pointer references, which fill the members that the later connections and render
  // methods use.
  auto makeColumn = [this](DraftEditorField field, QLabel*& caption, DraftTextEditor*& editor) {
    auto* box = new QWidget(detail_);
    auto* layout = new QVBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    const QString text = field == DraftEditorField::source ? UIText::libraryOriginalHeading()
                                                           : UIText::libraryTranslationHeading();
    caption = makeLabel(WorkbenchMonoLabel::shownText(text), kCaptionFont, box);
    QFont font = caption->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, 0.6);
    caption->setFont(font);
    layout->addWidget(caption);
    auto* frame = new EditorFrame(deps_.appearance, box);
    auto* inside = new QVBoxLayout(frame);
    // The 1-pixel margin keeps the editor off the border that EditorFrame paints.
    inside->setContentsMargins(1, 1, 1, 1);
    editor = new DraftTextEditor(field, deps_.scheduler, frame);
    editor->setObjectName(field == DraftEditorField::source
                              ? QStringLiteral("orvane.library.sourceEditor")
                              : QStringLiteral("orvane.library.translationEditor"));
    // The editor and its viewport leave their background unpainted, so the rounded surface drawn
    // by the frame shows through. applyColors makes the Base colour transparent for the same
    // reason.
    editor->setAutoFillBackground(false);
    editor->viewport()->setAutoFillBackground(false);
    DarkScrollBar::follow(*editor, deps_.appearance);
    editor->setFont(DesignFont::body.withWeight(QFont::Normal).font());
    inside->addWidget(editor);
    layout->addWidget(frame, 1);
    return box;
  };
  sourceColumn_ = makeColumn(DraftEditorField::source, sourceCaption_, sourceEditor_);
  translationColumn_ =
      makeColumn(DraftEditorField::translation, translationCaption_, translationEditor_);
  editors_->addWidget(sourceColumn_, 1);
  editors_->addWidget(translationColumn_, 1);
  column->addLayout(editors_, 1);
  // The store owns the draft text. An edit goes there first, and the store's draft signal then
  // comes back through renderDetail, which hands the text to setDraft on both editors.
  connect(sourceEditor_, &DraftTextEditor::draftEdited, this,
          [this](const QString& text) { session_.setSavedDraftSourceText(text); });
  connect(translationEditor_, &DraftTextEditor::draftEdited, this,
          [this](const QString& text) { session_.setSavedDraftTranslationText(text); });

  auto* footer = new QHBoxLayout;
  save_ = new WorkbenchCapsuleButton(UIText::librarySaveEdits(), true, DesignColor::accent,
                                     deps_.appearance, detail_);
  save_->setSymbolName(QStringLiteral("checkmark"));
  save_->setObjectName(QStringLiteral("orvane.library.save"));
  // Shows the platform's own spelling of the save shortcut, such as Ctrl+S on Windows. The key
  // itself is handled in keyPressEvent.
  save_->setToolTip(QKeySequence(QKeySequence::Save).toString(QKeySequence::NativeText));
  connect(save_, &QAbstractButton::clicked, this, &TranscriptLibraryView::saveEdits);
  delete_ = new WorkbenchCapsuleButton(UIText::libraryDeleteTranscript(), false,
                                       DesignColor::danger, deps_.appearance, detail_);
  delete_->setSymbolName(QStringLiteral("trash"));
  delete_->setObjectName(QStringLiteral("orvane.library.delete"));
  connect(delete_, &QAbstractButton::clicked, this, [this] {
    confirm(
        UIText::deleteTranscriptConfirm(), UIText::libraryDeleteTranscript(),
        [this] { session_.deleteSelectedSavedTranscript(); },
        QStringLiteral("orvane.library.confirmDelete"));
  });
  footer->addWidget(save_);
  footer->addStretch(1);
  footer->addWidget(delete_);
  column->addLayout(footer);
  return detail_;
}

// Reads the page on display, so the answer reflects the last render and not a fresh look at the
// store.
bool TranscriptLibraryView::showsEmptyState() const { return main_->currentWidget() == empty_; }

// Finds the open question among the child widgets, or returns null. Visibility is tested because a
// closed box is deleted later by the event loop and can still be a child for a moment.
QMessageBox* TranscriptLibraryView::confirmation() const {
  for (auto* box : findChildren<QMessageBox*>()) {
    if (box->isVisible()) return box;
  }
  return nullptr;
}

// Both editors receive the same value, including an empty one, since each was built with its own
// field and can tell whether it is meant.
void TranscriptLibraryView::setFocusedDraftEditor(std::optional<DraftEditorField> field) {
  focusedDraftEditor_ = field;
  sourceEditor_->requestFocus(field);
  translationEditor_->requestFocus(field);
}

// Copies from the current drafts, so unsaved edits are included. With nothing to copy it returns
// false and leaves the clipboard and the feedback alone. Otherwise the feedback's visibility
// signal makes renderDetail switch the button to its copied look, and again when it ends.
bool TranscriptLibraryView::copyDraftsToPasteboard() {
  const QString text =
      tl::copyText(session_.selectedSavedTranscript(), session_.savedDraftSourceText(),
                   session_.savedDraftTranslationText());
  if (text.isEmpty()) return false;
  deps_.clipboard.putPlainText(text);
  copyFeedback_->show();
  return true;
}

// Acts only when the helper returns an id; an empty result leaves the store's selection as it is.
void TranscriptLibraryView::syncSelection() {
  if (const auto id = tl::selectionToRestore(session_.savedTranscripts(),
                                             session_.selectedSavedTranscriptId())) {
    session_.selectSavedTranscript(*id);
  }
}

void TranscriptLibraryView::selectRow(const QModelIndex& index) {
  if (!index.isValid()) return;
  const QString id = index.data(Qt::UserRole).toString();
  // The old notice is cleared only when the selection is about to move, so pressing the selected
  // row again keeps a message on screen. The comparison has to come before the store is told of
  // the new id.
  if (session_.selectedSavedTranscriptId() != id) showNotice(std::nullopt);
  session_.selectSavedTranscript(id);
}

// The store's answer has three outcomes: true, false, or an error text. An error is passed on as
// false together with its text, while a plain false comes with no text, so saveNotice can tell the
// two apart. It may also return no notice, which hides the row.
void TranscriptLibraryView::saveEdits() {
  const std::expected<bool, QString> saved = session_.saveSavedTranscriptEdits();
  showNotice(tl::saveNotice(saved.value_or(false),
                            saved ? std::nullopt : std::optional<QString>(saved.error())));
}

// Unpacks the result in the same way as saveEdits. The folder's path goes along so that the notice
// can be built from it.
void TranscriptLibraryView::openFolder() {
  const std::expected<bool, QString> opened = session_.openTranscriptsFolder();
  showNotice(tl::openFolderNotice(opened.value_or(false), session_.transcriptsDirectory(),
                                  opened ? std::nullopt : std::optional<QString>(opened.error())));
}

void TranscriptLibraryView::fixTypos() {
  const SystemFeatureSupport& support = session_.systemFeatureSupport();
  if (!support.onDeviceLanguageModelAvailable) {
    // The button stays pressable so that it can say why it cannot fix anything here.
    showNotice(tl::Notice{support.notice(SystemFeatureSupport::Limitation::languageModel), true});
    return;
  }
  // Clears any earlier message before the cleanup starts. The store's running signal then makes
  // renderDetail replace the button with the busy bar.
  showNotice(std::nullopt);
  session_.cleanUpSelectedSavedTranscript();
}

// Stores the notice first, since the copy button's handler reads the path from shownNotice_ later.
// An empty value hides the row and stops there, leaving the old text in the hidden label.
void TranscriptLibraryView::showNotice(std::optional<tl::Notice> notice) {
  shownNotice_ = std::move(notice);
  noticeRow_->setVisible(shownNotice_.has_value());
  if (!shownNotice_) return;
  notice_->setText(shownNotice_->text);
  copyPath_->setVisible(shownNotice_->copyablePath.has_value());
  // Undoes the copied wording left by an earlier press, so a new notice starts with the normal
  // label.
  copyPath_->setText(UIText::libraryCopyPath());
  // The colour depends on this notice's error flag, so it is set here and not in applyColors.
  paintLabel(notice_, shownNotice_->isError ? DesignColor::warning : DesignColor::success,
             colorSchemeOf(deps_.appearance));
}

// Asks without blocking: the method returns while the box is still open, and the action runs later
// from the button signal. The action must therefore own what it needs and not refer to the
// caller's locals.
void TranscriptLibraryView::confirm(const QString& title, const QString& destructiveTitle,
                                    std::function<void()> action, const QString& objectName) {
  auto* box = new QMessageBox(QMessageBox::Warning, QString(), title, QMessageBox::NoButton, this);
  box->setObjectName(objectName);
  // The box deletes itself once closed, so the local pointer must not be kept.
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::WindowModal);
  QPushButton* destructive = box->addButton(destructiveTitle, QMessageBox::DestructiveRole);
  destructive->setObjectName(objectName + QStringLiteral(".confirm"));
  QPushButton* cancel = box->addButton(UIText::libraryCancel(), QMessageBox::RejectRole);
  cancel->setObjectName(objectName + QStringLiteral(".cancel"));
  // Return and Escape both land on cancel, so a stray key press does not carry out the destructive
  // action.
  box->setDefaultButton(cancel);
  box->setEscapeButton(cancel);
  // The actions passed in capture the view, so the handler checks that the view still exists
  // before it calls one. Using the box as the connection's context ends the connection when the
  // box goes.
  QPointer<TranscriptLibraryView> self(this);
  connect(box, &QMessageBox::buttonClicked, box,
          [self, destructive, action = std::move(action)](QAbstractButton* clicked) {
            if (self && clicked == destructive) action();
          });
  box->open();
}

// Restores a selection and fits the layouts on the first show only; later shows keep what the user
// had selected. hasAppeared_ is set before the work so that it cannot run twice.
void TranscriptLibraryView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (hasAppeared_) return;
  hasAppeared_ = true;
  syncSelection();
  applyLayouts();
}

void TranscriptLibraryView::keyPressEvent(QKeyEvent* event) {
  // Keys the editors and buttons leave unused come here, whichever of them has the focus.
  if (event->matches(QKeySequence::Save)) {
    saveEdits();
    return;
  }
  // Only a bare Escape closes the library; with a modifier held it goes on to the base class. The
  // key is consumed here even when there is no dismiss callback, so a parent does not see it.
  if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
    if (deps_.dismiss) deps_.dismiss();
    return;
  }
  QWidget::keyPressEvent(event);
}

void TranscriptLibraryView::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  applyLayouts();
}

void TranscriptLibraryView::paintEvent(QPaintEvent*) {
  QPainter(this).fillRect(rect(), DesignColor::canvas.resolve(colorSchemeOf(deps_.appearance)));
}

// Picks the direction of the toolbar and the editors from the current width. It runs on every
// resize and at the end of renderDetail with a selection, so the layouts are changed only when a
// threshold has been crossed.
void TranscriptLibraryView::applyLayouts() {
  // The 48 is the header's left and right margins of 24, so a view 960 wide leaves 912 for the
  // toolbar.
  const int toolbarWidth = width() - 48;
  const bool wide = tl::toolbarIsWide(toolbarWidth);
  if (wide != isToolbarWide_) {
    isToolbarWide_ = wide;
    toolbar_->setDirection(wide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    toolbar_->setSpacing(wide ? 9 : 10);
  }
  // The detail column is what the list and its rule leave, less its 32-pt insets.
  const int detailWidth = width() - tl::kListWidth - 1 - 64;
  const bool sideBySide = tl::editorsSideBySide(detailWidth);
  if (sideBySide != areEditorsSideBySide_) {
    areEditorsSideBySide_ = sideBySide;
    editors_->setDirection(sideBySide ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom);
    // Applies the new direction at once instead of waiting for the next layout event, so the
    // editors do not keep their old geometry in between.
    if (detail_->layout() != nullptr) detail_->layout()->activate();
  }
}

// Refreshes everything that depends on the store, ending with the mode and detail parts. The help
// text and the enabling button appear only while saving is off.
void TranscriptLibraryView::render() {
  const bool empty = session_.savedTranscripts().isEmpty();
  const bool saving = session_.isTranscriptPersistenceEnabled();
  emptyTitle_->setText(saving ? UIText::savedTranscriptsEmptyWhileSaving()
                              : UIText::savedTranscriptsEmpty());
  emptyHelp_->setVisible(!saving);
  saveFiles_->setVisible(!saving);
  saveFiles_->setEnabled(!isCaptureLocked(session_));
  main_->setCurrentWidget(empty ? empty_ : main_->widget(1));
  deleteAll_->setEnabled(!empty);
  renderMode();
  renderDetail();
}

// With the transcription-only model there is no choice to make, so the mode appears as plain text.
// The title uses the effective mode while the picker keeps the stored one, so the user's choice is
// still marked when the picker comes back.
void TranscriptLibraryView::renderMode() {
  const bool transcribeOnly = session_.selectedModel() == IntelligenceModel::transcriptionOnly;
  modePicker_->setVisible(!transcribeOnly);
  modeTitle_->setVisible(transcribeOnly);
  modeTitle_->setText(
      UIText::savedContentModeTitle(session_.effectiveSavedTranscriptContentMode()));
  // The member is held as a more general type, so this cast is valid only as long as makeHeader
  // creates a SegmentedControl.
  static_cast<SegmentedControl*>(modePicker_)
      ->setChosenId(static_cast<int>(session_.savedTranscriptContentMode()));
}

// Copies the selected transcript's state into the detail pane. It runs after each draft change as
// well as on selection, so its steps have to bear being repeated while the user types.
void TranscriptLibraryView::renderDetail() {
  const std::optional<SavedTranscript> selected = session_.selectedSavedTranscript();
  detailStack_->setCurrentWidget(selected ? detail_ : placeholder_);
  // Comes before the early return, so the list also loses its tint when the selection is cleared.
  list_->viewport()->update();
  // With nothing selected the editors keep their old contents, which the placeholder page covers.
  if (!selected) return;
  const bool twoPart = tl::isTwoPart(*selected);
  const QString& source = session_.savedDraftSourceText();
  const QString& translation = session_.savedDraftTranslationText();
  // A one-part transcript shows a single editor. The translation draft is still handed over below,
  // so the hidden editor does not hold text from an earlier selection.
  translationColumn_->setVisible(twoPart);
  sourceEditor_->setDraft(source);
  translationEditor_->setDraft(translation);
  // A recorded read failure locks both editors, and the tooltip then tells the user why typing has
  // no effect.
  const bool readOnly = session_.savedDraftReadFailure().has_value();
  for (DraftTextEditor* editor : {sourceEditor_, translationEditor_}) {
    editor->setReadOnly(readOnly);
    editor->setToolTip(readOnly ? UIText::libraryPreviewReadOnly() : QString());
  }
  const bool hasText = tl::hasDraftText(source, translation);
  const bool running = session_.isTranscriptCleanupRunning();
  const SystemFeatureSupport& support = session_.systemFeatureSupport();
  // Needs some text and no cleanup in progress. A missing language model does not disable it; the
  // tooltip and fixTypos explain that case.
  fix_->setEnabled(hasText && !running);
  fix_->setToolTip(support.onDeviceLanguageModelAvailable
                       ? UIText::fixTyposHelp()
                       : support.notice(SystemFeatureSupport::Limitation::languageModel));
  // The busy bar and the button swap places, so exactly one of the two is shown.
  fixProgress_->setVisible(running);
  fix_->setVisible(!running);
  const bool copied = copyFeedback_->isVisible();
  copy_->setText(copied ? UIText::libraryCopied() : UIText::libraryCopy());
  static_cast<OrvanePressButton*>(copy_)->setSymbolName(copied ? QStringLiteral("checkmark")
                                                               : QStringLiteral("doc.on.doc"));
  copy_->setToolTip(copy_->text());
  copy_->setEnabled(hasText);
  // The copied wording can have a different width, so the header layout is told to measure the
  // button again.
  copy_->updateGeometry();
  applyLayouts();
}

// Runs once at construction and again when the appearance changes. Labels and editors hold fixed
// colours in their palettes and have to be set anew, whereas the list rows, the frames and the
// canvas look up the scheme while painting.
void TranscriptLibraryView::applyColors() {
  const ColorScheme scheme = colorSchemeOf(deps_.appearance);
  paintLabel(title_, DesignColor::textPrimary, scheme);
  paintLabel(subtitle_, DesignColor::textSecondary, scheme);
  paintLabel(modeCaption_, DesignColor::textSecondary, scheme);
  paintLabel(modeTitle_, DesignColor::textSecondary, scheme);
  paintLabel(emptyTitle_, DesignColor::textPrimary, scheme);
  paintLabel(emptyHelp_, DesignColor::textSecondary, scheme);
  paintLabel(placeholderText_, DesignColor::textSecondary, scheme);
  paintLabel(detailTitle_, DesignColor::textPrimary, scheme);
  paintLabel(sourceCaption_, DesignColor::textSecondary, scheme);
  paintLabel(translationCaption_, DesignColor::textSecondary, scheme);
  // The symbols are images with their tint already drawn in, so a new scheme means rendering them
  // again at the current pixel ratio.
  const qreal ratio = devicePixelRatioF();
  icon_->setPixmap(
      symbolPixmap(QStringLiteral("tray.full"), 20, DesignColor::accent.resolve(scheme), ratio));
  icon_->setStyleSheet(QStringLiteral("background: %1; border-radius: 10px;")
                           .arg(DesignColor::accentTint.resolve(scheme).name()));
  placeholderIcon_->setPixmap(symbolPixmap(QStringLiteral("doc.text"), 40,
                                           DesignColor::textTertiary.resolve(scheme), ratio));
  for (DraftTextEditor* editor : {sourceEditor_, translationEditor_}) {
    QPalette palette = editor->palette();
    // A transparent base lets the surface painted by EditorFrame show behind the text; an opaque
    // one would cover its rounded corners.
    palette.setColor(QPalette::Base, Qt::transparent);
    palette.setColor(QPalette::Text, DesignColor::textPrimary.resolve(scheme));
    editor->setPalette(palette);
  }
  {
    QPalette palette = list_->palette();
    // Lets the canvas colour painted by this view show between and behind the rows.
    palette.setColor(QPalette::Base, Qt::transparent);
    list_->setPalette(palette);
  }
  update();
}

}  // namespace orvane
