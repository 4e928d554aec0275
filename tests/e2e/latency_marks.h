#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <string>

// What the application's latency trace (ORVANE_LATENCY_TRACE=1) says it did with the speech it
// heard. A speech test compares what it saved and showed with this, never with the words it
// played: a busy machine may starve the sound server, and the recogniser then hears other words.
namespace orvane::test {

// One "ORVANE_LATENCY {json}" line of the application's standard output.
struct LatencyMark {
  QString stage;
  QString id;  // upper case; none for the speech marks
  double uptime = 0;
  int characters = -1;  // the text's length in characters, where the stage has a text
  bool isFinal = false;
};

QList<LatencyMark> latencyMarks(const QByteArray& out);

// One caption line as the trace presented it.
struct PresentedCaption {
  QString lineId;
  int presentations = 0;
  int characters = 0;  // of its last presentation
};

// Every caption line the trace presented ("caption.present"), in the order of its first
// presentation.
QList<PresentedCaption> presentedCaptions(const QList<LatencyMark>& marks);

// Whether `texts` are the presented captions, one each and in order: as many as there are, and
// each as long as its caption's last presentation. What differs, when they are not.
testing::AssertionResult arePresentedCaptions(const QStringList& texts,
                                              const QList<PresentedCaption>& captions);

// The text's length as the trace counts it: in characters, not UTF-16 units.
int traceCharacters(const QString& text);

// The texts of a transcript file the application saved, one a line: to compare with the
// presented captions.
QStringList transcriptLines(const QString& text);

// The heard texts of a meeting record: each line's source after its time and speaker tag, not
// its translation.
QStringList meetingRecordLines(const QString& record);

// The marks but the capture's steady audio marks, for a failure's message.
std::string captionMarksText(const QByteArray& out);

// Calls `read` (which adds to `out`) until a caption is presented and the trace, but for the
// capture's steady audio marks, has been quiet for three seconds, or `timeoutMs` passes: the last
// caption comes with the recogniser's flush a while after the speech.
void waitForStillCaptions(const QByteArray& out, const std::function<void()>& read, int timeoutMs);

}  // namespace orvane::test
