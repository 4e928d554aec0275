/*
 * Turns a picture file into the lines of text Tesseract finds in it. The first bytes decide the
 * route: HEIF content is decoded by libheif and copied into a Leptonica image, anything else goes
 * through Leptonica's header check and reader. Both routes check the size against
 * kMaxRecognisedPixels before the pixels are decoded, and both hand back a null image on failure,
 * which the entry point turns into cannotLoad. The image then goes to a recogniser made for this
 * call alone, and its result is walked line by line.
 */
#include "platform/documents/image_text_recognition.h"

#include <leptonica/allheaders.h>
#include <libheif/heif.h>
#include <tesseract/baseapi.h>
#include <tesseract/resultiterator.h>

#include <QFile>
#include <QFileInfo>
#include <memory>

namespace orvane::platform {
namespace {

// pixDestroy takes the address of a pointer and sets it to null, so it is given the by-value
// parameter to clear.
struct PixDeleter {
  void operator()(PIX* pix) const { pixDestroy(&pix); }
};
using Pix = std::unique_ptr<PIX, PixDeleter>;

ImageTextError cannotLoad() { return {ImageTextError::Kind::cannotLoad, {}}; }

// Judges by the first 12 bytes, so a HEIF picture with another extension still takes the libheif
// route. A file that cannot be opened gives false and is left for Leptonica's header read to
// refuse.
bool isHeif(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) {
    return false;
  }
  const QByteArray head = file.read(12);
  return heif_check_filetype(reinterpret_cast<const uint8_t*>(head.constData()),
                             int(head.size())) == heif_filetype_yes_supported;
}

Pix loadHeif(const QByteArray& fileName) {
  std::unique_ptr<heif_context, decltype(&heif_context_free)> context(heif_context_alloc(),
                                                                      &heif_context_free);
  if (!context || heif_context_read_from_file(context.get(), fileName.constData(), nullptr).code !=
                      heif_error_Ok) {
    return nullptr;
  }
  heif_image_handle* rawHandle = nullptr;
  if (heif_context_get_primary_image_handle(context.get(), &rawHandle).code != heif_error_Ok) {
    return nullptr;
  }
  std::unique_ptr<heif_image_handle, decltype(&heif_image_handle_release)> handle(
      rawHandle, &heif_image_handle_release);
  // Held in 64 bits so that the product cannot overflow: 50000 by 50000 is 2.5 billion, more than
  // a 32-bit int holds. The check comes before heif_decode_image, so an oversized picture costs no
  // pixel memory.
  const qint64 width = heif_image_handle_get_width(handle.get());
  const qint64 height = heif_image_handle_get_height(handle.get());
  if (width <= 0 || height <= 0 || width * height > kMaxRecognisedPixels) {
    return nullptr;
  }
  heif_image* rawImage = nullptr;
  if (heif_decode_image(handle.get(), &rawImage, heif_colorspace_RGB, heif_chroma_interleaved_RGB,
                        nullptr)
          .code != heif_error_Ok) {
    return nullptr;
  }
  std::unique_ptr<heif_image, decltype(&heif_image_release)> image(rawImage, &heif_image_release);
  int stride = 0;
  const uint8_t* pixels =
      heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  // The copy loop runs over the decoded plane, so the plane's own size is checked again instead of
  // relying on the handle's.
  const int w = heif_image_get_width(image.get(), heif_channel_interleaved);
  const int h = heif_image_get_height(image.get(), heif_channel_interleaved);
  if (!pixels || w <= 0 || h <= 0 || qint64(w) * h > kMaxRecognisedPixels) {
    return nullptr;
  }
  Pix pix(pixCreate(w, h, 32));
  if (!pix) {
    return nullptr;
  }
  for (int y = 0; y < h; ++y) {
    // Rows may be padded, so each one starts at a multiple of the stride, not of 3 * w. With w = 5
    // and a stride of 16, row 2 starts at byte 32, not 30.
    const uint8_t* row = pixels + qint64(y) * stride;
    for (int x = 0; x < w; ++x) {
      pixSetRGBPixel(pix.get(), x, y, row[3 * x], row[3 * x + 1], row[3 * x + 2]);
    }
  }
  return pix;
}

Pix loadImage(const QString& path) {
  const QByteArray fileName = QFile::encodeName(QFileInfo(path).absoluteFilePath());
  if (isHeif(path)) {
    return loadHeif(fileName);
  }
  l_int32 format = 0, width = 0, height = 0, bitsPerSample = 0, samplesPerPixel = 0, colormap = 0;
  // Reads only the header and returns 0 on success, so format and size are known before pixRead
  // decodes anything.
  if (pixReadHeader(fileName.constData(), &format, &width, &height, &bitsPerSample,
                    &samplesPerPixel, &colormap) != 0) {
    return nullptr;
  }
  // Leptonica also reads other formats, BMP among them, and these end here. It gives each TIFF
  // compression its own format code, hence the long list.
  if (format != IFF_PNG && format != IFF_JFIF_JPEG && format != IFF_TIFF &&
      format != IFF_TIFF_PACKBITS && format != IFF_TIFF_RLE && format != IFF_TIFF_G3 &&
      format != IFF_TIFF_G4 && format != IFF_TIFF_LZW && format != IFF_TIFF_ZIP &&
      format != IFF_TIFF_JPEG) {
    return nullptr;
  }
  if (width <= 0 || height <= 0 || qint64(width) * height > kMaxRecognisedPixels) {
    return nullptr;
  }
  return Pix(pixRead(fileName.constData()));
}

// Ends the recogniser before deleting it. As the pointer is owned from its creation, this also
// runs when Init fails.
struct RecogniserEnd {
  void operator()(tesseract::TessBaseAPI* api) const {
    api->End();
    delete api;
  }
};

}  // namespace

std::expected<QStringList, ImageTextError> recognisedImageLines(const QString& path) {
  // Leptonica and Tesseract report on stderr; their words reach nobody there.
  static const bool quiet = [] {
    // The severity is process-wide. A static's initialiser runs once even when several threads
    // make the first call together.
    setMsgSeverity(L_SEVERITY_NONE);
    return true;
  }();
  (void)quiet;
  const Pix image = loadImage(path);
  if (!image) {
    return std::unexpected(cannotLoad());
  }
  std::unique_ptr<tesseract::TessBaseAPI, RecogniserEnd> api(new tesseract::TessBaseAPI);
  api->SetVariable("debug_file", "/dev/null");
  // The null data path leaves Tesseract to find its language files itself. A result other than 0
  // means the recogniser cannot be used, so this precedes SetImage.
  if (api->Init(nullptr, kRecognitionLanguages, tesseract::OEM_DEFAULT) != 0) {
    return std::unexpected(ImageTextError{
        ImageTextError::Kind::recognitionUnavailable,
        QStringLiteral("Text recognition is not available: the languages %1 could not be loaded.")
            .arg(QLatin1String(kRecognitionLanguages))});
  }
  api->SetPageSegMode(tesseract::PSM_AUTO);
  // `image` is declared before `api`, so it is destroyed after it and outlives the recogniser that
  // works on it.
  api->SetImage(image.get());
  if (api->Recognize(nullptr) != 0) {
    return std::unexpected(ImageTextError{ImageTextError::Kind::recognitionFailed,
                                          QStringLiteral("Text recognition failed.")});
  }
  QStringList lines;
  std::unique_ptr<tesseract::ResultIterator> it(api->GetIterator());
  // No iterator means there is no result to walk, which counts as a picture without text and not
  // as an error.
  if (!it) {
    return lines;
  }
  do {
    std::unique_ptr<char[]> text(it->GetUTF8Text(tesseract::RIL_TEXTLINE));
    if (!text) {
      // In a do-while loop this jumps to the condition, so Next still moves on and the loop cannot
      // stick at this line.
      continue;
    }
    // Tesseract ends a line's text with a newline. Trimming removes it, and a line of nothing but
    // white space becomes empty and is dropped.
    const QString line = QString::fromUtf8(text.get()).trimmed();
    if (!line.isEmpty()) {
      lines.append(line);
    }
  } while (it->Next(tesseract::RIL_TEXTLINE));
  return lines;
}

}  // namespace orvane::platform
