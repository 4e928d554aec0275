#include "platform/desktop/desktop_workspace.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"

namespace orvane::platform {
namespace {

class DesktopWorkspaceTest : public test::TempDirTest {};

TEST_F(DesktopWorkspaceTest, HasNoSettingsPanes) {
  DesktopWorkspace workspace;
  for (const auto pane :
       {Workspace::SettingsPane::captureAccess, Workspace::SettingsPane::microphone,
        Workspace::SettingsPane::speechRecognition}) {
    EXPECT_FALSE(workspace.openSettingsPane(pane));
  }
}

TEST_F(DesktopWorkspaceTest, ReportsAProgramThatCannotStart) {
  DesktopWorkspace workspace;
  const auto started = workspace.startDetached(path("no-such-program"), {});
  ASSERT_FALSE(started.has_value());
  EXPECT_FALSE(started.error().isEmpty());
}

}  // namespace
}  // namespace orvane::platform
