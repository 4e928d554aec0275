#pragma once

#include <QString>
#include <QStringList>
#include <expected>

#include "platform/documents/document_reader.h"

namespace orvane::platform {

// Images with more pixels than this are refused unread: recognition time grows with the area.
inline constexpr qint64 kMaxRecognisedPixels = 60'000'000;

// The languages recognised, best first.
inline constexpr const char* kRecognitionLanguages = "jpn+chi_sim+eng";

// The text lines of the PNG, JPEG, TIFF or HEIC image at `path`, recognised with Tesseract in
// kRecognitionLanguages. Blocks; any thread (each call has its own recogniser).
std::expected<QStringList, ImageTextError> recognisedImageLines(const QString& path);

}  // namespace orvane::platform
