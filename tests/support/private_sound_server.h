#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <expected>
#include <memory>
#include <vector>

class QProcess;

namespace orvane::test {

// A PulseAudio server of the test's own, in a folder of the test's own (its runtime folder and
// home), with a null sink as the default output. Started as a daemon; stopped by its pid when
// the object goes, whatever the test's outcome.
class PrivateSoundServer {
 public:
  static constexpr const char* kSinkName = "orvane_test";

  // The reason on failure (pulseaudio missing, or it did not start in a few attempts, each in
  // a fresh folder beside `folder`).
  static std::expected<std::unique_ptr<PrivateSoundServer>, QString> start(const QString& folder);
  ~PrivateSoundServer();
  PrivateSoundServer(const PrivateSoundServer&) = delete;
  PrivateSoundServer& operator=(const PrivateSoundServer&) = delete;

  // The server for a client of this process: "unix:<folder>/run/pulse/native".
  QString address() const { return address_; }
  qint64 pid() const { return pid_; }
  // The sink's monitor source.
  static QString monitorSource() { return QString::fromLatin1(kSinkName) + ".monitor"; }

  // Runs pactl against this server; its standard output, or why it failed.
  std::expected<QString, QString> pactl(const QStringList& arguments) const;
  // Starts playing mono `samples` at `sampleRate` into the sink (paplay of a WAV file written
  // to the server's folder), to be heard by the recordings already running; the caller ends
  // the process. Nothing when that could not be set up.
  std::unique_ptr<QProcess> play(const std::vector<float>& samples, double sampleRate);
  // Ends the server now (SIGTERM): its clients lose the connection.
  void stop();

 private:
  PrivateSoundServer() = default;
  static std::expected<std::unique_ptr<PrivateSoundServer>, QString> startIn(const QString& folder);

  QString folder_;
  int played_ = 0;
  QProcessEnvironment environment_;
  QString address_;
  qint64 pid_ = 0;
};

}  // namespace orvane::test
