/*
 * Keeps a chain of processes running and pairs its replies with requests by order alone. request()
 * starts the chain on demand, queues a Pending entry and writes the text to the first stage;
 * readReplies() cuts the last stage's output at nulls and resolves the oldest entry. A time-out, a
 * dead stage, a failed start and destruction all end in stop(), which kills the stages and fails
 * what is waiting. An empty processes_ marks the stopped state.
 */
#include "platform/translation/apertium_pipeline.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <utility>

#include "foundation/log.h"

namespace orvane::platform {
namespace {

constexpr int kStartTimeoutMs = 5000;

TranslationEngineError failure(QString message) {
  return {.kind = TranslationEngineError::Kind::failed,
          .message = std::move(message),
          .packageHint = {}};
}

}  // namespace

ApertiumPipeline::ApertiumPipeline(QList<QStringList> stages, Scheduler& scheduler,
                                   Duration replyTimeout)
    : stages_(std::move(stages)), scheduler_(scheduler), replyTimeout_(replyTimeout) {}

ApertiumPipeline::~ApertiumPipeline() { stop(failure(QStringLiteral("pipeline closed"))); }

std::expected<void, TranslationEngineError> ApertiumPipeline::start() {
  if (isRunning()) return {};
  if (stages_.isEmpty()) return std::unexpected(failure(QStringLiteral("empty pipeline")));

  // The stages read text as UTF-8 whatever the user's locale is, and die at start-up on a locale
  // the system does not have; C.UTF-8 is always there.
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("C.UTF-8"));
  std::vector<QProcess*> processes;
  for (qsizetype i = 0; i < stages_.size(); ++i) {
    auto* process = new QProcess(this);
    process->setProcessEnvironment(environment);
    process->setProgram(stages_[i].first());
    process->setArguments(stages_[i].mid(1));
    process->setStandardErrorFile(QProcess::nullDevice());
    // Has to be set before either process starts; only the last stage's output is read here.
    if (!processes.empty()) processes.back()->setStandardOutputProcess(process);
    processes.push_back(process);
  }
  // Stored before starting, so stop() finds the stages of a chain that fails halfway. The start
  // loop walks the local list because such a failure can empty processes_ through onStageEnded().
  processes_ = processes;
  for (QProcess* process : processes) {
    connect(process, &QProcess::finished, this, [this] { onStageEnded(); });
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
      if (error == QProcess::FailedToStart || error == QProcess::Crashed) onStageEnded();
    });
  }
  connect(processes.back(), &QProcess::readyReadStandardOutput, this, [this] { readReplies(); });
  // The chain is started from its end so that every reader exists before its writer.
  for (auto it = processes.rbegin(); it != processes.rend(); ++it) {
    (*it)->start(QIODevice::ReadWrite);
    if (!(*it)->waitForStarted(kStartTimeoutMs)) {
      const QString message = (*it)->program() + QStringLiteral(": ") + (*it)->errorString();
      stop(failure(message));
      return std::unexpected(failure(message));
    }
  }
  return {};
}

QCoro::Task<ApertiumPipeline::Reply> ApertiumPipeline::request(QString streamText) {
  if (auto started = start(); !started) co_return std::unexpected(started.error());

  QByteArray bytes = streamText.toUtf8();
  // One null draws one reply, so streamText must hold none of its own, or the pairing by order
  // would shift.
  bytes.append('\0');
  Pending& entry = pending_.emplace_back();
  // Copied because the entry leaves pending_ before its reply is resolved.
  AsyncReply<Reply> reply = entry.reply;
  entry.timeout = scheduler_.after(replyTimeout_, [this] {
    log::error(QStringLiteral("translation"), QStringLiteral("apertium pipeline timed out"));
    stop(failure(QStringLiteral("no reply in time")));
  });
  processes_.front()->write(bytes);
  co_return co_await reply.wait();
}

void ApertiumPipeline::readReplies() {
  if (processes_.empty()) return;
  buffer_.append(processes_.back()->readAllStandardOutput());
  qsizetype end;
  while ((end = buffer_.indexOf('\0')) >= 0) {
    // Decoded only once whole, so a character split between two reads survives. With "ab", a null
    // and "c" in the buffer, "ab" goes out and "c" waits for its null.
    const QString text = QString::fromUtf8(buffer_.left(end));
    buffer_.remove(0, end + 1);
    if (pending_.empty()) continue;  // the flush of a stage that is closing
    AsyncReply<Reply> reply = pending_.front().reply;
    pending_.pop_front();
    reply.resolve(text);  // may re-enter request() or stop()
    if (processes_.empty()) return;
  }
}

void ApertiumPipeline::onStageEnded() {
  if (!isRunning()) return;
  log::error(QStringLiteral("translation"), QStringLiteral("an apertium stage ended"));
  stop(failure(QStringLiteral("a pipeline stage ended")));
}

void ApertiumPipeline::stop(const TranslationEngineError& error) {
  // Both lists are emptied first: resolving a reply below may call request(), which then starts a
  // new chain with a queue of its own that these loops do not touch.
  std::vector<QProcess*> processes = std::exchange(processes_, {});
  std::deque<Pending> pending = std::exchange(pending_, {});
  buffer_.clear();
  for (QProcess* process : processes) {
    // Without this the kill would report back to onStageEnded().
    process->disconnect(this);
    if (process->state() != QProcess::NotRunning) {
      process->kill();
      process->waitForFinished(kStartTimeoutMs);
    }
    // Not deleted at once, since stop() may be running inside a signal of this very process.
    process->deleteLater();
  }
  for (Pending& entry : pending) {
    entry.timeout.cancel();
    entry.reply.resolve(std::unexpected(error));
  }
}

}  // namespace orvane::platform
