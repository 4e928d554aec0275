#pragma once

#include "core/speaker.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <optional>
#include <utility>

namespace orvane {

// One recognised utterance of one channel. `id` and `speaker` identify it and are not changed
// after construction; the merger revises text, end and isFinal as the recogniser reports.
struct Utterance {
  Utterance(QUuid id, Speaker speaker, QString text, QDateTime start, std::optional<QDateTime> end,
            bool isFinal)
      : id(id),
        speaker(speaker),
        text(std::move(text)),
        start(start),
        end(end.value_or(start)),
        isFinal(isFinal) {}

  QUuid id;
  Speaker speaker;
  QString text;
  QDateTime start;
  QDateTime end;  // when it was last heard
  bool isFinal;

  friend bool operator==(const Utterance&, const Utterance&) = default;
};

}  // namespace orvane
