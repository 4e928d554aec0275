#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "platform/desktop/desktop_appearance.h"
#include "ui/design/settings_permission_state.h"
#include "ui/settings/settings_pages.h"
#include "ui/settings/settings_view_model.h"

class QScrollArea;
class QAbstractButton;
class QLabel;

namespace orvane {

class SettingsPermissionRow;
class SystemPermissions;
class TranslationSessionStore;
class UserDefaults;
class WorkbenchModel;

namespace platform {
class Workspace;
}

// The settings page for every section without an editor of its own: one scrolling column per
// section (a new section starts at its top) with the sound section, the more section and the
// pages the composition root hands in. It keeps the disclosure states across sections, probes
// the permissions on each entry into "more" and on activation while "more" shows, and scrolls to
// the block named by "orvane.display.demoScroll" 0.7 s after a section shows.
class SettingsView final : public QWidget {
  Q_OBJECT

 public:
  static constexpr const char* kDemoScrollKey = "orvane.display.demoScroll";
  static constexpr Duration kDemoScrollDelay = std::chrono::milliseconds(700);

  struct Dependencies {
    TranslationSessionStore& session;
    // The section binding: the view shows its section and writes `persona` or `layout`.
    WorkbenchModel& workbench;
    platform::DesktopAppearance& appearance;
    Scheduler& scheduler;
    // "orvane.jevEnabled" and the demo scroll's key.
    UserDefaults& defaults;
    // None: the permission rows read "Check in Settings".
    SystemPermissions* permissions = nullptr;
    // Opens settings pages and the legal link; none: no such buttons.
    platform::Workspace* workspace = nullptr;
    std::function<void()> reviewOnboarding = {};
    // The menu's keys with their titles, in the menu's order.
    QList<ShortcutEntry> menuShortcuts = {};
    std::optional<QString> shortVersion = std::nullopt;
    std::optional<QString> build = std::nullopt;
    QUrl siteUrl = {};
    // Whether live translation runs here (the output mode picker needs it).
    bool liveTranslationAvailable = true;
    QString systemSummary = {};
    QStringList limitationNotices = {};
    SettingsPageFactories pages = {};
  };

  explicit SettingsView(Dependencies dependencies, QWidget* parent = nullptr);
  ~SettingsView() override;

  SettingsContent content() const { return content_; }
  QScrollArea& scrollArea() const { return *scroll_; }
  bool isCaptureLocked() const;

  // Asks the system for the three probed permissions; the rows follow the answers.
  void refreshPermissions();
  int permissionProbeCount() const { return probes_; }
  SettingsPermissionState captureAccess() const { return captureAccess_; }
  SettingsPermissionState microphone() const { return microphone_; }
  SettingsPermissionState speechRecognition() const { return speech_; }
  std::optional<QString> systemAudioNote() const { return systemAudioNote_; }
  // The computer-audio check of its row: the note, then a refresh; refused: the sound settings.
  void requestSystemAudio();

  bool isShortcutsExpanded() const { return shortcutsExpanded_; }
  bool isTroubleshootingExpanded() const { return troubleshootingExpanded_; }
  // The block a demo scroll aims at, when it is in the shown section.
  QWidget* scrollTarget(const QString& name) const;

  // The application became active: the permissions are probed again while "more" shows.
  void applicationBecameActive();

 private:
  void showSection(SettingsSection section);
  QWidget* buildContent(SettingsContent content, QWidget* parent);
  QWidget* buildSound(QWidget* parent);
  QWidget* buildMore(QWidget* parent);
  QWidget* buildPage(SettingsSection section, QWidget* parent);
  QWidget* buildAbout(QWidget* parent);
  QWidget* buildTroubleshooting(QWidget* parent);
  QWidget* disclosure(const QString& name, const QString& title, const QString& symbol,
                      bool& expanded, QWidget* content, QWidget* parent);
  void applyPermissions();
  void startDemoScroll();

  Dependencies deps_;
  SettingsContent content_ = SettingsContent::language;
  QScrollArea* scroll_ = nullptr;
  TimerHandle demoScroll_;
  bool shortcutsExpanded_ = false;
  bool troubleshootingExpanded_ = false;
  int probes_ = 0;
  SettingsPermissionState captureAccess_ = SettingsPermissionState::unknown;
  SettingsPermissionState microphone_ = SettingsPermissionState::unknown;
  SettingsPermissionState speech_ = SettingsPermissionState::unknown;
  std::optional<QString> systemAudioNote_;
  QPointer<SettingsPermissionRow> captureRow_;
  QPointer<SettingsPermissionRow> systemAudioRow_;
  QPointer<SettingsPermissionRow> microphoneRow_;
  QPointer<SettingsPermissionRow> speechRow_;
  QPointer<QLabel> systemAudioNoteLabel_;
  // Answers of an earlier view never reach a new one.
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace orvane
