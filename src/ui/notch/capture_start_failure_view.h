#pragma once

#include <QWidget>
#include <optional>

#include "model/start_failure_recovery.h"

class QLabel;
class QAbstractButton;

namespace orvane {

namespace platform {
class DesktopAppearance;
}

// The card of a failed capture start: the warning symbol, the message, the offered recovery
// and a close button. It only renders; the panel content decides what the buttons do.
class CaptureStartFailureView : public QWidget {
  Q_OBJECT

 public:
  static constexpr double kCornerRadius = 14;
  static constexpr int kShadowRadius = 12;
  static constexpr int kShadowOffsetY = 4;
  static constexpr double kShadowOpacity = 0.08;

  explicit CaptureStartFailureView(platform::DesktopAppearance& appearance,
                                   QWidget* parent = nullptr);

  void setContent(const QString& message, std::optional<StartFailureRecovery> recoveryAction);
  QString message() const;
  // The recovery button, present only while a recovery is offered.
  QAbstractButton* recoveryButton() const;
  QAbstractButton* dismissButton() const;

  bool hasHeightForWidth() const override { return true; }
  int heightForWidth(int width) const override;
  QSize sizeHint() const override;

 signals:
  void recoverRequested(StartFailureRecovery action);
  void dismissRequested();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  void applyColors();

  platform::DesktopAppearance& appearance_;
  QLabel* symbol_;
  QLabel* message_;
  QAbstractButton* recovery_;
  QAbstractButton* dismiss_;
  std::optional<StartFailureRecovery> action_;
};

}  // namespace orvane
