#pragma once

#include <QMutex>
#include <QString>
#include <QStringList>
#include <deque>
#include <expected>
#include <optional>
#include <variant>
#include <vector>

#include "platform/documents/document_reader.h"

namespace orvane::test {

// A scripted document reader: each call takes the next queued answer (canned text or a
// failure) and records what it was asked. A call with nothing queued fails. Thread-safe.
class FakeDocumentReader : public platform::DocumentReader {
 public:
  struct Call {
    enum class Kind { pdf, document, image };
    Kind kind = Kind::pdf;
    QString path;
    std::optional<platform::DocumentType> type;
    bool operator==(const Call&) const = default;
  };

  // --- script ---
  bool grantsAccess = false;
  void answerText(QString text) { push(std::move(text)); }
  void answerLines(QStringList lines) { push(std::move(lines)); }
  // pdfText and documentText answer none; imageText answers `error`.
  void answerFailure(platform::ImageTextError error = {}) { push(std::move(error)); }

  // --- record ---
  std::vector<Call> calls() const;
  int accessStarts() const;
  int accessStops() const;

  // --- reader ---
  bool startAccessing(const QString& path) override;
  void stopAccessing(const QString& path) override;
  std::optional<QString> pdfText(const QString& path) override;
  std::optional<QString> documentText(const QString& path, platform::DocumentType type) override;
  std::expected<QStringList, platform::ImageTextError> imageText(const QString& path) override;

 private:
  using Answer = std::variant<QString, QStringList, platform::ImageTextError>;
  void push(Answer answer);
  std::optional<Answer> take(Call call);

  mutable QMutex mutex_;
  std::deque<Answer> answers_;
  std::vector<Call> calls_;
  int accessStarts_ = 0;
  int accessStops_ = 0;
};

}  // namespace orvane::test
