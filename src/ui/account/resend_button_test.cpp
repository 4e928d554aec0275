/*
 * Checks the countdown arithmetic as pure functions, then the live button on a scheduler whose
 * time the test moves by hand, so a minute passes without waiting. The last test saves pictures of
 * both states for people to look at; it checks that saving works, not what the pictures show.
 */
#include "ui/account/resend_button.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

#include "support/manual_scheduler_fixture.h"
#include "support/ui_language.h"

#ifndef ORVANE_SCREENSHOT_DIR
// Used when the build defines no directory; being relative, it resolves against the working
// directory of the test run.
#define ORVANE_SCREENSHOT_DIR "screenshots"
#endif

namespace orvane {
namespace {

using namespace std::chrono_literals;

class ResendButtonTest : public test::ManualSchedulerTest {
 protected:
  // The expected labels are English, so the language is fixed for the life of each test.
  test::UiLanguage english{"en-US"};
};

TEST_F(ResendButtonTest, CountsDownFromTheSendByWholeSeconds) {
  const TimePoint sent = scheduler.now();
  EXPECT_EQ(ResendCountdown::remaining(sent, sent), 60);
  // A started second does not count until it is complete.
  EXPECT_EQ(ResendCountdown::remaining(sent, sent + 999ms), 60);
  EXPECT_EQ(ResendCountdown::remaining(sent, sent + 59s), 1);
  EXPECT_EQ(ResendCountdown::remaining(sent, sent + 60s), 0);
  EXPECT_EQ(ResendCountdown::label(60), QStringLiteral("Resend (60s)"));
  EXPECT_EQ(ResendCountdown::label(0), QStringLiteral("Resend"));
  // Values below zero are normal long after a send and must look the same as zero.
  EXPECT_EQ(ResendCountdown::label(-5), QStringLiteral("Resend"));
  EXPECT_FALSE(ResendCountdown::isEnabled(1, false));
  EXPECT_TRUE(ResendCountdown::isEnabled(0, false));
  EXPECT_FALSE(ResendCountdown::isEnabled(0, true));
  EXPECT_EQ(ResendCountdown::color(1), DesignColor::textTertiary);
  EXPECT_EQ(ResendCountdown::color(0), DesignColor::accent);
}

TEST_F(ResendButtonTest, RedrawsEachSecondOnTheScheduler) {
  ResendButton button(scheduler);
  button.setSentAt(scheduler.now());
  EXPECT_EQ(button.text(), QStringLiteral("Resend (60s)"));
  EXPECT_FALSE(button.isEnabled());
  EXPECT_EQ(button.objectName(), QStringLiteral("resendCode"));

  // Each tick plans the next one, so reaching 1 (60 - 59) also shows that the chain of ticks did
  // not break on the way.
  scheduler.advance(59s);
  EXPECT_EQ(button.text(), QStringLiteral("Resend (1s)"));
  EXPECT_FALSE(button.isEnabled());

  scheduler.advance(1s);
  EXPECT_EQ(button.text(), QStringLiteral("Resend"));
  EXPECT_TRUE(button.isEnabled());

  // The host's flag disables the button but leaves the label alone, since the text depends on the
  // remaining seconds.
  button.setHostDisabled(true);
  EXPECT_EQ(button.text(), QStringLiteral("Resend"));
  EXPECT_FALSE(button.isEnabled()) << "the host's send is pending";
  button.setHostDisabled(false);

  int pressed = 0;
  QObject::connect(&button, &QPushButton::clicked, [&] { ++pressed; });
  // click() does nothing on a disabled button, so the count also proves that clearing the host's
  // flag enabled it again.
  button.click();
  EXPECT_EQ(pressed, 1);

  button.setSentAt(scheduler.now());
  EXPECT_EQ(button.text(), QStringLiteral("Resend (60s)")) << "a new send starts over";
  EXPECT_FALSE(button.isEnabled());
}

TEST_F(ResendButtonTest, Screenshots) {
  QDir().mkpath(QStringLiteral(ORVANE_SCREENSHOT_DIR));
  ResendButton button(scheduler);
  button.setSentAt(scheduler.now());
  // 18 s after the send the label reads 42 seconds.
  scheduler.advance(18s);
  button.adjustSize();
  EXPECT_TRUE(button.grab().toImage().save(QStringLiteral(ORVANE_SCREENSHOT_DIR) +
                                           QStringLiteral("/account-resend-countdown.png")));
  // Now 78 s have passed, leaving -18, which shows the ready form; its text is shorter, so the
  // size is adjusted again before the grab.
  scheduler.advance(60s);
  button.adjustSize();
  EXPECT_TRUE(button.grab().toImage().save(QStringLiteral(ORVANE_SCREENSHOT_DIR) +
                                           QStringLiteral("/account-resend-ready.png")));
}

}  // namespace
}  // namespace orvane
