#pragma once

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

#include "foundation/scheduler.h"
#include "platform/translation/translation_engine.h"
#include "translation/language_pack_preparation.h"
#include "translation/translation_asset_downloader.h"

namespace orvane {

class TranslationAssetDownloadWindow;

// Runs one language-pack request: the window, and the preparation that makes the pair ready and
// then watches its status every 0.5 s until the pack is installed (on Linux a person installs
// the package the window names). A close or cancel reports a cancellation; the window itself
// closes through dismiss(), and not before a running preparation has ended. Deletes itself
// once its window is closed. Main thread only.
class TranslationAssetDownloadWindowController : public QObject {
  Q_OBJECT

 public:
  using Request = TranslationAssetDownloader::Request;
  using Completion = TranslationAssetDownloader::Completion;

  TranslationAssetDownloadWindowController(Request request, Completion completion,
                                           platform::TranslationEngine& engine,
                                           Scheduler& scheduler);
  ~TranslationAssetDownloadWindowController() override;

  // Shows the window and starts the preparation.
  void open();
  void dismiss();
  void finishPreparation();
  // The close button: reports a cancellation and keeps the window (dismiss() closes it).
  bool windowShouldClose();
  // The Cancel button and Escape.
  void cancel();

  bool isPreparing() const { return isPreparing_; }
  bool dismissalRequested() const { return dismissalRequested_; }
  bool isWindowOpen() const { return window_ != nullptr; }
  TranslationAssetDownloadWindow* window() const { return window_; }
  const TranslationAssetDownloadTexts& texts() const { return texts_; }

 private:
  static QCoro::Task<void> prepare(QPointer<TranslationAssetDownloadWindowController> controller,
                                   Request request, Completion completion,
                                   std::shared_ptr<platform::TranslationSession> session,
                                   platform::TranslationEngine& engine, Scheduler& scheduler);
  void closeWindow();

  Request request_;
  Completion completion_;
  platform::TranslationEngine& engine_;
  Scheduler& scheduler_;
  TranslationAssetDownloadTexts texts_;
  TranslationAssetDownloadWindow* window_ = nullptr;
  std::function<void()> cancelSession_;
  bool isPreparing_ = false;
  bool dismissalRequested_ = false;
};

// The presenting operation the downloader is made with: a window per request; without an
// on-device translator it fails at once with engineUnavailable and shows nothing.
TranslationAssetDownloader::Present makeTranslationAssetDownloadPresenter(
    platform::TranslationEngine& engine, Scheduler& scheduler);

}  // namespace orvane
