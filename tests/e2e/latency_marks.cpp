/*
 * Turns the trace lines in the application's output into marks and reduces saved files to texts
 * that can be compared with them. The output is parsed into marks, the marks are folded into one
 * entry per caption line, and the texts are then matched with those entries by count and length.
 * The wait and the failure text work on the raw bytes instead, without parsing.
 */
#include "e2e/latency_marks.h"

#include <QElapsedTimer>
#include <QJsonDocument>
#include <QJsonObject>

#include "foundation/text.h"

namespace orvane::test {

QList<LatencyMark> latencyMarks(const QByteArray& out) {
  QList<LatencyMark> marks;
  static const QByteArray prefix = "ORVANE_LATENCY ";
  for (const QByteArray& raw : out.split('\n')) {
    if (!raw.startsWith(prefix)) continue;
    const QJsonObject object = QJsonDocument::fromJson(raw.mid(prefix.size())).object();
    // A missing length becomes -1, which sets it apart from an empty text's 0. The final flag is
    // read as a number, so a JSON `true` would count as not final.
    marks.append({.stage = object.value(QStringLiteral("stage")).toString(),
                  .id = object.value(QStringLiteral("id")).toString().toUpper(),
                  .uptime = object.value(QStringLiteral("uptime")).toDouble(),
                  .characters = object.value(QStringLiteral("characters")).toInt(-1),
                  .isFinal = object.value(QStringLiteral("final")).toDouble() == 1});
  }
  return marks;
}

QList<PresentedCaption> presentedCaptions(const QList<LatencyMark>& marks) {
  QList<PresentedCaption> captions;
  for (const LatencyMark& mark : marks) {
    if (mark.stage != QLatin1String("caption.present")) continue;
    // Searching by id keeps first-presentation order: marks A(5), B(3), A(9) give A with 2
    // presentations and 9 characters, then B with 1 and 3.
    auto caption = std::find_if(captions.begin(), captions.end(),
                                [&](const PresentedCaption& c) { return c.lineId == mark.id; });
    if (caption == captions.end()) {
      captions.append({.lineId = mark.id});
      // Appending can move the list's storage, so the iterator is taken again.
      caption = captions.end() - 1;
    }
    ++caption->presentations;
    caption->characters = mark.characters;
  }
  return captions;
}

testing::AssertionResult arePresentedCaptions(const QStringList& texts,
                                              const QList<PresentedCaption>& captions) {
  QStringList lengths;
  for (const PresentedCaption& caption : captions)
    lengths.append(QString::number(caption.characters));
  bool same = texts.size() == captions.size();
  // Unequal sizes leave `same` false and skip the loop, so `captions[i]` stays in range.
  for (qsizetype i = 0; same && i < texts.size(); ++i) {
    same = traceCharacters(texts[i]) == captions[i].characters;
  }
  if (same) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "[" << texts.join(QStringLiteral("] [")).toStdString() << "] are not the "
         << captions.size() << " captions presented, of " << lengths.join(u' ').toStdString()
         << " characters";
}

int traceCharacters(const QString& text) { return text::graphemeCount(text); }

QStringList transcriptLines(const QString& text) {
  QStringList lines;
  for (const QString& line : text.split(u'\n')) {
    if (!line.trimmed().isEmpty()) lines.append(line.trimmed());
  }
  return lines;
}

QStringList meetingRecordLines(const QString& record) {
  QStringList lines;
  for (const QString& line : record.split(u'\n')) {
    if (line.isEmpty() || line.startsWith(u'#') || line.startsWith(u' ')) continue;
    // Everything after the first double space is kept: "10:50  【对方】Hello" becomes "【对方】Hello",
    // then "Hello".
    QString source = line.section(QStringLiteral("  "), 1);
    if (source.startsWith(QString::fromUtf8("【"))) {
      source = source.section(QString::fromUtf8("】"), 1);
    }
    lines.append(source.trimmed());
  }
  return lines;
}

std::string captionMarksText(const QByteArray& out) {
  QByteArray marks;
  for (const QByteArray& line : out.split('\n')) {
    if (line.startsWith("ORVANE_LATENCY ") && !line.contains("\"speech.audio\"")) {
      marks += line + '\n';
    }
  }
  // Keeps the last 4000 bytes, so the first line may be cut.
  return marks.right(4000).toStdString();
}

void waitForStillCaptions(const QByteArray& out, const std::function<void()>& read, int timeoutMs) {
  QElapsedTimer clock;
  clock.start();
  QElapsedTimer quiet;
  quiet.start();
  qsizetype seen = 0;
  // The loop has no pause of its own, so `read` sets its pace. Running out of time returns just as
  // quietly as success.
  while (clock.elapsed() < timeoutMs) {
    read();
    const qsizetype marks = out.count("ORVANE_LATENCY ") - out.count("\"speech.audio\"");
    if (marks != seen) {
      seen = marks;
      quiet.restart();
    }
    if (out.contains("\"caption.present\"") && quiet.elapsed() > 3000) break;
  }
}

}  // namespace orvane::test
