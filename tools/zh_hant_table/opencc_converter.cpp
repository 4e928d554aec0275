/*
 * Wraps OpenCC's C interface: opening a configuration yields a converter or an error text, and
 * converting passes UTF-8 through the C handle. Copies of a converter share one handle, closed
 * when the last copy goes.
 */
#include "opencc_converter.h"

#include <opencc.h>

namespace orvane::zh_hant_tool {

struct OpenccConverter::Handle {
  explicit Handle(opencc_t h) : opencc(h) {}
  ~Handle() { opencc_close(opencc); }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  opencc_t opencc;
};

std::expected<OpenccConverter, QString> OpenccConverter::open(const char* config) {
  const opencc_t handle = opencc_open(config);
  // opencc_open signals failure with -1 cast to the handle type, not with null.
  if (handle == reinterpret_cast<opencc_t>(-1)) {
    return std::unexpected(QStringLiteral("OpenCC cannot open %1: %2")
                               .arg(QLatin1String(config), QString::fromUtf8(opencc_error())));
  }
  return OpenccConverter(std::make_shared<Handle>(handle));
}

QString OpenccConverter::convert(const QString& text) const {
  const QByteArray utf8 = text.toUtf8();
  char* converted = opencc_convert_utf8(handle_->opencc, utf8.constData(), size_t(utf8.size()));
  if (!converted) return text;
  QString result = QString::fromUtf8(converted);
  // The buffer belongs to OpenCC and must be released by its own function, after the text is
  // copied out.
  opencc_convert_utf8_free(converted);
  return result;
}

}  // namespace orvane::zh_hant_tool
