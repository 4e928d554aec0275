/*
 * Drives one settings window that is built on first need and then kept. Direct calls to open() and
 * the workbench's opener take the same path: pick the section, build the window if there is none,
 * collapse the shell, mark the settings as presented, then raise the window. Closing comes back
 * through the window's onClose, which ends the presentation and asks for the hint. None of this
 * starts until setStores() has supplied both stores.
 */
#include "ui/windows/settings_window_controller.h"

#include "foundation/user_defaults.h"
#include "session/translation_session_store.h"
#include "ui/windows/reply_assistant.h"
#include "ui/windows/workbench_model.h"

namespace orvane {

SettingsWindowController::SettingsWindowController(Dependencies dependencies, QObject* parent)
    : QObject(parent), deps_(std::move(dependencies)) {
  deps_.workbench.setSettingsOpener([this](SettingsSection section) { open(section); });
}

SettingsWindowController::~SettingsWindowController() {
  // The opener and onClose capture this controller, and the workbench is only referenced and may
  // live on, so both callbacks are emptied first.
  deps_.workbench.setSettingsOpener({});
  if (window_) window_->onClose = nullptr;
}

void SettingsWindowController::setStores(TranslationSessionStore* session, ReplyAssistant* assist) {
  session_ = session;
  assist_ = assist;
}

void SettingsWindowController::open(std::optional<SettingsSection> section) {
  // Both are QPointers: a store destroyed since setStores() reads as null here.
  if (!session_ || !assist_) return;
  if (section && *section != deps_.workbench.settingsSection()) {
    deps_.workbench.setSettingsSection(*section);
  }
  prepareWindow();
  if (deps_.setShellExpanded) deps_.setShellExpanded(false);
  deps_.workbench.setSettingsPresented(true);
  if (!window_) return;
  if (window_->isMinimized()) window_->restore();
  window_->bringToFront();
}

void SettingsWindowController::prepareWindow() {
  if (window_ || !session_ || !assist_) return;
  SettingsViewContext context{
      .session = session_,
      .assist = assist_,
      .workbench = &deps_.workbench,
      .developerOptions = developerOptionsEnabled(deps_.defaults),
      .reviewOnboarding =
          [this] {
            if (window_) window_->close();
            deps_.workbench.reopenOnboarding();
            if (deps_.setShellExpanded) deps_.setShellExpanded(true);
          },
  };
  window_ = deps_.makeWindow(context);
  if (window_) window_->onClose = [this] { windowWillClose(); };
}

void SettingsWindowController::windowWillClose() {
  deps_.workbench.setSettingsPresented(false);
  if (deps_.showStillInMenuBarHintOnce) deps_.showStillInMenuBarHintOnce();
}

bool showGistSetting(const UserDefaults& defaults) {
  return defaults.boolValue(SettingsWindowController::kShowGistKey).value_or(true);
}

bool developerOptionsEnabled(const QJsonValue& argument, bool forced) {
  if (forced) return true;
  if (argument.isBool()) return argument.toBool();
  QString text;
  if (argument.isString()) {
    text = argument.toString();
  } else if (argument.isDouble()) {
    // The command line turns "1" into a number; it still counts as the text it was.
    text = QString::number(argument.toDouble());
  } else {
    return false;
  }
  // Lower case first, then whole words: "TRUE" passes. The number 1 has become "1" and passes; 2
  // has become "2" and does not.
  text = text.toLower();
  return text == "yes" || text == "true" || text == "1";
}

bool developerOptionsEnabled(const UserDefaults& defaults) {
  return developerOptionsEnabled(
      defaults.argumentValue(SettingsWindowController::kDeveloperOptionsKey));
}

}  // namespace orvane
