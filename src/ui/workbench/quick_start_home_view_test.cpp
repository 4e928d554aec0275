#include "ui/workbench/quick_start_home_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QScrollArea>

#include "interview/persona/assist_profile_store.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/design/menu_value_label.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

class QuickStartHomeViewTest : public test::TranslationSessionStoreTest {
 protected:
  std::unique_ptr<QuickStartHomeView> make(TranslationSessionStore& s, int width = 700) {
    auto page = std::make_unique<QuickStartHomeView>(QuickStartHomeView::Options{
        .session = s,
        .defaults = *standard,
        .appearance = appearance,
        .services = {.workbench = workbench,
                     .profiles = profiles,
                     .bankCompanies = [this] { return bank; },
                     .briefingCompanies = [this] { return briefingNames; }},
    });
    page->resize(width, 400);
    page->show();
    return page;
  }

  QTemporaryDir folder;
  std::unique_ptr<UserDefaults> workbenchDefaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*workbenchDefaults, scheduler};
  AssistProfileStore profiles{folder.path() + QStringLiteral("/profiles.json"), scheduler};
  test::FakeDesktopAppearance appearance;
  QStringList bank;
  QStringList briefingNames;
};

TEST_F(QuickStartHomeViewTest, NoLabelOrValueIsCutInAnyLanguage) {
  for (const char* tag : {"en-US", "ko", "ja", "zh-Hans", "zh-TW"}) {
    test::UiLanguage language{tag};
    TranslationSessionStore& s = makeStore();
    s.setTranslationSystemSupportsUltra(false);
    auto page = make(s, 600);
    for (QLabel* label : page->findChildren<QLabel*>()) {
      if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
      EXPECT_GE(label->width(), label->sizeHint().width())
          << tag << ": " << label->text().toStdString();
    }
    for (MenuValueButton* menu : page->findChildren<MenuValueButton*>()) {
      EXPECT_EQ(menu->label().drawnValue().toStdString(), menu->label().text().toStdString())
          << tag;
    }
    // Nothing spills out of the box that holds it, where it would be cut off.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      if (!widget->isVisible() || widget->isWindow() || widget->parentWidget() == page.get() ||
          qobject_cast<QScrollArea*>(widget->parentWidget()) ||
          widget->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport")) {
        continue;
      }
      EXPECT_TRUE(widget->parentWidget()->rect().contains(widget->geometry()))
          << tag << ": " << widget->metaObject()->className() << " "
          << widget->objectName().toStdString() << " in "
          << widget->parentWidget()->metaObject()->className();
    }
    for (QWidget* control : page->findChildren<QAbstractButton*>()) {
      if (!control->isVisible()) continue;
      EXPECT_GE(control->width(), control->sizeHint().width())
          << tag << ": " << control->objectName().toStdString();
    }
    page.reset();
    store.reset();
  }
}

}  // namespace
}  // namespace orvane
