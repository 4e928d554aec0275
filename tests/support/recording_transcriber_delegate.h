/*
 * Stores each callback of a live transcriber in one of three public lists, which the query methods
 * filter or count afresh on each call. Order is kept within a list but not between lists, so a
 * failure cannot be placed relative to a recognised text. Nothing is locked, so callbacks and
 * queries must share a thread.
 */
#pragma once

#include <QString>
#include <QStringList>
#include <algorithm>
#include <cstdint>
#include <vector>

#include "model/language_option.h"
#include "speech/live_speech_transcriber_delegate.h"
#include "speech/recognition_metadata.h"
#include "speech/transcriber_error.h"

namespace orvane::test {

// Keeps everything a live transcriber reports, in order. Used on the thread that drives the test.
class RecordingTranscriberDelegate final : public LiveSpeechTranscriberDelegate {
 public:
  struct Recognized {
    QString text;
    QString language;
    double confidence;
    RecognitionMetadata metadata;
    // Not owned: good for telling transcribers apart, and to be dereferenced only while that
    // transcriber lives.
    LiveSpeechTranscriber* sender;
  };

  void didRecognize(LiveSpeechTranscriber& transcriber, const QString& text,
                    const LanguageOption& language, double confidence,
                    const RecognitionMetadata& metadata) override {
    recognized.push_back({text, language.id, confidence, metadata, &transcriber});
  }
  void didFail(LiveSpeechTranscriber&, const TranscriberError& error) override {
    failures.push_back(error);
  }
  void didReportBackpressure(LiveSpeechTranscriber&, std::int64_t bufferLimit) override {
    backpressure.push_back(bufferLimit);
  }

  // Partial and final texts alike, without merging by segment: a partial "he" followed by a final
  // "hello" gives both here, but only "hello" in finalTexts().
  QStringList texts() const {
    QStringList out;
    for (const auto& r : recognized) out.push_back(r.text);
    return out;
  }
  std::vector<Recognized> finals() const {
    std::vector<Recognized> out;
    for (const auto& r : recognized) {
      if (r.metadata.isFinal) out.push_back(r);
    }
    return out;
  }
  QStringList finalTexts() const {
    QStringList out;
    for (const auto& r : recognized) {
      if (r.metadata.isFinal) out.push_back(r.text);
    }
    return out;
  }
  bool hasFinal() const {
    return std::any_of(recognized.begin(), recognized.end(),
                       [](const auto& r) { return r.metadata.isFinal; });
  }
  QStringList failureDescriptions() const {
    QStringList out;
    for (const auto& failure : failures) out.push_back(failure.localizedDescription());
    return out;
  }
  // Total over the three lists: two texts and one failure give 3. An unchanged total shows that no
  // further callback arrived.
  int notifications() const {
    return static_cast<int>(recognized.size() + failures.size() + backpressure.size());
  }

  std::vector<Recognized> recognized;
  std::vector<TranscriberError> failures;
  std::vector<std::int64_t> backpressure;
};

}  // namespace orvane::test
