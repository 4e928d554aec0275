/*
 * Tests the free decision functions first, then the modal page, then the assembled shell view. The
 * fixture puts computed geometry into one NotchShellState, builds a view over it, and counts
 * toggles, collapses and content builds through the callbacks. Reduce Motion is on by default, so
 * an expansion is finished when setExpanded returns; the animation test turns it off and advances
 * the scheduler by hand. Views made in the same test share the state, so an expansion left on
 * carries over to the next view. The last test saves images and compares nothing.
 */
#include "ui/notch/notch_shell_view.h"

#include <gtest/gtest.h>

#include "platform/desktop/clipboard.h"

#include <QApplication>
#include <QDir>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <limits>

#include "platform/desktop/notch_simulation.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_screens.h"
#include "ui/notch/caption_line_view.h"
#include "ui/notch/notch_page.h"
#include "ui/windows/notch_shell_geometry.h"
#include "ui/windows/notch_shell_state.h"

#ifndef ORVANE_SCREENSHOT_DIR
// The build may set the directory; this fallback is relative to the working directory of the run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The point is in the widget's own coordinates. Events go straight to the widget, so a tap shows
// what its handler does, not which widget a real click would hit.
void tap(QWidget* widget, QPoint at) {
  const QPointF local(at);
  const QPointF global = widget->mapToGlobal(local);
  QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, local, global, Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &release);
}

// Walks up the parent chain, starting with the widget itself, so a widget counts as inside itself.
bool isInside(const QWidget* widget, const QWidget* ancestor) {
  for (const QWidget* w = widget; w != nullptr; w = w->parentWidget()) {
    if (w == ancestor) return true;
  }
  return false;
}

platform::DisplayScreen plainScreen() {
  return test::FakeScreens::plain(platform::Rect{0, 0, 1440, 900});
}

// A notch simulated on the same 1440 x 900 frame as the plain screen; the tests expect a band of
// 37 and a pill 304 wide from it.
platform::DisplayScreen notchedScreen() {
  return platform::simulatedNotchedScreen({1440, 900}, platform::Rect{0, 0, 1440, 900});
}

// Sets the values one at a time, so a view already connected to the state would lay out after each
// change. makeView calls this before the view exists.
void applyGeometry(NotchShellState& state, const platform::DisplayScreen& screen) {
  const auto geometry = computeShellGeometry(screen, WorkbenchStep::live);
  state.setTopBandHeight(geometry.topBandHeight);
  state.setNotchWidth(geometry.notchWidth);
  state.setCollapsedSize(geometry.collapsedSize);
  state.setExpandedSize(geometry.expandedSize);
}

// The raw and display texts are set alike, so a row reads the same whichever it draws.
CaptionLine line(const QString& source, const QString& translation) {
  CaptionLine result;
  result.id = QUuid::createUuid();
  result.sourceText = result.sourceDisplayText = source;
  result.translatedText = result.translatedDisplayText = translation;
  return result;
}

// Stands in for the panel content: the collapse button when it is handed over, and two caption
// rows.
struct StandInContent {
  Scheduler& scheduler;
  platform::DesktopAppearance& appearance;
  RecordingClipboard clipboard = {};
  // Belongs to the view that handed it over, so it is valid only while that view lives.
  QWidget* received = nullptr;
  // Counts across all views of a test: a second view that builds its content brings it to 2.
  int built = 0;

  NotchShellView::ContentFactory factory() {
    // Captures this object, which therefore has to outlive the views that use the factory.
    return [this](QWidget* parent, QWidget* accessory) {
      ++built;
      received = accessory;
      auto* content = new QWidget(parent);
      auto* column = new QVBoxLayout(content);
      column->setContentsMargins(0, 8, 0, 8);
      column->setSpacing(8);
      auto* row = new QHBoxLayout();
      row->addStretch();
      row->addWidget(accessory);
      // Joining the column moves the accessory under this content widget, which is why the
      // collapse button can later be found inside the content.
      column->addLayout(row);
      column->addWidget(
          new CaptionLineView(line(QStringLiteral("今日はお時間をいただきありがとうございます。"),
                                   QStringLiteral("Thank you for taking the time today.")),
                              true, false, scheduler, appearance, clipboard, content));
      column->addWidget(
          new CaptionLineView(line(QStringLiteral("まず自己紹介をお願いできますか"),
                                   QStringLiteral("Could you start by introducing yourself")),
                              true, true, scheduler, appearance, clipboard, content));
      // Takes up the spare height, so the rows keep to the top.
      column->addStretch();
      return content;
    };
  }
};

class NotchShellViewTest : public test::TranslationSessionStoreTest {
 protected:
  test::FakeDesktopAppearance appearance{true, true};  // dark, Reduce Motion
  NotchShellState state;
  // Refers to the appearance above, so it has to be declared after it.
  StandInContent stand{scheduler, appearance};
  int toggles = 0;
  int collapses = 0;

  std::unique_ptr<NotchShellView> makeView(const platform::DisplayScreen& screen,
                                           TranslationSessionStore* session = nullptr) {
    // The geometry comes first, so the view's first layout already has the right sizes.
    applyGeometry(state, screen);
    auto view = std::make_unique<NotchShellView>(
        NotchShellView::Dependencies{.state = state,
                                     .session = session,
                                     .scheduler = scheduler,
                                     .appearance = appearance,
                                     .toggle = [this] { ++toggles; },
                                     .collapse = [this] { ++collapses; },
                                     .makeContent = stand.factory()});
    const auto expanded = state.expandedSize();
    // The view has the expanded size even while collapsed; the body is then a small shape at the
    // top centre.
    view->resize(int(expanded.width), int(expanded.height));
    return view;
  }

  // Puts the view on a coloured desk with a border of 40 at the sides and below, so the
  // transparent area around the outline can be seen in the image.
  void grab(QWidget& view, const char* name) {
    QWidget desk;
    desk.setAutoFillBackground(true);
    QPalette palette = desk.palette();
    palette.setColor(QPalette::Window, QColor(0x5B, 0x6F, 0x86));
    desk.setPalette(palette);
    const auto expanded = state.expandedSize();
    desk.resize(int(expanded.width) + 80, int(expanded.height) + 40);
    view.setParent(&desk);
    view.setGeometry(40, 0, int(expanded.width), int(expanded.height));
    desk.show();
    // Lets the show, layout and paint events run before the image is taken.
    QApplication::processEvents();
    QDir().mkpath(ORVANE_SCREENSHOT_DIR);
    const QString file = QStringLiteral(ORVANE_SCREENSHOT_DIR "/%1.png").arg(name);
    EXPECT_TRUE(desk.grab().toImage().save(file)) << file.toStdString();
    // The desk is on the stack and deletes its children, while the caller's unique_ptr owns the
    // view; it has to be taken back before the desk goes.
    view.setParent(nullptr);
  }
};

TEST(NotchShellDecisionsTest, ShapeDotAndAvailableHeight) {
  EXPECT_EQ(notchShellShape(true), (NotchShape{12, 26}));
  EXPECT_EQ(notchShellShape(false), (NotchShape{6, 13}));
  // A paused session also counts as running.
  EXPECT_EQ(notchStatusDot(true, true), NotchStatusDot::paused);
  EXPECT_EQ(notchStatusDot(true, false), NotchStatusDot::running);
  EXPECT_EQ(notchStatusDot(false, false), NotchStatusDot::idle);
  const auto secondary = ColorToken::fixed(0x9EB8CC);
  EXPECT_EQ(notchStatusDotColor(NotchStatusDot::paused, secondary), DesignColor::paused);
  EXPECT_EQ(notchStatusDotColor(NotchStatusDot::running, secondary), DesignColor::success);
  // The token is fully opaque, so scaling it by 0.7 gives 0.7 itself.
  EXPECT_EQ(notchStatusDotColor(NotchStatusDot::idle, secondary), secondary.withOpacity(0.7));
  EXPECT_EQ(notchShellAvailableHeight(600, 37), 563);
  // A band taller than the shell would leave -7, which is raised to 0.
  EXPECT_EQ(notchShellAvailableHeight(30, 37), 0);
  const auto collapsed = notchShellLayers(0);
  EXPECT_TRUE(collapsed.pillTakesClicks);
  EXPECT_FALSE(collapsed.columnTakesClicks);
  EXPECT_EQ(collapsed.columnOpacity, 0);
  const auto expanded = notchShellLayers(1);
  EXPECT_FALSE(expanded.pillTakesClicks);
  EXPECT_TRUE(expanded.columnTakesClicks);
  EXPECT_EQ(expanded.pillOpacity, 0);
  EXPECT_EQ(expanded.backdropOpacity, 1);
}

TEST(NotchShellDecisionsTest, ThePillPutsItsPiecesAroundTheNotch) {
  const auto notched = notchPillLayout(304, 37, 200);
  EXPECT_TRUE(notched.hasNotch);
  EXPECT_EQ(notched.dot.left(), 12);
  EXPECT_LT(notched.dot.right(), notched.notch.left());
  // The 104 not covered by the notch is split evenly, so it starts at 52.
  EXPECT_EQ(notched.notch, QRectF(52, 0, 200, 37));
  EXPECT_EQ(notched.chevron.right(), 304 - 12);
  EXPECT_TRUE(notched.title.isEmpty());
  // A band height of 0 alone marks a screen without a notch; the notch width is not looked at
  // then.
  const auto plain = notchPillLayout(200, 0, 0);
  EXPECT_FALSE(plain.hasNotch);
  EXPECT_EQ(plain.dot.left(), 14);
  EXPECT_EQ(plain.chevron.right(), 200 - 14);
  EXPECT_EQ(plain.title.left(), plain.dot.right() + 8);
  EXPECT_TRUE(plain.notch.isEmpty());
}

TEST(NotchPageTest, CardCaps) {
  // 500 less 20 is 480, below the maximum of 600. The next two, 130 and -20, are raised to the
  // floor of 160, and without a limit the maximum stands.
  EXPECT_EQ(notchPageCardHeightCap(500, 600), 480);
  EXPECT_EQ(notchPageCardHeightCap(150, 600), 160);
  EXPECT_EQ(notchPageCardHeightCap(0, 600), 160);
  EXPECT_EQ(notchPageCardHeightCap(kInfinity, 600), 600);
  // Neither this widget nor an ancestor has the property, so there is no limit.
  QWidget outside;
  EXPECT_EQ(notchPageAvailableHeight(&outside), kInfinity);
}

TEST(NotchPageTest, ScrimTapClosesOnlyWhenAllowedAndThePageIsBuiltOnlyWhileShown) {
  ManualScheduler scheduler;
  // Reduce Motion is left at its default here; the fade checked below depends on it being off.
  test::FakeDesktopAppearance appearance(true);
  QWidget host;
  host.resize(680, 600);
  // The host plays the part of the shell's column: the page reads its limit from this property,
  // and 500 gives a cap of 480.
  host.setProperty(kNotchPageAvailableHeightProperty, 500.0);
  int built = 0;
  const auto page = [&built] {
    ++built;
    return std::make_unique<QLabel>(QStringLiteral("Delete company?"));
  };
  NotchPage sticky(host, {.maxWidth = 420, .maxHeight = 600, .dismissOnScrimTap = false}, page,
                   scheduler, appearance);
  EXPECT_EQ(sticky.cardHeightCap(), 480);
  // Constructing the page must not call the factory.
  EXPECT_EQ(sticky.pageContent(), nullptr);
  sticky.setPresented(true);
  EXPECT_EQ(built, 1);
  ASSERT_NE(sticky.pageContent(), nullptr);
  EXPECT_LE(sticky.cardRect().width(), 420);
  // This corner point is on the scrim: the same tap closes the second page below.
  tap(&sticky, QPoint(5, 5));
  EXPECT_TRUE(sticky.isPresented());

  // The first page stays presented on the same host. That does not disturb this one, since each
  // tap is sent to a page directly.
  NotchPage closing(host, {.maxWidth = 420, .maxHeight = 600, .dismissOnScrimTap = true}, page,
                    scheduler, appearance);
  std::vector<bool> changes;
  closing.onPresentedChanged = [&changes](bool shown) { changes.push_back(shown); };
  closing.setPresented(true);
  // Long enough for the fade-in to have ended.
  scheduler.advance(std::chrono::milliseconds(250));
  EXPECT_EQ(closing.presence(), 1);
  tap(&closing, closing.cardRect().center());  // on the card: stays
  EXPECT_TRUE(closing.isPresented());
  tap(&closing, QPoint(5, 5));
  EXPECT_FALSE(closing.isPresented());
  // It fades out over 0.2 s, then lets its content go.
  EXPECT_NE(closing.pageContent(), nullptr);
  // Halfway through the fade, so the value lies strictly between its ends; the 150 ms that follow
  // go past the end.
  scheduler.advance(std::chrono::milliseconds(100));
  EXPECT_GT(closing.presence(), 0);
  EXPECT_LT(closing.presence(), 1);
  scheduler.advance(std::chrono::milliseconds(150));
  EXPECT_EQ(closing.presence(), 0);
  EXPECT_EQ(closing.pageContent(), nullptr);
  // The callback reports the presentation as well as the close by the tap, each once.
  EXPECT_EQ(changes, (std::vector<bool>{true, false}));
  // The cap follows a later change of the host's property: 130 is raised to 160.
  host.setProperty(kNotchPageAvailableHeightProperty, 150.0);
  EXPECT_EQ(closing.cardHeightCap(), 160);
}

TEST(NotchPageTest, WithoutAPageOnlyTheScrimShowsAndATapAnywhereClosesIt) {
  ManualScheduler scheduler;
  // With Reduce Motion the page is fully present right after setPresented and can be rendered at
  // once.
  test::FakeDesktopAppearance appearance(true, true);
  QWidget host;
  host.resize(680, 600);
  NotchPage empty(
      host, {.maxWidth = 420, .maxHeight = 600, .dismissOnScrimTap = true},
      [] { return std::unique_ptr<QWidget>(); }, scheduler, appearance);
  empty.setPresented(true);
  EXPECT_EQ(empty.pageContent(), nullptr);
  EXPECT_FALSE(empty.showsCard());
  QImage image(empty.size(), QImage::Format_ARGB32_Premultiplied);
  // The scrim is translucent, so it needs one even colour below it for two pixels to be
  // comparable.
  image.fill(Qt::white);
  empty.render(&image);
  // The middle, where a card would be, is the scrim over the white below.
  EXPECT_EQ(image.pixelColor(340, 300), image.pixelColor(4, 4));
  // The centre of the 680 x 600 host counts as scrim when there is no card.
  tap(&empty, QPoint(340, 300));
  EXPECT_FALSE(empty.isPresented());
}

TEST_F(NotchShellViewTest, APlainScreenShowsThePillWithTheNameAndGivesTheCollapseButtonAway) {
  auto view = makeView(plainScreen());
  EXPECT_EQ(state.collapsedSize(), (platform::Size{200, 30}));
  EXPECT_EQ(view->topBand(), nullptr);
  // Builds the content at once, without a paint or an expansion.
  view->content();
  ASSERT_NE(stand.received, nullptr);
  // The button sits in the accessory, and the content has taken in the accessory, so both checks
  // hold.
  EXPECT_TRUE(isInside(view->collapseButton(), stand.received));
  EXPECT_TRUE(isInside(view->collapseButton(), view->content()));
  EXPECT_EQ(view->bodyRect().size(), QSize(200, 30));
  EXPECT_EQ(view->currentShape(), (NotchShape{6, 13}));
  EXPECT_EQ(view->pill()->toolTip(), "Click to expand");
  EXPECT_EQ(view->pill()->accessibleName(), "Orvane");
  EXPECT_EQ(view->pill()->accessibleDescription(), "Expands the panel");
  // The centre of the 200 x 30 pill. The callback only counts, so the state stays collapsed.
  tap(view->pill(), QPoint(100, 15));
  EXPECT_EQ(toggles, 1);
  // click() works on a button that is not visible, so the column need not be open.
  view->collapseButton()->click();
  EXPECT_EQ(collapses, 1);
  EXPECT_EQ(view->collapseButton()->toolTip(), "Collapse (Esc)");
}

TEST_F(NotchShellViewTest, ANotchedScreenPutsTheCollapseButtonInTheBand) {
  auto view = makeView(notchedScreen());
  EXPECT_EQ(state.topBandHeight(), 37);
  EXPECT_EQ(state.collapsedSize(), (platform::Size{304, 37}));
  ASSERT_NE(view->topBand(), nullptr);
  view->content();
  ASSERT_NE(stand.received, nullptr);
  // The accessory is handed over on a notched screen too, but hidden, so content can place it
  // without knowing about the notch.
  EXPECT_FALSE(stand.received->isVisibleTo(view.get()));
  EXPECT_TRUE(isInside(view->collapseButton(), view->topBand()));
  EXPECT_FALSE(isInside(view->collapseButton(), view->content()));
  const auto labels = view->topBand()->findChildren<QLabel*>();
  ASSERT_EQ(labels.size(), 1);
  EXPECT_EQ(labels.front()->text(), "Orvane");
}

TEST_F(NotchShellViewTest, BothStatesStayBuiltAndOnlyTheShownOneTakesClicks) {
  auto view = makeView(notchedScreen());
  // Kept for comparison: the same pointer after reopening shows that the content was not rebuilt.
  QWidget* content = view->content();
  EXPECT_FALSE(view->expandedColumn()->isVisibleTo(view.get()));
  EXPECT_TRUE(view->expandedColumn()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_FALSE(view->pill()->testAttribute(Qt::WA_TransparentForMouseEvents));

  state.setExpanded(true);  // Reduce Motion: at once
  EXPECT_TRUE(view->expandedColumn()->isVisibleTo(view.get()));
  EXPECT_FALSE(view->expandedColumn()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_TRUE(view->pill()->testAttribute(Qt::WA_TransparentForMouseEvents));
  EXPECT_EQ(view->currentShape(), (NotchShape{12, 26}));
  EXPECT_EQ(view->bodyRect().size(),
            QSize(int(state.expandedSize().width), int(state.expandedSize().height)));
  // The content does not carry the property; the lookup climbs to the column, where the view
  // stores the expanded height less the band of 37.
  EXPECT_EQ(notchPageAvailableHeight(content), state.expandedSize().height - 37);

  state.setExpanded(false);
  state.setExpanded(true);
  EXPECT_EQ(view->content(), content);
  EXPECT_EQ(stand.built, 1);
}

TEST_F(NotchShellViewTest, TheContentIsBuiltOnceAfterThePillIsPaintedOrAtTheFirstExpansion) {
  auto painted = makeView(plainScreen());
  EXPECT_EQ(stand.built, 0);
  painted->show();
  QApplication::processEvents();
  // Makes sure a paint has happened even if the event loop delivered none.
  painted->repaint();
  // The pill's frame first; the content on the scheduler's next turn.
  EXPECT_EQ(stand.built, 0);
  scheduler.runPending();
  EXPECT_EQ(stand.built, 1);
  EXPECT_TRUE(isInside(painted->collapseButton(), painted->content()));
  EXPECT_TRUE(painted->content()->isVisibleTo(painted->expandedColumn()));
  // The content exists now, so another paint must not post a second build.
  painted->repaint();
  scheduler.runPending();
  EXPECT_EQ(stand.built, 1);
  // This view listens to the same state, so it goes before the second one is opened.
  painted.reset();

  // Folded and never painted (the answers hold the notch): built when it opens.
  auto opened = makeView(notchedScreen());
  // Making a collapsed view builds nothing; the 1 is from the first view.
  EXPECT_EQ(stand.built, 1);
  state.setExpanded(true);
  EXPECT_EQ(stand.built, 2);
  EXPECT_TRUE(opened->content()->isVisibleTo(opened.get()));
  EXPECT_EQ(stand.built, 2);
}

TEST_F(NotchShellViewTest, TheOutlineAnimatesWithTheExpansion) {
  // The view reads this setting at each change of the state, so it has to be off before the
  // expansion starts.
  appearance.setReducesMotion(false);
  auto view = makeView(plainScreen());
  state.setExpanded(true);
  // Half of the expansion's 0.18 s. Ease-out is not linear, so only bounds are checked, not the
  // exact middle.
  advance(0.09);
  const auto midway = view->currentShape();
  EXPECT_GT(midway.earRadius, 6);
  EXPECT_LT(midway.earRadius, 12);
  EXPECT_GT(midway.bottomRadius, 13);
  EXPECT_LT(midway.bottomRadius, 26);
  // 0.29 s in all, past the end, so the final radii must be exact.
  advance(0.2);
  EXPECT_EQ(view->currentShape(), (NotchShape{12, 26}));
}

TEST_F(NotchShellViewTest, TheStatusDotFollowsTheSession) {
  auto& session = makeStore();
  auto view = makeView(plainScreen(), &session);
  EXPECT_EQ(view->statusDot(), NotchStatusDot::idle);
  // statusDot asks the store on each call, so no repaint is needed before the check.
  session.setIsRunning(true);
  EXPECT_EQ(view->statusDot(), NotchStatusDot::running);
  // The session is still running here, so this shows that the pause wins.
  session.setIsPaused(true);
  EXPECT_EQ(view->statusDot(), NotchStatusDot::paused);
}

TEST_F(NotchShellViewTest, Grabs) {
  auto& session = makeStore();
  session.setIsRunning(true);
  for (const bool notched : {false, true}) {
    const auto screen = notched ? notchedScreen() : plainScreen();
    const QString suffix = notched ? QStringLiteral("-notched") : QString();
    {
      auto view = makeView(screen, &session);
      grab(*view, qPrintable(QStringLiteral("notch-shell-collapsed") + suffix));
      state.setExpanded(true);
      grab(*view, qPrintable(QStringLiteral("notch-shell-expanded") + suffix));
      // Hosted by the content, the page takes its height limit from the column. It refers to its
      // host, so it is declared after the view and destroyed before it.
      NotchPage page(
          *view->content(), {.maxWidth = 420, .maxHeight = 600, .dismissOnScrimTap = false},
          [] {
            auto card = std::make_unique<QLabel>(
                QStringLiteral("Remove the company “Example KK” and move its files to the "
                               "trash?"));
            card->setWordWrap(true);
            card->setMargin(20);
            card->setStyleSheet(QStringLiteral("color: #E6F0F8;"));
            return card;
          },
          scheduler, appearance);
      page.setPresented(true);
      grab(*view, qPrintable(QStringLiteral("notch-page") + suffix));
      // The state outlives this view; left expanded, it would spoil the collapsed image of the
      // next round.
      state.setExpanded(false);
    }
  }
}

}  // namespace
}  // namespace orvane
