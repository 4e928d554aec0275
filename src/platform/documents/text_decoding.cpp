/*
 * Turns bytes of a named charset into a QString through ICU converters, and finds converter names
 * for Windows code pages. Both public decoders share one routine and differ only in whether a bad
 * sequence stops the conversion.
 */
#include "platform/documents/text_decoding.h"

#include <unicode/ucnv.h>
#include <unicode/ucnv_err.h>

#include <memory>

namespace orvane::platform {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using Converter = std::unique_ptr<UConverter, ConverterCloser>;

std::optional<QString> decoded(const QByteArray& bytes, const char* charset, bool strict) {
  UErrorCode status = U_ZERO_ERROR;
  Converter converter(ucnv_open(charset, &status));
  if (U_FAILURE(status) || !converter) {
    return std::nullopt;
  }
  if (strict) {
    // The STOP callback turns a bad sequence into a failed status; without it ICU's default
    // callback substitutes U+FFFD and carries on.
    ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr,
                        &status);
    if (U_FAILURE(status)) {
      return std::nullopt;
    }
  }
  // A byte never makes more than two UTF-16 units; the +1 leaves room for the terminator.
  QString out(bytes.size() * 2 + 1, Qt::Uninitialized);
  const int32_t length =
      ucnv_toUChars(converter.get(), reinterpret_cast<UChar*>(out.data()), int32_t(out.size()),
                    bytes.constData(), int32_t(bytes.size()), &status);
  if (U_FAILURE(status)) {
    return std::nullopt;
  }
  out.truncate(length);
  // ICU's UTF-8 converter passes a leading byte order mark through as U+FEFF, so it is dropped
  // here.
  if (out.startsWith(QChar(0xFEFF))) {
    out.remove(0, 1);
  }
  return out;
}

}  // namespace

std::optional<QString> decodedStrictly(const QByteArray& bytes, const char* charset) {
  return decoded(bytes, charset, true);
}

std::optional<QString> decodedLeniently(const QByteArray& bytes, const char* charset) {
  return decoded(bytes, charset, false);
}

std::optional<QByteArray> charsetOfCodePage(int codePage) {
  if (codePage <= 0 || codePage > 65535) {
    return std::nullopt;
  }
  // ICU knows most Windows code pages as "windows-N", the rest (932 among them) as "cpN".
  for (const QByteArray& name : {QByteArray("windows-") + QByteArray::number(codePage),
                                 QByteArray("cp") + QByteArray::number(codePage)}) {
    // Opening a converter is the test of whether ICU knows the name. The status starts afresh for
    // each name because ICU calls do nothing once it holds a failure.
    UErrorCode status = U_ZERO_ERROR;
    Converter converter(ucnv_open(name.constData(), &status));
    if (U_SUCCESS(status) && converter) {
      return name;
    }
  }
  return std::nullopt;
}

}  // namespace orvane::platform
