/*
 * Simulates speech as a queue whose front is the current utterance. speak() only appends; the
 * test's calls and stopSpeaking() take utterances off, log their ids and then tell the delegate,
 * if one is set.
 */
#include "recording_synthesizer.h"

#include <algorithm>

namespace orvane::test {

std::optional<QString> RecordingSynthesizer::voiceLanguage(const QString& languageId) const {
  if (std::find(voices.begin(), voices.end(), languageId) == voices.end()) return std::nullopt;
  return languageId;
}

void RecordingSynthesizer::speak(const platform::SpeechUtterance& utterance) {
  spoken.push_back(utterance);
  queue_.push_back(utterance);
}

void RecordingSynthesizer::stopSpeaking(platform::SpeechBoundary boundary) {
  stops.push_back(boundary);
  if (queue_.empty()) return;
  // Everything behind the current utterance is dropped now.
  std::deque<platform::SpeechUtterance> waiting(queue_.begin() + 1, queue_.end());
  // The queue is cut before any callback, so an utterance the delegate adds from didCancel() stays
  // queued. With A, B, C queued, an immediate stop cancels A, B, C in that order; a stop at a word
  // cancels B and C now and A later.
  queue_.erase(queue_.begin() + 1, queue_.end());
  if (boundary == platform::SpeechBoundary::immediate) {
    cancelFront();
  } else {
    stopAtWord_ = true;
  }
  for (const auto& utterance : waiting) {
    cancelled.push_back(utterance.id);
    if (delegate_) delegate_->didCancel(utterance.id);
  }
}

void RecordingSynthesizer::reachNextWord() {
  if (queue_.empty()) return;
  if (stopAtWord_) {
    cancelFront();
    return;
  }
  if (delegate_) delegate_->willSpeakWord(queue_.front().id, 0);
}

void RecordingSynthesizer::finishCurrent() {
  if (queue_.empty()) return;
  const auto id = queue_.front().id;
  queue_.pop_front();
  // A pending stop belonged to the utterance that just ended and must not cancel the next one.
  stopAtWord_ = false;
  finished.push_back(id);
  if (delegate_) delegate_->didFinish(id);
}

void RecordingSynthesizer::cancelFront() {
  const auto id = queue_.front().id;
  queue_.pop_front();
  stopAtWord_ = false;
  cancelled.push_back(id);
  if (delegate_) delegate_->didCancel(id);
}

}  // namespace orvane::test
