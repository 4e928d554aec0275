// The persona editor in the real application, reached from the settings window.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QFile>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "app/application.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/json.h"
#include "interview/persona/assist_profile.h"
#include "interview/persona/assist_profile_store.h"
#include "support/qt_printing.h"
#include "ui/interview/assist_profile_editor_view.h"

namespace orvane::test {
namespace {

using PersonaEditorUiTest = ApplicationUiTest;

// Decoding the literals as UTF-8 keeps the full-width separators typed below intact.
QString u8(const char* text) { return QString::fromUtf8(text); }

// Ctrl+, opens the settings window; the profile section's link shows the editor over the one
// persona store.
// Tags typed with full-width separators make the editor unsaved until Ctrl+S writes them to the
// persona file; New adds a persona and selects it in the list and the form.
TEST_F(PersonaEditorUiTest, TheSettingsPersonaPageEditsThePersonaFile) {
  writeSettings(returningUserSettings());
  launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  press(start, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settingsWindow = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settingsWindow, nullptr);
  auto* profileRow = find<QAbstractButton>(QStringLiteral("orvane.settings.profile"));
  ASSERT_NE(profileRow, nullptr);
  click(profileRow);
  auto* details = waitForWidget(QStringLiteral("orvane.profile.detailsLink"));
  ASSERT_NE(details, nullptr);
  click(details);
  auto* editor = waitForWidget<AssistProfileEditorView>(QStringLiteral("orvane.personaEditor"));
  ASSERT_NE(editor, nullptr);
  settle();
  grab(settingsWindow->window(), QStringLiteral("e2e-settings-persona-editor"));

  // Path and id are copied before any edit, so the later check reads the same file and the same
  // persona whatever the editor selects meanwhile.
  const QString file = editor->state().store().filePath();
  const QUuid selected = editor->state().store().library().selectedProfile().id;
  auto* tags = find<QLineEdit>(QStringLiteral("orvane.personaEditor.tagsField"));
  ASSERT_NE(tags, nullptr);
  click(tags);
  // Tags the persona already has must go first: the saved list is compared whole, so one leftover
  // would fail it.
  tags->selectAll();
  QTest::keyClick(tags, Qt::Key_Delete);
  for (QChar c : u8("A，a、B")) {
    if (c.unicode() < 0x80) {
      QTest::keyClicks(tags, QString(c));
    } else {
      // QTest has no key to click for a full-width separator, so it arrives as an input method
      // delivers it, as committed text. sendEvent returns after delivery, which keeps the
      // characters in order.
      QInputMethodEvent commit;
      commit.setCommitString(QString(c));
      QApplication::sendEvent(tags, &commit);
    }
  }
  // Waiting for the marker proves the edit reached the editor before Ctrl+S is pressed.
  QWidget* unsaved = waitForWidget(QStringLiteral("orvane.personaEditor.unsaved"));
  ASSERT_NE(unsaved, nullptr);
  settle();
  grab(settingsWindow->window(), QStringLiteral("e2e-persona-editor-unsaved"));

  press(tags, Qt::Key_S, Qt::ControlModifier);
  // Reads the file afresh on each call. A file that can't be opened or decoded, or that lacks the
  // persona, gives an empty list, so the wait below polls on instead of stopping at a
  // half-finished state.
  const auto savedTags = [&]() -> QStringList {
    QFile stored(file);
    if (!stored.open(QIODevice::ReadOnly)) return {};
    const auto library = AssistProfileLibrary::decode(stored.readAll());
    if (!library || !library->profile(selected)) return {};
    return library->profile(selected)->tags;
  };
  ASSERT_TRUE(waitUntil(
      [&] {
        // The typed text holds three tags, A, a and B. The second differs from the first only in
        // case and is dropped, the first spelling stays, and the file ends with A and B.
        return savedTags() == QStringList{u8("A"), u8("B")};
      },
      kWindowTimeout))
      << savedTags().join(u',').toStdString();
  EXPECT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.personaEditor.unsaved")) == nullptr; },
                kWindowTimeout));

  auto* newButton = find<QAbstractButton>(QStringLiteral("orvane.personaEditor.newButton"));
  ASSERT_NE(newButton, nullptr);
  click(newButton);
  auto* name = find<QLineEdit>(QStringLiteral("orvane.personaEditor.nameField"));
  ASSERT_NE(name, nullptr);
  ASSERT_TRUE(waitUntil([&] { return name->text() == u8("New profile"); }, kWindowTimeout));
  // Takes its value from the selected row alone, so it stays false when no row is selected or when
  // the selection is still on another persona.
  bool listed = false;
  for (const PersonaListEntry& entry : editor->listEntries()) {
    if (entry.isSelected) listed = entry.text == u8("New profile");
  }
  EXPECT_TRUE(listed) << "the new persona is the selected row";
}

}  // namespace
}  // namespace orvane::test
