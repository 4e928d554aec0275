#include "platform/desktop/desktop_workspace.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

class DesktopWorkspaceTest : public test::TempDirTest {};

TEST_F(DesktopWorkspaceTest, OpensTheFirstInstalledSoundSettings) {
  QStringList asked;
  // Only the plain mixer is installed; /bin/true stands in for it.
  DesktopWorkspace workspace([&](const QString& program) {
    asked << program;
    return program == QStringLiteral("pavucontrol") ? QStringLiteral("/bin/true") : QString();
  });
  EXPECT_TRUE(workspace.openSettingsPane(Workspace::SettingsPane::microphone));
  EXPECT_EQ(asked.first(), QStringLiteral("gnome-control-center"));
  EXPECT_EQ(asked.last(), QStringLiteral("pavucontrol"));
  EXPECT_TRUE(workspace.openSettingsPane(Workspace::SettingsPane::captureAccess));
}

TEST_F(DesktopWorkspaceTest, WithoutAProgramNothingOpens) {
  DesktopWorkspace none([](const QString&) { return QString(); });
  EXPECT_FALSE(none.openSettingsPane(Workspace::SettingsPane::microphone));
  // Recognition runs on this machine: no page to open even when every program is there.
  DesktopWorkspace all([](const QString&) { return QStringLiteral("/bin/true"); });
  EXPECT_FALSE(all.openSettingsPane(Workspace::SettingsPane::speechRecognition));
  // A program that is found but cannot start lets the next one try.
  DesktopWorkspace broken([this](const QString& program) { return path(program); });
  EXPECT_FALSE(broken.openSettingsPane(Workspace::SettingsPane::captureAccess));
}

TEST_F(DesktopWorkspaceTest, ReportsAProgramThatCannotStart) {
  DesktopWorkspace workspace;
  const auto started = workspace.startDetached(path("no-such-program"), {});
  ASSERT_FALSE(started.has_value());
  EXPECT_FALSE(started.error().isEmpty());
}

TEST_F(DesktopWorkspaceTest, KnowsWhichSettingsPagesExist) {
  DesktopWorkspace none([](const QString&) { return QString(); });
  DesktopWorkspace mixer([](const QString& program) {
    return program == QStringLiteral("pavucontrol") ? QStringLiteral("/bin/true") : QString();
  });
  EXPECT_FALSE(none.hasSettingsPane(Workspace::SettingsPane::captureAccess));
  EXPECT_TRUE(mixer.hasSettingsPane(Workspace::SettingsPane::captureAccess));
  EXPECT_TRUE(mixer.hasSettingsPane(Workspace::SettingsPane::microphone));
  EXPECT_FALSE(mixer.hasSettingsPane(Workspace::SettingsPane::speechRecognition));
}

TEST_F(DesktopWorkspaceTest, OpensOnlyWebAddresses) {
  struct Case {
    const char* url;
    bool openable;
  };
  for (const Case& c :
       {Case{"https://orvane.example/legal", true}, Case{"HTTPS://orvane.example", true},
        Case{"http://127.0.0.1:8080/legal", true}, Case{"http://localhost/x", true},
        Case{"http://[::1]/x", true}, Case{"http://orvane.example/legal", false},
        Case{"https://user:secret@orvane.example", false}, Case{"file:///etc/passwd", false},
        Case{"javascript:alert(1)", false}, Case{"mailto:a@b.example", false},
        Case{"https:///nohost", false}, Case{"", false}}) {
    EXPECT_EQ(isOpenableWebAddress(QUrl(QString::fromLatin1(c.url))), c.openable) << c.url;
  }
  // Refused addresses never reach the desktop's handler.
  DesktopWorkspace workspace;
  EXPECT_FALSE(workspace.openUrl(QUrl(QStringLiteral("file:///etc/passwd"))));
}

}  // namespace
}  // namespace orvane::platform
