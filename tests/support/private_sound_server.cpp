/*
 * Brings up a PulseAudio daemon whose runtime folder, home and socket lie under a folder given by
 * the test, and drives it with command-line tools. start() retries startIn(), which prepares the
 * environment, runs the daemon, reads its pid file and makes the null sink the default. The
 * environment and socket address stay in the object, so later pactl and paplay calls reach the
 * same daemon.
 */
#include "private_sound_server.h"

#include <signal.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtEndian>
#include <algorithm>

namespace orvane::test {

namespace {

// Generous for a machine that other builds keep busy.
constexpr int kProcessTimeoutMs = 30'000;
constexpr int kAttempts = 3;

// Blocks until the program ends, so it suits commands that return by themselves; play() starts
// paplay directly instead. A failed start, a timeout, a crash and a nonzero exit code all give an
// error that carries the program's stderr.
std::expected<QString, QString> run(const QString& program, const QStringList& arguments,
                                    const QProcessEnvironment& environment) {
  const QString executable = QStandardPaths::findExecutable(program);
  if (executable.isEmpty()) {
    // start() searches for the words "is not installed" to give up early, so both places must
    // change together.
    return std::unexpected(program + QStringLiteral(" is not installed (scripts/install-deps)"));
  }
  QProcess process;
  process.setProcessEnvironment(environment);
  process.start(executable, arguments);
  if (!process.waitForFinished(kProcessTimeoutMs) || process.exitStatus() != QProcess::NormalExit ||
      process.exitCode() != 0) {
    // Needed after a timeout, when the child still runs; the second wait lets it end before its
    // stderr is read.
    process.kill();
    process.waitForFinished();
    return std::unexpected(program + QStringLiteral(" failed: ") +
                           QString::fromLocal8Bit(process.readAllStandardError()));
  }
  return QString::fromLocal8Bit(process.readAllStandardOutput());
}

// 16-bit mono PCM.
bool writeWav(const QString& path, const std::vector<float>& samples, quint32 sampleRate) {
  QByteArray bytes;
  const auto u16 = [&](quint16 value) {
    value = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&value), 2);
  };
  const auto u32 = [&](quint32 value) {
    value = qToLittleEndian(value);
    bytes.append(reinterpret_cast<const char*>(&value), 4);
  };
  const auto dataSize = static_cast<quint32>(samples.size() * 2);
  bytes.append("RIFF");
  // The RIFF size leaves out its own first 8 bytes: 3 samples make 6 bytes of data, so this is 42
  // in a file of 50.
  u32(36 + dataSize);
  bytes.append("WAVEfmt ");
  u32(16);
  u16(1);  // PCM
  u16(1);  // mono
  u32(sampleRate);
  u32(sampleRate * 2);
  u16(2);
  u16(16);
  bytes.append("data");
  u32(dataSize);
  for (const float sample : samples) {
    // Clamping comes first because converting a float beyond the qint16 range is undefined. 1.5
    // becomes 32767, -1.0 becomes -32767, and 0.5 becomes 16383 with its fraction cut off.
    u16(static_cast<quint16>(static_cast<qint16>(std::clamp(sample, -1.0f, 1.0f) * 32767.0f)));
  }
  QFile file(path);
  return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

}  // namespace

std::expected<std::unique_ptr<PrivateSoundServer>, QString> PrivateSoundServer::start(
    const QString& folder) {
  QStringList reasons;
  for (int attempt = 1; attempt <= kAttempts; ++attempt) {
    // A fresh folder each time: nothing of a server that did not come up is in the way.
    auto started = startIn(attempt == 1 ? folder : folder + QStringLiteral("-%1").arg(attempt));
    if (started) return started;
    reasons.append(started.error());
    // Another attempt cannot help when a program is missing.
    if (started.error().contains(QLatin1String("is not installed"))) break;
  }
  return std::unexpected(reasons.join(QStringLiteral("; ")));
}

std::expected<std::unique_ptr<PrivateSoundServer>, QString> PrivateSoundServer::startIn(
    const QString& folder) {
  const QString runtime = folder + QStringLiteral("/run");
  const QString home = folder + QStringLiteral("/home");
  if (!QDir().mkpath(runtime) || !QDir().mkpath(home) ||
      !QFile::setPermissions(
          runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner)) {
    return std::unexpected(QStringLiteral("cannot prepare ") + folder);
  }
  std::unique_ptr<PrivateSoundServer> server(new PrivateSoundServer);
  server->folder_ = folder;
  server->environment_ = QProcessEnvironment::systemEnvironment();
  // The daemon keeps its socket and pid file under pulse/ in XDG_RUNTIME_DIR, so address_ and the
  // pid file path below must follow this folder.
  server->environment_.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime);
  server->environment_.insert(QStringLiteral("HOME"), home);
  server->environment_.remove(QStringLiteral("PULSE_SERVER"));
  server->environment_.remove(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"));
  server->address_ = QStringLiteral("unix:") + runtime + QStringLiteral("/pulse/native");

  // The daemonising parent returns once the server is ready. As root it warns and runs.
  const QStringList arguments = {
      QStringLiteral("-n"),
      QStringLiteral("--daemonize=yes"),
      QStringLiteral("--exit-idle-time=-1"),
      QStringLiteral("--use-pid-file=yes"),
      QStringLiteral("--log-target=file:") + folder + QStringLiteral("/pulseaudio.log"),
      QStringLiteral("--load=module-native-protocol-unix auth-anonymous=1"),
      QStringLiteral("--load=module-null-sink sink_name=") + QString::fromLatin1(kSinkName)};
  const auto started = run(QStringLiteral("pulseaudio"), arguments, server->environment_);
  // Also after a failure: a daemon that came up late is ended with the object.
  QFile pidFile(runtime + QStringLiteral("/pulse/pid"));
  if (pidFile.open(QIODevice::ReadOnly)) {
    // Text that is no number gives 0, which stop() ignores. Each early return below destroys
    // `server`, whose destructor signals this pid.
    server->pid_ = QString::fromLatin1(pidFile.readAll()).trimmed().toLongLong();
  }
  if (!started) return std::unexpected(started.error());
  if (server->pid_ <= 0) return std::unexpected(QStringLiteral("pulseaudio left no pid file"));
  if (auto defaulted =
          server->pactl({QStringLiteral("set-default-sink"), QString::fromLatin1(kSinkName)});
      !defaulted) {
    return std::unexpected(defaulted.error());
  }
  return server;
}

PrivateSoundServer::~PrivateSoundServer() { stop(); }

void PrivateSoundServer::stop() {
  // The guard matters because kill() with pid 0 signals the caller's whole process group. Clearing
  // pid_ makes a second stop(), such as the destructor's after an explicit call, do nothing. The
  // daemon may still be shutting down on return.
  if (pid_ > 0) ::kill(static_cast<pid_t>(pid_), SIGTERM);
  pid_ = 0;
}

std::expected<QString, QString> PrivateSoundServer::pactl(const QStringList& arguments) const {
  return run(QStringLiteral("pactl"),
             QStringList{QStringLiteral("--server=") + address_} + arguments, environment_);
}

std::unique_ptr<QProcess> PrivateSoundServer::play(const std::vector<float>& samples,
                                                   double sampleRate) {
  // Numbered so that a new sound does not overwrite a file an earlier paplay may still be reading.
  const QString wavFile = folder_ + QStringLiteral("/played-%1.wav").arg(++played_);
  if (!writeWav(wavFile, samples, static_cast<quint32>(sampleRate))) return nullptr;
  // While nobody listens, the null sink renders two seconds ahead, and a recording that joins
  // hears nothing before that time is up. Suspending and resuming restarts its clock at the
  // latency of the recordings now attached.
  const QString sink = QString::fromLatin1(kSinkName);
  if (!pactl({QStringLiteral("suspend-sink"), sink, QStringLiteral("1")}) ||
      !pactl({QStringLiteral("suspend-sink"), sink, QStringLiteral("0")})) {
    return nullptr;
  }
  auto player = std::make_unique<QProcess>();
  player->setProcessEnvironment(environment_);
  // Does not wait: a paplay that fails to start shows only in the returned process, not as
  // nullptr.
  player->start(QStandardPaths::findExecutable(QStringLiteral("paplay")),
                {QStringLiteral("--server=") + address_,
                 QStringLiteral("--device=") + QString::fromLatin1(kSinkName), wavFile});
  return player;
}

}  // namespace orvane::test
