#include "ui/settings/resume_import_button.h"

#include <gtest/gtest.h>

#include <QLabel>

#include "foundation/async_reply.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/ui_language.h"
#include "ui/design/workbench_capsule_button.h"

namespace orvane {
namespace {

using Extraction = ResumeImportButton::Extraction;

QCoro::Task<Extraction> awaitReply(AsyncReply<Extraction> reply) {
  co_return co_await reply.wait();
}

struct Delivery {
  QString text;
  QString fileName;
  bool operator==(const Delivery&) const = default;
};

class ResumeImportButtonTest : public ::testing::Test {
 protected:
  // Each read waits for the reply the test gives it.
  ResumeImportButton& make() {
    button = std::make_unique<ResumeImportButton>(
        QStringLiteral("Upload résumé"), false,
        [this](const QString& text, const QString& fileName) {
          delivered.push_back({text, fileName});
        },
        chooser,
        [this](QString path) {
          paths.push_back(path);
          replies.emplace_back();
          return awaitReply(replies.back());
        },
        appearance);
    return *button;
  }

  const test::UiLanguage english{"en-US"};
  test::FakeDesktopAppearance appearance;
  test::FakeFileChooser chooser;
  std::vector<AsyncReply<Extraction>> replies;
  std::vector<QString> paths;
  std::vector<Delivery> delivered;
  std::unique_ptr<ResumeImportButton> button;
};

TEST_F(ResumeImportButtonTest, AChosenFileIsReadAndHandedOverWithItsName) {
  ResumeImportButton& b = make();
  EXPECT_EQ(b.button().objectName(), QStringLiteral("orvane.resume.uploadResume"));
  EXPECT_FALSE(b.button().isProminent());
  chooser.nextFile = std::optional<QString>(QStringLiteral("/home/me/docs/cv.pdf"));
  b.button().click();
  ASSERT_EQ(chooser.fileRequests.size(), 1U);
  EXPECT_FALSE(chooser.fileRequests[0].nameFilters.isEmpty());
  ASSERT_EQ(paths, (std::vector<QString>{QStringLiteral("/home/me/docs/cv.pdf")}));
  EXPECT_TRUE(b.state().isBusy());
  EXPECT_EQ(b.button().text(), QStringLiteral("Reading…"));
  EXPECT_FALSE(b.button().isEnabled());

  b.button().click();
  EXPECT_EQ(chooser.fileRequests.size(), 1U) << "no second read while one runs";

  replies[0].resolve(QStringLiteral("経歴"));
  EXPECT_EQ(delivered, (std::vector<Delivery>{{QStringLiteral("経歴"), QStringLiteral("cv.pdf")}}));
  EXPECT_FALSE(b.state().isBusy());
  EXPECT_EQ(b.button().text(), QStringLiteral("Upload résumé"));
  EXPECT_TRUE(b.button().isEnabled());
  EXPECT_TRUE(b.errorLabel().isHidden());
}

TEST_F(ResumeImportButtonTest, AFailureShowsInRedUntilTheNextReadStarts) {
  ResumeImportButton& b = make();
  chooser.nextFile = std::optional<QString>(QStringLiteral("/scan.pdf"));
  b.button().click();
  replies[0].resolve(std::unexpected(ResumeExtractionFailure(ResumeExtractionError::empty)));
  EXPECT_TRUE(delivered.empty());
  ASSERT_TRUE(b.state().error());
  EXPECT_EQ(*b.state().error(),
            QStringLiteral("No text found (maybe a scan or an empty file). Try a clearer image, "
                           "or just write a sentence."));
  EXPECT_FALSE(b.errorLabel().isHidden());
  EXPECT_EQ(b.errorLabel().palette().color(QPalette::WindowText), QColor(0xC8453B));

  // Cancelled or failing choosers say nothing and keep the message.
  chooser.nextFile = std::optional<QString>();
  b.button().click();
  chooser.nextFile = std::unexpected(QStringLiteral("no portal"));
  b.button().click();
  EXPECT_EQ(paths.size(), 1U);
  EXPECT_TRUE(b.state().error());

  chooser.nextFile = std::optional<QString>(QStringLiteral("/cv.txt"));
  b.button().click();
  EXPECT_FALSE(b.state().error()) << "a new read clears the message as it starts";
  EXPECT_TRUE(b.errorLabel().isHidden());
  replies[1].resolve(std::unexpected(ResumeExtractionFailure::cancelled()));
  EXPECT_EQ(b.state().error(), QStringLiteral("Couldn't read it. Try another file, or just write "
                                              "a sentence."))
      << "a failure without words of its own gets the general one";
}

TEST_F(ResumeImportButtonTest, AReadOutlivingItsButtonStillDelivers) {
  make();
  chooser.nextFile = std::optional<QString>(QStringLiteral("/a/b/résumé.docx"));
  button->button().click();
  button.reset();
  replies[0].resolve(QStringLiteral("text"));
  EXPECT_EQ(delivered,
            (std::vector<Delivery>{{QStringLiteral("text"), QString::fromUtf8("résumé.docx")}}));
}

TEST(ResumeImportStateTest, BeginRefusedWhileBusyAndFinishWordsTheError) {
  const test::UiLanguage japanese("ja-JP");
  ResumeImportState state;
  EXPECT_TRUE(state.begin());
  EXPECT_FALSE(state.begin());
  EXPECT_EQ(
      state.finish(std::unexpected(ResumeExtractionFailure(ResumeExtractionError::unreadable))),
      std::nullopt);
  EXPECT_FALSE(state.isBusy());
  EXPECT_TRUE(state.error());
  EXPECT_TRUE(state.begin());
  EXPECT_FALSE(state.error());
  EXPECT_EQ(state.finish(QStringLiteral("x")), QStringLiteral("x"));
  EXPECT_FALSE(state.error());
}

}  // namespace
}  // namespace orvane
