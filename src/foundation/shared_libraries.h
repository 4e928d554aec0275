#pragma once

#include <QString>
#include <cstdlib>
#include <expected>
#include <initializer_list>
#include <vector>

namespace orvane {

// Why a library or one of its functions could not be had.
struct SharedLibraryError {
  QString name;           // the library that could not be opened, or the symbol not found
  QString systemMessage;  // the loader's own words; empty when it gave none

  // The loader's words, with the name when they lack it: for the log.
  QString message() const;
  bool operator==(const SharedLibraryError&) const = default;
};

// Libraries opened by the program when it first needs them rather than by the loader at every
// start (each one linked costs the start its loading and, bound at once, all its relocations).
// Opened libraries are never closed: threads and tables they start may outlive every caller.
class SharedLibraries {
 public:
  // Opens `sonames` in order (each after the ones it links to), every symbol bound at once and
  // kept out of the process's global scope. The error names the first that could not be opened.
  static std::expected<SharedLibraries, SharedLibraryError> open(
      std::initializer_list<const char*> sonames);

  // `symbol` in the first of the libraries that has it.
  std::expected<void*, SharedLibraryError> find(const char* symbol) const;

  // `function` as the type of the declaration it was compiled against (`decltype(&::name)`).
  template <class Pointer>
  std::expected<Pointer, SharedLibraryError> find(const char* function) const {
    const auto address = find(function);
    if (!address) return std::unexpected(address.error());
    return reinterpret_cast<Pointer>(*address);
  }

 private:
  SharedLibraries() = default;

  std::vector<void*> handles_;
};

// A back-end's table of functions (a struct with a pointer member per function), opened once
// with the answer kept for the run: `open` runs at the first use, on whichever thread.
template <class Table, class Error>
class LoadedFunctions {
 public:
  explicit LoadedFunctions(std::expected<Table, Error> opened) : opened_(std::move(opened)) {}

  std::expected<const Table*, Error> load() const {
    if (!opened_) return std::unexpected(opened_.error());
    return &*opened_;
  }
  // Only after load() succeeded, which every way into the back-end checks.
  const Table& api() const {
    if (!opened_) std::abort();
    return *opened_;
  }

 private:
  std::expected<Table, Error> opened_;
};

}  // namespace orvane

// In a function returning std::expected<..., SharedLibraryError>: `table.name` set to the function
// `name` as found in `libraries`, or the error returned. Used with a back-end's list of functions:
// `#define X(name) ORVANE_FIND_FUNCTION(libraries, table, name)`.
#define ORVANE_FIND_FUNCTION(libraries, table, name)             \
  if (auto found = (libraries).find<decltype(&::name)>(#name)) { \
    (table).name = *found;                                       \
  } else {                                                       \
    return std::unexpected(found.error());                       \
  }
