/*
 * Puts the prepare page over a fixture's stores and checks what it shows: label widths, menu
 * entries, picker values, button titles and enabled states. The tests change the session store,
 * the defaults, the profiles or the work window's model, then read the page's own controls, often
 * without calling refresh(), so they also prove that the page follows its sources. Menus are read
 * through a helper that makes the page fill them as on opening. The page works on references to
 * the fixture's objects, so it has to be destroyed before them.
 */
#include "ui/workbench/quick_start_home_view.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QMenu>
#include <QScrollArea>

#include "cloud/full_translation_toggle.h"
#include "interview/persona/assist_profile_store.h"
#include "model/answer_template.h"
#include "model/text/ui_text_workbench.h"
#include "session/translation_session_store_test_fixture.h"
#include "support/fake_desktop_appearance.h"
#include "ui/design/menu_value_label.h"
#include "ui/design/toggle_switch.h"
#include "ui/windows/workbench_model.h"

namespace orvane {
namespace {

class QuickStartHomeViewTest : public test::TranslationSessionStoreTest {
 protected:
  // The company lists are passed as lambdas that read the fixture's members, so a test can change
  // `bank` after the page exists and see it in the next menu. No briefing controller and no
  // interview setter are given, so a choice of kind or company made on the page goes to
  // `workbench` and nowhere else.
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
    // isVisible() is false for the children of a widget that was never shown, so the tests that
    // look at rows and widths need the page on screen first.
    page->show();
    return page;
  }

  QTemporaryDir folder;
  // Declared before `workbench`, which is built from it, as `folder` is before `profiles`. The
  // page itself gets `standard`, so the work window's model and the page's settings do not share
  // defaults here.
  std::unique_ptr<UserDefaults> workbenchDefaults = UserDefaults::inMemory();
  WorkbenchModel workbench{*workbenchDefaults, scheduler};
  AssistProfileStore profiles{folder.path() + QStringLiteral("/profiles.json"), scheduler};
  test::FakeDesktopAppearance appearance;
  QStringList bank;
  QStringList briefingNames;
};

// Runs the same layout checks once per language, on a page narrower than the fixture's usual 700,
// since a text that fits in one language may be too long in another.
TEST_F(QuickStartHomeViewTest, NoLabelOrValueIsCutInAnyLanguage) {
  for (const char* tag : {"en-US", "ko", "ja", "zh-Hans", "zh-TW"}) {
    test::UiLanguage language{tag};
    TranslationSessionStore& s = makeStore();
    s.setTranslationSystemSupportsUltra(false);
    auto page = make(s, 600);
    for (QLabel* label : page->findChildren<QLabel*>()) {
      // A wrapping label may be narrower than its size hint because it breaks into lines, and a
      // hidden or empty one has nothing to cut.
      if (!label->isVisible() || label->wordWrap() || label->text().isEmpty()) continue;
      EXPECT_GE(label->width(), label->sizeHint().width())
          << tag << ": " << label->text().toStdString();
    }
    // A picker is judged by the value it draws against the full value, so a shortened text fails
    // here.
    for (MenuValueButton* menu : page->findChildren<MenuValueButton*>()) {
      EXPECT_EQ(menu->label().drawnValue().toStdString(), menu->label().text().toStdString())
          << tag;
    }
    // Nothing spills out of the box that holds it, where it would be cut off.
    for (QWidget* widget : page->findChildren<QWidget*>()) {
      // A window's geometry is in screen coordinates and cannot be compared with its parent's
      // rectangle. What lies in a scroll area may be larger than the viewport, since it can be
      // scrolled into view.
      if (!widget->isVisible() || widget->isWindow() || widget->parentWidget() == page.get() ||
          qobject_cast<QScrollArea*>(widget->parentWidget()) ||
          widget->parentWidget()->objectName() == QLatin1String("qt_scrollarea_viewport")) {
        continue;
      }
      // geometry() is in the parent's coordinates, as is the parent's rect(), so the two compare
      // without mapping.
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
    // The page holds a reference to the session store, so it goes first; the next language then
    // begins with a store of its own.
    page.reset();
    store.reset();
  }
}

// The titles of a menu as its owner fills it on opening; a divider is "-", a ticked entry ends
// in " *".
QStringList entries(MenuValueButton& button) {
  // Sends the signal instead of popping the menu up, so the owner refills it while nothing appears
  // on screen and no event loop is needed. The actions stay in the menu afterwards and can be
  // triggered.
  emit button.menu().aboutToShow();
  QStringList titles;
  for (const QAction* action : button.menu().actions()) {
    if (action->isSeparator()) {
      titles << QStringLiteral("-");
    } else {
      titles << action->text() + (action->isChecked() ? QStringLiteral(" *") : QString());
    }
  }
  return titles;
}

TEST_F(QuickStartHomeViewTest, TheCompanyMenuWithNothingToOfferAndAStaleChoice) {
  auto page = make(makeStore());
  EXPECT_EQ(entries(page->companyPicker()),
            (QStringList{QStringLiteral("General (no company)"), QStringLiteral("-"),
                         QString::fromUtf8("New company…"), UIText::prepareCustomBank()}))
      << "one divider, no companies";

  // The page already exists, so these names show only if the menu is filled anew. Entry 0 is the
  // general one; the four after it are a divider, two names and a divider, as "acme" folds to the
  // spelling already taken by "ACME".
  bank = {QStringLiteral("ACME")};
  briefingNames = {QStringLiteral("acme"), QStringLiteral("Beta")};
  EXPECT_EQ(entries(page->companyPicker()).mid(1, 4),
            (QStringList{QStringLiteral("-"), QStringLiteral("ACME"), QStringLiteral("Beta"),
                         QStringLiteral("-")}));

  // This name is in neither list, so the picker has to take it from the model and not from the
  // menu's entries.
  workbench.setStudioCompany(QStringLiteral("Gone KK"));
  EXPECT_EQ(page->companyPicker().label().text(), QStringLiteral("Gone KK"))
      << "a company no longer offered still shows";
  for (const QString& entry : entries(page->companyPicker())) {
    EXPECT_FALSE(entry.endsWith(QStringLiteral(" *"))) << "companies are never ticked";
  }
  workbench.setStudioCompany(std::nullopt);
  EXPECT_EQ(page->companyPicker().label().text(), QStringLiteral("General (no company)"));
}

TEST_F(QuickStartHomeViewTest, TheCompanysBoundPersonaIsShownAndTicked) {
  const AssistProfile first = profiles.library().profiles.value(0);
  // The copy needs an id of its own, because selecting and binding go by id.
  AssistProfile second = first;
  second.id = QUuid::createUuid();
  second.name = QStringLiteral("Second");
  profiles.commit([&](AssistProfileLibrary& library) { library.profiles.append(second); });
  profiles.select(first.id);
  profiles.bindCompany(QStringLiteral("ACME"), second.id);
  auto page = make(makeStore());
  // With no company chosen there is no binding to look up, so the selected persona shows.
  EXPECT_EQ(page->personaPicker().label().text(), first.displayName());
  workbench.setStudioCompany(QStringLiteral("ACME"));
  EXPECT_EQ(page->personaPicker().label().text(), QStringLiteral("Second"));
  const QStringList titles = entries(page->personaPicker());
  // The filter keeps the ticked titles, so equality with a list of one also proves that nothing
  // else is ticked.
  EXPECT_EQ(titles.filter(QStringLiteral(" *")), QStringList{QStringLiteral("Second *")})
      << "the bound one, though another is selected";
  EXPECT_EQ(titles.first(), first.displayName()) << "in the library's order";
}

TEST_F(QuickStartHomeViewTest, AnUnknownAnswerStyleReadsAsGeneralUntilOneIsChosen) {
  const QString key = QString::fromLatin1(kAnswerTemplateKey);
  // Written before the page is made, so the page meets the unknown value on its first read.
  standard->set(key, QStringLiteral("no_such_style"));
  auto page = make(makeStore());
  const QString general = answerTemplateTitle(AnswerTemplate::general);
  EXPECT_EQ(page->answerTemplatePicker().label().text(), general);
  QStringList titles = entries(page->answerTemplatePicker());
  // Stops the test if the count is off, since the entry at index 1 is used below.
  ASSERT_EQ(titles.size(), 6);
  EXPECT_EQ(titles.first(), general + QStringLiteral(" *"));
  page->answerTemplatePicker().menu().actions().at(1)->trigger();
  EXPECT_EQ(standard->stringValue(key), QStringLiteral("first_hr"));
  EXPECT_EQ(page->answerTemplatePicker().label().text(),
            answerTemplateTitle(AnswerTemplate::firstHR));
}

TEST_F(QuickStartHomeViewTest, BriefingDropsFullTranslationAndARunningSessionDimsStart) {
  TranslationSessionStore& s = makeStore();
  standard->set(QString::fromLatin1(FullTranslationToggle::kKey), true);
  auto page = make(s);
  EXPECT_EQ(page->startButton().text(), QStringLiteral("Start interview"));
  EXPECT_TRUE(page->fullTranslationRow().isVisible());
  page->setKind(LiveSessionKind::briefing);
  EXPECT_FALSE(page->fullTranslationRow().isVisible());
  EXPECT_EQ(page->startButton().text(), QStringLiteral("Start briefing"));
  // Hiding the row must not switch the setting off, or going back to an interview would lose it.
  EXPECT_EQ(standard->boolValue(QString::fromLatin1(FullTranslationToggle::kKey)), true)
      << "the setting keeps its value";

  // The session is marked as starting but not as running; that alone has to turn the button off.
  s.setIsStarting(true);
  EXPECT_FALSE(page->startButton().isEnabled());
  EXPECT_TRUE(page->companyPicker().isEnabled()) << "the menus stay usable";
  EXPECT_TRUE(page->ultraToggle().isEnabled());
  s.setIsStarting(false);
  EXPECT_TRUE(page->startButton().isEnabled());
}

// The kind and company live in the work window's model, so a page made anew (the step left and
// come back to, or a launch that restored them) shows them, and a start elsewhere begins them.
TEST_F(QuickStartHomeViewTest, ThePageShowsTheKindAndCompanyTheWorkWindowHolds) {
  TranslationSessionStore& s = makeStore();
  workbench.setSessionKind(LiveSessionKind::briefing);
  workbench.setStudioCompany(QStringLiteral("ACME"));
  auto page = make(s);
  EXPECT_EQ(page->kind(), LiveSessionKind::briefing);
  EXPECT_EQ(page->companyPicker().label().text(), QStringLiteral("ACME"));
  EXPECT_EQ(page->startButton().text(), QStringLiteral("Start briefing"));

  page->setKind(LiveSessionKind::interview);
  EXPECT_EQ(workbench.sessionKind(), LiveSessionKind::interview);
  // The first page is gone before the second is built, so the interview kind can reach the new one
  // only through `workbench`.
  page.reset();
  auto again = make(s);
  EXPECT_EQ(again->startButton().text(), QStringLiteral("Start interview"));
  // Changed behind the living page, with no refresh() call: the title has to follow the model's
  // own notice.
  workbench.setSessionKind(LiveSessionKind::briefing);
  EXPECT_EQ(again->startButton().text(), QStringLiteral("Start briefing")) << "it follows";
}

}  // namespace
}  // namespace orvane
