/*
 * Builds the console bar and keeps it in step with the session store. Data runs one way: a press
 * or a menu choice writes to the store, the store's change signals call refresh, and refresh
 * derives the whole bar anew through the console rules. Settings pass through writeUnlessLocked,
 * which drops them while a session runs or starts; in that time each editable control gives way to
 * a read-only summary. In compact mode the language, output and voice groups are hidden and their
 * choices move into a menu filled at each opening. The start/stop button paints itself from the
 * look it is given.
 */
#include "ui/workbench/console_bar_view.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QSlider>
#include <QVBoxLayout>
#include <chrono>

#include "model/text/settings_text.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_console.h"
#include "session/translation_session_store.h"
#include "ui/design/action_text.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/notch/audio_level_waveform.h"
#include "ui/workbench/console_widgets.h"
#include "ui/workbench/session_status_pill.h"

namespace orvane {

namespace {

using console_rules::CaptureState;

// The mark and spacing sizes go into both sizeHint and paintEvent; the two must add up the same
// widths, or the content no longer fits the button.
constexpr double kMarkSize = 14;
constexpr double kLabelSpacing = 8;
constexpr FontToken kMediumFont{13, QFont::Medium};

// The round icon button, dimmed while disabled.
class ConsoleIconButton : public IconButton {
 public:
  using IconButton::IconButton;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    // Set before anything is painted, so the whole button fades and not just its symbol.
    if (!isEnabled()) painter.setOpacity(0.4);
    paintIconButton(painter, rect(), symbolName(), isDown(), currentLook(), scheme());
    if (hasFocus()) {
      painter.setRenderHint(QPainter::Antialiasing);
      painter.setPen(QPen(DesignColor::accent.resolve(scheme()), 1.5));
      painter.setBrush(Qt::NoBrush);
      // The ring is inset by 1 because the 1.5 wide pen reaches 0.75 to each side of its path and
      // would otherwise be cut off at the widget's edge.
      painter.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
  }
};

// False is the first segment of the output picker and true the second; refresh and
// chooseOutputMode rely on the same order.
QString outputModeTitle(bool transcribeOnly) {
  return transcribeOnly ? SettingsText::transcribeOption() : SettingsText::translateOption();
}

QString voiceState(bool on) { return on ? UIText::voiceOn() : UIText::voiceOff(); }

QString voiceSymbol(bool on) {
  return on ? QStringLiteral("speaker.wave.2.fill") : QStringLiteral("speaker.slash.fill");
}

}  // namespace

// The store and the appearance are QObjects, used here by reference and not owned, so both must
// outlive the button.
StartStopButton::StartStopButton(TranslationSessionStore& session, Scheduler& scheduler,
                                 platform::DesktopAppearance& appearance, QWidget* parent)
    : QAbstractButton(parent), session_(session), scheduler_(scheduler), appearance_(appearance) {
  setCursor(Qt::PointingHandCursor);
  setFocusPolicy(Qt::StrongFocus);
  connect(&session_, &TranslationSessionStore::latestAudioLevelChanged, this, [this] {
    // A new level matters only while the waveform shows. This repaint is also what moves the bars,
    // as the button has no timer of its own.
    if (look_.showsWaveform) update();
  });
  // QWidget::update has several overloads; qOverload<>() picks the one without arguments.
  connect(&appearance_, &platform::DesktopAppearance::changed, this, qOverload<>(&QWidget::update));
}

void StartStopButton::setLook(const console_rules::StartStopLook& look) {
  // refresh hands over a look on every store change, so equal looks stop here and cause no new
  // layout or repaint.
  if (look == look_) return;
  look_ = look;
  setText(look.title);
  setToolTip(look.title);
  setAccessibleName(look.title);
  // The title and the waveform decide the width, so the layout has to ask for the size hint again.
  updateGeometry();
  update();
}

QSize StartStopButton::sizeHint() const {
  const QFontMetricsF metrics(DesignFont::button.font());
  // The content is 14 for the mark, 8 of space and the title: a title 60 wide gives 82. A waveform
  // adds another 8 and its own width. pillButtonSize turns this into the size of the button.
  double width = kMarkSize + kLabelSpacing + metrics.horizontalAdvance(look_.title);
  if (look_.showsWaveform) width += kLabelSpacing + kWaveformWidth;
  return pillButtonSize({width, metrics.height()}).toSize();
}

void StartStopButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  const ColorScheme scheme = colorSchemeOf(appearance_);
  const PillColors colors = pillColors(look_.kind);
  // Dims all that follows while pressed; the focus ring at the end sets the opacity back to 1.
  if (isDown()) painter.setOpacity(0.78);
  const QRectF pill = QRectF(rect()).adjusted(1, 1, -1, -1);
  painter.setPen(QPen(colors.outline.resolve(scheme), 1));
  painter.setBrush(colors.fill.resolve(scheme));
  // A radius of half the height makes the ends full half circles at any height.
  painter.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);

  const QColor label = colors.label.resolve(scheme);
  const QFont font = DesignFont::button.font();
  const QFontMetricsF metrics(font);
  double content = kMarkSize + kLabelSpacing + metrics.horizontalAdvance(look_.title);
  if (look_.showsWaveform) content += kLabelSpacing + kWaveformWidth;
  // Centres the content but never starts it left of the padding. With a width of 200 and content
  // of 120 it starts at 40; content that is too wide starts at the padding and runs over on the
  // right.
  double x = std::max(kPillPadding, (width() - content) / 2);
  const double middle = height() / 2.0;
  const QRectF mark(x, middle - kMarkSize / 2, kMarkSize, kMarkSize);
  if (look_.showsProgress) {
    painter.setPen(QPen(label, 2, Qt::SolidLine, Qt::RoundCap));
    painter.setBrush(Qt::NoBrush);
    // Angles are in sixteenths of a degree and negative spans run clockwise: the arc starts at the
    // top and covers three quarters, ending at the left. The inset of 1.5 keeps the 2 wide pen
    // inside the mark.
    painter.drawArc(mark.adjusted(1.5, 1.5, -1.5, -1.5), 90 * 16, -270 * 16);
  } else {
    DesignIcons::paint(painter, mark, look_.symbol, label);
  }
  x += kMarkSize + kLabelSpacing;
  painter.setFont(font);
  painter.setPen(label);
  const double titleWidth = metrics.horizontalAdvance(look_.title);
  // The extra unit of width keeps rounding of a fractional advance from cutting off the last
  // letter.
  painter.drawText(QRectF(x, 0, titleWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   look_.title);
  x += titleWidth + kLabelSpacing;
  if (look_.showsWaveform) {
    // The time comes from the scheduler's clock, so whoever supplies the scheduler also controls
    // the phase of the bars.
    const double seconds =
        std::chrono::duration<double>(scheduler_.now().time_since_epoch()).count();
    paintAudioLevelWaveform(
        painter, QRectF(x, middle - kWaveformHeight / 2, kWaveformWidth, kWaveformHeight),
        {.level = session_.latestAudioLevel(),
         .seconds = seconds,
         .barCount = 5,
         .width = kWaveformWidth,
         .height = kWaveformHeight,
         .barWidth = 3,
         .barSpacing = 2.5,
         .tint = DesignColor::danger.resolve(scheme)});
  }
  if (hasFocus()) {
    painter.setOpacity(1);
    painter.setPen(QPen(DesignColor::accent.resolve(scheme), 2));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 22, 22);
  }
}

// Creates the widgets in the order in which they stand in the row, connects them, and calls
// refresh last. Most of them start without a state of their own: texts, visibility and enabled
// flags come from that first refresh.
ConsoleBarView::ConsoleBarView(Options o, QWidget* parent)
    : QWidget(parent),
      session_(o.session),
      startSession_(std::move(o.startSession)),
      scheduler_(o.scheduler),
      appearance_(o.appearance),
      isCompact_(o.isCompact) {
  setObjectName(QStringLiteral("orvane.console"));
  setMaximumWidth(static_cast<int>(kMaxWidth));
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(12, 8, 12, 8);
  row->setSpacing(12);

  startStop_ = new StartStopButton(session_, scheduler_, appearance_, this);
  startStop_->setObjectName(QStringLiteral("orvane.console.startStop"));
  connect(startStop_, &QAbstractButton::clicked, this, &ConsoleBarView::pressStartStop);
  row->addWidget(startStop_);

  pause_ = new ConsoleIconButton(QStringLiteral("pause.fill"), scheduler_, appearance_, this);
  pause_->setObjectName(QStringLiteral("orvane.console.pause"));
  pause_->setFocusPolicy(Qt::StrongFocus);
  connect(pause_, &QAbstractButton::clicked, this, &ConsoleBarView::pressPause);
  row->addWidget(pause_);
  row->addWidget(new ConsoleDivider(28, appearance_, this));

  auto* lock = new SymbolLabel(QStringLiteral("lock.fill"), QString(), FontToken{12, QFont::Medium},
                               DesignColor::textTertiary, appearance_, this);
  lock->setObjectName(QStringLiteral("orvane.console.lock"));
  lock->setToolTip(UIText::lockedDuringSession());
  lock->setAccessibleName(UIText::lockedDuringSession());
  lock_ = lock;
  row->addWidget(lock_);

  // Index 0 is computer audio and index 1 the microphone; refresh and chooseAudioInput depend on
  // this order.
  audioInput_ = new SegmentPicker(
      {SettingsText::computerAudioOption(), SettingsText::microphoneOption()}, appearance_, this);
  audioInput_->setObjectName(QStringLiteral("orvane.console.audioInput"));
  audioInput_->nameSegments();
  audioInput_->setAccessibleName(SettingsText::audioInputTitle());
  // Sized to its words: "Computer Audio" needs more room than the 168 pt the picker had.
  connect(audioInput_, &SegmentPicker::chosen, this, &ConsoleBarView::chooseAudioInput);
  row->addWidget(audioInput_);
  // The read-only twin of the picker. Both stay in the row for good, and refresh shows the one
  // that suits the lock.
  audioInputSummary_ = new LockedConsoleSummary(SettingsText::audioInputTitle(), appearance_, this);
  audioInputSummary_->setObjectName(QStringLiteral("orvane.console.audioInputSummary"));
  row->addWidget(audioInputSummary_);

  device_ = new SymbolButton(QStringLiteral("mic.circle.fill"), QString(), kMediumFont,
                             DesignColor::textPrimary, appearance_, this);
  device_->setObjectName(QStringLiteral("orvane.console.inputDevice"));
  device_->setMaxTextWidth(128 - 26);
  device_->setAccessibleName(SettingsText::inputDeviceTitle());
  // The menu is filled just before it opens, so it shows the current devices without having to
  // follow the store's signals.
  connect(&device_->menu(), &QMenu::aboutToShow, this, [this] { fillDeviceMenu(device_->menu()); });
  row->addWidget(device_);
  deviceSummary_ = new LockedConsoleSummary(SettingsText::inputDeviceTitle(), appearance_, this);
  deviceSummary_->setObjectName(QStringLiteral("orvane.console.inputDeviceSummary"));
  row->addWidget(deviceSummary_);

  more_ = new SymbolButton(QStringLiteral("ellipsis"), UIText::moreControls(), kMediumFont,
                           DesignColor::textPrimary, appearance_, this);
  more_->setObjectName(QStringLiteral("orvane.console.moreControls"));
  more_->setFixedHeightHint(36);
  more_->setToolTip(UIText::moreControls());
  more_->setAccessibleName(UIText::moreControls());
  connect(&more_->menu(), &QMenu::aboutToShow, this,
          [this] { fillMoreControlsMenu(more_->menu()); });
  row->addWidget(more_);

  settingsDivider_ = new ConsoleDivider(28, appearance_, this);
  row->addWidget(settingsDivider_);

  // The group has its own container, so that compact mode can hide all of it with one call while
  // each child keeps its own visibility.
  languageGroup_ = new QWidget(this);
  auto* languages = new QHBoxLayout(languageGroup_);
  languages->setContentsMargins(0, 0, 0, 0);
  languages->setSpacing(4);
  languageMenu_ = new ChipButton(QString(), QStringLiteral("globe"), DesignColor::textPrimary,
                                 appearance_, languageGroup_);
  languageMenu_->setObjectName(QStringLiteral("orvane.console.languagePair"));
  languageMenu_->setAccessibleName(UIText::languagePairLabel());
  connect(&languageMenu_->menu(), &QMenu::aboutToShow, this,
          [this] { fillLanguageMenu(languageMenu_->menu()); });
  languages->addWidget(languageMenu_);
  swap_ = new ConsoleIconButton(QStringLiteral("arrow.left.arrow.right"), scheduler_, appearance_,
                                this);
  // Has to be a child of the group, or hiding the group would leave the button on screen.
  swap_->setParent(languageGroup_);
  swap_->setObjectName(QStringLiteral("orvane.console.swap"));
  swap_->setToolTip(UIText::swapLanguages());
  swap_->setAccessibleName(UIText::swapLanguages());
  swap_->setFocusPolicy(Qt::StrongFocus);
  connect(swap_, &QAbstractButton::clicked, this, &ConsoleBarView::swap);
  languages->addWidget(swap_);
  languageSummary_ =
      new LockedConsoleSummary(UIText::languagePairLabel(), appearance_, languageGroup_);
  languageSummary_->setObjectName(QStringLiteral("orvane.console.languageSummary"));
  languages->addWidget(languageSummary_);
  row->addWidget(languageGroup_);

  outputGroup_ = new QWidget(this);
  auto* output = new QHBoxLayout(outputGroup_);
  output->setContentsMargins(0, 0, 0, 0);
  output->setSpacing(4);
  // Only tells that the original text is the output: it has no click handler, takes no focus and
  // keeps the plain arrow cursor.
  original_ = new ChipButton(UIText::originalOutput(), QStringLiteral("text.alignleft"),
                             DesignColor::textSecondary, appearance_, outputGroup_);
  original_->setObjectName(QStringLiteral("orvane.console.outputOriginal"));
  original_->setFocusPolicy(Qt::NoFocus);
  original_->setCursor(Qt::ArrowCursor);
  output->addWidget(original_);
  outputSummary_ =
      new LockedConsoleSummary(SettingsText::outputModeTitle(), appearance_, outputGroup_);
  outputSummary_->setObjectName(QStringLiteral("orvane.console.outputSummary"));
  output->addWidget(outputSummary_);
  outputMode_ =
      new SegmentPicker({outputModeTitle(false), outputModeTitle(true)}, appearance_, outputGroup_);
  outputMode_->setObjectName(QStringLiteral("orvane.console.outputMode"));
  outputMode_->nameSegments();
  outputMode_->setAccessibleName(SettingsText::outputModeTitle());
  connect(outputMode_, &SegmentPicker::chosen, this, &ConsoleBarView::chooseOutputMode);
  output->addWidget(outputMode_);
  row->addWidget(outputGroup_);

  voiceGroup_ = new QWidget(this);
  auto* voice = new QHBoxLayout(voiceGroup_);
  voice->setContentsMargins(0, 0, 0, 0);
  voice->setSpacing(4);
  voice_ = new ConsoleIconButton(voiceSymbol(false), scheduler_, appearance_, this);
  voice_->setParent(voiceGroup_);
  voice_->setObjectName(QStringLiteral("orvane.console.voice"));
  voice_->setAccessibleName(UIText::voiceOutput());
  voice_->setToolTip(UIText::voiceOutput());
  voice_->setFocusPolicy(Qt::StrongFocus);
  connect(voice_, &QAbstractButton::clicked, this, &ConsoleBarView::flipVoice);
  voice->addWidget(voice_);
  volume_ = new SymbolButton(QString(), QString(), FontToken{12, QFont::Normal},
                             DesignColor::textSecondary, appearance_, voiceGroup_);
  volume_->setObjectName(QStringLiteral("orvane.console.volume"));
  volume_->setAccessibleName(UIText::volumeLabel());
  connect(volume_, &QAbstractButton::clicked, this, [this] { setShowsVolume(!showsVolume_); });
  voice->addWidget(volume_);
  voiceSummary_ = new LockedConsoleSummary(UIText::voiceOutput(), appearance_, voiceGroup_);
  voiceSummary_->setObjectName(QStringLiteral("orvane.console.voiceSummary"));
  voice->addWidget(voiceSummary_);
  row->addWidget(voiceGroup_);
  row->addStretch(1);

  // The volume popover: a pop-up over the bar that closes when the pointer goes elsewhere.
  volumePopover_ = new QFrame(this, Qt::Popup);
  volumePopover_->setObjectName(QStringLiteral("orvane.console.volumePopover"));
  volumePopover_->setAutoFillBackground(true);
  {
    QPalette colours = volumePopover_->palette();
    colours.setColor(QPalette::Window, DesignColor::surface.resolve(colorSchemeOf(appearance_)));
    volumePopover_->setPalette(colours);
  }
  auto* popoverColumn = new QVBoxLayout(volumePopover_);
  popoverColumn->setContentsMargins(16, 16, 16, 16);
  popoverColumn->setSpacing(12);
  popoverColumn->addWidget(new SymbolLabel(QStringLiteral("speaker.wave.2.fill"),
                                           UIText::voiceOutput(), kMediumFont,
                                           DesignColor::textPrimary, appearance_, volumePopover_));
  auto* sliderRow = new QHBoxLayout();
  sliderRow->setSpacing(8);
  sliderRow->addWidget(new SymbolLabel(QStringLiteral("speaker.fill"), QString(), kMediumFont,
                                       DesignColor::textSecondary, appearance_, volumePopover_));
  volumeSlider_ = new QSlider(Qt::Horizontal, volumePopover_);
  volumeSlider_->setObjectName(QStringLiteral("orvane.console.volumeSlider"));
  // The upper end is derived from the step: 1.0 / 0.05 gives positions 0 to 20.
  volumeSlider_->setRange(0, console_rules::sliderPositionForVolume(1.0));
  volumeSlider_->setFixedWidth(180);
  volumeSlider_->setAccessibleName(UIText::volumeLabel());
  connect(volumeSlider_, &QSlider::valueChanged, this, [this](int position) {
    const double volume = console_rules::volumeForSliderPosition(position);
    // A move during a lock is not written, and refreshVolume puts the slider back on the stored
    // volume. After a write, the store's change signal leads to refreshVolume as well; position 3
    // becomes about 0.15 and rounds back to 3, so the handle does not jump.
    if (!writeUnlessLocked([this, volume] { session_.setTranslatedVoiceVolume(volume); })) {
      refreshVolume();
    }
  });
  sliderRow->addWidget(volumeSlider_);
  volumePercent_ = new QLabel(volumePopover_);
  volumePercent_->setFont(FontToken{12, QFont::Normal}.font());
  volumePercent_->setFixedWidth(38);
  setTextColor(*volumePercent_, DesignColor::textSecondary, colorSchemeOf(appearance_));
  sliderRow->addWidget(volumePercent_);
  popoverColumn->addLayout(sliderRow);
  // Reports the popover's hiding to eventFilter, which keeps showsVolume_ true to the screen.
  volumePopover_->installEventFilter(this);

  // A braced list needs one common type, so only signals with the same signature fit in this loop;
  // one with other arguments needs its own connect.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::isPausedChanged, &TranslationSessionStore::statusMessageChanged,
        &TranslationSessionStore::audioInputSourceChanged,
        &TranslationSessionStore::microphoneInputDevicesChanged,
        &TranslationSessionStore::selectedMicrophoneInputDeviceIdChanged,
        &TranslationSessionStore::sourceLanguageChanged,
        &TranslationSessionStore::targetLanguageChanged,
        &TranslationSessionStore::selectedModelChanged,
        &TranslationSessionStore::isSourceAutoDetectionEnabledChanged,
        &TranslationSessionStore::isDubbingEnabledChanged,
        &TranslationSessionStore::translatedVoiceVolumeChanged}) {
    connect(&session_, signal, this, &ConsoleBarView::refresh);
  }
  // Must come after all widgets exist, since refresh uses them without null checks.
  refresh();
}

ConsoleBarView::~ConsoleBarView() = default;

QAbstractButton& ConsoleBarView::pauseButton() const { return *pause_; }

// Asks the store each time and keeps no copy, so a handler sees a session that began after the
// control was drawn.
bool ConsoleBarView::isConsoleLocked() const {
  return console_rules::isConsoleLocked(session_.isRunning(), session_.isStarting());
}

// The gate for changes to the settings. It tests the lock at the moment of the write, because a
// menu or the popover may have been opened before the session started. False means that the write
// was dropped and the caller may have to restore its control.
bool ConsoleBarView::writeUnlessLocked(const std::function<void()>& write) const {
  if (isConsoleLocked()) return false;
  write();
  return true;
}

void ConsoleBarView::setCompact(bool compact) {
  // A repeated value costs nothing, so this may be called on every resize.
  if (compact == isCompact_) return;
  isCompact_ = compact;
  refresh();
}

// Brings the popover to the wanted state. Opening first fills in the volume, then fixes the size,
// since the position is computed from the height, and shows the window last so that it does not
// appear in the wrong place.
void ConsoleBarView::setShowsVolume(bool shows) {
  showsVolume_ = shows;
  if (!shows) {
    volumePopover_->hide();
    return;
  }
  refreshVolume();
  volumePopover_->adjustSize();
  // Above the bar, at the volume control's edge, so that it stays on the window.
  const QWidget* anchor = volume_->isVisible() ? static_cast<QWidget*>(volume_) : this;
  const QPoint corner = anchor->mapToGlobal(QPoint(0, 0));
  // Leaves a gap of 8 above the anchor: a top edge at 700 and a height of 80 put the popover at
  // 612.
  volumePopover_->move(corner.x(), corner.y() - volumePopover_->height() - 8);
  volumePopover_->show();
}

bool ConsoleBarView::eventFilter(QObject* watched, QEvent* event) {
  // Closing the popover any way clears the flag that opened it.
  if (watched == volumePopover_ && event->type() == QEvent::Hide) showsVolume_ = false;
  return QWidget::eventFilter(watched, event);
}

void ConsoleBarView::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  // The start button takes the focus once the first layout pass is done.
  scheduler_.post([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.expired()) return;
    if (isVisible()) startStop_->setFocus(Qt::OtherFocusReason);
  });
  session_.refreshModelAvailability();
  // The device list is left alone during a session, when the choice is locked anyway.
  if (!isConsoleLocked()) session_.refreshMicrophoneInputDevices();
}

// Reads the store once from top to bottom and sets every control from it, whatever signal called.
// It keeps no memory of the previous state, so repeated or extra calls do no harm, and a new
// control needs its line here.
void ConsoleBarView::refresh() {
  const bool running = session_.isRunning();
  const bool starting = session_.isStarting();
  const bool paused = session_.isPaused();
  const bool locked = isConsoleLocked();
  const CaptureState state = console_rules::captureState(running, starting, paused);
  startStop_->setLook(console_rules::startStopLook(state));
  startStop_->setAccessibleDescription(
      console_rules::startStopAccessibilityValue(state, session_.statusMessage()));

  // A paused session still counts as running, so the button stays enabled and can resume.
  pause_->setEnabled(console_rules::isPauseEnabled(running));
  pause_->setSymbolName(console_rules::pauseSymbol(paused));
  pause_->setToolTip(console_rules::pauseTitle(paused));
  pause_->setAccessibleName(console_rules::pauseTitle(paused));
  lock_->setVisible(locked);

  const bool microphone = session_.audioInputSource() == AudioInputSource::microphone;
  audioInput_->setCurrentIndex(microphone ? 1 : 0);
  // The picker and its summary get opposite conditions, so exactly one of them is shown.
  audioInput_->setVisible(!locked);
  audioInputSummary_->setVisible(locked);
  audioInputSummary_->setContent(
      microphone ? SettingsText::microphoneOption() : SettingsText::computerAudioOption(),
      microphone ? QStringLiteral("mic.fill") : QStringLiteral("speaker.wave.2.fill"));

  const QString deviceName = console_rules::shownDeviceName(
      session_.microphoneInputDevices(), session_.selectedMicrophoneInputDeviceId());
  device_->setLabel(QStringLiteral("mic.circle.fill"), deviceName);
  device_->setAccessibleDescription(deviceName);
  // The device matters only for microphone input; with computer audio both the button and its
  // summary are hidden.
  device_->setVisible(microphone && !locked);
  deviceSummary_->setContent(deviceName, QStringLiteral("mic.circle.fill"));
  deviceSummary_->setVisible(microphone && locked);

  // The menu stands in for the divider and the groups below; the voice group follows the same rule
  // further down, with one condition more.
  more_->setVisible(isCompact_);
  settingsDivider_->setVisible(!isCompact_);
  languageGroup_->setVisible(!isCompact_);
  outputGroup_->setVisible(!isCompact_);

  const bool transcribeOnly = session_.isTranscribeOnly();
  const bool autoDetect = session_.isSourceAutoDetectionEnabled();
  const QString pair = session_.languagePairTitle();
  languageMenu_->setChipText(pair);
  languageMenu_->setAccessibleDescription(pair);
  languageMenu_->setToolTip(pair);
  languageMenu_->setVisible(!locked);
  swap_->setVisible(!locked && !transcribeOnly);
  // The button is already hidden while locked, so a dimmed one on screen means automatic
  // detection.
  swap_->setEnabled(console_rules::swapTakesClicks(locked, autoDetect));
  languageSummary_->setContent(pair, QStringLiteral("arrow.right"));
  languageSummary_->setVisible(locked);

  original_->setVisible(transcribeOnly);
  // The summary is shown only when translating, so its title is fixed to the translate option; in
  // transcribe-only mode the original chip stands in its place.
  outputSummary_->setContent(outputModeTitle(false), QStringLiteral("waveform"));
  outputSummary_->setVisible(!transcribeOnly && locked);
  outputMode_->setCurrentIndex(transcribeOnly ? 1 : 0);
  outputMode_->setVisible(!transcribeOnly && !locked);
  outputMode_->setEnabled(session_.systemFeatureSupport().liveTranslationAvailable);

  const bool voiceOn = session_.isDubbingEnabled();
  // Transcribe-only output has no translation to speak, so the whole group goes, not just its
  // button.
  voiceGroup_->setVisible(!isCompact_ && !transcribeOnly);
  voice_->setSymbolName(voiceSymbol(voiceOn));
  voice_->setAccessibleDescription(voiceState(voiceOn));
  voice_->setVisible(!locked);
  // The volume control appears only while voice output is on.
  volume_->setVisible(!locked && voiceOn);
  voiceSummary_->setContent(UIText::voiceValue(), voiceSymbol(voiceOn), voiceState(voiceOn));
  voiceSummary_->setVisible(locked);
  refreshVolume();
}

void ConsoleBarView::refreshVolume() {
  const double volume = session_.translatedVoiceVolume();
  const QString percent = console_rules::volumePercentText(volume);
  volume_->setLabel(QString(), percent);
  volume_->setAccessibleDescription(percent);
  volumePercent_->setText(percent);
  // Without the blocker, setValue would emit valueChanged and write the rounded position back: a
  // stored 0.12 would go to position 2 and return as 0.1. It lasts to the end of the function.
  const QSignalBlocker quiet(volumeSlider_);
  volumeSlider_->setValue(console_rules::sliderPositionForVolume(volume));
  volumeSlider_->setEnabled(!isConsoleLocked());
}

void ConsoleBarView::pressStartStop() {
  // Read at the press, not from what was on screen.
  switch (console_rules::startStopAction(session_.isRunning(), session_.isStarting())) {
    case console_rules::PressAction::start:
      // A given start function takes the place of the store's own start; without one the store is
      // started directly.
      if (startSession_) {
        startSession_();
      } else {
        session_.startSession();
      }
      break;
    case console_rules::PressAction::stop:
      // Covers both a running session and a start that is still in progress.
      session_.stopIfActive();
      break;
  }
}

// Does not go through writeUnlessLocked: pausing is meant for a running session, which is just
// when the settings are locked.
void ConsoleBarView::pressPause() {
  if (session_.isPaused()) {
    session_.resumeSession();
  } else {
    session_.pauseSession();
  }
}

void ConsoleBarView::chooseAudioInput(int index) {
  const AudioInputSource source =
      index == 1 ? AudioInputSource::microphone : AudioInputSource::systemAudio;
  writeUnlessLocked([this, source] { session_.setAudioInputSource(source); });
  // Called whether or not the write went through: after a dropped one it puts the picker back on
  // the store's source.
  refresh();
}

void ConsoleBarView::chooseOutputMode(int index) {
  // Index 1 is the transcribe segment; the compact menu passes the same numbers.
  writeUnlessLocked([this, index] { session_.setTranscribeOnlyMode(index == 1); });
  refresh();
}

void ConsoleBarView::swap() {
  // Tested again at the click, as the button may have been drawn before the state changed. The
  // rule includes the lock, so writeUnlessLocked is not needed here.
  if (!console_rules::swapTakesClicks(isConsoleLocked(), session_.isSourceAutoDetectionEnabled())) {
    return;
  }
  session_.swapLanguages();
}

void ConsoleBarView::flipVoice() {
  // The current value is read inside the write, so the flip starts from the state at the press.
  // The store's change signal then updates the bar.
  writeUnlessLocked([this] { session_.setIsDubbingEnabled(!session_.isDubbingEnabled()); });
}

void ConsoleBarView::fillDeviceMenu(QMenu& menu) const {
  // The menu is reused, so entries from the last opening go first, and their connections with
  // them.
  menu.clear();
  for (const MicrophoneInputDevice& device : session_.microphoneInputDevices()) {
    QAction* entry = addLiteralAction(menu, device.name);
    // The id is copied into the handler, because the device list may have changed by the time the
    // entry is chosen.
    const QString id = device.id;
    connect(entry, &QAction::triggered, this, [this, id] {
      writeUnlessLocked([this, id] { session_.setSelectedMicrophoneInputDeviceId(id); });
    });
  }
}

// Fills the chip's menu and the submenu of the compact menu alike. Automatic detection leaves out
// the source section and transcribe-only mode the target section, since there is nothing to choose
// in them.
void ConsoleBarView::fillLanguageMenu(QMenu& menu) const {
  menu.clear();
  const bool autoDetect = session_.isSourceAutoDetectionEnabled();
  if (!autoDetect) {
    menu.addSection(UIText::sourcePickerTitle());
    for (const LanguageOption& option : console_rules::sourceOptions()) {
      QAction* entry = addLiteralAction(menu, LanguageOption::displayName(option.id, option.title));
      entry->setCheckable(true);
      entry->setChecked(option == session_.sourceLanguage());
      // The option is captured by copy; the loop's reference would not outlive this call.
      connect(entry, &QAction::triggered, this, [this, option] {
        writeUnlessLocked([this, option] { session_.setSourceLanguage(option); });
      });
    }
  }
  if (!session_.isTranscribeOnly()) {
    menu.addSection(UIText::targetPickerTitle());
    // Without detection the source is missing from this list, so the same language cannot be
    // picked on both sides.
    for (const LanguageOption& option :
         console_rules::targetOptions(session_.sourceLanguage(), autoDetect)) {
      QAction* entry = addLiteralAction(menu, LanguageOption::displayName(option.id, option.title));
      entry->setCheckable(true);
      entry->setChecked(option == session_.targetLanguage());
      connect(entry, &QAction::triggered, this, [this, option] {
        writeUnlessLocked([this, option] { session_.setTargetLanguage(option); });
      });
    }
  }
}

// Offers the settings hidden by compact mode, section by section, from the state at opening. What
// cannot be changed now appears as a disabled entry, so the menu still tells the current setup
// while a session runs.
void ConsoleBarView::fillMoreControlsMenu(QMenu& menu) {
  menu.clear();
  const bool locked = isConsoleLocked();
  const bool transcribeOnly = session_.isTranscribeOnly();
  menu.addSection(UIText::languagesSection());
  if (locked) {
    addLiteralAction(menu, session_.languagePairTitle())->setEnabled(false);
  } else {
    if (session_.isSourceAutoDetectionEnabled()) {
      menu.addAction(UIText::autoDetectInput())->setEnabled(false);
    }
    QMenu* languages = menu.addMenu(literalActionText(session_.languagePairTitle()));
    languages->setObjectName(QStringLiteral("orvane.console.moreControls.languages"));
    // Filled at once and not when the submenu opens; the outer menu is rebuilt at each opening, so
    // the entries are fresh anyway.
    fillLanguageMenu(*languages);
  }
  menu.addSection(UIText::outputSection());
  if (transcribeOnly) {
    menu.addAction(UIText::originalOutput())->setEnabled(false);
  } else if (locked) {
    menu.addAction(outputModeTitle(false))->setEnabled(false);
  } else {
    const bool enabled = session_.systemFeatureSupport().liveTranslationAvailable;
    // False comes first to match the segments of the picker. This branch runs only when
    // transcribe-only is off, so the translate entry carries the check mark.
    for (const bool mode : {false, true}) {
      QAction* entry = menu.addAction(outputModeTitle(mode));
      entry->setCheckable(true);
      entry->setChecked(mode == transcribeOnly);
      entry->setEnabled(enabled);
      connect(entry, &QAction::triggered, this, [this, mode] { chooseOutputMode(mode ? 1 : 0); });
    }
  }
  // Nothing is spoken in this mode, so the menu ends without a voice section.
  if (transcribeOnly) return;
  menu.addSection(UIText::voiceOutput());
  const bool voiceOn = session_.isDubbingEnabled();
  if (locked) {
    menu.addAction(voiceState(voiceOn))->setEnabled(false);
    return;
  }
  // The entry names what a press will do, whereas the locked entry above names the current state.
  QAction* flip =
      menu.addAction(voiceOn ? UIText::turnVoiceOutputOff() : UIText::turnVoiceOutputOn());
  connect(flip, &QAction::triggered, this, &ConsoleBarView::flipVoice);
  if (voiceOn) {
    // Shows the current percentage in its text and opens the popover, where the slider is.
    QAction* volume =
        menu.addAction(UIText::volumeLabel() + QStringLiteral(" · ") +
                       console_rules::volumePercentText(session_.translatedVoiceVolume()));
    connect(volume, &QAction::triggered, this, &ConsoleBarView::openVolume);
  }
}

// Always opens, unlike the volume control, which toggles. Taking no argument, it can be connected
// to triggered, whose checked flag is dropped.
void ConsoleBarView::openVolume() { setShowsVolume(true); }

}  // namespace orvane
