#include "ui/design/segmented_control.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

#include "support/fake_desktop_appearance.h"

namespace orvane {
namespace {

TEST(SegmentedControlTest, TheChosenSegmentTakesTheTintAndHoverOnlyAnUnchosenOne) {
  for (ColorScheme scheme : {ColorScheme::dark, ColorScheme::light}) {
    const SegmentLook chosen = SegmentLook::of(true, false, DesignColor::accent, scheme);
    EXPECT_EQ(chosen.fill, DesignColor::accent.resolve(scheme));
    EXPECT_EQ(chosen.text, DesignColor::onAccent.resolve(scheme));
    EXPECT_EQ(SegmentLook::of(true, true, DesignColor::accent, scheme).fill, chosen.fill);
    const SegmentLook idle = SegmentLook::of(false, false, DesignColor::accent, scheme);
    EXPECT_FALSE(idle.fill.has_value()) << "the track shows through";
    EXPECT_EQ(idle.text, DesignColor::textPrimary.resolve(scheme));
    EXPECT_EQ(SegmentLook::of(false, true, DesignColor::accent, scheme).fill,
              DesignColor::hover.resolve(scheme));
  }
}

TEST(SegmentedControlTest, AClickReportsItsIdAndTheOwnerShowsWhatItStored) {
  test::FakeDesktopAppearance appearance;
  SegmentedControl control(appearance);
  control.addSegment(3, QStringLiteral("Computer Audio"));
  control.addSegment(7, QStringLiteral("Microphone"));
  control.setChosenId(3);
  control.resize(control.sizeHint());
  control.show();
  QSignalSpy clicks(&control, &SegmentedControl::segmentClicked);
  QTest::mouseClick(control.segment(7), Qt::LeftButton);
  ASSERT_EQ(clicks.size(), 1);
  EXPECT_EQ(clicks[0][0].toInt(), 7);
  // The owner dropped the write: the stored choice shows again, without a second report.
  control.setChosenId(3);
  EXPECT_EQ(control.chosenId(), 3);
  EXPECT_FALSE(control.segment(7)->isChecked());
  EXPECT_EQ(clicks.size(), 1);
  control.setChosenId(std::nullopt);
  EXPECT_EQ(control.chosenId(), std::nullopt);

  control.setEnabled(false);
  QTest::mouseClick(control.segment(7), Qt::LeftButton);
  EXPECT_EQ(clicks.size(), 1) << "greyed: no clicks";
}

TEST(SegmentedControlTest, EachTitleFitsItsSegment) {
  test::FakeDesktopAppearance appearance;
  SegmentedControl control(appearance);
  const QStringList titles{QStringLiteral("原文"), QStringLiteral("Original + Translation"),
                           QStringLiteral("文字起こしのみ")};
  for (int i = 0; i < titles.size(); ++i) control.addSegment(i, titles[i]);
  control.resize(control.sizeHint());
  control.show();
  QApplication::processEvents();
  EXPECT_EQ(control.height(), SegmentedControl::kHeight);
  for (int i = 0; i < titles.size(); ++i) {
    QAbstractButton* segment = control.segment(i);
    EXPECT_GE(segment->width(), segment->fontMetrics().horizontalAdvance(titles[i]) + 12)
        << titles[i].toStdString();
  }
}

}  // namespace
}  // namespace orvane
