#pragma once

#include <QPointer>
#include <functional>

#include "model/model_availability.h"
#include "ui/design/settings_control_row.h"
#include "ui/design/settings_permission_state.h"

class QLabel;
class QAbstractButton;
class QProgressBar;

namespace orvane {

// A permission: its state as a coloured word with its symbol, and "Open Sound Settings" where
// the state asks for it and `openSettings` is given.
class SettingsPermissionRow : public SettingsControlRow {
  Q_OBJECT

 public:
  SettingsPermissionRow(const QString& title, const QString& detail, const QString& systemImage,
                        std::function<void()> openSettings, platform::DesktopAppearance& appearance,
                        QWidget* parent = nullptr);

  // `offersButton`: whether the button shows for this state.
  void setStatus(SettingsPermissionState status, bool offersButton);
  SettingsPermissionState status() const { return status_; }
  QLabel& stateLabel() const { return *state_; }
  QAbstractButton& openButton() const { return *open_; }

 private:
  void applyColors();

  QLabel* state_;
  QAbstractButton* open_;
  SettingsPermissionState status_ = SettingsPermissionState::unknown;
  platform::DesktopAppearance& appearance_;
};

// A language pack's availability: a spinner while checking or downloading, else Reopen when the
// application must be reopened (and can be), else Download or Retry, else the status word.
class SettingsAssetAvailabilityRow : public SettingsControlRow {
  Q_OBJECT

 public:
  SettingsAssetAvailabilityRow(const QString& title, std::function<void()> relaunch,
                               std::function<void()> download,
                               platform::DesktopAppearance& appearance, QWidget* parent = nullptr);

  void setAvailability(const ModelAvailability& availability);
  QLabel& statusLabel() const { return *status_; }
  // Null unless shown.
  QAbstractButton* actionButton() const;
  bool showsProgress() const;

 private:
  std::function<void()> relaunch_;
  std::function<void()> download_;
  QLabel* status_;
  QProgressBar* progress_;
  QAbstractButton* button_;
  ModelAvailability availability_;
  platform::DesktopAppearance& appearance_;
};

}  // namespace orvane
