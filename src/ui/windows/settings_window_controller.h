#pragma once

#include <QJsonValue>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "model/workbench_navigation.h"

class QWidget;

namespace orvane {

class ReplyAssistant;
class TranslationSessionStore;
class UserDefaults;
class WorkbenchModel;

// The application's one settings window, as the controller drives it. Closing only hides it.
class SettingsWindow {
 public:
  virtual ~SettingsWindow() = default;
  virtual bool isMinimized() const = 0;
  virtual void restore() = 0;
  // Shows the window in front and gives it the focus.
  virtual void bringToFront() = 0;
  virtual void close() = 0;
  // The user or close() is closing the window.
  std::function<void()> onClose;
};

// What the settings view is built with.
struct SettingsViewContext {
  TranslationSessionStore* session = nullptr;
  ReplyAssistant* assist = nullptr;
  WorkbenchModel* workbench = nullptr;
  bool developerOptions = false;
  // Replays the onboarding guide.
  std::function<void()> reviewOnboarding;
};

// Opens the one settings window at a section, builds it ahead of time when asked, collapses the
// notch shell while it is open and shows the still-in-menu-bar hint after the first close.
// Main thread only.
class SettingsWindowController final : public QObject {
  Q_OBJECT

 public:
  static constexpr const char* kFrameKey = "orvane.settings.window";
  static constexpr const char* kShowGistKey = "orvane.showGist";
  static constexpr const char* kDeveloperOptionsKey = "orvane.developerOptions";

  using WindowFactory = std::function<std::unique_ptr<SettingsWindow>(const SettingsViewContext&)>;

  struct Dependencies {
    WorkbenchModel& workbench;
    UserDefaults& defaults;
    WindowFactory makeWindow;
    // Expands (true) or collapses (false) the notch shell.
    std::function<void(bool)> setShellExpanded = {};
    // Shows the still-in-menu-bar hint unless it was shown before.
    std::function<void()> showStillInMenuBarHintOnce = {};
  };

  explicit SettingsWindowController(Dependencies dependencies, QObject* parent = nullptr);
  ~SettingsWindowController() override;

  // Set by the notch shell when it is shown; held weakly.
  void setStores(TranslationSessionStore* session, ReplyAssistant* assist);

  // Opens the window at `section`, or at the section shown last; nothing without the stores.
  void open(std::optional<SettingsSection> section = std::nullopt);
  // Builds the window without showing it; nothing when it exists or without the stores.
  void prepareWindow();

  SettingsWindow* window() const { return window_.get(); }

 private:
  void windowWillClose();

  Dependencies deps_;
  QPointer<TranslationSessionStore> session_;
  QPointer<ReplyAssistant> assist_;
  std::unique_ptr<SettingsWindow> window_;
};

// "orvane.showGist" when it holds a Bool; true otherwise.
bool showGistSetting(const UserDefaults& defaults);

// `forced`, else the launch argument: a Bool as it is, a text (or a number in its text form)
// true for "yes", "true" or "1" in any case; anything else false.
bool developerOptionsEnabled(const QJsonValue& argument, bool forced = false);
bool developerOptionsEnabled(const UserDefaults& defaults);

}  // namespace orvane
