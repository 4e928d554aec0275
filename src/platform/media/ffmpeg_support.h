#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}

#include <QString>
#include <expected>
#include <memory>

#include "platform/media/ffmpeg_library.h"
#include "platform/media/media_error.h"

// What the FFmpeg back-end's reader, converter and writer have in common.
namespace orvane::platform::ffmpeg {

// Opens the libraries (once) and keeps their own log quiet; called before they open anything.
std::expected<void, MediaError> openLibraries();

// FFmpeg's text for one of its error codes.
QString avErrorText(int code);

// `systemMessage`: the library's or the system's own words for the failure, where there are some.
MediaError mediaError(MediaError::Code code, const QString& detail,
                      const QString& systemMessage = {});
MediaError cancelledError();

struct FrameDeleter {
  void operator()(AVFrame* frame) const { api().av_frame_free(&frame); }
};
struct PacketDeleter {
  void operator()(AVPacket* packet) const { api().av_packet_free(&packet); }
};
struct CodecDeleter {
  void operator()(AVCodecContext* codec) const { api().avcodec_free_context(&codec); }
};
using FramePtr = std::unique_ptr<AVFrame, FrameDeleter>;
using PacketPtr = std::unique_ptr<AVPacket, PacketDeleter>;
using CodecPtr = std::unique_ptr<AVCodecContext, CodecDeleter>;

}  // namespace orvane::platform::ffmpeg
