/*
 * Runs the downloader with a presenter that shows nothing and keeps each request and its
 * completion, so a test can answer when it likes, late or twice. Work posted to the main thread
 * waits in a manual scheduler until the test runs it, which makes the moment between a
 * cancellation and its effect visible. The number of dismissals shows whether the window would
 * have been closed exactly once.
 */
#include "translation/translation_asset_downloader.h"

#include <gtest/gtest.h>

#include "support/manual_scheduler_fixture.h"

namespace orvane {
namespace {

using Result = TranslationAssetDownloader::Result;

const Result kCancelled = std::unexpected(TranslationServiceError::cancelled());

// A presenting operation that only records, so the downloader is seen on its own.
struct RecordingPresenter {
  std::vector<TranslationAssetDownloader::Request> requests;
  std::vector<TranslationAssetDownloader::Completion> completions;
  int dismissals = 0;

  TranslationAssetDownloader::Present present() {
    // The presenter and the dismissals it returns point back to this object, so it must stay in
    // place for as long as the downloader can call them.
    return [this](const TranslationAssetDownloader::Request& request,
                  TranslationAssetDownloader::Completion completion) {
      requests.push_back(request);
      completions.push_back(std::move(completion));
      return [this] { ++dismissals; };
    };
  }
};

class DownloaderTest : public test::ManualSchedulerTest {
 protected:
  QCoro::Task<Result> download(CancellationToken token = {}) {
    return downloader.download(LanguageOption::english(), LanguageOption::korean(),
                               TranslationQuality::realtime, token);
  }

  // Declared before the downloader and so destroyed after it: with a request still open, the
  // downloader's destructor calls a dismissal that counts here.
  RecordingPresenter presenter;
  TranslationAssetDownloader downloader{scheduler, presenter.present()};
};

TEST_F(DownloaderTest, ASuccessfulPreparationEndsTheCallAndDismisses) {
  auto task = download();
  // The task runs up to its first wait as soon as it is created, so the request is there before
  // the scheduler has run.
  ASSERT_EQ(presenter.requests.size(), 1u);
  EXPECT_EQ(presenter.requests[0].source, LanguageOption::english());
  presenter.completions[0](Result{});
  const auto result = test::runUntilDone(task, scheduler);
  ASSERT_TRUE(result);
  EXPECT_TRUE(result->has_value());
  EXPECT_EQ(presenter.dismissals, 1);
  EXPECT_FALSE(downloader.currentRequest());
}

TEST_F(DownloaderTest, ASecondDownloadWhileBusyFailsAtOnceAndLeavesTheFirst) {
  auto first = download();
  // The stored first request makes this call return before it creates or presents a request of its
  // own.
  const auto second = test::runUntilDone(download(), scheduler);
  ASSERT_TRUE(second);
  EXPECT_EQ(*second, kCancelled);
  EXPECT_EQ(presenter.requests.size(), 1u);
  EXPECT_EQ(presenter.dismissals, 0);
  ASSERT_TRUE(downloader.currentRequest());
  // The first call can still succeed, so the refused one took neither its request nor its reply.
  presenter.completions[0](Result{});
  EXPECT_TRUE(test::runUntilDone(first, scheduler)->has_value());
}

TEST_F(DownloaderTest, CancellingTheCallerEndsTheDownloadThroughTheMainThread) {
  CancellationToken token;
  auto task = download(token);
  token.cancel();
  EXPECT_TRUE(downloader.currentRequest());  // not yet: the cancellation is queued
  // Running the scheduler delivers the queued cancellation, which completes the request, dismisses
  // the window and resumes the call.
  const auto result = test::runUntilDone(task, scheduler);
  ASSERT_TRUE(result);
  EXPECT_EQ(*result, kCancelled);
  EXPECT_EQ(presenter.dismissals, 1);
}

TEST_F(DownloaderTest, AnAlreadyCancelledCallerPresentsNothing) {
  CancellationToken token;
  token.cancel();
  // The token is checked before anything else, so the presenter is never reached.
  EXPECT_EQ(*test::runUntilDone(download(token), scheduler), kCancelled);
  EXPECT_TRUE(presenter.requests.empty());
}

TEST_F(DownloaderTest, AStaleCompletionDoesNotTouchTheNewRequest) {
  auto first = download();
  presenter.completions[0](kCancelled);
  test::runUntilDone(first, scheduler);
  auto second = download();
  // This completion carries the first request's id, which no longer matches the current one, so
  // its success is ignored.
  presenter.completions[0](Result{});  // late, for the first request
  EXPECT_TRUE(downloader.currentRequest());
  EXPECT_EQ(downloader.currentRequest()->id, presenter.requests[1].id);
  presenter.completions[1](kCancelled);
  EXPECT_EQ(*test::runUntilDone(second, scheduler), kCancelled);
}

TEST_F(DownloaderTest, ACompletionDuringPresentDismissesAtOnce) {
  int dismissed = 0;
  TranslationAssetDownloader immediate(
      scheduler, [&](const TranslationAssetDownloader::Request&,
                     TranslationAssetDownloader::Completion completion) {
        // Answers before the dismissal exists, so completing the request has nothing to close. The
        // downloader sees afterwards that its request is gone and calls the returned dismissal
        // itself, which makes the count 1.
        completion(std::unexpected(TranslationServiceError::engineUnavailable()));
        return TranslationAssetDownloader::Dismiss([&] { ++dismissed; });
      });
  const auto result =
      test::runUntilDone(immediate.download(LanguageOption::english(), LanguageOption::korean(),
                                            TranslationQuality::realtime),
                         scheduler);
  // The reply was resolved before the call began to wait for it, and the result still arrives.
  EXPECT_EQ(*result, std::unexpected(TranslationServiceError::engineUnavailable()));
  EXPECT_EQ(dismissed, 1);
}

}  // namespace
}  // namespace orvane
