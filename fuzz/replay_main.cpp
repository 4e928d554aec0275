// Replays kept inputs through a fuzz target without libFuzzer, so that the ordinary test build
// (GCC, AddressSanitizer and UndefinedBehaviorSanitizer) keeps every corpus passing.
//   fuzz_replay_<target> [--timeout=<seconds>] <folder or file>...
// Every file of each folder (and its sub-folders) is fed to LLVMFuzzerTestOneInput once, in
// name order. A sanitizer report, a crash or an input over the time limit stops the run and
// names the file.
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QString>

#include <csignal>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include <unistd.h>

#if defined(__SANITIZE_ADDRESS__)
#define ORVANE_REPLAY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ORVANE_REPLAY_SANITIZED 1
#endif
#endif
#ifdef ORVANE_REPLAY_SANITIZED
#include <sanitizer/common_interface_defs.h>

// UndefinedBehaviorSanitizer ends the process without the death callback: let it abort, so that
// the handler below names the input.
extern "C" const char* __ubsan_default_options() { return "abort_on_error=1:print_stacktrace=1"; }
#endif

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

// The input being run, kept as plain bytes for the handlers below.
char currentInput[4096] = "";

void writeError(const char* text) {
  const ssize_t written = ::write(STDERR_FILENO, text, std::strlen(text));
  (void)written;
}

void reportCurrentInput() {
  if (currentInput[0] == '\0') return;
  writeError("fuzz replay: failed on input ");
  writeError(currentInput);
  writeError("\n");
  currentInput[0] = '\0';
}

void onFatalSignal(int signal) {
  reportCurrentInput();
  std::signal(signal, SIG_DFL);
  std::raise(signal);
}

void onTimeout(int) {
  writeError("fuzz replay: over the time limit\n");
  reportCurrentInput();
  ::_exit(1);
}

// The files of `argument`: itself, or every file below it, in name order.
QStringList inputsOf(const QString& argument) {
  const QFileInfo info(argument);
  if (!info.isDir()) return {argument};
  QStringList files;
  QDirIterator it(argument, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                  QDirIterator::Subdirectories);
  while (it.hasNext()) files.append(it.next());
  files.sort();
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  unsigned timeoutSeconds = 0;
  QStringList inputs;
  for (int i = 1; i < argc; ++i) {
    const QString argument = QString::fromLocal8Bit(argv[i]);
    if (argument.startsWith(QLatin1String("--timeout="))) {
      bool ok = false;
      timeoutSeconds = argument.mid(10).toUInt(&ok);
      if (!ok) {
        std::fprintf(stderr, "fuzz replay: bad %s\n", argv[i]);
        return 2;
      }
      continue;
    }
    if (!QFileInfo::exists(argument)) {
      std::fprintf(stderr, "fuzz replay: no such file or folder: %s\n", argv[i]);
      return 2;
    }
    inputs.append(inputsOf(argument));
  }
  if (inputs.isEmpty()) {
    std::fprintf(stderr, "usage: %s [--timeout=<seconds>] <folder or file>...\n", argv[0]);
    return 2;
  }

#ifdef ORVANE_REPLAY_SANITIZED
  // AddressSanitizer keeps its own handlers for faults, and names the input before it exits.
  __sanitizer_set_death_callback(reportCurrentInput);
#else
  for (const int signal : {SIGSEGV, SIGBUS, SIGFPE, SIGILL}) std::signal(signal, onFatalSignal);
#endif
  std::signal(SIGABRT, onFatalSignal);
  std::signal(SIGALRM, onTimeout);

  qint64 slowestMs = -1;
  QString slowest;
  for (const QString& path : inputs) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
      std::fprintf(stderr, "fuzz replay: cannot read %s\n", qPrintable(path));
      return 1;
    }
    const QByteArray bytes = file.readAll();
    // A buffer of the input's exact size, as libFuzzer passes it: a read past its end is caught.
    const auto size = static_cast<std::size_t>(bytes.size());
    const std::unique_ptr<std::uint8_t[]> data(new std::uint8_t[size]);
    std::memcpy(data.get(), bytes.constData(), size);

    const QByteArray name = path.toLocal8Bit();
    std::snprintf(currentInput, sizeof currentInput, "%s", name.constData());
    QElapsedTimer timer;
    timer.start();
    ::alarm(timeoutSeconds);
    LLVMFuzzerTestOneInput(data.get(), size);
    ::alarm(0);
    if (timer.elapsed() > slowestMs) {
      slowestMs = timer.elapsed();
      slowest = path;
    }
    currentInput[0] = '\0';
  }
  std::printf("fuzz replay: %lld inputs passed; slowest %s (%lld ms)\n",
              static_cast<long long>(inputs.size()), qPrintable(slowest),
              static_cast<long long>(slowestMs));
  return 0;
}
