/*
 * Checks the measuring scroll container from the outside: edge fades, hugging, height reports and
 * the pause in following the tail. Containers built by the fixture share its scheduler and model,
 * and those given a sink append to one report list, where an empty entry is a withdrawal. Time
 * moves only when a test advances the manual scheduler, so the pause and the scroll back are
 * stepped exactly. Content grows in a fixed order: change the height, deliver the posted layout
 * events, then measure again.
 */
#include "ui/prompter/prompter_fit_scroll.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <memory>

#include "foundation/notification_center.h"
#include "foundation/user_defaults.h"
#include "ui/windows/prompter_model.h"

namespace orvane {
namespace {

// One row of the fade table; `expected` holds the top fade, then the bottom one.
struct FadeCase {
  bool followsTail;
  bool fadesBottom;
  double natural;
  double viewport;
  PrompterFitFades expected;
};

class PrompterFitFadesTest : public ::testing::TestWithParam<FadeCase> {};

TEST_P(PrompterFitFadesTest, FadesOnlyEdgesWhereContentIsCutOff) {
  const FadeCase& c = GetParam();
  EXPECT_EQ(prompterFitFades(c.followsTail, c.fadesBottom, c.natural, c.viewport), c.expected);
}

// The pair 301 and 301.5 against a viewport of 300 pins the tolerance: one point of overflow draws
// no fade, one and a half points do. With 400 against 300, following the tail fades only the top
// even when the bottom fade is asked for.
INSTANTIATE_TEST_SUITE_P(Cases, PrompterFitFadesTest,
                         ::testing::Values(FadeCase{true, false, 301, 300, {0, 0}},
                                           FadeCase{true, false, 301.5, 300, {22, 0}},
                                           FadeCase{true, true, 400, 300, {22, 0}},
                                           FadeCase{false, true, 301.5, 300, {0, 22}},
                                           FadeCase{false, false, 400, 300, {0, 0}},
                                           FadeCase{false, true, 300, 300, {0, 0}}));

TEST(PrompterFitScrollTailTest, FourPointsFromTheEndStillCountAsTheTail) {
  EXPECT_FALSE(prompterScrolledAwayFromTail(996, 1000));
  EXPECT_TRUE(prompterScrolledAwayFromTail(995.5, 1000));
}

// Content of a set height, as a growing answer is.
class Block : public QWidget {
 public:
  explicit Block(int height) : height_(height) {
    // Never squeezed: the scroll area gives the content its full height.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  }
  // The new size hint reaches the surrounding layout only through a posted request, so callers
  // must deliver events before they measure.
  void setHeight(int height) {
    height_ = height;
    updateGeometry();
  }
  QSize sizeHint() const override { return QSize(300, height_); }

 private:
  int height_;
};

class PrompterFitScrollTest : public ::testing::Test {
 protected:
  // `block` points into the content made last, so a second call redirects `grow` to the newer
  // container. The sink captures the fixture, which therefore has to outlive the container.
  std::unique_ptr<PrompterFitScroll> make(AnswerDisplayMode mode, int height, bool withSink = true,
                                          bool hugs = false) {
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    block = new Block(height);
    layout->addWidget(block);
    PrompterFitScroll::Options options{.mode = mode, .followsTail = true, .hugsContent = hugs};
    PrompterFitSink sink;
    if (withSink) {
      sink = [this](std::optional<PrompterFitReport> fit) { reports.push_back(fit); };
    }
    // The model is passed even when there is a sink, so a test can check that reports then go to
    // the sink alone.
    return std::make_unique<PrompterFitScroll>(options, content, sink, &model, scheduler, false);
  }
  // Delivers posted events without running an event loop.
  static void settle() {
    for (int i = 0; i < 3; ++i) QCoreApplication::sendPostedEvents();
  }
  // Layout has to settle between the new height and the measuring, or the container would read the
  // old geometry. Works only on the container made last.
  void grow(PrompterFitScroll& scroll, int height) {
    block->setHeight(height);
    settle();
    scroll.remeasure();
  }

  // Declaration order matters: the model is built from the defaults and the notification center,
  // so both must be initialised before it.
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  NotificationCenter center;
  PrompterModel model{*defaults, center};
  Block* block = nullptr;
  std::vector<std::optional<PrompterFitReport>> reports;
};

// A cap taken from a natural height of 0 would pin the container at no height, so the cap waits
// for the first real measurement.
TEST_F(PrompterFitScrollTest, HuggingCapsAtTheNaturalHeightOnlyOnceMeasured) {
  auto scroll = make(AnswerDisplayMode::window, 0, true, true);
  EXPECT_EQ(scroll->natural(), 0);
  EXPECT_EQ(scroll->maximumHeight(), QWIDGETSIZE_MAX) << "nothing measured: no cap";
  grow(*scroll, 120);
  EXPECT_EQ(scroll->natural(), 120);
  EXPECT_EQ(scroll->maximumHeight(), 120);
  EXPECT_EQ(scroll->sizeHint().height(), 120);
}

TEST_F(PrompterFitScrollTest, TheWindowAndBarFormsNeverReportNorWithdraw) {
  for (const AnswerDisplayMode mode : {AnswerDisplayMode::window, AnswerDisplayMode::captionBar}) {
    auto scroll = make(mode, 100);
    scroll->resize(300, 200);
    scroll->show();
    grow(*scroll, 400);
    // Destroying the container inside the loop covers withdrawal too: even an empty optional would
    // leave an entry in `reports`.
    scroll.reset();
  }
  EXPECT_TRUE(reports.empty());
  EXPECT_FALSE(model.fitReport(AnswerDisplayMode::window).has_value());
}

// The extra need is added to the natural height and leaves the viewport alone: 90 + 30 gives 120
// against an unchanged 200.
TEST_F(PrompterFitScrollTest, TheNotchFormReportsBeforeItIsShownAndAddsTheExtraNeed) {
  auto scroll = make(AnswerDisplayMode::notch, 90);
  ASSERT_FALSE(reports.empty()) << "measured before shown still reports";
  ASSERT_TRUE(reports.back().has_value());
  EXPECT_EQ(reports.back()->natural, 90);
  scroll->resize(300, 200);
  scroll->show();
  EXPECT_EQ(reports.back(), (PrompterFitReport{90, 200}));
  scroll->setExtraNeeded(30);
  EXPECT_EQ(reports.back(), (PrompterFitReport{120, 200}));
  scroll.reset();
  EXPECT_FALSE(reports.back().has_value()) << "the sink hears the withdrawal";
  EXPECT_FALSE(model.fitReport(AnswerDisplayMode::notch).has_value()) << "the model hears nothing";
}

// Two containers share the model, each under its own owner. The later report {50, 100} wins while
// its container lives, and removing that container brings back the earlier {90, 200} without a new
// measurement.
TEST_F(PrompterFitScrollTest, WithoutASinkTheModelHoldsTheReportUnderItsOwner) {
  auto scroll = make(AnswerDisplayMode::notch, 90, false);
  scroll->resize(300, 200);
  scroll->show();
  EXPECT_EQ(model.fitReport(AnswerDisplayMode::notch), (PrompterFitReport{90, 200}));
  auto other = make(AnswerDisplayMode::notch, 50, false);
  other->resize(300, 100);
  other->show();
  EXPECT_EQ(model.fitReport(AnswerDisplayMode::notch), (PrompterFitReport{50, 100}));
  other.reset();
  EXPECT_EQ(model.fitReport(AnswerDisplayMode::notch), (PrompterFitReport{90, 200}));
  scroll.reset();
  EXPECT_FALSE(model.fitReport(AnswerDisplayMode::notch).has_value());
}

TEST_F(PrompterFitScrollTest, AContainerHiddenBehindAnotherTabWithdrawsUntilItShowsAgain) {
  for (const bool withSink : {true, false}) {
    SCOPED_TRACE(withSink ? "fit sink" : "model");
    reports.clear();
    QWidget window;
    auto* layout = new QVBoxLayout(&window);
    auto* tab = new QWidget;
    auto* tabLayout = new QVBoxLayout(tab);
    auto scroll = make(AnswerDisplayMode::notch, 90, withSink);
    // The layout gives the container a Qt parent, which deletes it along with the stack window;
    // keeping the unique_ptr as owner would delete it twice.
    PrompterFitScroll* container = scroll.release();
    tabLayout->addWidget(container);
    layout->addWidget(tab);
    window.resize(300, 200);
    window.show();
    settle();
    const auto current = [&]() -> std::optional<PrompterFitReport> {
      if (withSink) return reports.back();
      return model.fitReport(AnswerDisplayMode::notch);
    };
    ASSERT_TRUE(current().has_value());
    EXPECT_EQ(current()->natural, 90);

    tab->hide();
    EXPECT_FALSE(current().has_value()) << "hidden behind another tab: withdrawn";
    // Growing while hidden separates measuring from reporting: the height of 300 must stay
    // unreported now and be the one sent when the tab returns, not the old 90.
    grow(*container, 300);
    EXPECT_FALSE(current().has_value()) << "no report while hidden, though it was measured";

    tab->show();
    settle();
    ASSERT_TRUE(current().has_value()) << "back on screen: reports again";
    EXPECT_EQ(current()->natural, 300);

    // The container loses visibility here as well, but its tab is still the current one, so this
    // must not count as a withdrawal.
    window.hide();
    EXPECT_TRUE(current().has_value()) << "the whole window going away keeps the report";
  }
}

// Text arrives letter by letter, yet the height changes only when a line is added, so the
// notifications are bounded by the growth in points. Counting starts before the container exists,
// so its first reports fall under the same bound.
TEST_F(PrompterFitScrollTest, AStreamedAnswerNotifiesAtMostOncePerPointOfGrowth) {
  int notifications = 0;
  const ObserverToken token = center.addObserver(QString::fromLatin1(kPrompterFitDidChange),
                                                 [&](const QVariantMap&) { ++notifications; });
  auto* content = new QWidget;
  auto* layout = new QVBoxLayout(content);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* label = new QLabel;
  label->setWordWrap(true);
  layout->addWidget(label);
  PrompterFitScroll scroll({.mode = AnswerDisplayMode::notch, .hugsContent = true}, content, {},
                           &model, scheduler, false);
  scroll.resize(300, 400);
  scroll.show();
  settle();
  const double before = scroll.natural();
  const QString answer = QStringLiteral(
      "I led the logistics team that cut shipping time by a third, and I learned to plan "
      "with the warehouse before promising dates to customers.");
  for (qsizetype i = 1; i <= answer.size(); ++i) {
    label->setText(answer.left(i));
    settle();
  }
  const double growth = scroll.natural() - before;
  EXPECT_GT(growth, 20);
  EXPECT_LE(notifications, growth + 1);
}

// Starts with content 1000 high in a viewport of 200, which puts the tail at scroll value 1000 -
// 200 = 800.
class PrompterFitScrollFollowTest : public PrompterFitScrollTest {
 protected:
  void SetUp() override {
    scroll = make(AnswerDisplayMode::window, 1000);
    scroll->resize(300, 200);
    scroll->show();
    settle();
    scroll->remeasure();
  }
  QScrollBar& bar() { return *scroll->scrollArea()->verticalScrollBar(); }
  void advance(double seconds) { scheduler.advance(secondsToDuration(seconds)); }

  // Declared in the derived fixture, so it is destroyed before the scheduler and model that the
  // container uses.
  std::unique_ptr<PrompterFitScroll> scroll;
};

// Setting the bar from outside the container counts as a user scroll. After growth to 1100 the
// tail lies at 900, so the way back from 300 has its midpoint at 600. The check at 0.125 seconds
// is half of the 0.25 second scroll, and 0.2 more runs past its end.
TEST_F(PrompterFitScrollFollowTest, ScrollingUpStopsFollowingUntilThreeSecondsLater) {
  ASSERT_TRUE(scroll->isFollowing());
  EXPECT_EQ(bar().value(), 800) << "the tail is in view";
  EXPECT_EQ(scroll->fades(), (PrompterFitFades{22, 0}));

  bar().setValue(300);  // the user reads back
  EXPECT_FALSE(scroll->isFollowing());
  grow(*scroll, 1100);
  EXPECT_EQ(bar().value(), 300) << "streaming leaves the reader where they are";
  advance(2.9);
  EXPECT_FALSE(scroll->isFollowing());
  advance(0.1);
  EXPECT_TRUE(scroll->isFollowing());
  advance(0.125);
  EXPECT_GT(bar().value(), 300 + (900 - 300) / 2) << "an ease-out is past halfway at half time";
  EXPECT_LT(bar().value(), 900);
  advance(0.2);
  EXPECT_EQ(bar().value(), 900);
}

// At 790 the visible bottom is 990, ten points short, so following stops; at 797 it is 997, within
// the four points, so it resumes without the wait. Five more seconds would reveal a resume timer
// still pending.
TEST_F(PrompterFitScrollFollowTest, BackWithinFourPointsResumesAtOnce) {
  bar().setValue(790);
  EXPECT_FALSE(scroll->isFollowing());
  bar().setValue(797);
  EXPECT_TRUE(scroll->isFollowing());
  grow(*scroll, 1050);
  EXPECT_EQ(bar().value(), 850);
  advance(5);
  EXPECT_EQ(bar().value(), 850) << "no late scroll back";
}

// The jump is checked before any time is advanced, so it must be immediate and not the eased
// scroll. Advancing afterwards shows that the earlier pause no longer moves the bar.
TEST_F(PrompterFitScrollFollowTest, ANewRoundJumpsToTheTail) {
  bar().setValue(100);
  ASSERT_FALSE(scroll->isFollowing());
  scroll->setRoundKey(QStringLiteral("next question"));
  EXPECT_TRUE(scroll->isFollowing());
  EXPECT_EQ(bar().value(), 800);
  advance(5);
  EXPECT_EQ(bar().value(), 800);
}

// The same kind of bar movement that pauses the window form must leave the notch form following.
TEST_F(PrompterFitScrollFollowTest, TheNotchFormNeverTracksUserScrolls) {
  auto notch = make(AnswerDisplayMode::notch, 1000);
  notch->resize(300, 200);
  notch->show();
  settle();
  notch->scrollArea()->verticalScrollBar()->setValue(100);
  EXPECT_TRUE(notch->isFollowing());
}

}  // namespace
}  // namespace orvane
