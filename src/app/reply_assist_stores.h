#pragma once

// The stores the reply assistant works on, made and owned together.

#include <QString>
#include <memory>
#include <optional>

namespace orvane {

class AssistModelRouter;
class AssistProfileStore;
class BackgroundPool;
class ReplyAssistStore;
class Scheduler;
class UserDefaults;

namespace platform {
class DocumentReader;
class ReadingService;
}  // namespace platform

// The persona store, the missed-question store and the one reply assistant store over them.
class ReplyAssistStores {
 public:
  struct Dependencies {
    Scheduler& scheduler;
    UserDefaults& defaults;
    const platform::ReadingService& readings;
    AssistModelRouter* router = nullptr;
    // The files in the data folder when none is given.
    std::optional<QString> profilesFile;
    std::optional<QString> missedQuestionsFile;
    // The shared pools when none is given.
    BackgroundPool* pool = nullptr;
    // Reads the PDF reference files; a Linux reader of our own when none is given.
    platform::DocumentReader* documents = nullptr;
  };

  explicit ReplyAssistStores(Dependencies dependencies);
  ~ReplyAssistStores();
  ReplyAssistStores(const ReplyAssistStores&) = delete;
  ReplyAssistStores& operator=(const ReplyAssistStores&) = delete;

  ReplyAssistStore& store() const;
  AssistProfileStore& profiles() const;

 private:
  struct Parts;
  std::unique_ptr<Parts> parts_;
};

}  // namespace orvane
