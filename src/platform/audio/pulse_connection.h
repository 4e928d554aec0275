#pragma once

#include <QString>
#include <cstdint>
#include <expected>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/audio/audio_capture_error.h"

struct pa_threaded_mainloop;
struct pa_context;

namespace orvane::platform {

// One connection to the PulseAudio server (or PipeWire's PulseAudio server) with an event
// thread of its own. Everything made on the connection calls back on that thread, with the
// connection's lock held.
class PulseConnection {
 public:
  struct Sink {
    QString name;
    QString description;
    QString monitorSource;
  };
  struct Source {
    std::uint32_t index = 0;
    QString name;
    QString description;
    bool isMonitor = false;
  };
  struct Defaults {
    QString sink;
    QString source;
  };

  // Holds the connection's lock; on the event thread, which holds it already, it does nothing.
  class Lock {
   public:
    explicit Lock(const PulseConnection& connection);
    ~Lock();
    Lock(const Lock&) = delete;
    Lock& operator=(const Lock&) = delete;

   private:
    pa_threaded_mainloop* locked_ = nullptr;
  };

  // `server` as PulseAudio writes it ("unix:/run/user/1000/pulse/native"); nothing: the
  // user's own server. Never starts a server. Blocking.
  static std::expected<std::unique_ptr<PulseConnection>, AudioCaptureError> open(
      const std::optional<QString>& server, const char* threadName);
  ~PulseConnection();
  PulseConnection(const PulseConnection&) = delete;
  PulseConnection& operator=(const PulseConnection&) = delete;

  pa_threaded_mainloop* mainloop() const { return mainloop_; }
  pa_context* context() const { return context_; }
  bool isConnected() const;
  // The server's reason for the last failure.
  QString lastErrorText() const;

  // Runs on the event thread when the connection breaks after it was made; the lock is held.
  void setOnLost(std::function<void()> onLost);

  // Blocking queries; not on the event thread.
  std::expected<Defaults, AudioCaptureError> defaults();
  std::expected<std::vector<Sink>, AudioCaptureError> sinks();
  std::expected<std::vector<Source>, AudioCaptureError> sources();

  // With the lock held and off the event thread: waits until `done()` holds, the connection
  // breaks or the server has not answered for a few seconds. True when `done()` holds.
  bool waitUntil(const std::function<bool()>& done);
  // Wakes waitUntil() to look at its condition again; with the lock held.
  void signal();

 private:
  PulseConnection() = default;
  static void contextStateChanged(pa_context* context, void* userdata);
  AudioCaptureError queryFailure(const char* what) const;

  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  bool wasReady_ = false;
  std::function<void()> onLost_;
};

}  // namespace orvane::platform
