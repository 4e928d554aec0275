/*
 * Lays out a slim strip with a dark capsule on the left, holding the clock, a badge for a failed
 * transcript save and the pause and end buttons, and with the controls on the right. updateCluster
 * refills the capsule from the session, the model's capture clock and the scheduler's time; it
 * runs on their signals and, for a live source, once a second. When a part of the capsule appears,
 * goes or changes its look, placeTail runs again. That method positions everything by hand,
 * decides between the full control bar, a menu button or neither, and limits the strip's mask to
 * what is shown.
 */
#include "ui/prompter/prompter_caption_strip.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QPainterPath>

#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_display.h"
#include "model/text/ui_text_prompter.h"
#include "model/text/ui_text_quit.h"
#include "session/translation_session_store.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/prompter/capture_button.h"
#include "ui/prompter/prompter_control_bar.h"
#include "ui/prompter/prompter_status_row.h"
#include "ui/windows/prompter_model.h"

namespace orvane {

namespace {

constexpr int kSpacing = 4;
constexpr int kClusterHeight = 28;

// Paints its own background because the strip around it is see-through. The corner radius is half
// the height, 14 for a height of 28, which makes the ends round.
class Cluster final : public QWidget {
 public:
  explicit Cluster(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("orvane.prompter.captionCluster"));
    setFixedHeight(kClusterHeight);
  }

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QPainterPath capsule;
    capsule.addRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    QColor fill = NotchColor::black.resolve(ColorScheme::dark);
    fill.setAlphaF(0.72);
    painter.fillPath(capsule, fill);
  }
};

}  // namespace

// The capsule's parts sit in a layout, but the capsule, the bar and the menu button are direct
// children without one and depend on placeTail for their position. The parameters `source` and
// `actions` have been moved from by the time the body runs, so it uses the members.
PrompterCaptionStrip::PrompterCaptionStrip(PrompterSource source, PrompterControlActions actions,
                                           PrompterModel* model, Scheduler& scheduler,
                                           FloatingFrameHost dragHost, QWidget* parent)
    : QWidget(parent),
      source_(std::move(source)),
      actions_(std::move(actions)),
      model_(model),
      scheduler_(scheduler) {
  setObjectName(QStringLiteral("orvane.prompter.captionStrip"));
  setAttribute(Qt::WA_TranslucentBackground);

  cluster_ = new Cluster(this);
  auto* row = new QHBoxLayout(cluster_);
  row->setContentsMargins(9, 0, 9, 0);
  row->setSpacing(kSpacing);
  clock_ = new QLabel(cluster_);
  clock_->setObjectName(QStringLiteral("orvane.prompter.captionClock"));
  QFont font = FontToken{13, QFont::Medium}.font();
  // Digits of one width keep the cluster from twitching every second.
  font.setStyleHint(QFont::Monospace);
  font.setFamily(font.defaultFamily());
  clock_->setFont(font);
  QPalette palette = clock_->palette();
  palette.setColor(QPalette::WindowText, NotchColor::selectedLabel.resolve(ColorScheme::dark));
  clock_->setPalette(palette);
  row->addWidget(clock_);

  // Made only for a live source. For the sample the pointer stays null, which is what
  // updateCluster checks before touching it.
  if (source_.live) {
    // The status row's badge; the reason with its path is its hover text.
    notSaved_ = new PrompterPill(cluster_);
    notSaved_->setObjectName(QStringLiteral("orvane.prompter.captionNotSaved"));
    notSaved_->setCursor(Qt::ArrowCursor);
    notSaved_->hide();
    row->addWidget(notSaved_);
  }

  pause_ = new CaptureButton(cluster_);
  pause_->setObjectName(QStringLiteral("orvane.prompter.pauseButton"));
  pause_->setAction(actions_.togglePause);
  row->addWidget(pause_);
  end_ = new CaptureButton(cluster_);
  end_->setObjectName(QStringLiteral("orvane.prompter.captionEndButton"));
  end_->setSymbol(QStringLiteral("stop.fill"));
  end_->setLabel(UIText::prompterEndSession());
  end_->setTint(NotchColor::danger.resolve(ColorScheme::dark));
  end_->setAction(actions_.endSession);
  row->addWidget(end_);

  // The strip has no use for the drag host itself, so it is handed on to the bar.
  bar_ = new PrompterControlBar(AnswerDisplayMode::captionBar, source_, actions_,
                                std::move(dragHost), this);
  more_ = new PrompterIconButton(QStringLiteral("ellipsis.circle"), UIText::prompterDisplayForm(),
                                 NotchColor::selectedLabel.resolve(ColorScheme::dark), 14, this);
  more_->setObjectName(QStringLiteral("orvane.prompter.moreMenu"));
  // Each click builds a new menu. popup() returns at once, so the menu has to live on the heap,
  // and the close attribute frees it when it shuts; otherwise one would pile up under the strip
  // per click.
  connect(more_, &QAbstractButton::clicked, this, [this] {
    QMenu* menu = makeMoreMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(more_->mapToGlobal(QPoint(0, more_->height())));
  });

  if (source_.live && source_.live->session) {
    TranslationSessionStore* session = source_.live->session;
    for (auto signal :
         {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
          &TranslationSessionStore::isPausedChanged}) {
      connect(session, signal, this, &PrompterCaptionStrip::updateCluster);
    }
    connect(session, &TranslationSessionStore::transcriptSaveFailureChanged, this,
            &PrompterCaptionStrip::updateCluster);
  }
  if (model_ != nullptr) {
    connect(model_, &PrompterModel::captureClockChanged, this,
            &PrompterCaptionStrip::updateCluster);
  }
  // Filled before it is placed: the placing reads the capsule's size hint, which depends on these
  // texts and on which buttons are shown.
  updateCluster();
  setControlsVisible(false);
  // The sample has no running time to follow, so its clock is not refreshed every second.
  if (source_.live) tick();
}

PrompterCaptionStrip::~PrompterCaptionStrip() = default;

// Each run updates the capsule and then books the next one, so there is one pending call at a
// time. Call it once only: a second call from elsewhere would start another chain.
void PrompterCaptionStrip::tick() {
  ticker_ = scheduler_.after(std::chrono::seconds(1), [this] {
    updateCluster();
    tick();
  });
}

// Brings the capsule in line with the current state. It may be called as often as needed, since
// the layout is redone only when something other than the clock text has changed.
void PrompterCaptionStrip::updateCluster() {
  const std::optional<prompter_controls::SessionState> state = prompterSessionState(source_);
  // A live source whose session is gone shows an idle clock, not the sample's.
  const std::optional<prompter_controls::SessionState> read =
      source_.live && !state ? prompter_controls::SessionState{} : state;
  // Without a model an empty capture clock is used, so the content can still be worked out.
  const CaptureClock clock = model_ != nullptr ? model_->captureClock() : CaptureClock{};
  const prompter_controls::ClusterContent content =
      prompter_controls::clusterContent(read, clock, scheduler_.now());
  clock_->setText(content.clock);
  const prompter_controls::PauseLook look = prompter_controls::pauseLook(content.isPaused);
  pause_->setSymbol(look.symbol);
  pause_->setTint(look.tint.resolve(ColorScheme::dark));
  pause_->setLabel(look.label);
  pause_->setEnabled(content.pauseEnabled);
  // True when the buttons are hidden but should show, or show but should be hidden. It has to be
  // read before the setVisible calls below. isHidden is used because isVisible would also be false
  // while the strip itself is not on screen.
  bool changed = pause_->isHidden() == content.showsButtons;
  pause_->setVisible(content.showsButtons);
  end_->setVisible(content.showsButtons);
  if (notSaved_ != nullptr) {
    // `live` needs no check here, because the badge exists only for a live source. The session can
    // still be gone, and then there is no failure to report.
    const TranslationSessionStore* session = source_.live->session;
    const std::optional<QString> failure =
        session != nullptr ? session->transcriptSaveFailure() : std::nullopt;
    const std::optional<prompter_status::PillLook> badge =
        prompter_status::notSavedBadge(read, failure);
    if (badge) {
      // Compared before the new look is set, since a different text may need a different width
      // even when the badge was already showing.
      changed = changed || notSaved_->look() != *badge;
      notSaved_->setLook(*badge);
    }
    // Cleared when there is no failure, so an old reason does not linger on the badge.
    notSaved_->setToolTip(failure ? UIText::couldNotSaveTranscriptLibrary(*failure) : QString());
    notSaved_->setAccessibleDescription(notSaved_->toolTip());
    // The same test as for the buttons: the badge's hidden state equals the wanted visible state
    // only when it has to change.
    changed = changed || notSaved_->isHidden() == badge.has_value();
    notSaved_->setVisible(badge.has_value());
  }
  if (changed) {
    cluster_->adjustSize();
    placeTail();
    updateGeometry();
  }
}

// Only records the wish. Whether the bar, the menu button or nothing appears is settled in
// placeTail, which also looks at the width.
void PrompterCaptionStrip::setControlsVisible(bool visible) {
  controlsVisible_ = visible;
  placeTail();
}

// The parent owns the menu; whoever calls this decides when it closes and is freed. Each callback
// is checked at the moment of the click, because an action may have been left unset and calling an
// empty std::function throws.
QMenu* PrompterCaptionStrip::makeMoreMenu(QWidget* parent) {
  auto* menu = new QMenu(parent);
  menu->setObjectName(QStringLiteral("orvane.prompter.moreMenuList"));
  for (AnswerDisplayMode mode : prompter_controls::displayModeOrder()) {
    connect(menu->addAction(UIText::answerDisplayModeShortTitle(mode)), &QAction::triggered, this,
            [this, mode] {
              if (actions_.setMode) actions_.setMode(mode);
            });
  }
  menu->addSeparator();
  connect(menu->addAction(UIText::prompterSettings()), &QAction::triggered, this, [this] {
    if (actions_.openSettings) actions_.openSettings();
  });
  connect(menu->addAction(UIText::quitOrvaneTitle()), &QAction::triggered, this, [this] {
    if (actions_.quit) actions_.quit();
  });
  return menu;
}

// Always counts the full bar, even while the controls are hidden, so showing them does not change
// the wanted size. A capsule of 150 and a bar of 200 ask for 354 by 28.
QSize PrompterCaptionStrip::sizeHint() const {
  const QSize cluster = cluster_->sizeHint();
  return {cluster.width() + kSpacing + bar_->sizeHint().width(), kClusterHeight};
}

void PrompterCaptionStrip::resizeEvent(QResizeEvent* event) {
  QWidget::resizeEvent(event);
  placeTail();
}

void PrompterCaptionStrip::placeTail() {
  const QSize clusterSize(cluster_->sizeHint().width(), kClusterHeight);
  // Takes the width from the size hint, not from the current geometry, so the result is right even
  // if the capsule has not been resized yet. In a strip 40 high the capsule starts at 6.
  cluster_->setGeometry(0, (height() - kClusterHeight) / 2, clusterSize.width(), kClusterHeight);
  const QSize barSize = bar_->sizeHint();
  // What is left for the controls: a strip of 400 with a capsule of 150 leaves 246, enough for a
  // bar of 200.
  const int available = width() - clusterSize.width() - kSpacing;
  tail_ = prompter_controls::stripTail(controlsVisible_, available, barSize.width());
  bar_->setVisible(tail_ == prompter_controls::StripTail::bar);
  more_->setVisible(tail_ == prompter_controls::StripTail::menu);
  QRegion clickable(cluster_->geometry());
  if (tail_ == prompter_controls::StripTail::bar) {
    // Placed against the right edge, so the free space lies between the capsule and the controls.
    bar_->setGeometry(width() - barSize.width(), (height() - barSize.height()) / 2, barSize.width(),
                      barSize.height());
    clickable += bar_->geometry();
  } else if (tail_ == prompter_controls::StripTail::menu) {
    const QSize moreSize = more_->sizeHint();
    more_->setGeometry(width() - moreSize.width(), (height() - moreSize.height()) / 2,
                       moreSize.width(), moreSize.height());
    clickable += more_->geometry();
  }
  // The free space between passes presses to the drag surface below.
  setMask(clickable);
}

}  // namespace orvane
