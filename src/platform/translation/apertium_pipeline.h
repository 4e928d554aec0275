#pragma once

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QStringList>
#include <deque>
#include <expected>
#include <memory>
#include <vector>

#include "foundation/async_reply.h"
#include "foundation/scheduler.h"
#include "platform/translation/translation_engine.h"

class QProcess;

namespace orvane::platform {

// One long-lived Apertium pipeline for one mode: its stages run as separate processes joined by
// pipes (no shell), in null-flush mode, so each request ends with a null and its reply comes
// back ending with one. Replies arrive in request order. Main thread only.
class ApertiumPipeline : public QObject {
  Q_OBJECT

 public:
  using Reply = std::expected<QString, TranslationEngineError>;

  ApertiumPipeline(QList<QStringList> stages, Scheduler& scheduler, Duration replyTimeout);
  ~ApertiumPipeline() override;

  bool isRunning() const { return !processes_.empty(); }

  // Starts the stages unless they run already.
  std::expected<void, TranslationEngineError> start();

  // Sends one request in Apertium's stream format, without its closing null, and waits for the
  // raw reply. A pipeline that dies or stays silent past the time-out fails every waiting
  // request and is started again by the next one.
  QCoro::Task<Reply> request(QString streamText);

  // Stops the processes; waiting requests fail with `error`.
  void stop(const TranslationEngineError& error);

 private:
  struct Pending {
    AsyncReply<Reply> reply;
    TimerHandle timeout;
  };

  void readReplies();
  void onStageEnded();

  QList<QStringList> stages_;
  Scheduler& scheduler_;
  Duration replyTimeout_;
  std::vector<QProcess*> processes_;
  QByteArray buffer_;
  std::deque<Pending> pending_;
};

}  // namespace orvane::platform
