/*
 * Exercises the model against in-memory defaults, a local notification center and a hand-driven
 * scheduler. The fixture turns each layout or fit post into a line of text, so tests can check the
 * count, order and form of announcements next to Qt signal counts. The last tests cover how
 * PrompterSource picks live or sample content from the model's session and its forced-sample flag.
 */
#include "ui/windows/prompter_model.h"

#include <gtest/gtest.h>

#include <QSignalSpy>
#include <cmath>
#include <limits>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/manual_scheduler_fixture.h"
#include "support/qt_printing.h"
#include "ui/windows/prompter_source.h"

namespace orvane {
namespace {

// Records posts as "name form", for example "Orvane.prompterFitDidChange notch". Observers are
// registered in SetUp, before a test builds its model, so nothing the model posts is missed.
class PrompterModelTest : public test::ManualSchedulerTest {
 protected:
  void SetUp() override {
    for (const char* name : {kPrompterLayoutDidChange, kPrompterFitDidChange}) {
      tokens.push_back(
          center.addObserver(QString::fromLatin1(name), [this, name](const QVariantMap& info) {
            posts << QString::fromLatin1(name) + " " +
                         info.value(QString::fromLatin1(kPrompterNotificationObjectKey)).toString();
          }));
    }
  }

  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  std::vector<ObserverToken> tokens;
  QStringList posts;
};

// The three forms each take a different path: the notch starts from a stored layout, the window
// from undecodable bytes, and the caption bar is changed through the model.
TEST_F(PrompterModelTest, LayoutsLoadStoreAndAnnounceOnlyRealChanges) {
  // A stored layout that does not decode gives the default; the other forms still load.
  defaults->set(prompterLayoutKey(AnswerDisplayMode::window), QByteArray("not json"));
  PrompterLayout notch = PrompterLayout::defaults(AnswerDisplayMode::notch);
  notch.answerFontSize = 30;
  // Saved before the model exists, because the model reads its storage only while it is
  // constructed.
  PrompterLayoutStorage(*defaults).save(notch, AnswerDisplayMode::notch);

  PrompterModel model(*defaults, center);
  EXPECT_EQ(model.layout(AnswerDisplayMode::notch), notch.normalized(AnswerDisplayMode::notch));
  EXPECT_EQ(model.layout(AnswerDisplayMode::window),
            PrompterLayout::defaults(AnswerDisplayMode::window));

  QSignalSpy changed(&model, &PrompterModel::layoutsChanged);
  // The layout passed equals the loaded one once normalised, so setLayout returns before it
  // signals or posts.
  model.setLayout(notch, AnswerDisplayMode::notch);
  EXPECT_EQ(changed.count(), 0);
  EXPECT_TRUE(posts.isEmpty());

  PrompterLayout bar = PrompterLayout::defaults(AnswerDisplayMode::captionBar);
  bar.answerFontSize = 99;  // clamped
  model.setLayout(bar, AnswerDisplayMode::captionBar);
  EXPECT_EQ(model.layout(AnswerDisplayMode::captionBar).answerFontSize, 40);
  // Read through a fresh storage object to prove that the clamped value was saved, not only held
  // in memory.
  EXPECT_EQ(PrompterLayoutStorage(*defaults).load(AnswerDisplayMode::captionBar).answerFontSize,
            40);
  EXPECT_EQ(posts, QStringList{"Orvane.prompterLayoutDidChange captionBar"});

  // A reset always announces and removes what is stored.
  model.resetLayout(AnswerDisplayMode::window);
  EXPECT_FALSE(defaults->contains(prompterLayoutKey(AnswerDisplayMode::window)));
  EXPECT_EQ(posts.last(), "Orvane.prompterLayoutDidChange window");
  // One signal from the caption bar change and one from the window reset, although the window
  // already had its default layout.
  EXPECT_EQ(changed.count(), 2);
}

TEST_F(PrompterModelTest, FitReportsFollowTheLastOwner) {
  PrompterModel model(*defaults, center);
  const QUuid first = QUuid::createUuid();
  const QUuid second = QUuid::createUuid();
  const auto notch = AnswerDisplayMode::notch;
  const double inf = std::numeric_limits<double>::infinity();
  // Each pair breaks a different check: zero, negative, infinite and not a number. They are
  // refused before the owner is queued, so no report appears.
  for (auto [natural, viewport] :
       std::vector<std::pair<double, double>>{{0, 10}, {10, -1}, {inf, 10}, {10, std::nan("")}}) {
    model.reportFit(first, notch, natural, viewport);
  }
  EXPECT_EQ(model.fitReport(notch), std::nullopt);
  EXPECT_TRUE(posts.isEmpty());

  model.reportFit(first, notch, 300, 200);
  // Both differences, 0.9 and 0.5, have to be below one for the report to be dropped.
  model.reportFit(first, notch, 300.9, 200.5);  // under a point: dropped
  EXPECT_EQ(posts.size(), 1);
  model.reportFit(first, notch, 301, 200);  // exactly a point: replaces
  EXPECT_EQ(posts.size(), 2);
  model.reportFit(second, notch, 100, 100);  // a new owner takes over although smaller
  EXPECT_EQ(model.fitReport(notch), (PrompterFitReport{100, 100}));
  // The first owner is no longer last in the queue, so its 500 is kept without a post and shows up
  // once the second owner leaves.
  model.reportFit(first, notch, 500, 200);  // an earlier owner: stored silently
  EXPECT_EQ(posts.size(), 3);
  EXPECT_EQ(model.fitReport(notch), (PrompterFitReport{100, 100}));
  // An id that never reported matches no entry, so nothing is removed or posted.
  model.removeFitOwner(QUuid::createUuid(), notch);
  EXPECT_EQ(posts.size(), 3);
  model.removeFitOwner(second, notch);
  EXPECT_EQ(posts.size(), 4);
  EXPECT_EQ(posts.last(), "Orvane.prompterFitDidChange notch");
  EXPECT_EQ(model.fitReport(notch), (PrompterFitReport{500, 200}));
  model.removeFitOwner(first, notch);
  EXPECT_EQ(model.fitReport(notch), std::nullopt);
}

// Contrasts values that signal only on a real change with the selection, which signals on every
// write.
TEST_F(PrompterModelTest, ObservedValuesSignalAsDescribed) {
  PrompterModel model(*defaults, center);
  QSignalSpy controls(&model, &PrompterModel::controlsVisibleChanged);
  QSignalSpy selection(&model, &PrompterModel::selectionChanged);
  QSignalSpy clock(&model, &PrompterModel::captureClockChanged);
  // The controls start hidden, so this call changes nothing; of the three calls only the next one
  // signals.
  model.setControlsVisible(false);
  model.setControlsVisible(true);
  model.setControlsVisible(true);
  EXPECT_EQ(controls.count(), 1);
  model.setSelection(model.selection());  // written whole: always signals
  EXPECT_EQ(selection.count(), 1);

  model.updateCaptureClock(true, false, scheduler.now());
  const auto started = model.captureClock().runningSince;
  advance(5);
  // Still running five seconds later: the start time is kept, the clock compares equal and no
  // signal follows.
  model.updateCaptureClock(true, false, scheduler.now());
  EXPECT_EQ(model.captureClock().runningSince, started);
  EXPECT_EQ(clock.count(), 1);
  // Pausing moves the five seconds run so far into `accumulated`; the stop below clears them.
  // Start, pause and stop make the three signals.
  model.updateCaptureClock(true, true, scheduler.now());
  EXPECT_DOUBLE_EQ(model.captureClock().accumulated, 5);
  model.updateCaptureClock(false, false, scheduler.now());
  EXPECT_DOUBLE_EQ(model.captureClock().accumulated, 0);
  EXPECT_EQ(clock.count(), 3);
}

TEST_F(PrompterModelTest, TheSourceIsTheSampleWithoutASessionOrWhenForced) {
  PrompterModel model(*defaults, center);
  EXPECT_TRUE(PrompterSource::from(model, nullptr).isSample());
  model.setForcesSample(true);
  EXPECT_TRUE(PrompterSource::from(model, nullptr).isSample());
}

}  // namespace
}  // namespace orvane

namespace orvane {
namespace {

// Borrows the store fixture for a real session that a test can destroy midway.
class PrompterSourceSessionTest : public test::TranslationSessionStoreTest {};

TEST_F(PrompterSourceSessionTest, LiveWhileTheSessionLivesAndTheSampleOnceItIsGone) {
  auto modelDefaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model(*modelDefaults, center);
  NullReplyAssistant assistant;
  model.setSession(&makeStore());
  PrompterSource source = PrompterSource::from(model, &assistant);
  ASSERT_FALSE(source.isSample());
  EXPECT_EQ(source.live->session, store.get());
  EXPECT_EQ(source.live->assistant, &assistant);

  model.setForcesSample(true);
  EXPECT_TRUE(PrompterSource::from(model, &assistant).isSample());
  model.setForcesSample(false);

  // Destroying the store clears the weak pointers, so the source made earlier stays live but reads
  // a null session, while a newly made one falls back to the sample.
  store.reset();
  EXPECT_EQ(model.session(), nullptr);
  EXPECT_EQ(source.live->session, nullptr);
  EXPECT_TRUE(PrompterSource::from(model, &assistant).isSample());
}

}  // namespace
}  // namespace orvane
