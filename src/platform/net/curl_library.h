#pragma once

#include <curl/curl.h>

#include <expected>

#include "platform/net/transport_error.h"

// libcurl is opened by the first request, not when the program starts: it and the TLS, HTTP/2
// and name libraries it pulls in would add milliseconds to every launch.
namespace orvane::platform::curl {

// clang-format off
#define ORVANE_CURL_FUNCTIONS(X) \
  X(curl_easy_cleanup) \
  X(curl_easy_getinfo) \
  X(curl_easy_init) \
  X(curl_easy_setopt) \
  X(curl_easy_strerror) \
  X(curl_global_init) \
  X(curl_multi_add_handle) \
  X(curl_multi_cleanup) \
  X(curl_multi_info_read) \
  X(curl_multi_init) \
  X(curl_multi_perform) \
  X(curl_multi_poll) \
  X(curl_multi_remove_handle) \
  X(curl_multi_wakeup) \
  X(curl_share_cleanup) \
  X(curl_share_init) \
  X(curl_share_setopt) \
  X(curl_slist_append) \
  X(curl_slist_free_all)
// clang-format on

// Every libcurl function the transport calls, under its own name.
struct Library {
#define ORVANE_CURL_POINTER(name) decltype(&::name) name = nullptr;
  ORVANE_CURL_FUNCTIONS(ORVANE_CURL_POINTER)
#undef ORVANE_CURL_POINTER
};

// Opens libcurl and runs its global set-up once, on any thread; later calls return the same
// answer. The error is `other` with the loader's (or libcurl's) own words.
std::expected<const Library*, TransportError> load();

// The opened library: only after load() succeeded, which the transport checks before a request.
const Library& api();

}  // namespace orvane::platform::curl
