/*
 * Plays back queued answers in order, whichever kind of text is asked for. The three text methods
 * go through take(), which logs the call and pops one answer, and then check that the answer has a
 * type they can return. One mutex guards the queue, the log and the access counters.
 */
#include "support/fake_document_reader.h"

#include <QMutexLocker>

namespace orvane::test {

void FakeDocumentReader::push(Answer answer) {
  QMutexLocker lock(&mutex_);
  answers_.push_back(std::move(answer));
}

std::optional<FakeDocumentReader::Answer> FakeDocumentReader::take(Call call) {
  QMutexLocker lock(&mutex_);
  // Logged before the queue is checked, so calls that fail for want of an answer are recorded too.
  // Both steps share one lock, which keeps log order and answer order the same across threads.
  calls_.push_back(std::move(call));
  if (answers_.empty()) {
    return std::nullopt;
  }
  Answer answer = std::move(answers_.front());
  answers_.pop_front();
  return answer;
}

std::vector<FakeDocumentReader::Call> FakeDocumentReader::calls() const {
  QMutexLocker lock(&mutex_);
  return calls_;
}

int FakeDocumentReader::accessStarts() const {
  QMutexLocker lock(&mutex_);
  return accessStarts_;
}

int FakeDocumentReader::accessStops() const {
  QMutexLocker lock(&mutex_);
  return accessStops_;
}

bool FakeDocumentReader::startAccessing(const QString&) {
  QMutexLocker lock(&mutex_);
  // Counts refused attempts as well as granted ones.
  ++accessStarts_;
  return grantsAccess;
}

void FakeDocumentReader::stopAccessing(const QString&) {
  QMutexLocker lock(&mutex_);
  ++accessStops_;
}

std::optional<QString> FakeDocumentReader::pdfText(const QString& path) {
  // An answer of the wrong type is still used up: lines queued before pdfText give none here, and
  // the next call gets the answer after them.
  const auto answer = take({Call::Kind::pdf, path, std::nullopt});
  if (answer && std::holds_alternative<QString>(*answer)) {
    return std::get<QString>(*answer);
  }
  return std::nullopt;
}

std::optional<QString> FakeDocumentReader::documentText(const QString& path,
                                                        platform::DocumentType type) {
  const auto answer = take({Call::Kind::document, path, type});
  if (answer && std::holds_alternative<QString>(*answer)) {
    return std::get<QString>(*answer);
  }
  return std::nullopt;
}

std::expected<QStringList, platform::ImageTextError> FakeDocumentReader::imageText(
    const QString& path) {
  const auto answer = take({Call::Kind::image, path, std::nullopt});
  if (answer && std::holds_alternative<QStringList>(*answer)) {
    return std::get<QStringList>(*answer);
  }
  if (answer && std::holds_alternative<platform::ImageTextError>(*answer)) {
    return std::unexpected(std::get<platform::ImageTextError>(*answer));
  }
  // Reached with an empty queue or with a plain text answer.
  return std::unexpected(platform::ImageTextError{});
}

}  // namespace orvane::test
