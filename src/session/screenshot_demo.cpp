/*
 * Supplies the fixed content of screenshot mode: two finished captions and one library entry. The
 * caller passes the time in, so all timestamps follow from that one value, while each line gets a
 * new random id at every call.
 */
#include "session/screenshot_demo.h"

#include <QUuid>

#include "foundation/env.h"

namespace orvane {
namespace {

// Screenshot mode forces English, so the texts have no other language.
constexpr const char* kEarlierText =
    "The speaker is explaining how the product roadmap changes when customers need live "
    "translation during meetings.";
constexpr const char* kLatestText =
    "Orvane keeps captions visible while you watch a lecture, interview, stream, or video on "
    "your computer.";

CaptionLine demoLine(const QString& text, const QDateTime& createdAt) {
  CaptionLine line;
  line.id = QUuid::createUuid();
  line.sourceText = text;
  line.sourceDisplayText = text;
  // Source and translation share one string, so either side of the caption reads the same.
  line.translatedText = text;
  line.translatedDisplayText = text;
  line.translatedSourceText = text;
  line.createdAt = createdAt;
  line.isFinal = true;
  line.revision = 0;
  line.speakerLabel = std::nullopt;
  line.speaker = Speaker::unknown;
  return line;
}

}  // namespace

bool ScreenshotDemo::isRequested() {
  return env::equals(kEnvironmentVariable, QStringLiteral("1"));
}

ScreenshotDemo ScreenshotDemo::make(const QDateTime& now) {
  const QString latest = QString::fromLatin1(kLatestText);
  const QString id = QString::fromLatin1(kTranscriptId);
  ScreenshotDemo demo;
  // Oldest first: with now at 10:00:30 the lines are stamped 10:00:18 and 10:00:30. The transcript
  // below repeats only the newer one.
  demo.lines = {demoLine(QString::fromLatin1(kEarlierText), now.addSecs(-12)),
                demoLine(latest, now)};
  demo.transcript.id = id;
  demo.transcript.title = SavedTranscript::makeTitle(latest, id);
  demo.transcript.sourceText = latest;
  demo.transcript.translatedText = latest;
  // Both names derive from the id, giving "product-hunt-demo_original.txt" here and
  // "product-hunt-demo_translation.txt" below.
  demo.transcript.sourceFileName = id + QStringLiteral("_original.txt");
  demo.transcript.translationFileName = id + QStringLiteral("_translation.txt");
  demo.transcript.updatedAt = now;
  return demo;
}

}  // namespace orvane
