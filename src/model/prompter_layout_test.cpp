/*
 * Pins down how a prompter layout gets its defaults, is normalised, edited, filtered by display
 * form, measured and turned into JSON and back. Tests mostly take the defaults of one form,
 * overwrite a few fields and compare the outcome with literal values, so a changed default or
 * limit fails here. Number limits, drag moves and caption heights run as parameter tables whose
 * first column becomes the test name. Fields are set directly, so a layout is out of range or
 * holds duplicates until a test calls normalized.
 */
#include "model/prompter_layout.h"

#include <gtest/gtest.h>

#include <iterator>
#include <limits>
#include <ostream>
#include <utility>

namespace orvane {

// GoogleTest finds PrintTo by argument-dependent lookup, so both overloads stay outside the
// unnamed namespace below, where that lookup would miss them.
void PrintTo(PrompterModule module, std::ostream* os) { *os << toRaw(module).toStdString(); }
// Lets a failed list comparison read as "status on", "tabs off", entry by entry.
void PrintTo(const PrompterModuleSetting& s, std::ostream* os) {
  *os << toRaw(s.module).toStdString() << (s.isEnabled ? " on" : " off");
}

namespace {

using M = PrompterModule;
using Mode = AnswerDisplayMode;
constexpr double kInf = std::numeric_limits<double>::infinity();
// NaN compares unequal even to itself, so it can serve as an input below but not as an expected
// value.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Keeps order and duplicates as given: order is part of what the tests compare, and a repeated
// module is itself a case.
QList<PrompterModuleSetting> modulesOf(std::initializer_list<std::pair<M, bool>> entries) {
  QList<PrompterModuleSetting> result;
  for (const auto& [module, on] : entries) result.append({module, on});
  return result;
}

TEST(PrompterModuleTest, RawValuesAndAvailability) {
  for (M module : allPrompterModules()) {
    EXPECT_EQ(prompterModuleFromRaw(toRaw(module)), module);
    EXPECT_TRUE(isPrompterModuleAvailable(module, Mode::notch));
    EXPECT_TRUE(isPrompterModuleAvailable(module, Mode::window));
    // Compared as a bool, so the other four modules are also checked to be unavailable in the
    // caption bar.
    const bool captionBar = module == M::transcript || module == M::answer;
    EXPECT_EQ(isPrompterModuleAvailable(module, Mode::captionBar), captionBar);
  }
  EXPECT_EQ(toRaw(M::bankPager), "bankPager");
  EXPECT_EQ(prompterModuleFromRaw("timer"), std::nullopt);
  // The lookup is case-sensitive: "status" is known, "Status" is not.
  EXPECT_EQ(prompterModuleFromRaw("Status"), std::nullopt);
}

// Spells the strings out, because the round trip above would still pass if a raw value were
// renamed in both directions.
TEST(PrompterModuleTest, RawValueOfEveryCase) {
  const std::pair<M, const char*> cases[] = {
      {M::status, "status"}, {M::transcript, "transcript"},
      {M::answer, "answer"}, {M::bankPager, "bankPager"},
      {M::tabs, "tabs"},     {M::rescue, "rescue"},
  };
  // A module added to the enum's list without a row here stops the test, so its raw value cannot
  // go unchecked.
  ASSERT_EQ(std::size(cases), static_cast<size_t>(allPrompterModules().size()));
  for (const auto& [module, raw] : cases) {
    EXPECT_EQ(toRaw(module), QString::fromLatin1(raw));
    EXPECT_EQ(prompterModuleFromRaw(QString::fromLatin1(raw)), module) << raw;
  }
}

TEST(PrompterLayoutTest, DefaultsOfTheThreeForms) {
  const PrompterLayout notch = PrompterLayout::defaults(Mode::notch);
  // Modules that are off still have an entry. This order is also the canonical one in which
  // normalising appends missing modules.
  EXPECT_EQ(notch.modules, modulesOf({{M::status, true},
                                      {M::transcript, true},
                                      {M::answer, true},
                                      {M::bankPager, false},
                                      {M::tabs, false},
                                      {M::rescue, false}}));
  EXPECT_EQ(notch.answerFontSize, 21);
  EXPECT_EQ(notch.transcriptLines, 2);
  EXPECT_EQ(notch.size(), (platform::Size{704, 340}));
  EXPECT_EQ(notch.opacity, 1);
  EXPECT_TRUE(notch.autoFit);
  EXPECT_EQ(notch.maxHeightPercent, 60);

  const PrompterLayout window = PrompterLayout::defaults(Mode::window);
  EXPECT_EQ(window.modules, notch.modules);
  EXPECT_EQ(window.answerFontSize, 22);
  EXPECT_EQ(window.transcriptLines, 5);
  EXPECT_EQ(window.size(), (platform::Size{640, 560}));
  EXPECT_EQ(window.opacity, 1);
  EXPECT_FALSE(window.autoFit);
  EXPECT_EQ(window.maxHeightPercent, 60);

  const PrompterLayout bar = PrompterLayout::defaults(Mode::captionBar);
  // Same order as the other two forms; only status differs, being off here.
  EXPECT_EQ(bar.modules, modulesOf({{M::status, false},
                                    {M::transcript, true},
                                    {M::answer, true},
                                    {M::bankPager, false},
                                    {M::tabs, false},
                                    {M::rescue, false}}));
  EXPECT_EQ(bar.answerFontSize, 22);
  EXPECT_EQ(bar.transcriptLines, 3);
  EXPECT_EQ(bar.size(), (platform::Size{900, 220}));
  EXPECT_EQ(bar.opacity, 0.85);
  EXPECT_FALSE(bar.autoFit);
  EXPECT_EQ(bar.maxHeightPercent, 60);
}

// Checks stability only: a second pass must change nothing. Which values the first pass picks is
// checked by the tests that follow.
TEST(PrompterLayoutTest, DefaultsAreNormalAndNormalisingIsIdempotent) {
  for (Mode mode : allAnswerDisplayModes()) {
    const PrompterLayout defaults = PrompterLayout::defaults(mode);
    EXPECT_EQ(defaults.normalized(mode), defaults);
    PrompterLayout odd = defaults;
    // Rescue appears twice and the other five modules are missing, so the first pass has to both
    // drop and append.
    odd.modules = modulesOf({{M::rescue, true}, {M::rescue, false}});
    odd.width = 1e9;
    odd.height = -kInf;
    odd.transcriptLines = -3;
    odd.opacity = kNaN;
    odd.maxHeightPercent = 99;
    const PrompterLayout once = odd.normalized(mode);
    EXPECT_EQ(once.normalized(mode), once);
  }
}

TEST(PrompterLayoutTest, ModulesKeepTheFirstOfEachAndAppendMissingInCanonicalOrder) {
  PrompterLayout layout = PrompterLayout::defaults(Mode::window);
  layout.modules = modulesOf({{M::answer, true}, {M::answer, false}, {M::rescue, true}});
  // The second answer entry is dropped, so answer stays on. Answer and rescue keep their places at
  // the front, then the four missing modules follow with the window's default switches.
  EXPECT_EQ(layout.normalized(Mode::window).modules, modulesOf({{M::answer, true},
                                                                {M::rescue, true},
                                                                {M::status, true},
                                                                {M::transcript, true},
                                                                {M::bankPager, false},
                                                                {M::tabs, false}}));
  // Added entries follow the same rule in the caption bar, which does not show status anyway.
  layout.modules = {};
  // Status comes back on, although the caption bar's own defaults have it off: normalising an
  // empty list differs from taking defaults(captionBar).
  EXPECT_EQ(layout.normalized(Mode::captionBar).modules,
            PrompterLayout::defaults(Mode::notch).modules);
}

struct NumberCase {
  const char* name;
  Mode mode;
  // A pointer to member lets one test body serve width, height, font size, opacity and percentage.
  // Transcript lines and autoFit have their own test further down.
  double PrompterLayout::*field;
  double value;
  double expected;
};

class NormalisedNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(NormalisedNumberTest, ClampsAndReplacesNonFinite) {
  const NumberCase& c = GetParam();
  PrompterLayout layout = PrompterLayout::defaults(c.mode);
  // Only this field departs from the defaults of the form, so the result depends on it alone.
  layout.*c.field = c.value;
  const PrompterLayout normal = layout.normalized(c.mode);
  EXPECT_EQ(normal.*c.field, c.expected);
}

// Two rules meet here. A finite value moves to the nearest limit of its form: window width 5000
// becomes 1600, and even height 1e300 becomes 1400. NaN and the infinities are replaced instead:
// window width NaN gives the default 640, not a limit. The lambda returns the row name as test
// name, so names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, NormalisedNumberTest,
    ::testing::Values(
        NumberCase{"WindowWidthLow", Mode::window, &PrompterLayout::width, 100, 320},
        NumberCase{"WindowWidthHigh", Mode::window, &PrompterLayout::width, 5000, 1600},
        NumberCase{"WindowHeightLow", Mode::window, &PrompterLayout::height, 0, 200},
        NumberCase{"WindowHeightHigh", Mode::window, &PrompterLayout::height, 1e300, 1400},
        NumberCase{"NotchWidthHigh", Mode::notch, &PrompterLayout::width, 900, 760},
        NumberCase{"NotchWidthLow", Mode::notch, &PrompterLayout::width, 500, 560},
        NumberCase{"NotchHeight", Mode::notch, &PrompterLayout::height, 600, 520},
        NumberCase{"BarHeightHigh", Mode::captionBar, &PrompterLayout::height, 1000, 800},
        NumberCase{"BarHeightLow", Mode::captionBar, &PrompterLayout::height, 10, 90},
        NumberCase{"BarWidthHigh", Mode::captionBar, &PrompterLayout::width, 3000, 2400},
        NumberCase{"BarWidthLow", Mode::captionBar, &PrompterLayout::width, 300, 360},
        NumberCase{"WidthNaN", Mode::window, &PrompterLayout::width, kNaN, 640},
        NumberCase{"BarWidthInf", Mode::captionBar, &PrompterLayout::width, kInf, 900},
        NumberCase{"NotchHeightMinusInf", Mode::notch, &PrompterLayout::height, -kInf, 340},
        NumberCase{"FontLow", Mode::window, &PrompterLayout::answerFontSize, 3, 14},
        NumberCase{"FontHigh", Mode::notch, &PrompterLayout::answerFontSize, 99, 40},
        NumberCase{"FontNaNNotch", Mode::notch, &PrompterLayout::answerFontSize, kNaN, 21},
        NumberCase{"FontInfBar", Mode::captionBar, &PrompterLayout::answerFontSize, kInf, 22},
        NumberCase{"OpacityLow", Mode::window, &PrompterLayout::opacity, 0.05, 0.2},
        NumberCase{"OpacityHigh", Mode::window, &PrompterLayout::opacity, 3, 1},
        // Not the caption bar's own 0.85.
        NumberCase{"OpacityInfBar", Mode::captionBar, &PrompterLayout::opacity, kInf, 1},
        NumberCase{"OpacityNaNBar", Mode::captionBar, &PrompterLayout::opacity, kNaN, 1},
        NumberCase{"PercentLow", Mode::notch, &PrompterLayout::maxHeightPercent, 10, 30},
        NumberCase{"PercentHigh", Mode::notch, &PrompterLayout::maxHeightPercent, 95, 90},
        NumberCase{"PercentNaN", Mode::window, &PrompterLayout::maxHeightPercent, kNaN, 60},
        NumberCase{"PercentInf", Mode::window, &PrompterLayout::maxHeightPercent, kInf, 60}),
    [](const auto& test) { return test.param.name; });

TEST(PrompterLayoutTest, TranscriptLinesAndAutoFit) {
  // The range is 1 to 12, both ends included. The first entry names std::pair because bare braces
  // alone give the loop no element type to deduce.
  for (const auto& [lines, expected] : {std::pair{0, 1}, {-3, 1}, {1, 1}, {12, 12}, {40, 12}}) {
    PrompterLayout layout = PrompterLayout::defaults(Mode::window);
    layout.transcriptLines = lines;
    EXPECT_EQ(layout.normalized(Mode::window).transcriptLines, expected) << lines;
  }
  PrompterLayout layout = PrompterLayout::defaults(Mode::notch);
  EXPECT_TRUE(layout.normalized(Mode::notch).autoFit);
  // The same layout loses autoFit once it is normalised for a form other than the notch.
  EXPECT_FALSE(layout.normalized(Mode::window).autoFit);
  EXPECT_FALSE(layout.normalized(Mode::captionBar).autoFit);
  layout.autoFit = false;
  // Normalising for the notch keeps a switch that was turned off; it does not force it on.
  EXPECT_FALSE(layout.normalized(Mode::notch).autoFit);
}

TEST(PrompterLayoutTest, SwitchesActOnTheFirstEntry) {
  PrompterLayout layout;
  // Tabs appears twice, off and then on, and the layout is left unnormalised so that both entries
  // survive.
  layout.modules = modulesOf({{M::tabs, false}, {M::answer, true}, {M::tabs, true}});
  EXPECT_FALSE(layout.isEnabled(M::tabs));
  EXPECT_FALSE(layout.isEnabled(M::rescue));  // no entry
  layout.setModule(M::tabs, true);
  // Only the first tabs entry was switched; the later one was on already.
  EXPECT_EQ(layout.modules, modulesOf({{M::tabs, true}, {M::answer, true}, {M::tabs, true}}));
  layout.setModule(M::rescue, true);  // no entry: nothing happens
  EXPECT_EQ(layout.modules.size(), 3);
  // Lists entries rather than distinct modules, so an unnormalised duplicate shows up twice.
  EXPECT_EQ(layout.enabledModules(), (QList<M>{M::tabs, M::answer, M::tabs}));
}

TEST(PrompterLayoutTest, CaptionBarShowsOnlyTranscriptAndAnswer) {
  PrompterLayout layout;
  layout.modules = modulesOf({{M::status, true},
                              {M::answer, true},
                              {M::transcript, true},
                              {M::tabs, true},
                              {M::rescue, false}});
  // Answer stays ahead of transcript: the result follows the layout's own order, not the canonical
  // one. Status and tabs are on, but this form filters them out.
  EXPECT_EQ(layout.visibleModules(Mode::captionBar), (QList<M>{M::answer, M::transcript}));
  EXPECT_EQ(layout.visibleModules(Mode::window),
            (QList<M>{M::status, M::answer, M::transcript, M::tabs}));
  EXPECT_EQ(layout.visibleModules(Mode::notch), layout.visibleModules(Mode::window));
}

struct MoveCase {
  const char* name;
  // Positions before the move, in any order.
  QList<qsizetype> from;
  // The gap to drop into, counted before anything is taken out: 0 is the front and 6 the end of
  // the six modules.
  qsizetype to;
  QList<M> expected;
};

class MoveModulesTest : public ::testing::TestWithParam<MoveCase> {};

TEST_P(MoveModulesTest, MovesLikeADragAndDrop) {
  PrompterLayout layout = PrompterLayout::defaults(Mode::window);
  layout.moveModules(GetParam().from, GetParam().to);
  // Compares the order of modules only; the on and off switches are not looked at here.
  QList<M> order;
  for (const auto& s : layout.modules) order.append(s.module);
  EXPECT_EQ(order, GetParam().expected);
}

// Moving 0 to 3 puts status before bankPager, which stood at 3, so status ends at index 2. Several
// sources land together in list order, not in the order given: {4, 1} to 0 yields transcript, then
// tabs. The two kinds of bad index differ: a destination of 60 counts as the end, while one bad
// source, such as 6 in {1, 6}, cancels the whole move.
INSTANTIATE_TEST_SUITE_P(
    Cases, MoveModulesTest,
    ::testing::Values(
        MoveCase{"FirstToThree",
                 {0},
                 3,
                 {M::transcript, M::answer, M::status, M::bankPager, M::tabs, M::rescue}},
        MoveCase{"FirstToEnd",
                 {0},
                 6,
                 {M::transcript, M::answer, M::bankPager, M::tabs, M::rescue, M::status}},
        MoveCase{"LastToStart",
                 {5},
                 0,
                 {M::rescue, M::status, M::transcript, M::answer, M::bankPager, M::tabs}},
        MoveCase{"TwoUnsortedToStart",
                 {4, 1},
                 0,
                 {M::transcript, M::tabs, M::status, M::answer, M::bankPager, M::rescue}},
        MoveCase{"TwoAroundDestination",
                 {1, 4},
                 3,
                 {M::status, M::answer, M::transcript, M::tabs, M::bankPager, M::rescue}},
        MoveCase{"OntoItself",
                 {2},
                 2,
                 {M::status, M::transcript, M::answer, M::bankPager, M::tabs, M::rescue}},
        MoveCase{"DestinationPastEndIsClamped",
                 {0},
                 60,
                 {M::transcript, M::answer, M::bankPager, M::tabs, M::rescue, M::status}},
        MoveCase{"SourceOutsideMovesNothing",
                 {1, 6},
                 0,
                 {M::status, M::transcript, M::answer, M::bankPager, M::tabs, M::rescue}},
        MoveCase{"NegativeSourceMovesNothing",
                 {-1},
                 0,
                 {M::status, M::transcript, M::answer, M::bankPager, M::tabs, M::rescue}}),
    [](const auto& test) { return test.param.name; });

struct HeightCase {
  const char* name;
  double font;
  int lines;
  bool autoFit;
  // The total height when autoFit is off; with autoFit on, the total comes from the three fields
  // after percent's share is taken.
  double height;
  // Reaches transcriptHeight unnormalised. That method holds it within 30 to 95, whereas
  // normalized stops at 90.
  double percent;
  double available;
  double reserved;
  double expected;
};

class TranscriptHeightTest : public ::testing::TestWithParam<HeightCase> {};

// The expected heights follow one path: total height less 72, times 0.6, then cut to the requested
// rows and raised to one row if smaller. A row is 2.9 times the caption size, which is 0.7 of the
// answer font but at least 13: font 22 gives 15.4 and a row of 44.66, font 14 gives 9.8 and so 13.
TEST_P(TranscriptHeightTest, CaptionAreaOfTheWindowForm) {
  const HeightCase& c = GetParam();
  PrompterLayout layout = PrompterLayout::defaults(Mode::window);
  layout.answerFontSize = c.font;
  layout.transcriptLines = c.lines;
  layout.autoFit = c.autoFit;
  layout.height = c.height;
  layout.maxHeightPercent = c.percent;
  // The products are not exact in binary floating point, hence the tolerance.
  EXPECT_NEAR(layout.transcriptHeight(c.available, c.reserved), c.expected, 1e-9);
}

// With autoFit the total is the percentage of the available height less the reserved part. Heights
// 60 and 72 leave an area below or equal to zero, so the one-row minimum decides.
INSTANTIATE_TEST_SUITE_P(
    Cases, TranscriptHeightTest,
    ::testing::Values(
        // Row 15.4 × 2.9 = 44.66; area (560 − 72) × 0.6 = 292.8, cut to three rows.
        HeightCase{"ThreeRowsCut", 22, 3, false, 560, 60, 900, 32, 3 * 44.66},
        // The 13-point floor: row 37.7.
        HeightCase{"FontFloor", 14, 3, false, 560, 60, 900, 32, 3 * 37.7},
        // 60 % of 900 less 32 = 508; (508 − 72) × 0.6 = 261.6.
        HeightCase{"AutoFit", 22, 12, true, 560, 60, 900, 32, 261.6},
        // Without autoFit the reserved height is not subtracted.
        HeightCase{"ReservedIgnored", 22, 12, false, 560, 60, 900, 500, 292.8},
        HeightCase{"PercentBelow30", 22, 12, true, 560, 10, 1000, 0, (300 - 72) * 0.6},
        HeightCase{"PercentAbove95", 22, 12, true, 560, 99, 1000, 0, (950 - 72) * 0.6},
        // Too little space: one row at least.
        HeightCase{"AtLeastOneRow", 22, 5, false, 60, 60, 900, 32, 44.66},
        HeightCase{"ExactlyMinimumSpace", 22, 5, false, 72, 60, 900, 32, 44.66}),
    [](const auto& test) { return test.param.name; });

TEST(PrompterLayoutJsonTest, WritesAllEightKeysAndReadsThemBack) {
  PrompterLayout layout = PrompterLayout::defaults(Mode::captionBar);
  // Puts tabs first and status fifth, so the round trip fails if module order is lost.
  layout.modules.swapItemsAt(0, 4);
  // A fraction inside the 30 to 90 range: it shows that the percentage is not rounded on the way.
  layout.maxHeightPercent = 45.5;
  const auto bytes = layout.toJson();
  ASSERT_TRUE(bytes.has_value());
  const auto object = json::parseObject(*bytes);
  ASSERT_TRUE(object.has_value());
  // The count catches an extra key, the loop below a missing one.
  EXPECT_EQ(object->keys().size(), 8);
  for (const char* key : {"modules", "answerFontSize", "transcriptLines", "width", "height",
                          "opacity", "autoFit", "maxHeightPercent"}) {
    EXPECT_TRUE(object->contains(QLatin1String(key))) << key;
  }
  // The output is a single line.
  EXPECT_FALSE(bytes->contains('\n'));
  EXPECT_EQ(PrompterLayout::fromJson(*bytes), layout);
}

// JSON has no NaN, so toJson returns an error for the whole layout instead of writing a
// substitute.
TEST(PrompterLayoutJsonTest, NumbersJsonCannotHoldAreAnError) {
  PrompterLayout layout = PrompterLayout::defaults(Mode::window);
  layout.width = kNaN;
  EXPECT_FALSE(layout.toJson().has_value());
}

}  // namespace
}  // namespace orvane
