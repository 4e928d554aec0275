// The settings file as a person or a crash left it.
#include "foundation/user_defaults.h"
#include "fuzz/fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace orvane;
  const auto defaults = UserDefaults::openFile(
      fuzz::fileWith(fuzz::bytesOf(data, size), QStringLiteral("defaults.json")));
  (void)defaults->loadError();
  // Reads each key as every type, whatever the file holds there, so that a string, for example,
  // also meets the integer, array and dictionary readers.
  for (const auto& key : defaults->keys()) {
    (void)defaults->readBool(key);
    (void)defaults->readInteger(key);
    (void)defaults->readDouble(key);
    (void)defaults->readString(key);
    (void)defaults->readData(key);
    (void)defaults->readArray(key);
    (void)defaults->readDictionary(key);
    (void)defaults->convertedBool(key);
    (void)defaults->convertedDouble(key);
  }
  return 0;
}
