/*
 * Shows one settings page at a time in a scroll area and swaps it when the workbench model moves
 * to a section with different content. Pages come from injected factories or are built here as
 * rows that read and write the session store, so controls mirror the store and are refilled by its
 * signals instead of holding settings themselves. Permission states sit in members: asynchronous
 * answers fill them on the main thread, then one routine paints them into whichever rows exist.
 * Callbacks that may outlast the view share a flag that the destructor clears.
 */
#include "ui/settings/settings_view.h"

#include <QComboBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QToolButton>
#include <QVBoxLayout>

#include "foundation/main_thread.h"
#include "foundation/user_defaults.h"
#include "model/text/settings_text.h"
#include "model/text/ui_text_capture.h"
#include "model/text/ui_text_settings.h"
#include "model/text/ui_text_shell.h"
#include "model/workbench_navigation.h"
#include "platform/desktop/workspace.h"
#include "session/system_permissions.h"
#include "session/translation_session_store.h"
#include "translation/candidate_selector.h"
#include "ui/design/dark_scroll_bar.h"
#include "ui/design/design_color.h"
#include "ui/design/design_font.h"
#include "ui/design/design_icons.h"
#include "ui/design/segmented_control.h"
#include "ui/design/settings_group.h"
#include "ui/design/settings_rows.h"
#include "ui/design/toggle_switch.h"
#include "ui/design/workbench_capsule_button.h"
#include "ui/settings/settings_permission_rows.h"
#include "ui/settings/settings_sections.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

namespace {

// Key of the dynamic property that marks a block as a scroll destination. buildMore, buildAbout
// and disclosure set it and scrollTarget reads it back, so both sides must go through this
// constant.
constexpr const char* kScrollTargetProperty = "orvaneScrollTarget";
// The pickers' widths; they grow when a language's titles need more.
constexpr int kAudioInputPickerWidth = 190;
constexpr int kOutputModePickerWidth = 170;

// Object names share one prefix, so name("scroll") gives "orvane.settings.scroll". The argument is
// read as Latin-1, which suits the plain ASCII literals passed here.
QString name(const char* control) {
  return QStringLiteral("orvane.settings.") + QString::fromLatin1(control);
}

// Installs the layout on the widget as well as returning it, so a widget may go through here once.
// Margins start at zero; callers that need some set them on the returned layout afterwards.
QVBoxLayout* column(QWidget* widget, int spacing) {
  auto* layout = new QVBoxLayout(widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(spacing);
  return layout;
}

// A label in a colour token that follows the appearance.
QLabel* tokenLabel(const QString& text, ColorToken color, const FontToken& font,
                   platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* label = new QLabel(text, parent);
  label->setFont(font.font());
  // Starts from the label's present palette, so roles other than these two keep their colours. The
  // appearance is held by reference and must outlive the label; the label is the connection's
  // context, so the connection ends when the label is destroyed.
  const auto apply = [label, color, &appearance] {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color.resolve(colorSchemeOf(appearance)));
    colours.setColor(QPalette::ButtonText, color.resolve(colorSchemeOf(appearance)));
    label->setPalette(colours);
  };
  apply();
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, label, apply);
  return label;
}

constexpr FontToken kNoticeFont{12, QFont::Normal};

// For a label that already exists and has its own font and wrapping; it touches nothing but the
// text colour. The colour token is kept, not the resolved colour, so each change of appearance
// resolves it again.
void paintOnAppearance(QLabel* label, ColorToken color, platform::DesktopAppearance& appearance) {
  const auto apply = [label, color, &appearance] {
    QPalette colours = label->palette();
    colours.setColor(QPalette::WindowText, color.resolve(colorSchemeOf(appearance)));
    label->setPalette(colours);
  };
  apply();
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, label, apply);
}

// A symbol of the icon table, tinted, that follows the appearance.
QLabel* symbolLabel(const QString& symbol, int size, ColorToken color,
                    platform::DesktopAppearance& appearance, QWidget* parent) {
  auto* label = new QLabel(parent);
  label->setFixedSize(size, size);
  // Renders at device pixels and then tags the pixmap with the ratio, so it stays sharp without
  // growing. A size of 13 on a screen with ratio 2 renders 26 by 26 pixels and is still laid out
  // as 13 by 13; without the tag the fixed-size label would crop it.
  const auto apply = [label, symbol, size, color, &appearance] {
    const qreal ratio = label->devicePixelRatioF();
    QPixmap pixmap = QPixmap::fromImage(DesignIcons::render(
        symbol, QSize(size, size) * ratio, color.resolve(colorSchemeOf(appearance))));
    pixmap.setDevicePixelRatio(ratio);
    label->setPixmap(pixmap);
  };
  apply();
  QObject::connect(&appearance, &platform::DesktopAppearance::changed, label, apply);
  return label;
}

// A switch that writes through `binding`; a dropped write shows the stored value again.
void bindToggle(SettingsToggleRow* row, const char* objectName, LockedBinding<bool> binding) {
  ToggleSwitch& toggle = row->toggle();
  toggle.setObjectName(name(objectName));
  // Set before the connection below exists, so showing the stored value does not write it back.
  toggle.setChecked(binding.value());
  QObject::connect(&toggle, &QAbstractButton::toggled, row, [&toggle, binding](bool on) {
    // Two ways for a write not to stick: the binding refuses it, or it accepts but reads back
    // something else. Say the stored value is false, the user switches on and the write is
    // refused: the switch is put back to false. The blocker keeps that correction from emitting
    // toggled and entering this handler again.
    if (!binding.set(on) || binding.value() != on) {
      const QSignalBlocker blocker(toggle);
      toggle.setChecked(binding.value());
    }
  });
}

// Carries a value from the store to the switch. Signals are blocked because toggled is wired to a
// write in bindToggle; otherwise a change that came from the store would be sent back to it as if
// the user had clicked.
void refreshToggle(SettingsToggleRow* row, bool value) {
  const QSignalBlocker blocker(row->toggle());
  row->toggle().setChecked(value);
}

}  // namespace

SettingsView::SettingsView(Dependencies dependencies, QWidget* parent)
    : QWidget(parent), deps_(std::move(dependencies)) {
  setObjectName(name("view"));
  // Must come before the first showSection, which adds its scroll area to this layout through
  // layout().
  column(this, 0);
  // The page paints its own canvas, so it reads the same wherever it is hosted.
  setAutoFillBackground(true);
  // Resolves every role again from the current scheme. Child widgets that set no colours of their
  // own inherit this palette, so a change here reaches the pages as well.
  const auto paint = [this] {
    const ColorScheme scheme = colorSchemeOf(deps_.appearance);
    QPalette colours = palette();
    colours.setColor(QPalette::Window, DesignColor::canvas.resolve(scheme));
    colours.setColor(QPalette::WindowText, DesignColor::textPrimary.resolve(scheme));
    colours.setColor(QPalette::ButtonText, DesignColor::textPrimary.resolve(scheme));
    colours.setColor(QPalette::Button, DesignColor::surface.resolve(scheme));
    colours.setColor(QPalette::Base, DesignColor::surface.resolve(scheme));
    colours.setColor(QPalette::Text, DesignColor::textPrimary.resolve(scheme));
    setPalette(colours);
  };
  paint();
  connect(&deps_.appearance, &platform::DesktopAppearance::changed, this, paint);
  connect(&deps_.workbench, &WorkbenchModel::settingsSectionChanged, this,
          [this] { showSection(deps_.workbench.settingsSection()); });
  // The cast gives null when there is no application object or it is a plain QCoreApplication; the
  // view then works without refreshing on activation.
  if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
    connect(application, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
              if (state == Qt::ApplicationActive) applicationBecameActive();
            });
  }
  // The signal connected above reports later changes only, so the section that is already selected
  // has to be shown by hand.
  showSection(deps_.workbench.settingsSection());
}

// Callbacks still queued on the main thread hold their own copy of the shared pointer, so the flag
// stays readable after the view is gone. Once they see false they return before touching any
// member.
SettingsView::~SettingsView() { *alive_ = false; }

// The namespace qualifier is required: inside the class the plain name finds this member, which
// hides the free function that takes the store.
bool SettingsView::isCaptureLocked() const { return orvane::isCaptureLocked(deps_.session); }

// Compares contents, not sections. When two sections map to the same content the existing page
// stays, along with its scroll position; a different content discards the page and builds a new
// one.
void SettingsView::showSection(SettingsSection section) {
  const SettingsContent content = settingsContent(section);
  // The test of scroll_ lets the first call through even if content_ happens to start out equal to
  // the requested content.
  if (scroll_ && content == content_) return;
  content_ = content;
  // A scroll still waiting for its delay was meant for the page about to go, so it is dropped
  // before the replacement is built.
  demoScroll_.cancel();
  if (scroll_) {
    // Deletion is deferred because the call can start inside the old page: the persona link's
    // click changes the section, and the model's signal leads here while that button is still
    // emitting. Hiding the area at once takes it out of view and out of the layout until the event
    // loop deletes it.
    scroll_->hide();
    scroll_->deleteLater();
  }
  scroll_ = new QScrollArea(this);
  scroll_->setObjectName(name("scroll"));
  scroll_->setWidgetResizable(true);
  scroll_->setFrameShape(QFrame::NoFrame);
  scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  DarkScrollBar::follow(*scroll_, deps_.appearance);
  auto* page = new QWidget;
  page->setObjectName(name("page"));
  page->setAutoFillBackground(false);
  auto* pageColumn = new QVBoxLayout(page);
  pageColumn->setContentsMargins(48, 0, 48, 32);
  pageColumn->setSpacing(24);
  pageColumn->addWidget(buildContent(content, page));
  // Takes up the spare height, so a page shorter than the viewport keeps its rows at the top
  // instead of spreading them out.
  pageColumn->addStretch(1);
  scroll_->setWidget(page);
  scroll_->viewport()->setAutoFillBackground(false);
  layout()->addWidget(scroll_);
  scroll_->show();
  // buildMore has already painted the states known so far; this asks for fresh ones. It comes
  // after the page is in place, and the other contents skip it because the permission rows belong
  // to this one.
  if (content == SettingsContent::more) refreshPermissions();
  startDemoScroll();
}

QWidget* SettingsView::buildContent(SettingsContent content, QWidget* parent) {
  // There is no default case, so a compiler can warn when an enumerator is added without a page.
  // Sound and more are assembled here, while the other four go through buildPage, where an
  // injected factory can supply the page.
  switch (content) {
    case SettingsContent::sound:
      return buildSound(parent);
    case SettingsContent::more:
      return buildMore(parent);
    case SettingsContent::language:
      return buildPage(SettingsSection::language, parent);
    case SettingsContent::profile:
      return buildPage(SettingsSection::profile, parent);
    case SettingsContent::display:
      return buildPage(SettingsSection::notch, parent);
    case SettingsContent::account:
      return buildPage(SettingsSection::account, parent);
  }
  // Reached only by a value outside the enumerators. An empty widget keeps the caller's addWidget
  // from getting null.
  return new QWidget(parent);
}

QWidget* SettingsView::buildPage(SettingsSection section, QWidget* parent) {
  auto* holder = new QWidget(parent);
  QVBoxLayout* rows = column(holder, 24);
  // A factory wins over the built-in pages. The choice depends on whether a callable is present,
  // not on what it returns: a factory that answers null leaves the holder empty and does not fall
  // through to the built-in language or profile content. A section with neither, such as account
  // without a factory, also yields an empty holder.
  if (const auto factory = deps_.pages.find(section);
      factory != deps_.pages.end() && factory->second) {
    if (QWidget* page = factory->second(holder)) rows->addWidget(page);
  } else if (section == SettingsSection::language) {
    rows->addWidget(new LanguageSection(deps_.session, deps_.appearance, holder));
  } else if (section == SettingsSection::profile) {
    // Until the profile page is handed in, its link to the persona editor stays reachable.
    auto* link = new QPushButton(UIText::detailedProfileEditingLinkText(), holder);
    link->setObjectName(QStringLiteral("orvane.profile.detailsLink"));
    link->setFlat(true);
    link->setCursor(Qt::PointingHandCursor);
    // Changes the model and not the view directly, so the page switch arrives through
    // settingsSectionChanged like any other navigation.
    connect(link, &QPushButton::clicked, this,
            [this] { deps_.workbench.setSettingsSection(SettingsSection::persona); });
    rows->addWidget(link, 0, Qt::AlignLeft);
  }
  return holder;
}

// --- sound ---

QWidget* SettingsView::buildSound(QWidget* parent) {
  // Builds the rows first, then one update closure that derives every visible state from the
  // store. Clicks write through bindings and store signals run update, so no row needs to know
  // about another. The closures hold the store by reference, so it must outlive the page.
  TranslationSessionStore& store = deps_.session;
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* section = new QWidget(parent);
  section->setObjectName(name("section.sound"));
  QVBoxLayout* groups = column(section, 24);

  auto* listen = new SettingsGroup(UIText::listenSourceTitleText(), appearance, section);
  auto* stopNotice = new SettingsNoticeRow(SettingsText::stopCaptureFirst(),
                                           QStringLiteral("pause.circle"), appearance);
  stopNotice->setObjectName(name("stopCaptureNotice"));
  listen->addRow(stopNotice);

  auto* picker = new SegmentedControl(appearance);
  picker->setObjectName(name("audioInputSourcePicker"));
  picker->setAccessibleName(SettingsText::audioInputTitle());
  picker->setMinimumWidth(kAudioInputPickerWidth);
  const std::pair<AudioInputSource, QString> options[] = {
      {AudioInputSource::systemAudio, SettingsText::computerAudioOption()},
      {AudioInputSource::microphone, SettingsText::microphoneOption()}};
  // The enum value doubles as the segment id. The click handler casts the id back to
  // AudioInputSource and update casts the stored source to an id, so the three places have to
  // agree.
  for (const auto& [source, text] : options) {
    QAbstractButton* option = picker->addSegment(static_cast<int>(source), text);
    option->setObjectName(name(source == AudioInputSource::microphone ? "audioInput.microphone"
                                                                      : "audioInput.systemAudio"));
  }
  auto audioInput = lockedBinding<AudioInputSource>(
      store, [&store] { return store.audioInputSource(); },
      [&store](const AudioInputSource& source) { store.setAudioInputSource(source); });
  auto* inputRow = new SettingsControlRow(
      SettingsText::audioInputTitle(), SettingsText::audioInputHelp(),
      QStringLiteral("waveform.badge.magnifyingglass"), 3, picker, appearance);
  listen->addRow(inputRow);

  auto* devices = new QComboBox;
  devices->setObjectName(name("inputDevicePicker"));
  devices->setAccessibleName(SettingsText::inputDeviceTitle());
  devices->setFixedWidth(220);
  auto deviceId = lockedBinding<QString>(
      store, [&store] { return store.selectedMicrophoneInputDeviceId(); },
      [&store](const QString& id) { store.setSelectedMicrophoneInputDeviceId(id); });
  // The note given here is a starting text; update replaces it according to the chosen input
  // source.
  auto* deviceRow = new SettingsControlRow(SettingsText::inputDeviceTitle(),
                                           SettingsText::microphoneDeviceUnusedNote(),
                                           QStringLiteral("mic"), 3, devices, appearance);
  listen->addRow(deviceRow);
  groups->addWidget(listen);

  auto* own = new SettingsGroup(SettingsText::myOwnVoiceTitle(), appearance, section);
  auto* briefings = new SettingsToggleRow(SettingsText::recordMyVoiceInBriefings(),
                                          SettingsText::recordMyVoiceInBriefingsHelp(),
                                          QStringLiteral("person.2.wave.2"), 3, appearance);
  bindToggle(briefings, "briefingRecordsOwnVoice",
             lockedBinding<bool>(
                 store, [&store] { return store.briefingRecordsOwnVoice(); },
                 [&store](const bool& on) { store.setBriefingRecordsOwnVoice(on); }));
  auto* interviews = new SettingsToggleRow(SettingsText::recordMyVoiceInInterviews(),
                                           SettingsText::recordMyVoiceInInterviewsHelp(),
                                           QStringLiteral("mic.badge.plus"), 3, appearance);
  bindToggle(interviews, "interviewRecordsOwnVoice",
             lockedBinding<bool>(
                 store, [&store] { return store.interviewRecordsOwnVoice(); },
                 [&store](const bool& on) { store.setInterviewRecordsOwnVoice(on); }));
  auto* echo = new SettingsToggleRow(SettingsText::removeMicrophoneEcho(),
                                     SettingsText::removeMicrophoneEchoHelp(),
                                     QStringLiteral("waveform.path.badge.minus"), 3, appearance);
  bindToggle(echo, "dropsEchoFromOwnVoice",
             lockedBinding<bool>(
                 store, [&store] { return store.dropsEchoFromOwnVoice(); },
                 [&store](const bool& on) { store.setDropsEchoFromOwnVoice(on); }));
  auto* ownNotice = new SettingsNoticeRow(UIText::ownVoiceOptionsNoteText(),
                                          QStringLiteral("info.circle"), appearance);
  ownNotice->setObjectName(name("computerAudioOnlyNotice"));
  // The casts give the braced list a single element type, which the loop needs because the rows
  // are of two different classes. The order of the list is the order in the group.
  for (QWidget* row : {static_cast<QWidget*>(briefings), static_cast<QWidget*>(interviews),
                       static_cast<QWidget*>(echo), static_cast<QWidget*>(ownNotice)}) {
    own->addRow(row);
  }
  groups->addWidget(own);

  auto* fixing = new SettingsGroup(UIText::mishearingFixTitleText(), appearance, section);
  auto* online =
      new SettingsToggleRow(UIText::onlineCorrectionTitleText(), UIText::onlineCorrectionHintText(),
                            QStringLiteral("checkmark.bubble"), 3, appearance);
  // This setting lives in the user defaults, not in the session store. A missing key counts as on,
  // through value_or(true). No store signal covers it, so update leaves the row out and its value
  // is read when the page is built.
  UserDefaults* defaults = &deps_.defaults;
  const QString jevKey = QString::fromLatin1(CandidateSelector::kEnabledKey);
  // Never locked: the next session reads it.
  bindToggle(
      online, "jevEnabled",
      LockedBinding<bool>{[defaults, jevKey] { return defaults->boolValue(jevKey).value_or(true); },
                          [defaults, jevKey](const bool& on) { defaults->set(jevKey, on); },
                          {}});
  auto* lint = new SettingsToggleRow(UIText::transcriptWordLint(), UIText::transcriptWordLintHelp(),
                                     QStringLiteral("wand.and.sparkles"), 3, appearance);
  bindToggle(lint, "transcriptLint",
             lockedBinding<bool>(
                 store, [&store] { return store.isTranscriptLintEnabled(); },
                 [&store](const bool& on) { store.setIsTranscriptLintEnabled(on); }));
  fixing->addRow(online);
  fixing->addRow(lint);
  groups->addWidget(fixing);

  // Safe to run at any time and as often as needed: it reads everything again and writes nothing
  // to the store. It captures widgets of this page, which is why the connections below use the
  // section as context and end together with it.
  const auto update = [stopNotice, picker, devices, deviceRow, briefings, interviews, echo, lint,
                       ownNotice, &store] {
    // The capture lock and the input source are the only inputs; the flags for notices, pickers
    // and switches used below come out of this one result, so they cannot disagree with each
    // other.
    const SoundSectionState state =
        soundSectionState(orvane::isCaptureLocked(store), store.audioInputSource());
    stopNotice->setVisible(state.showsStopNotice);
    picker->setChosenId(static_cast<int>(store.audioInputSource()));
    // Greyed and deaf to clicks while locked, yet showing the stored choice.
    picker->setEnabled(!state.inputPickerGreyed);
    {
      // The list is rebuilt from scratch because devices come and go. Clearing and adding items
      // moves the current index, and the blocker keeps those interim moves silent. Adding to an
      // empty box selects its first item, so the stored device is set last; if its id is not in
      // the list, findData gives -1 and the box shows no choice instead of a wrong one.
      const QSignalBlocker blocker(devices);
      devices->clear();
      for (const MicrophoneInputDevice& device : store.microphoneInputDevices()) {
        devices->addItem(device.name, device.id);
      }
      devices->setCurrentIndex(devices->findData(store.selectedMicrophoneInputDeviceId()));
    }
    devices->setEnabled(state.devicePickerEnabled);
    // A row may have no detail label, so the pointer is tested before its text is changed.
    if (QLabel* detail = deviceRow->label().detailLabel()) {
      detail->setText(state.deviceDetailIsMicrophoneNote
                          ? SettingsText::microphoneOnlyNote()
                          : SettingsText::microphoneDeviceUnusedNote());
    }
    // The three own-voice switches are enabled and disabled together; the lint switch further down
    // follows a flag of its own.
    for (SettingsToggleRow* row : {briefings, interviews, echo}) {
      row->toggle().setEnabled(state.ownVoiceEnabled);
    }
    refreshToggle(briefings, store.briefingRecordsOwnVoice());
    refreshToggle(interviews, store.interviewRecordsOwnVoice());
    refreshToggle(echo, store.dropsEchoFromOwnVoice());
    refreshToggle(lint, store.isTranscriptLintEnabled());
    ownNotice->setVisible(state.showsComputerAudioOnlyNotice);
    lint->toggle().setEnabled(state.lintEnabled);
  };
  // Update is called by hand because a refused write changes nothing in the store and so brings no
  // signal. Without it the picker could keep showing the clicked segment while the store still
  // holds the other source.
  connect(picker, &SegmentedControl::segmentClicked, section, [audioInput, update](int id) {
    audioInput.set(static_cast<AudioInputSource>(id));
    update();
  });
  // Listens to activated, which Qt emits for a user's choice and not for setCurrentIndex, so
  // refilling the list in update cannot write a device back. The item data is the device id that
  // update stored beside the name.
  connect(devices, &QComboBox::activated, section, [devices, deviceId, update](int index) {
    deviceId.set(devices->itemData(index).toString());
    update();
  });
  // Any of these changes reruns the whole update. Running and starting are in the list next to the
  // settings themselves because update also reads the capture lock.
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::audioInputSourceChanged,
        &TranslationSessionStore::microphoneInputDevicesChanged,
        &TranslationSessionStore::selectedMicrophoneInputDeviceIdChanged,
        &TranslationSessionStore::briefingRecordsOwnVoiceChanged,
        &TranslationSessionStore::interviewRecordsOwnVoiceChanged,
        &TranslationSessionStore::dropsEchoFromOwnVoiceChanged,
        &TranslationSessionStore::isTranscriptLintEnabledChanged}) {
    connect(&store, signal, section, update);
  }
  // The first run is what fills the device list and sets the enabled states; up to here the rows
  // hold only their construction values.
  update();
  return section;
}

// --- more ---

QWidget* SettingsView::disclosure(const QString& target, const QString& title,
                                  const QString& symbol, bool& expanded, QWidget* content,
                                  QWidget* parent) {
  // Wraps the content in a block with a clickable header that folds it. The content is passed in
  // without a parent and is adopted here. The flag is taken by reference and the handler keeps
  // that reference, so it must be a member of the view and not a local; this also lets the fold
  // state survive when the page is rebuilt.
  auto* block = new QWidget(parent);
  block->setProperty(kScrollTargetProperty, target);
  QVBoxLayout* rows = column(block, 12);
  auto* header = new QToolButton(block);
  header->setObjectName(QStringLiteral("orvane.settings.") + target);
  header->setText(title);
  header->setCheckable(true);
  header->setChecked(expanded);
  header->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  header->setAutoRaise(true);
  header->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
  header->setFont(FontToken{14, QFont::DemiBold}.font());
  header->setCursor(Qt::PointingHandCursor);
  const ColorScheme scheme = colorSchemeOf(deps_.appearance);
  const QColor tint = DesignColor::textPrimary.resolve(scheme);
  // Draws two symbols into one picture, since the button shows a single icon beside its text. In
  // the 36 by 16 image the chevron covers x 0 to 12, centred with 2 above and below; after a gap
  // of 6 the section's symbol covers 18 to 34, which leaves 2 before the text.
  const auto icon = [symbol, tint](bool open) {
    QImage image(QSize(36, 16), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    DesignIcons::paint(painter, QRectF(0, 2, 12, 12),
                       open ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
                       tint);
    DesignIcons::paint(painter, QRectF(18, 0, 16, 16), symbol, tint);
    return QIcon(QPixmap::fromImage(image));
  };
  header->setIconSize(QSize(36, 16));
  header->setIcon(icon(expanded));
  QPalette colours = header->palette();
  colours.setColor(QPalette::ButtonText, tint);
  header->setPalette(colours);
  rows->addWidget(header, 0, Qt::AlignLeft);
  // Reparenting hides a widget, so visibility is set explicitly afterwards from the remembered
  // flag.
  content->setParent(block);
  content->setVisible(expanded);
  rows->addWidget(content);
  // Connected after setChecked, so restoring the state does not run it. The handler records the
  // new state for the next build, then brings the content and the chevron in line with it.
  connect(header, &QToolButton::toggled, block, [header, content, &expanded, icon](bool open) {
    expanded = open;
    content->setVisible(open);
    header->setIcon(icon(open));
  });
  return block;
}

QWidget* SettingsView::buildMore(QWidget* parent) {
  TranslationSessionStore& store = deps_.session;
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* section = new QWidget(parent);
  section->setObjectName(name("section.more"));
  QVBoxLayout* blocks = column(section, 24);

  // The data block is optional: with no factory, or one that returns null, it is left out, and a
  // demo scroll to "data" then finds no target.
  if (const auto factory = deps_.pages.find(SettingsSection::data);
      factory != deps_.pages.end() && factory->second) {
    if (QWidget* data = factory->second(section)) {
      data->setProperty(kScrollTargetProperty, QStringLiteral("data"));
      blocks->addWidget(data);
    }
  }

  auto* transcript = new SettingsGroup(SettingsText::transcriptGroupTitle(), appearance, section);
  auto* save =
      new SettingsToggleRow(UIText::saveTranscriptFiles(), UIText::saveTranscriptFilesHelp(),
                            QStringLiteral("externaldrive"), 3, appearance);
  bindToggle(save, "saveTranscriptFiles",
             lockedBinding<bool>(
                 store, [&store] { return store.isTranscriptPersistenceEnabled(); },
                 [&store](const bool& on) { store.setIsTranscriptPersistenceEnabled(on); }));
  transcript->addRow(save);
  blocks->addWidget(transcript);
  // The same pattern as the update in buildSound, for a single row: the lock decides whether the
  // switch responds, the store decides what it shows. The row is the connection context, so the
  // closure ends with it.
  const auto updateSave = [save, &store] {
    save->toggle().setEnabled(!orvane::isCaptureLocked(store));
    refreshToggle(save, store.isTranscriptPersistenceEnabled());
  };
  for (auto signal :
       {&TranslationSessionStore::isRunningChanged, &TranslationSessionStore::isStartingChanged,
        &TranslationSessionStore::isTranscriptPersistenceEnabledChanged}) {
    connect(&store, signal, save, updateSave);
  }
  updateSave();

  blocks->addWidget(buildAbout(section));

  // Created without a parent because disclosure takes it over below.
  auto* shortcuts = new QWidget;
  QVBoxLayout* shortcutGroups = column(shortcuts, 24);
  shortcutGroups->setContentsMargins(0, 12, 0, 0);
  auto* menu = new SettingsGroup(SettingsText::menuShortcutsGroupTitle(), appearance, shortcuts);
  for (const ShortcutEntry& entry : deps_.menuShortcuts) {
    menu->addRow(new ShortcutRow(entry.title, entry.keys, appearance));
  }
  auto* panel =
      new SettingsGroup(SettingsText::notchAnswerShortcutsGroupTitle(), appearance, shortcuts);
  for (const ShortcutEntry& entry : notchAnswerShortcuts()) {
    panel->addRow(new ShortcutRow(entry.title, entry.keys, appearance));
  }
  shortcutGroups->addWidget(menu);
  shortcutGroups->addWidget(panel);
  blocks->addWidget(disclosure(QStringLiteral("shortcuts"), SettingsText::shortcutsLabel(),
                               symbolName(SettingsSection::shortcuts), shortcutsExpanded_,
                               shortcuts, section));

  // buildTroubleshooting also assigns the member pointers to the permission rows, so the section
  // must be built before applyPermissions runs below. That call paints the last known states at
  // once, without waiting for new answers.
  blocks->addWidget(disclosure(QStringLiteral("troubleshooting"),
                               SettingsText::troubleshootingLabel(), QStringLiteral("stethoscope"),
                               troubleshootingExpanded_, buildTroubleshooting(nullptr), section));
  applyPermissions();
  return section;
}

QWidget* SettingsView::buildAbout(QWidget* parent) {
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* about = new SettingsGroup(SettingsText::aboutGroupTitle(), true, appearance, parent);
  about->setProperty(kScrollTargetProperty, QStringLiteral("about"));
  auto* version = new SettingsValueRow(
      QStringLiteral("Orvane"), SettingsText::versionTitle(), QStringLiteral("number"),
      UIText::versionSummary(deps_.shortVersion, deps_.build), appearance);
  version->valueLabel().setObjectName(name("aboutVersion"));
  about->addRow(version);
  auto* replay =
      new WorkbenchCapsuleButton(UIText::replayGuideText(), false, DesignColor::accent, appearance);
  replay->setObjectName(name("replayGuideButton"));
  // The callback is optional; when it is empty the click does nothing.
  connect(replay, &QAbstractButton::clicked, this, [this] {
    if (deps_.reviewOnboarding) deps_.reviewOnboarding();
  });
  about->addRow(new SettingsControlRow(UIText::replayGuideText(), UIText::replayGuideHintText(),
                                       QStringLiteral("questionmark.circle"), 3, replay,
                                       appearance));

  auto* notices = new QWidget;
  QVBoxLayout* lines = column(notices, 6);
  lines->setContentsMargins(0, 12, 0, 12);
  // Adds one line of icon and wrapped text and returns the label, so the caller can go on to
  // adjust it, as the system line does with its tooltip. Capturing by reference is fine here
  // because the lambda is called only while this method runs.
  const auto notice = [&](const QString& text, const QString& symbol, const char* objectName) {
    auto* line = new QWidget(notices);
    auto* row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    QLabel* icon = symbolLabel(symbol, 13, DesignColor::textSecondary, appearance, line);
    row->addWidget(icon, 0, Qt::AlignTop);
    // Wrapped, never cut: these lines are read once and must be read whole.
    auto* label = new QLabel(text, line);
    label->setWordWrap(true);
    label->setFont(kNoticeFont.font());
    paintOnAppearance(label, DesignColor::textSecondary, appearance);
    label->setObjectName(name(objectName));
    row->addWidget(label, 1);
    lines->addWidget(line);
    return label;
  };
  notice(UIText::privacyNoteText(), QStringLiteral("lock.shield"), "privacyNotice");
  QLabel* system = notice(deps_.systemSummary, QStringLiteral("desktopcomputer"), "systemNotice");
  // The tooltip repeats the summary, then a blank line, then one notice per line: summary S with
  // notices A and B gives S, an empty line, A, B. With no notices there is no tooltip.
  if (!deps_.limitationNotices.isEmpty()) {
    system->setToolTip(deps_.systemSummary + QStringLiteral("\n\n") +
                       deps_.limitationNotices.join(QLatin1Char('\n')));
  }
  notice(UIText::aiAnswersNoteText(), QStringLiteral("checkmark.shield"), "aiAnswersNotice");
  auto* legal = new QPushButton(UIText::legalLinksText(), notices);
  legal->setObjectName(name("legalLinks"));
  legal->setFlat(true);
  legal->setCursor(Qt::PointingHandCursor);
  legal->setFont(FontToken{13, QFont::Normal}.font());
  legal->setIconSize(QSize(14, 14));
  // The style sheet and the icon both carry a fixed colour, so neither follows the palette and
  // both are rebuilt when the appearance changes. The icon is rendered at 14 times the pixel ratio
  // and tagged with it, so it still lays out at 14.
  const auto paintLegal = [legal, &appearance] {
    const QColor accent = DesignColor::accent.resolve(colorSchemeOf(appearance));
    legal->setStyleSheet(
        QStringLiteral("QPushButton { border: none; padding: 2px 0 0 0; color: %1; "
                       "text-align: left; }")
            .arg(accent.name()));
    const qreal ratio = legal->devicePixelRatioF();
    QPixmap icon = QPixmap::fromImage(DesignIcons::render(QStringLiteral("arrow.up.right.square"),
                                                          QSize(14, 14) * ratio, accent));
    icon.setDevicePixelRatio(ratio);
    legal->setIcon(QIcon(icon));
  };
  paintLegal();
  connect(&appearance, &platform::DesktopAppearance::changed, legal, paintLegal);
  // Does nothing unless there is a workspace to open the address with and the address is valid.
  connect(legal, &QPushButton::clicked, this, [this] {
    if (deps_.workspace && deps_.siteUrl.isValid()) deps_.workspace->openUrl(deps_.siteUrl);
  });
  lines->addWidget(legal, 0, Qt::AlignLeft);
  about->addRow(notices);
  return about;
}

QWidget* SettingsView::buildTroubleshooting(QWidget* parent) {
  TranslationSessionStore& store = deps_.session;
  platform::DesktopAppearance& appearance = deps_.appearance;
  auto* content = new QWidget(parent);
  QVBoxLayout* groups = column(content, 24);
  groups->setContentsMargins(0, 12, 0, 0);

  auto* output = new SettingsGroup(UIText::troubleshootingNoteText(), appearance, content);
  // A lasting holder inside the group. buildOutput replaces the row in it, so the group itself is
  // not touched when the kind of row changes.
  auto* outputHolder = new QWidget;
  QVBoxLayout* outputRows = column(outputHolder, 0);
  const bool translationHere = deps_.liveTranslationAvailable;
  const auto buildOutput = [outputHolder, outputRows, &store, &appearance, translationHere] {
    // takeAt hands over the layout item but not its widget, so the two are disposed of separately.
    // The widget is deleted later because this can run inside the picker's own click: the write
    // changes the model, the signal leads here, and the click handler still uses the picker
    // afterwards.
    while (QLayoutItem* item = outputRows->takeAt(0)) {
      if (QWidget* old = item->widget()) old->deleteLater();
      delete item;
    }
    // Decides between two shapes from the model, the availability of translation and the capture
    // lock: a plain text value when there is nothing to choose, or a picker that may be disabled.
    const OutputModeRow shape =
        outputModeRow(store.selectedModel(), translationHere, orvane::isCaptureLocked(store));
    if (shape.isValueRow) {
      auto* row =
          new SettingsValueRow(SettingsText::outputModeTitle(), SettingsText::transcribeOnlyNote(),
                               QStringLiteral("rectangle.split.2x1"),
                               SettingsText::originalOnlyValue(), appearance, outputHolder);
      row->valueLabel().setObjectName(name("outputModeValue"));
      outputRows->addWidget(row);
      return;
    }
    auto* picker = new SegmentedControl(appearance);
    picker->setObjectName(name("outputModePicker"));
    picker->setAccessibleName(SettingsText::outputModeTitle());
    picker->setMinimumWidth(kOutputModePickerWidth);
    picker->setEnabled(shape.pickerEnabled);
    for (LiveOutputMode mode : allLiveOutputModes()) {
      QAbstractButton* option =
          picker->addSegment(static_cast<int>(mode), mode == LiveOutputMode::translation
                                                         ? SettingsText::translateOption()
                                                         : SettingsText::transcribeOption());
      option->setObjectName(name(mode == LiveOutputMode::translation ? "outputMode.translation"
                                                                     : "outputMode.transcription"));
    }
    // The mode is derived from the selected model and not stored beside it, so the picker cannot
    // drift from the model in use.
    picker->setChosenId(static_cast<int>(liveOutputMode(store.selectedModel())));
    TranslationSessionStore* session = &store;
    QObject::connect(picker, &SegmentedControl::segmentClicked, picker, [session, picker](int id) {
      outputModeBinding(*session).set(static_cast<LiveOutputMode>(id));
      // A dropped write shows the stored mode again; a kept one rebuilds the row.
      picker->setChosenId(static_cast<int>(liveOutputMode(session->selectedModel())));
    });
    outputRows->addWidget(new SettingsControlRow(
        SettingsText::outputModeTitle(), SettingsText::outputModeHelp(),
        QStringLiteral("rectangle.split.2x1"), 3, picker, appearance, outputHolder));
  };
  buildOutput();
  // The model and both capture states feed the row's shape, so a change in any of them rebuilds
  // it. The holder is the context, which ends the connections with the page.
  for (auto signal :
       {&TranslationSessionStore::selectedModelChanged, &TranslationSessionStore::isRunningChanged,
        &TranslationSessionStore::isStartingChanged}) {
    connect(&store, signal, outputHolder, buildOutput);
  }
  output->addRow(outputHolder);
  groups->addWidget(output);

  auto* permissions = new SettingsGroup(SettingsText::permissionsGroupTitle(), appearance, content);
  platform::Workspace* workspace = deps_.workspace;
  // Makes a click action for a given pane. It copies the workspace pointer instead of going
  // through the view, and without a workspace the action does nothing.
  const auto paneOpener = [workspace](platform::Workspace::SettingsPane pane) {
    return std::function<void()>([workspace, pane] {
      if (workspace) workspace->openSettingsPane(pane);
    });
  };
  // The permission rows are kept in members because their states arrive later; applyPermissions
  // tests each pointer, as the rows do not exist until this page has been built.
  captureRow_ = new SettingsPermissionRow(
      SettingsText::soundServerTitle(), SettingsText::soundServerDetail(),
      QStringLiteral("rectangle.dashed.badge.record"),
      paneOpener(platform::Workspace::SettingsPane::captureAccess), appearance);
  captureRow_->setObjectName(name("permission.captureAccess"));
  // Unlike its neighbours, this row's action starts the check-and-ask sequence instead of opening
  // a settings pane straight away.
  systemAudioRow_ = new SettingsPermissionRow(
      SettingsText::systemAudioRecordingTitle(), SettingsText::systemAudioRecordingDetail(),
      QStringLiteral("speaker.wave.2"), [this] { requestSystemAudio(); }, appearance);
  systemAudioRow_->setObjectName(name("permission.systemAudio"));
  // Starts empty and is hidden by applyPermissions until a system audio request has left a note.
  // It has no parent yet; the loop below adds it to the group.
  systemAudioNoteLabel_ =
      tokenLabel(QString(), DesignColor::textSecondary, DesignFont::footnote, appearance, nullptr);
  systemAudioNoteLabel_->setObjectName(name("systemAudioNote"));
  systemAudioNoteLabel_->setWordWrap(true);
  systemAudioNoteLabel_->setContentsMargins(0, 6, 0, 6);
  microphoneRow_ = new SettingsPermissionRow(
      SettingsText::microphoneTitle(), SettingsText::microphoneDetail(), QStringLiteral("mic"),
      paneOpener(platform::Workspace::SettingsPane::microphone), appearance);
  microphoneRow_->setObjectName(name("permission.microphone"));
  speechRow_ = new SettingsPermissionRow(
      SettingsText::speechRecognitionTitle(), SettingsText::speechRecognitionDetail(),
      QStringLiteral("quote.bubble"),
      paneOpener(platform::Workspace::SettingsPane::speechRecognition), appearance);
  speechRow_->setObjectName(name("permission.speechRecognition"));
  auto* footer = new QWidget;
  auto* footerRow = new QHBoxLayout(footer);
  footerRow->setContentsMargins(0, 8, 0, 8);
  QLabel* footnote =
      tokenLabel(SettingsText::permissionStatusFootnote(), DesignColor::textSecondary,
                 DesignFont::footnote, appearance, footer);
  footnote->setWordWrap(true);
  footerRow->setSpacing(6);
  footerRow->addWidget(symbolLabel(QStringLiteral("info.circle"), 13, DesignColor::textSecondary,
                                   appearance, footer),
                       0, Qt::AlignVCenter);
  footerRow->addWidget(footnote, 1);
  footerRow->addSpacing(16);
  auto* refresh = new WorkbenchCapsuleButton(SettingsText::refreshStatus(), false,
                                             DesignColor::accent, appearance, footer);
  refresh->setObjectName(name("refreshPermissions"));
  refresh->setToolTip(SettingsText::permissionStatusFootnote());
  connect(refresh, &QAbstractButton::clicked, this, [this] { refreshPermissions(); });
  footerRow->addWidget(refresh);
  for (QWidget* row :
       {static_cast<QWidget*>(captureRow_.data()), static_cast<QWidget*>(systemAudioRow_.data()),
        static_cast<QWidget*>(systemAudioNoteLabel_.data()),
        static_cast<QWidget*>(microphoneRow_.data()), static_cast<QWidget*>(speechRow_.data()),
        footer}) {
    permissions->addRow(row);
  }
  groups->addWidget(permissions);

  auto* assetsBlock = new QWidget(content);
  QVBoxLayout* assetRows = column(assetsBlock, 12);
  auto* assets =
      new SettingsGroup(SettingsText::requiredAssetsGroupTitle(), appearance, assetsBlock);
  assets->setObjectName(name("requiredAssets"));
  TranslationSessionStore* session = &store;
  auto* pack = new SettingsAssetAvailabilityRow(
      UIText::speechRecognitionPack(), [session] { session->relaunch(); },
      [session] { session->downloadModelAssets(IntelligenceModel::transcriptionOnly, false); },
      appearance);
  pack->setObjectName(name("speechRecognitionPack"));
  assets->addRow(pack);
  // Shows the pack's current availability and disables the whole group while a download request is
  // pending, which greys out the pack's buttons with it.
  const auto updateAssets = [assets, pack, &store] {
    pack->setAvailability(store.modelAvailability(IntelligenceModel::transcriptionOnly));
    assets->setEnabled(!store.modelAssetDownloadRequest().has_value());
  };
  connect(&store, &TranslationSessionStore::modelAvailabilityByModelIdChanged, assets,
          updateAssets);
  connect(&store, &TranslationSessionStore::modelAssetDownloadRequestChanged, assets, updateAssets);
  updateAssets();
  assetRows->addWidget(assets);
  // Placed beside the group, not inside it, so the footnote stays readable in its normal colour
  // while the group is disabled.
  auto* packLine = new QWidget(assetsBlock);
  auto* packRow = new QHBoxLayout(packLine);
  packRow->setContentsMargins(0, 0, 0, 0);
  packRow->setSpacing(6);
  packRow->addWidget(symbolLabel(QStringLiteral("internaldrive"), 13, DesignColor::textSecondary,
                                 appearance, packLine),
                     0, Qt::AlignTop);
  QLabel* packNote = tokenLabel(SettingsText::languagePackFootnote(), DesignColor::textSecondary,
                                DesignFont::footnote, appearance, packLine);
  packNote->setWordWrap(true);
  packRow->addWidget(packNote, 1);
  assetRows->addWidget(packLine);
  groups->addWidget(assetsBlock);
  return content;
}

// --- permissions ---

void SettingsView::refreshPermissions() {
  // Counted before the test below, so a call without a permission source is counted as well. In
  // that case no state changes and the rows are simply painted again from the members.
  ++probes_;
  if (!deps_.permissions) {
    applyPermissions();
    return;
  }
  // Answers hop to the main thread and reach only this view.
  const auto deliver = [this, alive = alive_](std::function<void()> apply) {
    // The flag is tested inside the posted call, on the main thread where the view is also
    // destroyed, so the view cannot vanish between the test and the use. Each answer stores its
    // state first and then repaints the rows.
    postToMainThread([alive, apply = std::move(apply), this] {
      if (!*alive) return;
      apply();
      applyPermissions();
    });
  };
  // Three independent questions. Each answer writes a field of its own, so they may arrive in any
  // order, and the rows fill in one by one instead of waiting for the slowest.
  deps_.permissions->captureAccess([deliver, this](bool granted) {
    deliver([this, granted] { captureAccess_ = captureAccessState(granted); });
  });
  deps_.permissions->microphoneStatus([deliver, this](PermissionStatus status) {
    deliver([this, status] { microphone_ = permissionState(status); });
  });
  deps_.permissions->speechRecognitionStatus([deliver, this](PermissionStatus status) {
    deliver([this, status] { speech_ = permissionState(status); });
  });
}

void SettingsView::applyPermissions() {
  // Paints the stored states into the rows and asks nothing itself, so it can be called whenever a
  // state changes or rows are new. Rows that do not exist are skipped, which lets answers arrive
  // while another page is showing.
  platform::Workspace* workspace = deps_.workspace;
  // Without a workspace every pane counts as missing.
  const auto hasPane = [workspace](platform::Workspace::SettingsPane pane) {
    return workspace != nullptr && workspace->hasSettingsPane(pane);
  };
  using Pane = platform::Workspace::SettingsPane;
  if (captureRow_) {
    captureRow_->setStatus(captureAccess_,
                           offersOpenSettings(captureAccess_, hasPane(Pane::captureAccess)));
  }
  // The sound server's answer, as on the sound-server row; its check also answers in its note.
  if (systemAudioRow_) {
    // The second argument does not depend on a settings pane here, because this row's button asks
    // for access itself; it is offered in every state except allowed.
    systemAudioRow_->setStatus(captureAccess_, captureAccess_ != SettingsPermissionState::allowed);
  }
  if (microphoneRow_) {
    microphoneRow_->setStatus(microphone_,
                              offersOpenSettings(microphone_, hasPane(Pane::microphone)));
  }
  if (speechRow_) {
    speechRow_->setStatus(speech_, offersOpenSettings(speech_, hasPane(Pane::speechRecognition)));
  }
  if (systemAudioNoteLabel_) {
    systemAudioNoteLabel_->setText(systemAudioNote_.value_or(QString()));
    systemAudioNoteLabel_->setVisible(systemAudioNote_.has_value());
  }
}

void SettingsView::requestSystemAudio() {
  // The outcome is settled in up to three steps. A first check that succeeds finishes at once. If
  // it fails, access is requested, and a grant finishes too. If the request also fails, a second
  // check has the last word, and only its refusal opens the settings pane.
  if (!deps_.permissions) return;
  SystemPermissions* permissions = deps_.permissions;
  platform::Workspace* workspace = deps_.workspace;
  const std::shared_ptr<bool> alive = alive_;
  // Hops to the main thread by itself, so each step may call it directly from whichever thread its
  // answer came on.
  const auto finish = [this, alive, workspace](bool granted) {
    postToMainThread([this, alive, workspace, granted] {
      if (!*alive) return;
      if (granted) {
        systemAudioNote_ = UIText::systemAudioAllowedText();
      } else {
        if (workspace)
          workspace->openSettingsPane(platform::Workspace::SettingsPane::captureAccess);
        systemAudioNote_ = UIText::screenRecordingPermissionHintText();
      }
      // The first call shows the note at once. The second asks for the states again, because the
      // answer received here is not written to captureAccess_ and the rows would otherwise keep
      // the old status.
      applyPermissions();
      refreshPermissions();
    });
  };
  // Check, ask, then check again before sending the user to the sound settings: the second
  // check lists the sound server's outputs, which the first may have missed while the server was
  // still starting. Each step is asked from the main thread, as the seam asks.
  const auto checkAgain = [alive, permissions, finish](bool requested) {
    if (requested) {
      finish(true);
      return;
    }
    // The flag is tested before each further step, so closing the view ends the sequence instead
    // of continuing it for nobody. The permission source is a copied pointer, so the step does not
    // read it through the view.
    postToMainThread([alive, permissions, finish] {
      if (*alive) permissions->captureAccess(finish);
    });
  };
  // The closures are copied into each callback, since this method has usually returned by the time
  // an answer comes.
  permissions->captureAccess([alive, permissions, finish, checkAgain](bool granted) {
    if (granted) {
      finish(true);
      return;
    }
    postToMainThread([alive, permissions, checkAgain] {
      if (*alive) permissions->requestCaptureAccess(checkAgain);
    });
  });
}

void SettingsView::applicationBecameActive() {
  // A permission may have been changed in the system settings while the application was in the
  // background, so the states are asked for again on return. Other contents show no permission
  // rows and skip it.
  if (content_ == SettingsContent::more) refreshPermissions();
}

// --- demo scroll ---

QWidget* SettingsView::scrollTarget(const QString& target) const {
  // Searches the whole page at any depth and returns the first match, or null when the current
  // content has no such block. A widget without the property reads as an empty string, so it does
  // not match a named target.
  if (!scroll_ || !scroll_->widget()) return nullptr;
  for (QWidget* child : scroll_->widget()->findChildren<QWidget*>()) {
    if (child->property(kScrollTargetProperty).toString() == target) return child;
  }
  return nullptr;
}

void SettingsView::startDemoScroll() {
  // Runs after every page build. Without a usable target in the user defaults nothing is
  // scheduled.
  const std::optional<QString> target =
      demoScrollTarget(deps_.defaults.stringValue(QString::fromLatin1(kDemoScrollKey)));
  if (!target) return;
  // The handle is kept so that showSection can cancel the call. The target is copied into the
  // closure because the local optional is gone when it runs, and the block is looked up only then,
  // on the page present at that time.
  demoScroll_ = deps_.scheduler.after(kDemoScrollDelay, [this, target = *target] {
    QWidget* block = scrollTarget(target);
    if (!block || !scroll_) return;
    // Applies any layout work still pending, so the position read next is the final one.
    if (QLayout* layout = scroll_->widget()->layout()) layout->activate();
    // The offset is measured within the page, which is the scroll bar's own scale: a block 600
    // below the top of the page gives a value of 600 and lands at the top of the viewport. The bar
    // limits the value to its range, so a block near the end stops lower down.
    const int top = block->mapTo(scroll_->widget(), QPoint(0, 0)).y();
    scroll_->verticalScrollBar()->setValue(top);
  });
}

}  // namespace orvane
