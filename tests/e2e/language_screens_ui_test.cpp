// The first screens a new user reads, in English, Japanese and Simplified Chinese: the prepare
// page with its answer styles, the persona editor over the built-in personas, the custom bank
// sheet, a company's detail with its dated briefings and the settings' More section. Each screen
// shows the interface language only (the user's own names aside); the grabs are looked at.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <ostream>

#include "app/application.h"
#include "briefing/briefing_record.h"
#include "briefing/stored_json.h"
#include "e2e/app_ui_fixture.h"
#include "foundation/env.h"
#include "interview/persona/assist_profile.h"
#include "model/answer_template.h"
#include "model/text/settings_text.h"
#include "model/text/ui_text_dates.h"
#include "support/ui_language.h"
#include "ui/briefing/companies_view.h"
#include "ui/design/menu_value_label.h"
#include "ui/interview/custom_bank_prompt.h"

namespace orvane::test {
namespace {

struct Screens {
  const char* language;  // the interface language
  const char* suffix;    // of the screenshots' names
};

// Names the case in the test list ("en", "ja", "zhHans").
void PrintTo(const Screens& screens, std::ostream* out) { *out << screens.suffix; }

class LanguageScreensUiTest : public ApplicationUiTest,
                              public ::testing::WithParamInterface<Screens> {
 protected:
  QString shot(const char* view) const {
    return QStringLiteral("lang-") + QLatin1String(view) + u'-' + QLatin1String(GetParam().suffix);
  }

  // An ACME briefing record with minutes on 17 December 2026 at 10:50, under `support`.
  static void writeRecord(const QString& support) {
    BriefingRecord record;
    record.id = QUuid::createUuid();
    record.company = QStringLiteral("ACME");
    record.position = QStringLiteral("Engineer");
    const QDateTime began(QDate(2026, 12, 17), QTime(10, 50));
    record.segments = {BriefingSegment{QUuid::createUuid(), began, began.addSecs(1200),
                                       QStringLiteral("【对方】Welcome to ACME."),
                                       QStringLiteral("live")}};
    record.minutes = BriefingMinutes{};
    record.minutes->summary = QStringLiteral("ACME builds tools.");
    record.minutesTier = BriefingTier::standard;
    record.minutesGeneratedAt = began.addSecs(3600);
    const QString records = support + QStringLiteral("/Briefings/records");
    ASSERT_TRUE(QDir().mkpath(records));
    QFile file(records + u'/' + stored_json::uuidText(record.id) + QStringLiteral(".json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QJsonDocument(record.toJson()).toJson());
  }

  static void scrollTo(QWidget* widget) {
    for (QWidget* parent = widget->parentWidget(); parent; parent = parent->parentWidget()) {
      if (auto* scroll = qobject_cast<QScrollArea*>(parent)) {
        scroll->verticalScrollBar()->setValue(widget->mapTo(scroll->widget(), QPoint(0, 0)).y());
        return;
      }
    }
  }
};

TEST_P(LanguageScreensUiTest, TheFirstScreensSpeakTheInterfaceLanguage) {
  const UiLanguage language(GetParam().language);
  const QString support = path(QStringLiteral("support"));
  const env::ScopedOverride supportDir("ORVANE_SUPPORT_DIR", support);
  const env::ScopedOverride bankDir("ORVANE_INTERVIEW_DIR", path(QStringLiteral("bank")));
  writeRecord(support);
  writeSettings(returningUserSettings());
  Application& application = launch();
  auto* start = waitForQuickStart();
  ASSERT_NE(start, nullptr);
  QWidget* panel = start->window();

  // The prepare page: the built-in persona and the answer style in the interface language.
  auto* persona = find<MenuValueButton>(QStringLiteral("orvane.workbench.personaPicker"));
  auto* style = find<MenuValueButton>(QStringLiteral("orvane.workbench.answerTemplatePicker"));
  ASSERT_NE(persona, nullptr);
  ASSERT_NE(style, nullptr);
  EXPECT_EQ(persona->label().text(), AssistProfile::jobInterviewPreset().displayName());
  EXPECT_EQ(style->label().text(), answerTemplateTitle(AnswerTemplate::general));
  settle();
  grab(panel, shot("prepare"));
  click(style);
  auto* styles = waitForWidget<QMenu>(QStringLiteral("orvane.workbench.answerTemplatePicker.menu"));
  ASSERT_NE(styles, nullptr);
  grab(styles, shot("answer-styles"));
  styles->close();
  ASSERT_TRUE(waitUntil([&] { return !styles->isVisible(); }, kWindowTimeout));

  // The custom bank sheet from the company menu: its prompt talks in the interface language.
  auto* company = find<MenuValueButton>(QStringLiteral("orvane.workbench.companyPicker"));
  ASSERT_NE(company, nullptr);
  click(company);
  auto* companies = waitForWidget<QMenu>(QStringLiteral("orvane.workbench.companyPicker.menu"));
  ASSERT_NE(companies, nullptr);
  QAction* custom = nullptr;
  for (QAction* action : companies->actions()) {
    if (action->objectName() == QStringLiteral("orvane.workbench.companyPicker.customBank")) {
      custom = action;
    }
  }
  ASSERT_NE(custom, nullptr);
  custom->trigger();
  companies->close();
  auto* preview = waitForWidget<QPlainTextEdit>(QStringLiteral("orvane.customBank.preview"));
  ASSERT_NE(preview, nullptr);
  EXPECT_EQ(preview->toPlainText(), customBankPromptTemplate());
  grab(preview->window(), shot("custom-bank"));
  preview->window()->close();
  ASSERT_TRUE(
      waitUntil([&] { return find(QStringLiteral("orvane.customBank.preview")) == nullptr; },
                kWindowTimeout));

  // A company's detail: its briefing dated the interface language's way.
  press(panel, Qt::Key_3, Qt::ControlModifier);
  auto* page = waitForWidget<CompaniesView>(QStringLiteral("orvane.workbench.companiesPage"));
  ASSERT_NE(page, nullptr);
  ASSERT_TRUE(waitUntil([&] { return !page->rows().isEmpty(); }, kWindowTimeout));
  click(page->rows().first());
  ASSERT_TRUE(waitUntil([&] { return page->detail() && !page->detail()->cards().isEmpty(); },
                        kWindowTimeout));
  const QString title = UIText::fullDateTime(QDateTime(QDate(2026, 12, 17), QTime(10, 50)));
  bool dated = false;
  for (QLabel* label : page->detail()->findChildren<QLabel*>()) {
    if (label->text().contains(title)) dated = true;
  }
  EXPECT_TRUE(dated) << title.toStdString();
  settle(std::chrono::milliseconds(800));
  grab(panel, shot("company-detail"));

  // The settings' More section with its about block, then the persona editor.
  press(panel, Qt::Key_Comma, Qt::ControlModifier);
  QWidget* settings = waitForWidget(QStringLiteral("orvane.settings"));
  ASSERT_NE(settings, nullptr);
  auto* more = waitForWidget<QAbstractButton>(QStringLiteral("orvane.settings.more"));
  ASSERT_NE(more, nullptr);
  click(more);
  auto* version = waitForWidget<QLabel>(QStringLiteral("orvane.settings.aboutVersion"));
  ASSERT_NE(version, nullptr);
  scrollTo(version->parentWidget());
  settle();
  grab(settings->window(), shot("more"));

  auto* profile = find<QAbstractButton>(QStringLiteral("orvane.settings.profile"));
  ASSERT_NE(profile, nullptr);
  click(profile);
  auto* details = waitForWidget(QStringLiteral("orvane.profile.detailsLink"));
  ASSERT_NE(details, nullptr);
  grab(settings->window(), shot("my-profile"));
  click(details);
  auto* name = waitForWidget<QLineEdit>(QStringLiteral("orvane.personaEditor.nameField"));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->text(), AssistProfile::jobInterviewPreset().displayName());
  settle();
  grab(settings->window(), shot("persona-editor"));
  (void)application;
}

INSTANTIATE_TEST_SUITE_P(ThreeLanguages, LanguageScreensUiTest,
                         ::testing::Values(Screens{"en-US", "en"}, Screens{"ja-JP", "ja"},
                                           Screens{"zh-CN", "zhHans"}));

}  // namespace
}  // namespace orvane::test
