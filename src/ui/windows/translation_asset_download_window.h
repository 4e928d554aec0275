#pragma once

#include <QDialog>
#include <functional>

#include "ui/windows/translation_asset_download_window_controller.h"

class QCloseEvent;

namespace orvane {

// The small language-pack window: the pair, a busy indicator with the progress text, and Cancel
// (also on Escape). It only shows what its controller decided and forwards input.
class TranslationAssetDownloadWindow : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kWidth = 420;
  static constexpr int kHeight = 180;

  TranslationAssetDownloadWindow(const TranslationAssetDownloadTexts& texts,
                                 std::function<bool()> shouldClose, std::function<void()> cancel);

  // Closes for good, without asking.
  void closeNow();

 protected:
  void closeEvent(QCloseEvent* event) override;
  void reject() override;

 private:
  std::function<bool()> shouldClose_;
  std::function<void()> cancel_;
  bool closing_ = false;
};

}  // namespace orvane
