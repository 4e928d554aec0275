/*
 * Builds the caption board: a stage for the time before any caption and a scrolling feed for the
 * captions, swapped as the session store's lines and running state change. Store signals drive
 * both pages. The stage refills its widgets from one computed look, while the feed matches row
 * keys against its existing row widgets, settles the layout, and then reports frames and metrics
 * to a viewport object that scrolls through an adapter. That order matters, since scrolling before
 * the layout has settled would aim at the old bottom. The store must outlive the board, whose
 * handlers hold it by reference.
 */
#include "ui/notch/caption_board_view.h"

#include <QCoreApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

#include "model/text/ui_text_capture.h"
#include "platform/desktop/clipboard.h"
#include "platform/desktop/desktop_appearance.h"
#include "session/translation_session_store.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_icons.h"
#include "ui/design/surfaces.h"
#include "ui/notch/audio_level_waveform.h"
#include "ui/notch/caption_feed_scroll_adapter.h"
#include "ui/notch/caption_line_view.h"
#include "ui/notch/turn_transcript_text.h"

namespace orvane {

namespace {

constexpr double kPillSymbolSize = 16;
constexpr double kPillSymbolSpacing = 8;
constexpr int kStageItemSpacing = 24;
constexpr int kStagePadding = 32;
constexpr int kStageTextMaxWidth = 560;
// Wide enough for the stage's meter: 13 bars of 5 and 12 gaps of 5 make 125. Both indicator pages
// share this size, so swapping them doesn't move the column.
constexpr QSize kStageIndicatorSize{132, 54};

// A label whose colour follows the desktop's appearance.
QLabel* makeLabel(const QString& text, const FontToken& font, const ColorToken& color,
                  platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font.font());
  // The colour token is copied, since the caller's may be a temporary; the appearance is held by
  // reference. The label is the connection's context, so the handler goes away with it.
  const auto tint = [label, color, &appearance] {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color.resolve(colorSchemeOf(appearance)));
    label->setPalette(palette);
  };
  tint();
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, label, tint);
  return label;
}

// Up to its maximum width, centred.
QHBoxLayout* centred(QWidget* widget) {
  // The widget has the only stretch factor and grows first; once it reaches its maximum, the two
  // spacers share the rest. In a 700 wide row a widget limited to 560 gets 70 on each side. The
  // row has no parent until the caller adds it to a layout.
  auto* row = new QHBoxLayout;
  row->addStretch(0);
  row->addWidget(widget, 1);
  row->addStretch(0);
  return row;
}

}  // namespace

SymbolPillButton::SymbolPillButton(PillButtonKind kind, const QString& text,
                                   const QString& symbolName, Scheduler& scheduler,
                                   platform::DesktopAppearance& appearance, QWidget* parent)
    : PillButton(kind, text, scheduler, appearance, parent),
      symbolName_(symbolName),
      appearance_(appearance) {
  setMinimumHeight(48);
}

// A repaint is enough: each symbol is drawn in the same square, so the size hint doesn't change
// with it.
void SymbolPillButton::setSymbolName(const QString& name) {
  symbolName_ = name;
  update();
}

// Asks pillButtonSize() for a label that is wider by the symbol and its gap: a title 100 wide
// counts as 124. Rounded up so that a fraction of a pixel doesn't cut the title, and never lower
// than the minimum height set in the constructor.
QSize SymbolPillButton::sizeHint() const {
  const QFontMetricsF metrics(DesignFont::button.font());
  const QSizeF size = pillButtonSize(
      {metrics.horizontalAdvance(text()) + kPillSymbolSize + kPillSymbolSpacing, metrics.height()});
  return {static_cast<int>(std::ceil(size.width())),
          std::max(48, static_cast<int>(std::ceil(size.height())))};
}

void SymbolPillButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  // Given an empty title, so only the pill itself is painted here; a title drawn now would sit
  // centred under the group below.
  paintPillButton(painter, rect(), kind(), QString(), currentLook(), scheme);
  // The symbol and title as one centred group on the pill.
  const QFont font = DesignFont::button.font();
  const QFontMetricsF metrics(font);
  const double width = kPillSymbolSize + kPillSymbolSpacing + metrics.horizontalAdvance(text());
  const QRectF area = rect();
  // On a pill 200 wide with a title 100 wide, the group takes 124 and starts at 38, which puts the
  // text at 62.
  const double left = area.center().x() - width / 2;
  const QColor label = pillColors(kind()).label.resolve(scheme);
  painter.setRenderHint(QPainter::Antialiasing);
  // The symbol and title are painted outside paintPillButton(), so they need the look's opacity
  // applied separately.
  painter.setOpacity(currentLook().opacity);
  DesignIcons::paint(
      painter,
      QRectF(left, area.center().y() - kPillSymbolSize / 2, kPillSymbolSize, kPillSymbolSize),
      symbolName_, label);
  painter.setFont(font);
  painter.setPen(label);
  // One extra unit of width keeps rounding in the text layout from clipping the last letter.
  painter.drawText(QRectF(left + kPillSymbolSize + kPillSymbolSpacing, area.top(),
                          metrics.horizontalAdvance(text()) + 1, area.height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
}

JumpToLatestButton::JumpToLatestButton(platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent), appearance_(appearance) {
  setText(UIText::jumpToLatestCaptions());
  setAccessibleName(text());
  setAccessibleDescription(UIText::jumpToLatestCaptionsHelp());
  setToolTip(UIText::jumpToLatestCaptionsHelp());
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
}

QSize JumpToLatestButton::sizeHint() const {
  const QFontMetricsF metrics(DesignFont::footnote.withWeight(QFont::Medium).font());
  // A symbol of 14, a gap of 6 and a margin of 10 on each side. paintEvent() uses the same
  // numbers: the symbol starts at 10, the text at 10 + 14 + 6 = 30, and the text's width is the
  // button's less 40. Change them together.
  return {static_cast<int>(std::ceil(metrics.horizontalAdvance(text()) + 14 + 6 + 20)), 26};
}

void JumpToLatestButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  // Half a pixel in on each side, so the antialiased edge stays inside the widget.
  const QRectF area = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
  QColor fill = DesignColor::accent.resolve(scheme);
  if (isDown()) {
    fill = fill.darker(115);
  }
  painter.setPen(Qt::NoPen);
  painter.setBrush(fill);
  painter.drawRoundedRect(area, 6, 6);
  if (hasFocus()) {
    paintFocusRing(painter, area, 10, scheme);
  }
  const QColor label = DesignColor::onAccent.resolve(scheme);
  DesignIcons::paint(painter, QRectF(10, (height() - 14) / 2.0, 14, 14), symbolName(), label);
  painter.setFont(DesignFont::footnote.withWeight(QFont::Medium).font());
  painter.setPen(label);
  painter.drawText(QRectF(30, 0, width() - 40, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

CaptionPermissionCard::CaptionPermissionCard(TranslationSessionStore& session,
                                             const CaptionBoardServices& services, QWidget* parent)
    : QWidget(parent), appearance_(services.appearance) {
  setMaximumWidth(kStageTextMaxWidth);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(16, 16, 16, 16);
  row->setSpacing(12);
  auto* lock = new QLabel(this);
  // The icon is rendered to a pixmap with its colour baked in, so a change of appearance needs a
  // new pixmap and not just a new palette.
  const auto tintLock = [lock, this] {
    lock->setPixmap(QPixmap::fromImage(
        DesignIcons::render(QStringLiteral("lock.shield.fill"), QSize(20, 20),
                            DesignColor::warning.resolve(colorSchemeOf(appearance_)))));
  };
  tintLock();
  connect(&appearance_, &platform::DesktopAppearance::changed, lock, tintLock);
  row->addWidget(lock, 0, Qt::AlignVCenter);
  auto* texts = new QVBoxLayout;
  texts->setSpacing(4);
  texts->addWidget(makeLabel(UIText::permissionRequired(),
                             DesignFont::body.withWeight(QFont::DemiBold), DesignColor::textPrimary,
                             appearance_, this));
  status_ =
      makeLabel(QString(), DesignFont::footnote, DesignColor::textSecondary, appearance_, this);
  status_->setWordWrap(true);
  texts->addWidget(status_);
  row->addLayout(texts, 1);
  row->addSpacing(12);
  auto* action =
      new OrvanePressButton(UIText::openPrivacySettings(), services.scheduler, appearance_, this);
  action->setSymbolName(QStringLiteral("lock.shield.fill"));
  // The page is chosen at the click, so it fits the audio source in use then, not the one in use
  // when the card was built.
  connect(action, &QAbstractButton::clicked, this,
          [&session] { session.openPrivacyPane(permissionPaneFor(session.audioInputSource())); });
  action_ = action;
  action_->setObjectName(QStringLiteral("orvane.stage.privacyButton"));
  row->addWidget(action_, 0, Qt::AlignVCenter);
}

void CaptionPermissionCard::setStatus(const QString& statusMessage) {
  status_->setText(statusMessage);
}

void CaptionPermissionCard::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  // The surrounding column lays the card out by its size hint: the wrapped status asks for its
  // height at the width it got.
  const int height = status_->heightForWidth(status_->width());
  // A value of 0 or less gives no usable height, and an unchanged one needs no new layout pass.
  if (height > 0 && height != status_->minimumHeight()) {
    status_->setMinimumHeight(height);
  }
}

void CaptionPermissionCard::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  paintRaisedSurface(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5),
                     colorSchemeOf(appearance_));
}

StageEmptyStateView::StageEmptyStateView(TranslationSessionStore& session, QString description,
                                         const CaptionBoardServices& services, QWidget* parent)
    : QWidget(parent),
      session_(session),
      startSession_(services.startSession),
      description_(std::move(description)) {
  platform::DesktopAppearance& appearance = services.appearance;
  auto* column = new QVBoxLayout(this);
  column->setContentsMargins(kStagePadding, kStagePadding, kStagePadding, kStagePadding);
  column->setSpacing(kStageItemSpacing);
  column->addStretch(1);

  auto* indicator = new QWidget(this);
  indicator->setFixedSize(kStageIndicatorSize);
  // Page 0 is the still meter and page 1 the progress bar. refresh() switches by these numbers, so
  // the order of the two addWidget() calls matters.
  auto* indicatorStack = new QStackedLayout(indicator);
  // No level and a fixed time give a still picture; nothing on the stage updates either of them.
  waveform_ =
      new AudioLevelWaveform({.level = std::nullopt,
                              .seconds = 0,
                              .barCount = 13,
                              .width = 132,
                              .height = 54,
                              .barWidth = 5,
                              .barSpacing = 5,
                              .tint = DesignColor::success.resolve(colorSchemeOf(appearance))},
                             indicator);
  indicatorStack->addWidget(waveform_);
  // The tint is stored as a plain colour and not a token, so it has to be resolved again when the
  // appearance changes. The rest of the look is kept.
  connect(&appearance, &platform::DesktopAppearance::changed, waveform_, [this, &appearance] {
    AudioLevelWaveformLook look = waveform_->look();
    look.tint = DesignColor::success.resolve(colorSchemeOf(appearance));
    waveform_->setLook(look);
  });
  auto* progressHolder = new QWidget(indicator);
  auto* progressLayout = new QVBoxLayout(progressHolder);
  progressLayout->setContentsMargins(18, 0, 18, 0);
  progress_ = new QProgressBar(progressHolder);
  // An empty range makes Qt show a busy bar, as the length of a start isn't known.
  progress_->setRange(0, 0);
  progress_->setTextVisible(false);
  progress_->setFixedHeight(6);
  progressLayout->addWidget(progress_, 0, Qt::AlignVCenter);
  indicatorStack->addWidget(progressHolder);
  column->addWidget(indicator, 0, Qt::AlignHCenter);
  column->addSpacing(8);

  auto* titles = new QVBoxLayout;
  titles->setSpacing(8);
  title_ = makeLabel(QString(), FontToken{28, QFont::DemiBold}, DesignColor::textPrimary,
                     appearance, this);
  title_->setAlignment(Qt::AlignCenter);
  title_->setWordWrap(true);
  titles->addWidget(title_);
  subtitle_ =
      makeLabel(QString(), DesignFont::body, DesignColor::textSecondary, services.appearance, this);
  subtitle_->setAlignment(Qt::AlignCenter);
  titles->addWidget(subtitle_);
  column->addLayout(titles);

  card_ = new CaptionPermissionCard(session_, services, this);
  column->addLayout(centred(card_));

  button_ = new SymbolPillButton(PillButtonKind::start, QString(), QString(), services.scheduler,
                                 services.appearance, this);
  button_->setObjectName(QStringLiteral("orvane.stage.startButton"));
  connect(button_, &QAbstractButton::clicked, this, [this] { pressed(); });
  column->addWidget(button_, 0, Qt::AlignHCenter);

  hint_ = makeLabel(QString(), DesignFont::footnote, DesignColor::textSecondary,
                    services.appearance, this);
  hint_->setAlignment(Qt::AlignCenter);
  hint_->setWordWrap(true);
  hint_->setMaximumWidth(kStageTextMaxWidth);
  // Room for two lines and 2 pixels more. The hint can be a status message of any length, and this
  // limit keeps a long one from stretching the column.
  hint_->setMaximumHeight(2 * hint_->fontMetrics().lineSpacing() + 2);
  column->addLayout(centred(hint_));
  column->addStretch(1);

  // These signals cover what refresh() reads from the store: the starting flag, the status, and
  // the languages, model and tier behind the subtitle.
  for (auto signal :
       {&TranslationSessionStore::isStartingChanged, &TranslationSessionStore::statusMessageChanged,
        &TranslationSessionStore::sourceLanguageChanged,
        &TranslationSessionStore::targetLanguageChanged,
        &TranslationSessionStore::selectedModelChanged,
        &TranslationSessionStore::translationTierChanged,
        &TranslationSessionStore::cloudTranslationSetAsideChanged}) {
    connect(&session_, signal, this, [this] { refresh(); });
  }
  // The labels and the button were made with empty texts; this first call fills them in.
  refresh();
}

// Rebuilds the whole look from the store's present state and writes it to the widgets, so it may
// be called at any time and in any number without keeping track of what changed.
void StageEmptyStateView::refresh() {
  look_ = stageEmptyStateLook(session_.isStarting(), session_.statusMessage(), description_);
  // The waveform's parent is the indicator, whose layout the constructor made a QStackedLayout;
  // the cast relies on that.
  static_cast<QStackedLayout*>(waveform_->parentWidget()->layout())
      ->setCurrentIndex(look_.showsProgress ? 1 : 0);
  title_->setText(look_.title);
  subtitle_->setText(session_.languagePairTitle() + QStringLiteral(" · ") +
                     session_.modeSummaryText());
  card_->setVisible(look_.showsPermissionCard);
  card_->setStatus(session_.statusMessage());
  button_->setText(look_.buttonTitle);
  button_->setSymbolName(look_.buttonSymbol);
  button_->setKind(look_.buttonKind);
  button_->setAccessibleName(look_.buttonTitle);
  button_->setAccessibleDescription(look_.buttonAccessibilityHint);
  button_->updateGeometry();
  hint_->setText(look_.hint);
}

// Cancels a start in progress; otherwise starts through the callback from the services when there
// is one, and directly on the store when there is none.
void StageEmptyStateView::pressed() {
  // Read again now: the start may have ended since the last refresh.
  if (session_.isStarting()) {
    session_.stopIfActive();
  } else if (startSession_) {
    startSession_();
  } else {
    session_.startSession();
  }
}

CaptionTranscriptFeed::CaptionTranscriptFeed(TranslationSessionStore& session,
                                             CaptionFeedViewportState& viewportState,
                                             const CaptionBoardServices& services, QWidget* parent)
    : QWidget(parent), session_(session), viewportState_(viewportState), services_(services) {
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(0, 0, 0, 0);
  area_ = new QScrollArea(this);
  area_->setObjectName(QStringLiteral("orvane.captionFeed.scrollArea"));
  area_->setFrameShape(QFrame::NoFrame);
  area_->setWidgetResizable(true);
  area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  area_->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
  DarkScrollBar::apply(*area_);
  // The panel shows through the feed.
  QPalette clear = area_->palette();
  clear.setColor(QPalette::Window, Qt::transparent);
  clear.setColor(QPalette::Base, Qt::transparent);
  area_->setPalette(clear);
  area_->setAutoFillBackground(false);
  area_->viewport()->setAutoFillBackground(false);
  // Made without a parent, because setWidget() below hands it over to the scroll area.
  content_ = new QWidget;
  content_->setAutoFillBackground(false);
  stack_ = new QVBoxLayout(content_);
  // The right inset keeps the live block's edge clear of the scroll bar.
  stack_->setContentsMargins(0, static_cast<int>(kCaptionFeedVerticalPadding),
                             static_cast<int>(kCaptionFeedScrollBarInset),
                             static_cast<int>(kCaptionFeedVerticalPadding));
  stack_->setSpacing(static_cast<int>(kCaptionFeedRowSpacing));
  // The rows sit at the bottom: the first lines of a session come up from below.
  stack_->addStretch(1);
  placeholder_ = makeLabel(UIText::captionsWillAppearHere(), DesignFont::body,
                           DesignColor::textSecondary, services_.appearance, content_);
  placeholder_->setAlignment(Qt::AlignCenter);
  placeholder_->setMinimumHeight(static_cast<int>(kCaptionFeedPlaceholderMinHeight));
  // The stretch is item 0 and the placeholder item 1, so caption rows begin at item 2. sync()
  // counts on that offset, and another fixed item above the rows would have to change it.
  stack_->addWidget(placeholder_);
  area_->setWidget(content_);
  area_->setGraphicsEffect(new TranscriptScrollFadeEffect(false, area_));
  content_->installEventFilter(this);
  outer->addWidget(area_);

  // The two refer to each other: the viewport takes the adapter when it is built, so the adapter
  // can learn of the viewport only afterwards, through setViewport().
  adapter_ = std::make_unique<CaptionFeedScrollAdapter>(*area_, services_.scheduler);
  viewport_ = std::make_unique<CaptionFeedViewport>(viewportState_, *adapter_, services_.scheduler);
  viewport_->setReduceMotion(services_.appearance.reducesMotion());
  adapter_->setViewport(viewport_.get());
  adapter_->setReported([this] { refreshJumpButton(); });

  // Like a bottom scroll anchor: rows that grow or settle keep a following feed at the bottom.
  // Line changes are left to the machine, which may wait for the last revision.
  connect(area_->verticalScrollBar(), &QScrollBar::rangeChanged, this, [this] {
    // Stays out while sync() is changing rows, while the user scrolls, and while the viewport
    // still has a position to restore or a scroll of its own pending; a jump to the bottom would
    // override any of these.
    const auto& follow = viewportState_.followState;
    if (opened_ && !syncing_ && follow.isFollowingLatest && !follow.isUserScrolling &&
        !viewport_->restorationAnchor() && !viewport_->hasPendingAutoScroll()) {
      adapter_->scrollToBottom(CaptionFeedScrollPort::Animation::none);
    }
  });

  jumpButton_ = new JumpToLatestButton(services_.appearance, this);
  jumpButton_->setObjectName(QStringLiteral("orvane.captionFeed.jumpToLatest"));
  jumpButton_->hide();
  connect(jumpButton_, &QAbstractButton::clicked, this, [this] {
    viewport_->jumpToLatest();
    refreshJumpButton();
  });

  const auto follow = [this] { sync(); };
  connect(&session_, &TranslationSessionStore::linesChanged, this, follow);
  connect(&session_, &TranslationSessionStore::dualLinesChanged, this, follow);
  connect(&session_, &TranslationSessionStore::hasDualTranscriptChanged, this, follow);
  connect(&session_, &TranslationSessionStore::isRunningChanged, this, follow);
  connect(&session_, &TranslationSessionStore::selectedModelChanged, this, follow);
  // One line changed: only a line among the last rows can change a row.
  const auto followLine = [this](const QUuid&, qsizetype index) {
    // With a dual transcript the index isn't used to skip anything, and each changed line leads to
    // a sync.
    if (session_.hasDualTranscript() ||
        index >= session_.displayedLines().size() - kCaptionFeedMaxRows) {
      sync();
    }
  };
  connect(&session_, &TranslationSessionStore::captionLineAppended, this, followLine);
  connect(&session_, &TranslationSessionStore::captionLineReplaced, this, followLine);
  // Builds the rows for lines that exist already. The feed hasn't been shown yet, so no scrolling
  // is asked for here; showEvent() does that.
  sync();
}

CaptionTranscriptFeed::~CaptionTranscriptFeed() {
  // The adapter reports to the machine and to this feed: it goes first.
  adapter_.reset();
}

std::vector<CaptionLineView*> CaptionTranscriptFeed::rows() const { return rows_; }

// Brings the row widgets in line with the displayed lines. Keys are compared first, and an equal
// set ends the call early. Otherwise each row is kept, updated in place or rebuilt, rows without a
// line are deleted, and the layout is settled before the viewport hears of the new sizes and the
// new latest line.
void CaptionTranscriptFeed::sync() {
  const QList<CaptionLine>& lines = session_.displayedLines();
  const bool showsTranslationPane = !session_.isTranscribeOnly();
  std::vector<CaptionFeedRowKey> keys =
      captionFeedRowKeys(lines, showsTranslationPane, session_.isRunning());
  placeholder_->setVisible(captionFeedShowsPlaceholder(!session_.lines().isEmpty(),
                                                       session_.isRunning(), !keys.empty()));
  const auto latest = captionFeedLatestLineKey(lines);
  if (keys == keys_ && latest == latest_) {
    refreshJumpButton();
    return;
  }
  // Adding and removing rows changes the scroll range several times; the flag keeps the range
  // handler from scrolling at a half-built state.
  syncing_ = true;
  const qsizetype first = lines.size() - static_cast<qsizetype>(keys.size());
  std::vector<CaptionLineView*> next;
  next.reserve(keys.size());
  for (size_t i = 0; i < keys.size(); ++i) {
    const CaptionFeedRowKey& key = keys[i];
    const CaptionLine& line = lines[first + static_cast<qsizetype>(i)];
    // Looked up by id and not by position, so a row keeps its widget when older lines drop out
    // above it.
    auto found = std::ranges::find(rows_, key.id, [](auto* row) { return row->key().id; });
    CaptionLineView* row = found == rows_.end() ? nullptr : *found;
    if (row && row->key() == key) {
      next.push_back(row);
      continue;
    }
    // Counts in-place updates as well as new widgets; an unchanged row has already been passed
    // over.
    ++rebuilds_[key.id];
    if (row && row->key().showsTranslationPane == key.showsTranslationPane) {
      // The same line revised: its columns keep their held rewrites.
      row->update(line, key.isLive);
    } else {
      if (row) {
        // Taken out of the list before it is deleted, or the cleanup loop below would find the
        // dangling pointer and delete it again.
        rows_.erase(found);
        delete row;
      }
      row = new CaptionLineView(line, key.showsTranslationPane, key.isLive, services_.scheduler,
                                services_.appearance, services_.clipboard, content_);
    }
    next.push_back(row);
  }
  // What is left in the old list but not in the new one has no line any more. Deleting a widget
  // also takes it out of the layout, so the order check below sees only living rows.
  for (CaptionLineView* row : rows_) {
    if (std::ranges::find(next, row) == next.end()) {
      delete row;
    }
  }
  // Placed again only when the order changed: a new line or one that left.
  bool inOrder = true;
  for (size_t i = 0; i < next.size() && inOrder; ++i) {
    inOrder = stack_->indexOf(next[i]) == static_cast<int>(i) + 2;
  }
  if (!inOrder) {
    // All rows come out first, so that each one can go in at its final index without counting
    // those still waiting to move.
    for (CaptionLineView* row : next) {
      stack_->removeWidget(row);
    }
    for (size_t i = 0; i < next.size(); ++i) {
      stack_->insertWidget(static_cast<int>(i) + 2, next[i]);
      // Layouts pass over hidden widgets, so a new row must be shown before settleLayout()
      // measures the content.
      next[i]->show();
    }
  }
  rows_ = std::move(next);
  keys_ = std::move(keys);
  settleLayout();
  syncing_ = false;
  // From here on the rows have their final geometry. Frames and metrics go first, so the viewport
  // already knows the new sizes when it hears of a new latest line.
  reportFrames();
  viewport_->metricsChanged(adapter_->metrics());
  if (latest != latest_) {
    const auto previous = latest_;
    latest_ = latest;
    viewport_->setReduceMotion(services_.appearance.reducesMotion());
    viewport_->setDefersAutoScroll(session_.isRunningOrLongSession());
    // Before the first show the latest line is only remembered; showEvent() then decides where the
    // feed opens.
    if (opened_) {
      viewport_->latestLineChanged(previous, latest_);
    }
  }
  refreshJumpButton();
}

void CaptionTranscriptFeed::settleLayout() {
  // The scroll range must include new rows before the machine scrolls to the bottom.
  stack_->activate();
  // With no receiver given, this delivers the waiting layout requests of all widgets now and not
  // on the next turn of the event loop.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
  // Sent straight to the scroll area, so it works out its scroll range before this method returns.
  QEvent request(QEvent::LayoutRequest);
  QCoreApplication::sendEvent(area_, &request);
}

// Row positions are relative to the content widget, so scrolling alone doesn't change them; a
// resize or a new set of rows does.
void CaptionTranscriptFeed::reportFrames() {
  CaptionFeedLineFrames frames;
  for (CaptionLineView* row : rows_) {
    frames.emplace(row->key().id, QRectF(row->geometry()));
  }
  viewport_->framesChanged(frames);
}

void CaptionTranscriptFeed::refreshJumpButton() {
  const bool shows = captionFeedShowsJumpButton(viewportState_.followState.isFollowingLatest,
                                                !session_.displayedLines().isEmpty());
  // isVisible() is also false while the feed itself is hidden, so showEvent() calls this again
  // once the button's real state can be compared.
  if (shows != jumpButton_->isVisible()) {
    jumpButton_->setVisible(shows);
    if (shows) {
      // Placed on each appearance, since its size hint is read there, and raised because it is a
      // sibling of the scroll area and must lie above it.
      placeJumpButton();
      jumpButton_->raise();
    }
  }
}

void CaptionTranscriptFeed::placeJumpButton() {
  const QSize size = jumpButton_->sizeHint();
  const int inset = static_cast<int>(kCaptionFeedJumpButtonInset);
  // In the bottom right corner: in a feed of 400 by 300, a button of 120 by 26 goes to x = 400 -
  // 16 - 120 = 264 and y = 300 - 16 - 26 = 258.
  jumpButton_->setGeometry(width() - inset - size.width(), height() - inset - size.height(),
                           size.width(), size.height());
}

void CaptionTranscriptFeed::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeJumpButton();
}

void CaptionTranscriptFeed::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // Rows built while hidden may not have their final geometry yet, so the layout is settled before
  // frames and metrics are reported and before any scroll to the bottom.
  settleLayout();
  reportFrames();
  viewport_->metricsChanged(adapter_->metrics());
  // Only the first show may jump to the bottom from here. Later shows, as when the board swaps its
  // pages, leave the position to the viewport.
  if (!opened_) {
    opened_ = true;
    if (viewport_->opensAtBottom()) {
      adapter_->scrollToBottom(CaptionFeedScrollPort::Animation::none);
    }
  }
  refreshJumpButton();
}

void CaptionTranscriptFeed::hideEvent(QHideEvent* event) {
  QWidget::hideEvent(event);
  viewport_->disappeared();
}

bool CaptionTranscriptFeed::eventFilter(QObject* watched, QEvent* event) {
  // The filter is installed before the constructor makes the viewport, so an early resize can
  // arrive while the pointer is still null.
  if (watched == content_ && event->type() == QEvent::Resize && viewport_) {
    reportFrames();
  }
  // A row that grows on its own (a wrapped text, the long text view) changes the content's
  // height: the scroll area learns of it only when asked.
  if (watched == content_ && event->type() == QEvent::LayoutRequest) {
    // Posted and not sent, so the content handles its own request first; the event queue takes
    // over the new event and deletes it.
    QCoreApplication::postEvent(area_, new QEvent(QEvent::LayoutRequest));
  }
  return QWidget::eventFilter(watched, event);
}

CaptionBoardView::CaptionBoardView(TranslationSessionStore& session,
                                   CaptionFeedViewportState& viewportState,
                                   const CaptionBoardServices& services, QWidget* parent)
    : QWidget(parent), session_(session) {
  auto* outer = new QHBoxLayout(this);
  outer->setContentsMargins(static_cast<int>(kCaptionBoardSidePadding), 0,
                            static_cast<int>(kCaptionBoardSidePadding), 0);
  auto* holder = new QWidget(this);
  holder->setMaximumWidth(static_cast<int>(kCaptionBoardMaxContentWidth));
  auto* stack = new QStackedLayout(holder);
  empty_ = new StageEmptyStateView(session_, UIText::captionsEmptyHint(), services, holder);
  feed_ = new CaptionTranscriptFeed(session_, viewportState, services, holder);
  stack->addWidget(empty_);
  stack->addWidget(feed_);
  outer->addWidget(holder);
  // The feed connected to these signals in its own constructor, and Qt calls slots in the order of
  // connection, so its rows are up to date before the board turns to it.
  for (auto signal :
       {&TranslationSessionStore::linesChanged, &TranslationSessionStore::isRunningChanged}) {
    connect(&session_, signal, this, [this] { refresh(); });
  }
  refresh();
}

// Asks about all of the session's lines and not the displayed ones, so a session whose lines are
// all filtered out still gets the feed with its placeholder.
bool CaptionBoardView::showsEmptyState() const {
  return captionBoardShowsEmptyState(!session_.lines().isEmpty(), session_.isRunning());
}

void CaptionBoardView::refresh() {
  auto* stack = static_cast<QStackedLayout*>(feed_->parentWidget()->layout());
  // The cast gives both branches one type; the two pages are different classes, and the
  // conditional wouldn't compile without it.
  QWidget* shown = showsEmptyState() ? static_cast<QWidget*>(empty_) : feed_;
  if (stack->currentWidget() != shown) {
    // Hides one page and shows the other, which is what sets off the feed's showEvent() and
    // hideEvent().
    stack->setCurrentWidget(shown);
  }
}

}  // namespace orvane
