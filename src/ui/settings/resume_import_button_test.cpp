/*
 * Drives the résumé import widget through a fake chooser and an extractor whose answers the tests
 * hold back, so the reading state can be inspected before it ends. A click asks the chooser, a
 * chosen path reaches the extractor, and resolving the matching reply either delivers text with
 * the file name or leaves an error message. Replies are numbered by read, so replies[1] belongs to
 * paths[1]. The state tests use ResumeImportState without a widget and check its transitions and
 * the wording of failures in several interface languages.
 */
#include "ui/settings/resume_import_button.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QRegularExpression>

#include "foundation/async_reply.h"
#include "model/text/traditional_chinese.h"
#include "support/fake_desktop_appearance.h"
#include "support/fake_file_chooser.h"
#include "support/ui_language.h"
#include "ui/design/workbench_capsule_button.h"

namespace orvane {
namespace {

using Extraction = ResumeImportButton::Extraction;

// Takes the reply by value, so the coroutine frame holds its own handle while suspended. A
// reference into `replies` would dangle once a second read makes the vector grow.
QCoro::Task<Extraction> awaitReply(AsyncReply<Extraction> reply) {
  co_return co_await reply.wait();
}

struct Delivery {
  QString text;
  QString fileName;
  bool operator==(const Delivery&) const = default;
};

// `button` is declared last and so destroyed first, while the chooser and appearance it holds
// references to still exist. The callbacks write into this fixture, not into the widget.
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
  // The test spins no event loop, so the choice, the extractor call and the busy state must all
  // come about within click().
  b.button().click();
  ASSERT_EQ(chooser.fileRequests.size(), 1U);
  EXPECT_FALSE(chooser.fileRequests[0].nameFilters.isEmpty());
  ASSERT_EQ(paths, (std::vector<QString>{QStringLiteral("/home/me/docs/cv.pdf")}));
  EXPECT_TRUE(b.state().isBusy());
  EXPECT_EQ(b.button().text(), QStringLiteral("Reading…"));
  EXPECT_FALSE(b.button().isEnabled());

  // QAbstractButton::click() does nothing on a disabled button, so the chooser is not even asked.
  // ResumeImportState::begin() refuses separately and has its own test below.
  b.button().click();
  EXPECT_EQ(chooser.fileRequests.size(), 1U) << "no second read while one runs";

  replies[0].resolve(QStringLiteral("経歴"));
  EXPECT_EQ(delivered, (std::vector<Delivery>{{QStringLiteral("経歴"), QStringLiteral("cv.pdf")}}));
  EXPECT_FALSE(b.state().isBusy());
  EXPECT_EQ(b.button().text(), QStringLiteral("Upload résumé"));
  EXPECT_TRUE(b.button().isEnabled());
  // The widget is never shown, so isVisible() would be false either way; isHidden() tells whether
  // the label itself was hidden.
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
  // QLabel draws its text in the palette's WindowText role, so this is the colour a user sees: red
  // 200, green 69, blue 59.
  EXPECT_EQ(b.errorLabel().palette().color(QPalette::WindowText), QColor(0xC8453B));

  // Cancelled or failing choosers say nothing and keep the message.
  chooser.nextFile = std::optional<QString>();
  // A result without a path is a cancelled dialog, while the unexpected string below is a chooser
  // that failed. Neither calls the extractor, so `paths` keeps its single entry and the old
  // message stays.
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
  // Destroys the widget while its read is suspended. The text must still reach the callback, so
  // whatever the coroutine needs for the delivery has to outlive the widget.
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

// A résumé image whose text recognition failed: the message is wholly in the interface
// language, not the recogniser's English.
TEST(ResumeImportStateTest, AFailedImageRecognitionReadsInKorean) {
  const test::UiLanguage korean("ko-KR");
  ResumeImportState state;
  ASSERT_TRUE(state.begin());
  state.finish(std::unexpected(ResumeExtractionFailure(
      platform::ImageTextError{platform::ImageTextError::Kind::recognitionFailed,
                               QStringLiteral("Text recognition failed.")})));
  ASSERT_TRUE(state.error());
  // A Latin letter would mean that the diagnostic leaked into the message. An empty message would
  // pass this check too, so the next one asks for the Korean word for image.
  EXPECT_FALSE(state.error()->contains(QRegularExpression(QStringLiteral("[A-Za-z]"))))
      << qPrintable(*state.error());
  EXPECT_TRUE(state.error()->contains(QString::fromUtf8("이미지"))) << qPrintable(*state.error());
}

// The failure is worded while the language object is alive, so the description must be taken
// before the function returns. The diagnostic is passed so that a leak of it would break the
// comparison.
QString described(const char* tag, platform::ImageTextError::Kind kind) {
  const test::UiLanguage language(tag);
  return ResumeExtractionFailure(platform::ImageTextError{kind, QStringLiteral("diagnostic")})
      .localizedDescription();
}

struct RecognitionCase {
  platform::ImageTextError::Kind kind;
  const char* en;
  const char* ko;
  const char* ja;
  const char* zh;
};

TEST(ResumeImportStateTest, EveryRecognitionFailureReadsInTheInterfaceLanguage) {
  using Kind = platform::ImageTextError::Kind;
  const RecognitionCase cases[] = {
      {Kind::recognitionFailed,
       "Couldn't recognise the text in this image. Try a clearer image, or just write a sentence.",
       "이 이미지의 글자를 인식하지 못했습니다. 더 선명한 이미지를 쓰거나 한 줄을 입력하세요.",
       "この画像の文字を認識できませんでした。鮮明な画像を使うか、ひとこと入力してください。",
       "没能识别这张图片里的文字。可以换一张更清楚的图片，或者直接写一句话。"},
      {Kind::recognitionUnavailable,
       "Text in images can't be read on this computer: the Japanese, Chinese or English "
       "recognition data is not installed. Install it with the system's package manager, or just "
       "write a sentence.",
       "이 컴퓨터에서는 이미지 속 글자를 읽을 수 없습니다. 일본어·중국어·영어 인식 데이터가 "
       "설치되어 있지 않습니다. 시스템 패키지 관리자로 설치하거나 한 줄을 입력하세요.",
       "このコンピュータでは画像の文字を読み取れません。日本語・中国語・英語の認識データがインス"
       "トールされていません。システムのパッケージマネージャでインストールするか、ひとこと入力し"
       "てください。",
       "这台电脑读不了图片里的文字：没有安装日语、中文或英语的识别数据。请用系统的软件包管理器安"
       "装，或者直接写一句话。"},
  };
  for (const RecognitionCase& c : cases) {
    EXPECT_EQ(described("en-US", c.kind), QString::fromUtf8(c.en));
    EXPECT_EQ(described("ko-KR", c.kind), QString::fromUtf8(c.ko));
    EXPECT_EQ(described("ja-JP", c.kind), QString::fromUtf8(c.ja));
    EXPECT_EQ(described("zh-CN", c.kind), QString::fromUtf8(c.zh));
    EXPECT_EQ(described("zh-TW", c.kind), convertToTraditionalChinese(QString::fromUtf8(c.zh)));
  }
  // Two kinds in five languages make ten comparisons above; a file that cannot be loaded is
  // checked in Korean alone.
  EXPECT_EQ(described("ko-KR", Kind::cannotLoad), QString::fromUtf8("이 파일을 열 수 없습니다."));
}

}  // namespace
}  // namespace orvane
