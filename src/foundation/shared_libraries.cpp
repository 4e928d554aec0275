/*
 * Opens libraries through dlopen, looks symbols up in them in the order they were opened, and
 * turns a failure into an error value carrying the loader's text.
 */
#include "foundation/shared_libraries.h"

#include <dlfcn.h>

namespace orvane {

namespace {

SharedLibraryError loaderError(const char* name) {
  // dlerror() clears the message it returns, so it is called once and its answer kept.
  const char* reason = dlerror();
  return SharedLibraryError{.name = QString::fromLocal8Bit(name),
                            .systemMessage = reason ? QString::fromLocal8Bit(reason) : QString()};
}

}  // namespace

QString SharedLibraryError::message() const {
  // The loader names the library or the symbol itself in most of its messages.
  if (systemMessage.contains(name)) return systemMessage;
  return systemMessage.isEmpty() ? name : name + QStringLiteral(": ") + systemMessage;
}

std::expected<SharedLibraries, SharedLibraryError> SharedLibraries::open(
    std::initializer_list<const char*> sonames) {
  SharedLibraries libraries;
  for (const char* soname : sonames) {
    void* handle = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) return std::unexpected(loaderError(soname));
    libraries.handles_.push_back(handle);
  }
  return libraries;
}

std::expected<void*, SharedLibraryError> SharedLibraries::find(const char* symbol) const {
  // Drops an older message, so that the error below can only come from these lookups.
  dlerror();
  for (void* handle : handles_) {
    // A symbol whose address is null counts as not found.
    if (void* address = dlsym(handle, symbol)) return address;
  }
  return std::unexpected(loaderError(symbol));
}

}  // namespace orvane
