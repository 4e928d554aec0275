/*
 * Checks which button each of Qt's activation reasons gives, including the two that must give no
 * click.
 */
#include "platform/desktop/qt_status_item.h"

#include <gtest/gtest.h>

namespace orvane::platform {
namespace {

TEST(QtStatusItemTest, EachPressIsOneClickWithItsButton) {
  const struct {
    QSystemTrayIcon::ActivationReason reason;
    std::optional<StatusItemButton> button;
  } cases[] = {
      {QSystemTrayIcon::Trigger, StatusItemButton::left},
      {QSystemTrayIcon::Context, StatusItemButton::right},
      {QSystemTrayIcon::MiddleClick, StatusItemButton::middle},
      // Follows the Trigger of the same press.
      {QSystemTrayIcon::DoubleClick, std::nullopt},
      {QSystemTrayIcon::Unknown, std::nullopt},
  };
  for (const auto& c : cases) {
    // The reason is printed on failure, since all cases run through this one line.
    EXPECT_EQ(QtStatusItem::buttonFor(c.reason), c.button) << c.reason;
  }
}

}  // namespace
}  // namespace orvane::platform
