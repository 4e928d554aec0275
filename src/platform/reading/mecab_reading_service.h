#pragma once

#include <QString>
#include <memory>
#include <mutex>

#include "platform/reading/reading_service.h"

namespace MeCab {
class Model;
class Tagger;
}  // namespace MeCab

namespace orvane::platform {

// Readings from MeCab on the IPA dictionary (its katakana reading field) and ICU transliterators
// (Katakana to Latin, Latin to Hiragana). One dictionary model is shared by every thread, each
// call parses on a lattice of its own and each thread uses its own transliterators.
// Unknown words spelt only in kana are read from their spelling; other unknown words have none.
class MecabReadingService final : public ReadingService {
 public:
  // The one instance of the process, on the installed dictionary, created on first use.
  static const MecabReadingService& shared();

  // `dictionaryDirectory` empty: the system's default dictionary (mecabrc). The dictionary is
  // opened at the first reading, on whichever thread asks (the program's launch need not wait for
  // it); a reading asked meanwhile on another thread waits for that.
  explicit MecabReadingService(QString dictionaryDirectory = {});
  ~MecabReadingService() override;
  MecabReadingService(const MecabReadingService&) = delete;
  MecabReadingService& operator=(const MecabReadingService&) = delete;

  // False when the dictionary could not be loaded; every word then has no reading.
  bool isAvailable() const { return open() != nullptr; }

  QList<ReadingWord> words(const QString& text) const override;
  QString hiragana(const QString& romaji) const override;

  // The romanised reading of a katakana or hiragana text, without diacritics; none when nothing
  // Latin results.
  static std::optional<QString> romajiOfKana(const QString& kana);

 private:
  // The model once opened; none when the dictionary could not be loaded.
  const MeCab::Model* open() const;

  const QString dictionaryDirectory_;
  mutable std::once_flag opened_;
  mutable std::unique_ptr<MeCab::Model> model_;
  mutable std::unique_ptr<MeCab::Tagger> tagger_;  // parses on the caller's lattice: shareable
};

}  // namespace orvane::platform
