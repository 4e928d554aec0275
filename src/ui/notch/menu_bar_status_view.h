#pragma once

#include <QAbstractButton>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "foundation/scheduler.h"
#include "ui/design/design_color.h"
#include "ui/notch/capture_phase.h"

class QLabel;

namespace orvane {

namespace platform {
class DesktopAppearance;
}
class TranslationSessionStore;

ColorToken menuBarStateDotColor(CapturePhase phase);

// What one of the popover's large buttons shows.
struct IconPanelButtonContent {
  QString systemImage;
  QString title;
  QString subtitle;  // not shown when empty
  ColorToken tint;
  bool isSelected = false;
  bool isEnabled = true;

  friend bool operator==(const IconPanelButtonContent&, const IconPanelButtonContent&) = default;
};
// Start, cancel, stop or finishing; disabled only while finishing.
IconPanelButtonContent menuBarMainButton(CapturePhase phase, const QString& statusMessage);
IconPanelButtonContent menuBarOpenPanelButton();
// Only while running; enabled unless finishing.
std::optional<IconPanelButtonContent> menuBarPauseButton(const CaptureControlState& state,
                                                         const QString& statusMessage);

struct MenuBarChip {
  QString text;
  QString systemImage;
  ColorToken tint;
  QString help;
};
MenuBarChip menuBarSettingsChip();
MenuBarChip menuBarQuitChip();

// A large button's label: icon, title, optional subtitle and a trailing chevron, on the
// interactive surface; the whole row is the click area.
class IconPanelButtonLabel : public QAbstractButton {
 public:
  IconPanelButtonLabel(const platform::DesktopAppearance& appearance, QWidget* parent = nullptr);
  void setContent(const IconPanelButtonContent& content);
  const IconPanelButtonContent& content() const { return content_; }
  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void leaveEvent(QEvent* event) override;

 private:
  const platform::DesktopAppearance& appearance_;
  IconPanelButtonContent content_;
  bool hovering_ = false;
};

// The content of the menu-bar popover: brand header with the session's state, the settings and
// quit chips, and the card with start or stop, open panel and pause or resume. Keeps no state:
// every label follows the session. Main thread only.
class MenuBarStatusView : public QWidget {
 public:
  static constexpr int kWidth = 350;

  struct Dependencies {
    TranslationSessionStore& session;
    const platform::DesktopAppearance& appearance;
    // Expands the notch shell.
    std::function<void()> openPanel = {};
    // The application's start, the prepare page's; none: the session store's own.
    std::function<void()> startSession = {};
    // Presents the settings window without choosing a section.
    std::function<void()> openSettings = {};
    // The application's quit path, which asks first while a session runs.
    std::function<void()> requestQuit = {};
  };

  explicit MenuBarStatusView(Dependencies dependencies, QWidget* parent = nullptr);

  CapturePhase phase() const;
  IconPanelButtonLabel* mainButton() const { return mainButton_; }
  IconPanelButtonLabel* openPanelButton() const { return openPanelButton_; }
  IconPanelButtonLabel* pauseButton() const { return pauseButton_; }
  QAbstractButton* settingsChip() const { return settingsChip_; }
  QAbstractButton* quitChip() const { return quitChip_; }
  QLabel* statusLabel() const { return status_; }
  ColorToken stateDotColor() const { return menuBarStateDotColor(phase()); }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void refresh();

  Dependencies deps_;
  QPointer<TranslationSessionStore> session_;
  QWidget* dot_ = nullptr;
  QLabel* title_ = nullptr;
  QLabel* status_ = nullptr;
  QAbstractButton* settingsChip_ = nullptr;
  QAbstractButton* quitChip_ = nullptr;
  IconPanelButtonLabel* mainButton_ = nullptr;
  IconPanelButtonLabel* openPanelButton_ = nullptr;
  IconPanelButtonLabel* pauseButton_ = nullptr;
  QWidget* card_ = nullptr;
};

}  // namespace orvane
