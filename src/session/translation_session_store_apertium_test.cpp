// Caption lines translated by the real on-device engine: Apertium with apertium-eng-spa.

#include <QCoreApplication>
#include <QElapsedTimer>

#include "model/text/ui_text_capture.h"
#include "platform/translation/apertium_translation_engine.h"
#include "session/translation_session_store_lifecycle_test_fixture.h"
#include "support/qt_printing.h"
#include "support/stdout_capture.h"

namespace orvane::test {
namespace {

using std::chrono::seconds;

// Runs a session store against the real Apertium engine and checks what ends up on a caption line.
// Each test readies a store for en-US to es-ES, starts it, places one finished line holding the
// translating placeholder, schedules its translation and pumps the fixture's scheduler together
// with Qt's event loop until the placeholder is gone. The session must be running before the line
// is placed, and the line must be in the store before scheduling, because the tests read the
// result back from the store's first line.
class TranslationSessionStoreApertiumTest : public TranslationSessionStoreLifecycleTest {
 protected:
  TranslationSessionStoreApertiumTest() { translatorOverride = &apertiumTranslator; }

  // The predicate never holds, so after the session stops the wait pumps queued work for its full
  // 200 ms before the base fixture is torn down.
  void TearDown() override {
    if (store) store->stopIfActive();
    waitFor([] { return false; }, std::chrono::milliseconds(200));
    TranslationSessionStoreLifecycleTest::TearDown();
  }

  // Runs posted work, due timers and Qt events until `ready` holds or `cap` of real time passed.
  template <class Ready>
  bool waitFor(Ready ready, std::chrono::milliseconds cap = std::chrono::milliseconds(30000)) {
    QElapsedTimer clock;
    clock.start();
    while (!ready() && clock.elapsed() < cap.count()) {
      scheduler.runPending();
      // Advancing by zero fires timers already due without moving the scheduler's clock; only the
      // cap is measured in real time.
      scheduler.advance(Duration::zero());
      QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return ready();
  }

  TranslationSessionStore& startEnglishToSpanish() {
    TranslationSessionStore& s = makeReadyStore();
    s.setSourceLanguage(language("en-US"));
    s.setTargetLanguage(language("es-ES"));
    return s;
  }

  // Needs a store from startEnglishToSpanish(). The same line id keys the current line, its speech
  // segment and its revision, and the segment id must equal the one in finalMetadata().
  CaptionLine finalLine(const QString& text) {
    CaptionLine line;
    line.id = QUuid::createUuid();
    line.sourceText = text;
    line.sourceDisplayText = text;
    line.translatedText = UIText::translatingPlaceholder();
    line.translatedDisplayText = line.translatedText;
    line.isFinal = true;
    store->setLines({line});
    store->setCurrentLineId(line.id);
    store->setSpeechSegmentIdByLineId({{line.id, QStringLiteral("apple:en-US:0")}});
    store->setSpeechRevisionByLineId({{line.id, 1}});
    return line;
  }

  static RecognitionMetadata finalMetadata() {
    RecognitionMetadata metadata;
    metadata.segmentId = QStringLiteral("apple:en-US:0");
    metadata.isFinal = true;
    return metadata;
  }

  // Declared before the service that is built on it, since members are constructed in declaration
  // order.
  platform::ApertiumTranslationEngine apertium{scheduler};
  OnDeviceTranslationService apertiumTranslator{apertium};
};

TEST_F(TranslationSessionStoreApertiumTest, AFinalEnglishLineIsShownInSpanish) {
  TranslationSessionStore& s = startEnglishToSpanish();
  s.startSession();
  ASSERT_TRUE(waitFor([&] { return s.isRunning(); })) << s.statusMessage().toStdString();
  latency_trace::setEnabledForTesting(true);
  StdoutCapture capture;
  const CaptionLine line = finalLine(QStringLiteral("Good morning, how are you?"));
  s.scheduleTranslation(line, s.sourceLanguage(), s.targetLanguage(), finalMetadata());
  const bool translated = waitFor([&] {
    return s.lines().first().translatedText != UIText::translatingPlaceholder() &&
           !s.activeTranslationRequest();
  });
  // Capture and tracing end before the assertion, because a failed ASSERT returns at once and
  // would leave tracing enabled for later tests.
  const QByteArray out = capture.finish();
  latency_trace::setEnabledForTesting(false);
  ASSERT_TRUE(translated) << s.statusMessage().toStdString();
  EXPECT_TRUE(s.lines().first().translatedText.startsWith(QStringLiteral("Buenos días")))
      << s.lines().first().translatedText.toStdString();
  const qsizetype apply = out.indexOf("\"translation.apply\"");
  const qsizetype result = out.indexOf("\"translation.result\"");
  EXPECT_GE(apply, 0);
  // Also fails when the result event is absent: indexOf then gives -1, which is not greater than
  // an apply position of 0 or more.
  EXPECT_GT(result, apply);
}

TEST_F(TranslationSessionStoreApertiumTest, AProtectedTermSurvives) {
  TranslationSessionStore& s = startEnglishToSpanish();
  s.setProtectedTermsText(QStringLiteral("Orvane"));
  s.startSession();
  ASSERT_TRUE(waitFor([&] { return s.isRunning(); })) << s.statusMessage().toStdString();
  const CaptionLine line = finalLine(QStringLiteral("Orvane is a good friend."));
  s.scheduleTranslation(line, s.sourceLanguage(), s.targetLanguage(), finalMetadata());
  ASSERT_TRUE(waitFor([&] {
    return s.lines().first().translatedText != UIText::translatingPlaceholder() &&
           !s.activeTranslationRequest();
  })) << s.statusMessage().toStdString();
  EXPECT_TRUE(s.lines().first().translatedText.contains(QStringLiteral("Orvane")))
      << s.lines().first().translatedText.toStdString();
  // The name must survive inside a translation, not because the whole original sentence was kept.
  EXPECT_FALSE(s.didKeepOriginalForProtectedTerms());
}

}  // namespace
}  // namespace orvane::test
