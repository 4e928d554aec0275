/*
 * Opens a PulseAudio context on a threaded main loop and turns the library's callback answers into
 * blocking calls. A query starts an operation under the lock, then sleeps in waitUntil(), which
 * gives the lock up so that the event thread can run the callback; the callback stores its result
 * in a struct on the caller's stack and signals. Once open() has seen the context ready, a later
 * break is passed to the onLost handler instead of a return value. Teardown has to join the event
 * thread, so it moves to another thread when it begins on that one.
 */
#include "platform/audio/pulse_connection.h"

#include <pulse/pulseaudio.h>
#include <pulse/rtclock.h>

#include <thread>

namespace orvane::platform {

namespace {

// How long a blocking call waits for the server before it gives up.
constexpr pa_usec_t kServerTimeout = 5 * PA_USEC_PER_SEC;

// Copies the text, because the strings in an info struct belong to the library and last only as
// long as the callback. A null pointer becomes a null QString.
QString fromUtf8(const char* text) { return text ? QString::fromUtf8(text) : QString(); }

// An answer that comes after the wait gave up must not reach the query, which is gone by then.
void release(pa_operation* operation) {
  if (pa_operation_get_state(operation) == PA_OPERATION_RUNNING) pa_operation_cancel(operation);
  pa_operation_unref(operation);
}

void stopAndFree(pa_threaded_mainloop* mainloop, pa_context* context) {
  if (context) {
    pa_threaded_mainloop_lock(mainloop);
    // Without its callback, the disconnect below cannot call into a PulseConnection that is being
    // destroyed.
    pa_context_set_state_callback(context, nullptr, nullptr);
    pa_context_disconnect(context);
    pa_context_unref(context);
    pa_threaded_mainloop_unlock(mainloop);
  }
  // Stopping joins the event thread, which needs the lock to finish its round, so the lock has to
  // be released before this.
  pa_threaded_mainloop_stop(mainloop);
  pa_threaded_mainloop_free(mainloop);
}

}  // namespace

PulseConnection::Lock::Lock(const PulseConnection& connection) {
  // The event thread holds the lock while it runs callbacks. There `locked_` stays null, so the
  // destructor does not release a lock that this object never took.
  if (!pa_threaded_mainloop_in_thread(connection.mainloop_)) {
    locked_ = connection.mainloop_;
    pa_threaded_mainloop_lock(locked_);
  }
}

PulseConnection::Lock::~Lock() {
  if (locked_) pa_threaded_mainloop_unlock(locked_);
}

std::expected<std::unique_ptr<PulseConnection>, AudioCaptureError> PulseConnection::open(
    const std::optional<QString>& server, const char* threadName) {
  const auto unavailable = [](QString detail, QString systemMessage = {}) {
    return std::unexpected(AudioCaptureError{.code = AudioCaptureError::Code::serverUnavailable,
                                             .detail = std::move(detail),
                                             .systemMessage = std::move(systemMessage)});
  };
  // Owned from the start, so each early return below runs the destructor, which copes with a
  // missing main loop or a missing context.
  std::unique_ptr<PulseConnection> connection(new PulseConnection);
  connection->mainloop_ = pa_threaded_mainloop_new();
  if (!connection->mainloop_)
    return unavailable(QStringLiteral("no event loop for the sound server"));
  pa_threaded_mainloop_set_name(connection->mainloop_, threadName);

  pa_proplist* properties = pa_proplist_new();
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, "Orvane");
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, "com.orvane.app");
  connection->context_ = pa_context_new_with_proplist(
      pa_threaded_mainloop_get_api(connection->mainloop_), "Orvane", properties);
  pa_proplist_free(properties);
  if (!connection->context_) return unavailable(QStringLiteral("no sound server context"));
  // Set before connecting, since waitUntil() below depends on this callback to wake it at each
  // change of state.
  pa_context_set_state_callback(connection->context_, &PulseConnection::contextStateChanged,
                                connection.get());
  if (pa_threaded_mainloop_start(connection->mainloop_) < 0) {
    return unavailable(QStringLiteral("the sound server's event thread did not start"));
  }

  std::optional<QString> failure;
  QString systemMessage;  // the server's own words, where the failure has them
  {
    // The event thread is already running, so the context may only be touched under the lock. The
    // block ends before the returns, so a failed connection is torn down with the lock free.
    Lock lock(*connection);
    const QByteArray address = server ? server->toUtf8() : QByteArray();
    if (pa_context_connect(connection->context_, server ? address.constData() : nullptr,
                           PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
      systemMessage = connection->lastErrorText();
      failure = systemMessage;
    } else {
      pa_context* context = connection->context_;
      // A refused connection also satisfies this condition, so `settled` is false only when the
      // time ran out. The branches below can therefore tell a silent server from one that gave a
      // reason.
      const bool settled = connection->waitUntil([context] {
        const pa_context_state_t state = pa_context_get_state(context);
        return state == PA_CONTEXT_READY || !PA_CONTEXT_IS_GOOD(state);
      });
      if (!settled) {
        failure = QStringLiteral("the sound server did not answer");
      } else if (pa_context_get_state(context) != PA_CONTEXT_READY) {
        systemMessage = connection->lastErrorText();
        failure = systemMessage;
      } else {
        // From here on contextStateChanged() reports a break to onLost. Before this point a
        // failure is open()'s return value and must not be reported a second time.
        connection->wasReady_ = true;
      }
    }
  }
  if (failure) return unavailable(*failure, systemMessage);
  return connection;
}

PulseConnection::~PulseConnection() {
  if (!mainloop_) return;
  // The callback's userdata is this object, which is gone after the destructor even when the main
  // loop lives on for a while in the other thread.
  if (context_) pa_context_set_state_callback(context_, nullptr, nullptr);
  if (pa_threaded_mainloop_in_thread(mainloop_)) {
    // Released from one of its own callbacks: the thread cannot join itself, so another one
    // ends it once this callback has returned.
    std::thread([mainloop = mainloop_, context = context_] {
      stopAndFree(mainloop, context);
    }).detach();
    return;
  }
  stopAndFree(mainloop_, context_);
}

bool PulseConnection::isConnected() const {
  Lock lock(*this);
  return pa_context_get_state(context_) == PA_CONTEXT_READY;
}

// Takes no lock. Callers hold it, so that the event thread cannot replace the context's last error
// between the failure and this read.
QString PulseConnection::lastErrorText() const {
  return fromUtf8(pa_strerror(pa_context_errno(context_)));
}

void PulseConnection::setOnLost(std::function<void()> onLost) {
  // Off the event thread, the lock also waits for a handler that is running; once this returns,
  // the old one is not called again.
  Lock lock(*this);
  onLost_ = std::move(onLost);
}

void PulseConnection::contextStateChanged(pa_context* context, void* userdata) {
  auto* self = static_cast<PulseConnection*>(userdata);
  // Signalled for each change, good or bad, so that a waitUntil() in progress looks at the state
  // again.
  pa_threaded_mainloop_signal(self->mainloop_, 0);
  if (self->wasReady_ && !PA_CONTEXT_IS_GOOD(pa_context_get_state(context)) && self->onLost_) {
    // Moved out before the call, so the handler runs at most once and its closure stays alive even
    // if it replaces the handler or gives up the connection. Nothing of `self` is touched
    // afterwards.
    auto onLost = std::exchange(self->onLost_, nullptr);
    onLost();
  }
}

void PulseConnection::signal() { pa_threaded_mainloop_signal(mainloop_, 0); }

bool PulseConnection::waitUntil(const std::function<bool()>& done) {
  struct Timer {
    PulseConnection* connection;
    bool expired = false;
  } timer{this};
  // The deadline is a timer on the event loop, because pa_threaded_mainloop_wait() has no timeout
  // of its own.
  pa_time_event* event = pa_context_rttime_new(
      context_, pa_rtclock_now() + kServerTimeout,
      [](pa_mainloop_api*, pa_time_event*, const struct timeval*, void* userdata) {
        auto* state = static_cast<Timer*>(userdata);
        state->expired = true;
        state->connection->signal();
      },
      &timer);
  // A wake-up only means that something changed: other callbacks signal too, so the conditions are
  // checked again each time.
  while (!done() && !timer.expired && PA_CONTEXT_IS_GOOD(pa_context_get_state(context_))) {
    pa_threaded_mainloop_wait(mainloop_);
  }
  // The timer points at a local variable, so it has to be freed before this frame ends.
  if (event) pa_threaded_mainloop_get_api(mainloop_)->time_free(event);
  // Asked once more, so an answer that came together with the timeout still counts.
  return done();
}

AudioCaptureError PulseConnection::queryFailure(const char* what) const {
  // With the context still ready, the server refused the query or did not answer in time, and the
  // connection remains usable. Otherwise the connection itself is gone.
  return AudioCaptureError{.code = pa_context_get_state(context_) == PA_CONTEXT_READY
                                       ? AudioCaptureError::Code::streamFailed
                                       : AudioCaptureError::Code::serverLost,
                           .detail = QStringLiteral("the sound server did not list its %1: %2")
                                         .arg(QLatin1String(what), lastErrorText()),
                           .systemMessage = lastErrorText()};
}

std::expected<PulseConnection::Defaults, AudioCaptureError> PulseConnection::defaults() {
  struct Query {
    PulseConnection* connection;
    std::optional<Defaults> defaults;
  } query{this, std::nullopt};
  Lock lock(*this);
  pa_operation* operation = pa_context_get_server_info(
      context_,
      [](pa_context*, const pa_server_info* info, void* userdata) {
        auto* state = static_cast<Query*>(userdata);
        // Set even when there is no info, so the wait ends at once and the caller gets empty
        // names, not a failure after five seconds.
        state->defaults =
            Defaults{.sink = info ? fromUtf8(info->default_sink_name) : QString(),
                     .source = info ? fromUtf8(info->default_source_name) : QString()};
        state->connection->signal();
      },
      &query);
  if (!operation) return std::unexpected(queryFailure("defaults"));
  waitUntil([&] { return query.defaults.has_value(); });
  release(operation);
  if (!query.defaults) return std::unexpected(queryFailure("defaults"));
  return *query.defaults;
}

namespace {

template <class Entry>
struct ListQuery {
  PulseConnection* connection;
  std::vector<Entry> entries;
  bool finished = false;
  bool failed = false;

  void end(int eol) {
    // A positive eol marks the end of the list and a negative one an error. Both end the wait;
    // `failed` keeps them apart, so a partial list is not returned as a complete one.
    finished = true;
    failed = eol < 0;
    connection->signal();
  }
};

}  // namespace

std::expected<std::vector<PulseConnection::Sink>, AudioCaptureError> PulseConnection::sinks() {
  ListQuery<Sink> query{this, {}};
  Lock lock(*this);
  pa_operation* operation = pa_context_get_sink_info_list(
      context_,
      [](pa_context*, const pa_sink_info* info, int eol, void* userdata) {
        auto* state = static_cast<ListQuery<Sink>*>(userdata);
        // Called once per sink with eol 0, and a last time without an entry.
        if (eol != 0 || !info) return state->end(eol);
        state->entries.push_back(Sink{.name = fromUtf8(info->name),
                                      .description = fromUtf8(info->description),
                                      .monitorSource = fromUtf8(info->monitor_source_name)});
      },
      &query);
  if (!operation) return std::unexpected(queryFailure("outputs"));
  waitUntil([&] { return query.finished; });
  release(operation);
  if (!query.finished || query.failed) return std::unexpected(queryFailure("outputs"));
  return std::move(query.entries);
}

std::expected<std::vector<PulseConnection::Source>, AudioCaptureError> PulseConnection::sources() {
  ListQuery<Source> query{this, {}};
  Lock lock(*this);
  pa_operation* operation = pa_context_get_source_info_list(
      context_,
      [](pa_context*, const pa_source_info* info, int eol, void* userdata) {
        auto* state = static_cast<ListQuery<Source>*>(userdata);
        if (eol != 0 || !info) return state->end(eol);
        // An index of 0 is valid, so the monitor of sink 0 is recognised by comparing with
        // PA_INVALID_INDEX and not with zero.
        state->entries.push_back(Source{.index = info->index,
                                        .name = fromUtf8(info->name),
                                        .description = fromUtf8(info->description),
                                        .isMonitor = info->monitor_of_sink != PA_INVALID_INDEX});
      },
      &query);
  if (!operation) return std::unexpected(queryFailure("inputs"));
  waitUntil([&] { return query.finished; });
  release(operation);
  if (!query.finished || query.failed) return std::unexpected(queryFailure("inputs"));
  return std::move(query.entries);
}

}  // namespace orvane::platform
