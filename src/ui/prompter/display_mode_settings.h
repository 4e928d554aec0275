#pragma once

#include <QWidget>
#include <functional>

#include "foundation/notification_center.h"
#include "foundation/scheduler.h"
#include "model/answer_display_mode.h"
#include "platform/desktop/desktop_appearance.h"

class QComboBox;

namespace orvane {

namespace platform {
class ScreenList;
}

class BackgroundOpacityRow;
class PrompterModel;
class PrompterTextSettingsRows;
class SettingsControlRow;
class SettingsGroup;
class SettingsToggleRow;
class WorkbenchCapsuleButton;

// The display settings block: the rows of the display form in force (text rows; keep on top in
// the window; position reset, screen and background transparency off the notch; the way into
// the layout editor), following the form chosen anywhere. Every control writes at once.
class DisplayModeSettings final : public QWidget {
  Q_OBJECT

 public:
  struct Dependencies {
    PrompterModel& model;  // the layouts, and the user defaults the other settings live in
    const platform::ScreenList& screens;
    NotificationCenter& notifications;
    Scheduler& scheduler;
    platform::DesktopAppearance& appearance;
    // Forgets the form's saved frame; a shown window of that form goes back to its default.
    std::function<void(AnswerDisplayMode)> resetFrame;
    // Brings up the layout editor.
    std::function<void()> openLayout;
  };

  explicit DisplayModeSettings(Dependencies dependencies, QWidget* parent = nullptr);

  // The form whose rows show: the stored one, read again on every display notice.
  AnswerDisplayMode mode() const { return mode_; }

  SettingsGroup& group() const { return *group_; }
  PrompterTextSettingsRows& textRows() const { return *textRows_; }
  // Rows a form may leave out: none when the form in force does not show them.
  SettingsToggleRow* keepOnTopRow() const { return keepOnTop_; }
  SettingsControlRow* positionRow() const { return position_; }
  WorkbenchCapsuleButton* resetButton() const { return reset_; }
  SettingsControlRow* screenRow() const { return screen_; }
  QComboBox* screenPicker() const { return screenPicker_; }
  BackgroundOpacityRow* opacityRow() const { return opacity_; }
  SettingsControlRow& layoutRow() const { return *layout_; }
  WorkbenchCapsuleButton& editLayoutButton() const { return *editLayout_; }

 private:
  void rebuild();

  Dependencies deps_;
  AnswerDisplayMode mode_;
  SettingsGroup* group_ = nullptr;
  PrompterTextSettingsRows* textRows_ = nullptr;
  SettingsToggleRow* keepOnTop_ = nullptr;
  SettingsControlRow* position_ = nullptr;
  WorkbenchCapsuleButton* reset_ = nullptr;
  SettingsControlRow* screen_ = nullptr;
  QComboBox* screenPicker_ = nullptr;
  BackgroundOpacityRow* opacity_ = nullptr;
  SettingsControlRow* layout_ = nullptr;
  WorkbenchCapsuleButton* editLayout_ = nullptr;
  ObserverToken observer_;
};

}  // namespace orvane
