/*
 * Runs HTTP requests over libcurl, one blocking transfer on the calling thread, and hands each
 * reply back as a stream to be read piece by piece. `open` loads libcurl, builds the shared
 * Resources once and starts a CurlTransfer, which returns as soon as the reply's header fields are
 * in. libcurl is driven only while the caller is inside `start` or `read`: both use `pump`, and
 * the callbacks it sets off store header fields, body bytes and the time of the last activity. The
 * first failure ends the transfer and is kept, so later reads report it again.
 */
#include "platform/net/curl_http_transport.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <mutex>
#include <vector>

#include "platform/net/curl_library.h"

namespace orvane::platform {

namespace {

using Clock = std::chrono::steady_clock;
using curl::api;

// Longest single wait inside the transfer loop; cancellation wakes it earlier.
constexpr auto kLongestPoll = std::chrono::milliseconds(500);
// Multi handles kept for reuse, each with its own connection cache.
constexpr size_t kIdleMultiLimit = 8;
// The header fields of one reply, interim replies included: far above any real server's.
constexpr qsizetype kHeaderLimit = 256 * 1024;

bool isUnsafeFieldText(const QByteArray& text) {
  return text.contains('\r') || text.contains('\n') || text.contains('\0');
}

// Accepts visible ASCII except the colon, so `X-Custom` passes and `X Custom` fails on its space
// (32). Bytes from 0x80 up fail whether char is signed or not. Request methods go through the same
// check.
bool isValidFieldName(const QByteArray& name) {
  if (name.isEmpty()) return false;
  return std::all_of(name.begin(), name.end(),
                     [](char c) { return c > 32 && c < 127 && c != ':'; });
}

TransportError error(TransportError::Kind kind, QString detail) {
  return TransportError{kind, std::move(detail)};
}

}  // namespace

struct CurlHttpTransport::Resources {
  CURLSH* share = nullptr;
  std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks;
  std::mutex idleMutex;
  std::vector<CURLM*> idleMultis;

  Resources() {
    share = api().curl_share_init();
    // DNS answers and TLS sessions are shared; connections are not (libcurl cannot share them
    // between threads safely), they stay with the multi handle that opened them.
    api().curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    api().curl_share_setopt(share, CURLSHOPT_SHARE, CURL_LOCK_DATA_SSL_SESSION);
    // Transfers on several threads use the share at once, and libcurl does no locking of its own
    // for it; these callbacks supply it.
    api().curl_share_setopt(share, CURLSHOPT_LOCKFUNC, &Resources::lock);
    api().curl_share_setopt(share, CURLSHOPT_UNLOCKFUNC, &Resources::unlock);
    api().curl_share_setopt(share, CURLSHOPT_USERDATA, this);
  }

  ~Resources() {
    for (CURLM* multi : idleMultis) api().curl_multi_cleanup(multi);
    api().curl_share_cleanup(share);
  }

  static void lock(CURL*, curl_lock_data data, curl_lock_access, void* user) {
    static_cast<Resources*>(user)->shareLocks[static_cast<size_t>(data)].lock();
  }
  static void unlock(CURL*, curl_lock_data data, void* user) {
    static_cast<Resources*>(user)->shareLocks[static_cast<size_t>(data)].unlock();
  }

  // Hands out the multi handle returned last, or a new one if none is idle. It is null when
  // libcurl cannot create one, which `start` checks. The handle belongs to the caller until
  // `returnMulti`.
  CURLM* takeMulti() {
    {
      std::lock_guard guard(idleMutex);
      if (!idleMultis.empty()) {
        CURLM* multi = idleMultis.back();
        idleMultis.pop_back();
        return multi;
      }
    }
    return api().curl_multi_init();
  }

  // The easy handle must already be removed, or the next transfer would find it still attached.
  // With eight handles idle, a ninth is destroyed and its cached connections close with it.
  void returnMulti(CURLM* multi) {
    {
      std::lock_guard guard(idleMutex);
      if (idleMultis.size() < kIdleMultiLimit) {
        idleMultis.push_back(multi);
        return;
      }
    }
    api().curl_multi_cleanup(multi);
  }
};

namespace {

// One transfer: an easy handle driven by its own multi handle on the calling thread.
class CurlTransfer final : public HttpStream {
 public:
  CurlTransfer(CurlHttpTransport::Resources& resources, CancellationToken cancellation)
      : resources_(resources), cancellation_(std::move(cancellation)) {}

  ~CurlTransfer() override {
    // The wake-up callback holds the bare multi handle, so it is dropped before that handle goes
    // to another transfer or is destroyed.
    wake_.reset();
    if (multi_ != nullptr) {
      // libcurl wants this order: detach the easy handle from its multi handle, clean it up, and
      // only then free the field list it points to.
      if (easy_ != nullptr) api().curl_multi_remove_handle(multi_, easy_);
      resources_.returnMulti(multi_);
    }
    if (easy_ != nullptr) api().curl_easy_cleanup(easy_);
    api().curl_slist_free_all(fieldList_);
  }

  CurlTransfer(const CurlTransfer&) = delete;
  CurlTransfer& operator=(const CurlTransfer&) = delete;

  // Sends the request and waits for the reply's header fields.
  std::expected<void, TransportError> start(const HttpRequest& request) {
    if (auto refused = configure(request)) {
      return std::unexpected(*refused);
    }
    multi_ = resources_.takeMulti();
    if (multi_ == nullptr || api().curl_multi_add_handle(multi_, easy_) != CURLM_OK) {
      return std::unexpected(error(TransportError::Kind::other, QStringLiteral("cannot start")));
    }
    // The callback captures the handle by value and touches nothing of this object;
    // curl_multi_wakeup is the multi call that libcurl allows from another thread.
    CURLM* multi = multi_;
    wake_ = cancellation_.onCancel([multi] { api().curl_multi_wakeup(multi); });
    lastActivity_ = Clock::now();
    pump([this] { return headersDone_; });
    if (!headersDone_) {
      // A failure after the header fields is reported by read().
      return std::unexpected(failure_.value_or(
          error(TransportError::Kind::networkConnectionLost, QStringLiteral("no reply"))));
    }
    return {};
  }

  int status() const override { return status_; }
  const HttpHeaders& headers() const override { return headers_; }

  // Bytes already received come out before a stored failure: after one piece and then silence, one
  // call returns the piece and the next the time-out. An empty optional means the reply ended
  // properly, and further calls give it again.
  std::expected<std::optional<QByteArray>, TransportError> read() override {
    pump([this] { return !pending_.isEmpty(); });
    if (!pending_.isEmpty()) {
      return std::optional<QByteArray>(std::exchange(pending_, {}));
    }
    if (failure_) {
      return std::unexpected(*failure_);
    }
    return std::optional<QByteArray>();
  }

 private:
  std::optional<TransportError> configure(const HttpRequest& request) {
    const QByteArray url = request.url.toEncoded();
    if (!request.url.isValid() || isUnsafeFieldText(url)) {
      return error(TransportError::Kind::badRequest, QStringLiteral("invalid address"));
    }
    if (request.method.isEmpty() || !isValidFieldName(request.method)) {
      return error(TransportError::Kind::badRequest, QStringLiteral("invalid method"));
    }
    for (const auto& [name, value] : request.headers) {
      // A line break in a field would let the text start fields of its own.
      if (!isValidFieldName(name) || isUnsafeFieldText(value)) {
        return error(TransportError::Kind::badRequest, QStringLiteral("invalid header field"));
      }
      // libcurl reads `Name:` without a value as an order to leave that field out; `Name;` is its
      // way of sending the field empty.
      const QByteArray line = value.isEmpty() ? name + ';' : name + ": " + value;
      fieldList_ = api().curl_slist_append(fieldList_, line.constData());
    }
    // libcurl would otherwise wait for "100 Continue" before sending larger bodies.
    fieldList_ = api().curl_slist_append(fieldList_, "Expect:");

    easy_ = api().curl_easy_init();
    if (easy_ == nullptr) {
      return error(TransportError::Kind::other, QStringLiteral("cannot create a transfer"));
    }
    idleTimeout_ = request.idleTimeout;
    // A negative limit becomes 0, which refuses the first body byte. For libcurl's own size option
    // 0 means no limit, so onBody does the refusing then.
    bodyLimit_ = std::max<qsizetype>(request.bodyLimit, 0);
    errorText_[0] = '\0';
    // libcurl copies string options, so `url` may go away after this method. It does not copy the
    // field list or the error buffer, which therefore have to be members.
    api().curl_easy_setopt(easy_, CURLOPT_URL, url.constData());
    api().curl_easy_setopt(easy_, CURLOPT_PROTOCOLS_STR, "http,https");
    api().curl_easy_setopt(easy_, CURLOPT_FOLLOWLOCATION, 0L);
    api().curl_easy_setopt(easy_, CURLOPT_NOSIGNAL, 1L);
    api().curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYPEER, 1L);
    api().curl_easy_setopt(easy_, CURLOPT_SSL_VERIFYHOST, 2L);
    api().curl_easy_setopt(easy_, CURLOPT_NETRC, static_cast<long>(CURL_NETRC_IGNORED));
    api().curl_easy_setopt(easy_, CURLOPT_ACCEPT_ENCODING, "");
    // Refuses at once a reply that announces more; onBody counts what really arrives, unpacked.
    api().curl_easy_setopt(easy_, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(bodyLimit_));
    api().curl_easy_setopt(easy_, CURLOPT_SHARE, resources_.share);
    api().curl_easy_setopt(easy_, CURLOPT_HTTPHEADER, fieldList_);
    api().curl_easy_setopt(easy_, CURLOPT_ERRORBUFFER, errorText_.data());
    api().curl_easy_setopt(easy_, CURLOPT_HEADERFUNCTION, &CurlTransfer::onHeader);
    api().curl_easy_setopt(easy_, CURLOPT_HEADERDATA, this);
    api().curl_easy_setopt(easy_, CURLOPT_WRITEFUNCTION, &CurlTransfer::onBody);
    api().curl_easy_setopt(easy_, CURLOPT_WRITEDATA, this);
    api().curl_easy_setopt(easy_, CURLOPT_XFERINFOFUNCTION, &CurlTransfer::onProgress);
    api().curl_easy_setopt(easy_, CURLOPT_XFERINFODATA, this);
    // The progress callback is off by default; without it a cancellation or an idle time-out
    // inside curl_multi_perform would go unnoticed until that call returns.
    api().curl_easy_setopt(easy_, CURLOPT_NOPROGRESS, 0L);

    // A body given with GET or HEAD is not sent. Other methods go out as a POST, with the method
    // word replaced if needed: PUT with 10 bytes is a POST of 10 bytes that says PUT.
    if (request.method == "GET") {
      api().curl_easy_setopt(easy_, CURLOPT_HTTPGET, 1L);
    } else if (request.method == "HEAD") {
      api().curl_easy_setopt(easy_, CURLOPT_NOBODY, 1L);
    } else {
      api().curl_easy_setopt(easy_, CURLOPT_POST, 1L);
      // The size must come before the body: COPYPOSTFIELDS copies that many bytes, and without it
      // would stop at the first zero byte.
      api().curl_easy_setopt(easy_, CURLOPT_POSTFIELDSIZE_LARGE,
                             static_cast<curl_off_t>(request.body.size()));
      api().curl_easy_setopt(easy_, CURLOPT_COPYPOSTFIELDS, request.body.constData());
      if (request.method != "POST") {
        api().curl_easy_setopt(easy_, CURLOPT_CUSTOMREQUEST, request.method.constData());
      }
    }
    return std::nullopt;
  }

  // Drives the transfer until `ready()` holds, the transfer ends, or it fails.
  template <class Ready>
  void pump(Ready ready) {
    // `ready` is asked first, so bytes that are already here are returned without touching the
    // network, even if the token has been cancelled since.
    while (!ready() && !finished_) {
      if (cancellation_.isCancelled()) {
        fail(error(TransportError::Kind::cancelled, QStringLiteral("cancelled")));
        return;
      }
      int running = 0;
      if (api().curl_multi_perform(multi_, &running) != CURLM_OK) {
        fail(error(TransportError::Kind::other, QStringLiteral("transfer loop failed")));
        return;
      }
      collectResult();
      if (ready() || finished_) {
        return;
      }
      auto wait = std::chrono::duration_cast<std::chrono::milliseconds>(kLongestPoll);
      if (hasIdleTimeout()) {
        const auto left = idleTimeout_ - (Clock::now() - lastActivity_);
        if (left <= Duration::zero()) {
          fail(error(TransportError::Kind::timedOut, QStringLiteral("no progress")));
          return;
        }
        // Rounded up, since 0.4 ms left would otherwise become a wait of 0 and the loop would
        // spin. With an idle time of 300 ms and no activity yet, the wait is about 300 ms and not
        // the full 500.
        wait = std::min(wait, std::chrono::ceil<std::chrono::milliseconds>(left));
      }
      // Returns early on socket activity or on curl_multi_wakeup. A wake-up sent before the call
      // is remembered, so a cancellation between the check above and this line is not slept
      // through.
      api().curl_multi_poll(multi_, nullptr, 0, static_cast<int>(wait.count()), nullptr);
    }
  }

  void collectResult() {
    int left = 0;
    while (CURLMsg* message = api().curl_multi_info_read(multi_, &left)) {
      if (message->msg != CURLMSG_DONE || message->easy_handle != easy_) continue;
      const CURLcode code = message->data.result;
      if (code == CURLE_OK) {
        long status = 0;
        api().curl_easy_getinfo(easy_, CURLINFO_RESPONSE_CODE, &status);
        status_ = static_cast<int>(status);
        headersDone_ = true;
        finished_ = true;
      } else {
        fail(mapCode(code));
      }
    }
  }

  // The first failure wins; a later one does not replace it. Bytes received before it stay
  // readable, except when the reply was too large: then they are dropped, so the next read reports
  // the error.
  void fail(TransportError failure) {
    if (!failure_) failure_ = std::move(failure);
    finished_ = true;
    if (failure_->kind == TransportError::Kind::replyTooLarge) pending_ = QByteArray();
  }

  bool hasIdleTimeout() const { return idleTimeout_ > Duration::zero(); }

  bool idleExpired() const {
    return hasIdleTimeout() && Clock::now() - lastActivity_ >= idleTimeout_;
  }

  // Prefers the text libcurl wrote for this transfer and falls back on its general words for the
  // code. The flags set by the callbacks are needed because libcurl gives one code for several
  // causes.
  TransportError mapCode(CURLcode code) const {
    using Kind = TransportError::Kind;
    const QString detail = errorText_[0] != '\0'
                               ? QString::fromUtf8(errorText_.data())
                               : QString::fromUtf8(api().curl_easy_strerror(code));
    switch (code) {
      case CURLE_WRITE_ERROR:
      case CURLE_FILESIZE_EXCEEDED:
        if (tooLarge_ || code == CURLE_FILESIZE_EXCEEDED) {
          return error(Kind::replyTooLarge, QStringLiteral("reply over %1 bytes").arg(bodyLimit_));
        }
        return error(Kind::other, detail);
      case CURLE_ABORTED_BY_CALLBACK:
        if (abortedForCancel_) return error(Kind::cancelled, QStringLiteral("cancelled"));
        if (abortedForIdle_) return error(Kind::timedOut, QStringLiteral("no progress"));
        return error(Kind::other, detail);
      case CURLE_OPERATION_TIMEDOUT:
        return error(Kind::timedOut, detail);
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
        return error(Kind::dnsLookupFailed, detail);
      case CURLE_COULDNT_CONNECT: {
        long osError = 0;
        api().curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osError);
        if (osError == ENETUNREACH || osError == ENETDOWN) {
          return error(Kind::notConnectedToInternet, detail);
        }
        return error(Kind::cannotConnectToHost, detail);
      }
      case CURLE_SEND_ERROR:
      case CURLE_RECV_ERROR:
      case CURLE_GOT_NOTHING:
      case CURLE_PARTIAL_FILE:
      case CURLE_HTTP2:
      case CURLE_HTTP2_STREAM:
        return error(Kind::networkConnectionLost, detail);
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_CIPHER:
      case CURLE_SSL_CACERT_BADFILE:
      case CURLE_SSL_ISSUER_ERROR:
      case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      case CURLE_SSL_INVALIDCERTSTATUS:
        return error(Kind::secureConnectionFailed, detail);
      case CURLE_URL_MALFORMAT:
      case CURLE_UNSUPPORTED_PROTOCOL:
        return error(Kind::badRequest, detail);
      default:
        return error(Kind::other, detail);
    }
  }

  static size_t onHeader(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<CurlTransfer*>(user);
    const size_t length = size * count;
    self->lastActivity_ = Clock::now();
    // Not reset at a new status line, so interim replies use up the same allowance.
    self->headerBytes_ += static_cast<qsizetype>(length);
    if (self->headerBytes_ > kHeaderLimit) {
      self->tooLarge_ = true;
      return 0;  // fails the transfer with CURLE_WRITE_ERROR
    }
    QByteArray line(data, static_cast<qsizetype>(length));
    while (line.endsWith('\n') || line.endsWith('\r')) line.chop(1);
    if (line.startsWith("HTTP/")) {
      // A new status line: an interim reply's fields are forgotten.
      self->headers_.clear();
      const QList<QByteArray> parts = line.split(' ');
      self->status_ = parts.size() > 1 ? parts[1].toInt() : 0;
    } else if (line.isEmpty()) {
      // The blank line after an interim reply does not count: a 103 leaves headersDone_ false, and
      // the final reply follows.
      if (self->status_ >= 200) self->headersDone_ = true;
    } else if (const qsizetype colon = line.indexOf(':'); colon > 0) {
      self->headers_.append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
    }
    return length;
  }

  static size_t onBody(char* data, size_t size, size_t count, void* user) {
    auto* self = static_cast<CurlTransfer*>(user);
    const size_t length = size * count;
    self->lastActivity_ = Clock::now();
    self->headersDone_ = true;
    // Counted as delivered, after decompression: a compressed bomb stops here as well.
    if (static_cast<qsizetype>(length) > self->bodyLimit_ - self->received_) {
      self->tooLarge_ = true;
      self->pending_ = QByteArray();
      return 0;  // fails the transfer with CURLE_WRITE_ERROR
    }
    // received_ never passes bodyLimit_, so the subtraction above cannot go below zero. With a
    // limit of 262144 and 250000 received, 12144 bytes still fit and a piece of 16384 is refused.
    self->received_ += static_cast<qsizetype>(length);
    self->pending_.append(data, static_cast<qsizetype>(length));
    return length;
  }

  // libcurl calls this even when no data comes. Changed counters are activity too, which is how a
  // slow upload keeps the idle time from running out. Returning 1 aborts with
  // CURLE_ABORTED_BY_CALLBACK, and the flag set before it tells mapCode why.
  static int onProgress(void* user, curl_off_t, curl_off_t received, curl_off_t, curl_off_t sent) {
    auto* self = static_cast<CurlTransfer*>(user);
    if (received != self->seenReceived_ || sent != self->seenSent_) {
      self->seenReceived_ = received;
      self->seenSent_ = sent;
      self->lastActivity_ = Clock::now();
    }
    if (self->cancellation_.isCancelled()) {
      self->abortedForCancel_ = true;
      return 1;
    }
    if (self->idleExpired()) {
      self->abortedForIdle_ = true;
      return 1;
    }
    return 0;
  }

  CurlHttpTransport::Resources& resources_;
  CancellationToken cancellation_;
  CancellationRegistration wake_;
  CURL* easy_ = nullptr;
  CURLM* multi_ = nullptr;
  curl_slist* fieldList_ = nullptr;
  std::array<char, CURL_ERROR_SIZE> errorText_{};

  Duration idleTimeout_{};
  qsizetype bodyLimit_ = HttpRequest::kDefaultBodyLimit;
  qsizetype received_ = 0;
  qsizetype headerBytes_ = 0;
  bool tooLarge_ = false;
  Clock::time_point lastActivity_ = Clock::now();
  curl_off_t seenReceived_ = 0;
  curl_off_t seenSent_ = 0;
  bool abortedForCancel_ = false;
  bool abortedForIdle_ = false;

  int status_ = 0;
  HttpHeaders headers_;
  bool headersDone_ = false;
  QByteArray pending_;
  bool finished_ = false;
  std::optional<TransportError> failure_;
};

}  // namespace

std::shared_ptr<CurlHttpTransport> CurlHttpTransport::shared() {
  // Never destroyed: transfers abandoned on worker threads may still be running at exit.
  static auto* instance = new std::shared_ptr<CurlHttpTransport>(new CurlHttpTransport());
  return *instance;
}

CurlHttpTransport::CurlHttpTransport() = default;

// Defined here because destroying the unique_ptr needs the full Resources type, which the header
// only declares.
CurlHttpTransport::~CurlHttpTransport() = default;

std::expected<std::unique_ptr<HttpStream>, TransportError> CurlHttpTransport::open(
    const HttpRequest& request, const CancellationToken& cancellation) {
  // By the first request, on its worker thread: no launch waits for libcurl.
  if (auto loaded = curl::load(); !loaded) return std::unexpected(loaded.error());
  // Comes after the load, since the Resources constructor already calls libcurl. First requests
  // arriving together on several threads wait here for one set.
  std::call_once(resourcesMade_, [this] { resources_ = std::make_unique<Resources>(); });
  auto transfer = std::make_unique<CurlTransfer>(*resources_, cancellation);
  if (auto started = transfer->start(request); !started) {
    return std::unexpected(started.error());
  }
  return std::unique_ptr<HttpStream>(std::move(transfer));
}

}  // namespace orvane::platform
