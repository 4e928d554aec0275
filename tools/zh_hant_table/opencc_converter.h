#pragma once

#include <QString>
#include <expected>
#include <memory>

namespace orvane::zh_hant_tool {

// One OpenCC conversion ("s2twp.json", "s2t.json", "t2s.json", …) from the installed data.
class OpenccConverter {
 public:
  static std::expected<OpenccConverter, QString> open(const char* config);

  // The converted text; a text OpenCC fails on comes back unchanged (it reports no such case for
  // valid UTF-8).
  QString convert(const QString& text) const;

 private:
  struct Handle;
  explicit OpenccConverter(std::shared_ptr<Handle> handle) : handle_(std::move(handle)) {}
  std::shared_ptr<Handle> handle_;
};

}  // namespace orvane::zh_hant_tool
