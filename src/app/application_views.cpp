#include "app/application_views.h"

#include <QLabel>
#include <QVBoxLayout>

#include "session/translation_session_store.h"
#include "ui/settings/settings_window_view.h"
#include "windows/qt_settings_window.h"

namespace orvane::application_views {

namespace {

class NoAnswerWindows final : public AnswerDisplay {
 public:
  void setYieldingToShell(bool) override {}
  bool isNotchPanelVisible() const override { return false; }
  void showAnswerDisplay(ReplyAssistant*) override {}
};

}  // namespace

NotchShellController::ViewFactory shellContent() { return {}; }

MenuBarPanelController::PopoverContentFactory trayPopoverContent() {
  return [](TranslationSessionStore* session) -> std::unique_ptr<QWidget> {
    auto label = std::make_unique<QLabel>();
    label->setAlignment(Qt::AlignCenter);
    const auto title = [session] {
      return trayTitle(session ? trayState(session->isRunning(), session->isPaused())
                               : TrayState::idle);
    };
    label->setText(title());
    if (session != nullptr) {
      QLabel* raw = label.get();
      const auto refresh = [raw, title] { raw->setText(title()); };
      QObject::connect(session, &TranslationSessionStore::isRunningChanged, raw, refresh);
      QObject::connect(session, &TranslationSessionStore::isPausedChanged, raw, refresh);
    }
    return label;
  };
}

SettingsWindowController::WindowFactory settingsWindow(UserDefaults& defaults) {
  return [&defaults](const SettingsViewContext& context) -> std::unique_ptr<SettingsWindow> {
    auto view = std::make_unique<SettingsWindowView>(*context.workbench, context.reviewOnboarding);
    return std::make_unique<QtSettingsWindow>(defaults, std::move(view));
  };
}

std::unique_ptr<AnswerDisplay> answerDisplay() { return std::make_unique<NoAnswerWindows>(); }

}  // namespace orvane::application_views
