#include "ui/design/accessibility.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include "support/fake_desktop_appearance.h"
#include "support/manual_scheduler_fixture.h"
#include "ui/design/brand_mark.h"
#include "ui/design/listening_meter.h"
#include "ui/design/seal_scene.h"

namespace orvane {
namespace {

class AccessibilityTest : public test::ManualSchedulerTest {
 protected:
  test::FakeDesktopAppearance appearance;
};

bool readsAsInvisible(QWidget* widget) {
  QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
  return interface && interface->state().invisible && interface->text(QAccessible::Name).isEmpty();
}

TEST_F(AccessibilityTest, DecorationsAreHiddenAndOrdinaryWidgetsAreNot) {
  QWidget window;
  auto* meter = new SourceListeningMeter(nullptr, scheduler, appearance, &window);
  auto* scene = new SealScene(84, scheduler, appearance, &window);
  auto* label = new QLabel(QStringLiteral("Orvane"));
  auto* title = new BrandTitle(21, label, BrandIconCache::shared(), &window);
  window.show();
  EXPECT_TRUE(readsAsInvisible(meter));
  EXPECT_TRUE(readsAsInvisible(scene));
  EXPECT_TRUE(readsAsInvisible(title->mark()));
  EXPECT_TRUE(isHiddenFromAccessibility(meter));
  EXPECT_FALSE(isHiddenFromAccessibility(label));
  EXPECT_FALSE(readsAsInvisible(label));
  EXPECT_EQ(title->accessibleName(), QStringLiteral("Orvane"));
}

}  // namespace
}  // namespace orvane
