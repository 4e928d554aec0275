#pragma once

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavformat/avio.h>
#include <libavutil/audio_fifo.h>
#include <libavutil/channel_layout.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libavutil/samplefmt.h>
#include <libswresample/swresample.h>
}

#include <expected>

#include "platform/media/media_error.h"

// The FFmpeg libraries are opened when the back-end is first used, not when the program starts:
// they and the codec libraries they pull in would add tens of milliseconds to every launch of a
// program that may never decode a file.
namespace orvane::platform::ffmpeg {

// clang-format off
#define ORVANE_FFMPEG_FUNCTIONS(X) \
  X(av_audio_fifo_alloc) \
  X(av_audio_fifo_free) \
  X(av_audio_fifo_read) \
  X(av_audio_fifo_size) \
  X(av_audio_fifo_write) \
  X(av_channel_layout_compare) \
  X(av_channel_layout_copy) \
  X(av_channel_layout_default) \
  X(av_channel_layout_uninit) \
  X(av_dict_free) \
  X(av_dict_set) \
  X(av_find_best_stream) \
  X(av_frame_alloc) \
  X(av_frame_free) \
  X(av_frame_get_buffer) \
  X(av_frame_unref) \
  X(av_free) \
  X(av_freep) \
  X(av_get_bytes_per_sample) \
  X(av_interleaved_write_frame) \
  X(av_log_set_level) \
  X(av_malloc) \
  X(av_packet_alloc) \
  X(av_packet_free) \
  X(av_packet_rescale_ts) \
  X(av_packet_unref) \
  X(av_read_frame) \
  X(av_sample_fmt_is_planar) \
  X(av_samples_alloc_array_and_samples) \
  X(av_strerror) \
  X(av_write_trailer) \
  X(avcodec_alloc_context3) \
  X(avcodec_find_encoder) \
  X(avcodec_flush_buffers) \
  X(avcodec_free_context) \
  X(avcodec_open2) \
  X(avcodec_parameters_from_context) \
  X(avcodec_parameters_to_context) \
  X(avcodec_receive_frame) \
  X(avcodec_receive_packet) \
  X(avcodec_send_frame) \
  X(avcodec_send_packet) \
  X(avformat_alloc_context) \
  X(avformat_alloc_output_context2) \
  X(avformat_close_input) \
  X(avformat_find_stream_info) \
  X(avformat_free_context) \
  X(avformat_new_stream) \
  X(avformat_open_input) \
  X(avformat_seek_file) \
  X(avformat_write_header) \
  X(avio_alloc_context) \
  X(avio_context_free) \
  X(avio_flush) \
  X(swr_alloc_set_opts2) \
  X(swr_convert) \
  X(swr_free) \
  X(swr_get_out_samples) \
  X(swr_init)
// clang-format on

// Every FFmpeg function the back-end calls, under its own name.
struct Library {
#define ORVANE_FFMPEG_POINTER(name) decltype(&::name) name = nullptr;
  ORVANE_FFMPEG_FUNCTIONS(ORVANE_FFMPEG_POINTER)
#undef ORVANE_FFMPEG_POINTER
};

// Opens the libraries once, on any thread; later calls return the same answer. The error is
// `invalidData` (this computer cannot read media) with the loader's own words.
std::expected<const Library*, MediaError> load();

// The opened libraries: only after load() succeeded, which every way into the back-end checks.
const Library& api();

}  // namespace orvane::platform::ffmpeg
