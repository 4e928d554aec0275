#pragma once

#include <QPointer>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/design/design_color.h"

class QAbstractButton;
class QHBoxLayout;
class QLabel;
class QPushButton;

namespace orvane {

namespace platform {
class DesktopAppearance;
}

class AppUpdateChecker;
struct AppUpdateNotice;
class WorkbenchCapsuleButton;
class WorkbenchModel;

// What the banner shows for a notice: the available form (arrow, accent, medium text, outlined
// Download) or the required form (exclamation, amber, semibold, filled Download, amber border).
struct AppUpdateBannerLook {
  QString text;
  QString symbol;
  ColorToken symbolColor;
  bool semibold = false;
  bool filledDownload = false;
  bool border = false;

  static AppUpdateBannerLook of(const AppUpdateNotice& notice);
};

// The row under the work window's top bar that announces a newer release, with Download (opens
// its address) and a close button (dismisses it at the checker). Takes no space without a
// notice, and none on the live step.
class AppUpdateBanner final : public QWidget {
  Q_OBJECT

 public:
  struct Dependencies {
    // Null while benching: no banner at all.
    AppUpdateChecker* checker = nullptr;
    // The work window's steps; null: every step.
    const WorkbenchModel* workbench = nullptr;
    platform::DesktopAppearance& appearance;
    std::function<void(const QUrl&)> openUrl;
  };

  explicit AppUpdateBanner(Dependencies dependencies, QWidget* parent = nullptr);
  ~AppUpdateBanner() override;

  // Whether the banner is meant to show now (it may still wait to be laid out).
  bool isShown() const;
  QLabel& textLabel() const { return *text_; }
  QAbstractButton& downloadButton() const;
  QPushButton& dismissButton() const { return *dismiss_; }
  std::optional<AppUpdateBannerLook> look() const;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void render();

  QPointer<AppUpdateChecker> checker_;
  const WorkbenchModel* workbench_;
  platform::DesktopAppearance& appearance_;
  std::function<void(const QUrl&)> openUrl_;
  QWidget* row_;
  QLabel* symbol_;
  QLabel* text_;
  WorkbenchCapsuleButton* download_ = nullptr;
  QPushButton* dismiss_;
  QHBoxLayout* rowLayout_;
};

}  // namespace orvane
