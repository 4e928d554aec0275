/*
 * Prepares the candidates and the context, then races the service call against a timer. Both sides
 * report to one shared flight whose first result is the answer, while a second flight tells when
 * the service call has ended. Selection returns only after both sides are withdrawn and that
 * second flight is finished. Unless another candidate is chosen, the caller gets its own text back
 * untrimmed.
 */
#include "translation/candidate_selector.h"

#include <memory>

#include "cloud/cloud_client.h"
#include "core/text_metrics.h"
#include "foundation/shared_flight.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"

namespace orvane {
namespace {

using Outcome = CandidateSelection::Outcome;

// UTF-8 bytes of whole scalars; a lone surrogate counts as its replacement character.
qsizetype utf8Bytes(QStringView s) {
  // Counts from UTF-16 units without encoding: "aあ" is 1 + 3 = 4 bytes.
  qsizetype bytes = 0;
  for (qsizetype i = 0; i < s.size(); ++i) {
    const char16_t unit = s[i].unicode();
    if (unit < 0x80) {
      bytes += 1;
    } else if (unit < 0x800) {
      bytes += 2;
    } else if (QChar::isHighSurrogate(unit) && i + 1 < s.size() && s[i + 1].isLowSurrogate()) {
      // A surrogate pair is one scalar of four bytes, so its second unit is skipped here and not
      // counted again.
      bytes += 4;
      ++i;
    } else {
      bytes += 3;
    }
  }
  return bytes;
}

// The service's side of the race. It owns copies of everything, since its task is not kept by the
// caller, and it has to finish both flights on each path or the selection would wait forever.
QCoro::Task<void> askService(CandidateSelector::Transport transport, QStringList candidates,
                             QStringList context, QString language, QString original,
                             CancellationToken cancellation,
                             std::shared_ptr<SharedFlight<CandidateSelection>> first,
                             std::shared_ptr<SharedFlight<bool>> ended) {
  auto reply = co_await transport(candidates, context, language, cancellation);
  CandidateSelection selection{original, Outcome::failed};
  if (reply) {
    // Index 0 is the original and the index comes unchecked from the reply: with three candidates
    // only 1 and 2 select.
    if (reply->fallback || reply->index <= 0 || reply->index >= candidates.size()) {
      selection.outcome = Outcome::original;
    } else {
      selection = {candidates[qsizetype(reply->index)], Outcome::selected};
    }
  } else if (cancellation.isCancelled()) {
    // The token is cancelled only after the winner has been read, so this outcome cannot change
    // the answer.
    selection.outcome = Outcome::timedOut;
  }
  first->finish(selection);
  ended->finish(true);
}

// Takes the selector by value, so the one it was called on may be gone before the race is over.
// The checks run from the switch to the candidates to the setup, and none of them starts a
// request.
QCoro::Task<CandidateSelection> select(CandidateSelector selector, QString text,
                                       QStringList alternatives, QStringList recentLines,
                                       QString language) {
  // An unset function counts as switched off.
  if (!selector.isEnabled || !selector.isEnabled())
    co_return CandidateSelection{text, Outcome::disabled};
  const QStringList candidates = CandidateSelector::selectionCandidates(text, alternatives);
  // Also covers the empty list that a blank or over-long text gives.
  if (candidates.size() < 2) co_return CandidateSelection{text, Outcome::singleCandidate};
  const QStringList context = CandidateSelector::selectionContext(recentLines);
  if (!selector.transport || selector.scheduler == nullptr) {
    co_return CandidateSelection{text, Outcome::failed};
  }

  auto first = std::make_shared<SharedFlight<CandidateSelection>>();
  auto ended = std::make_shared<SharedFlight<bool>>();
  CancellationToken cancellation;
  // A QCoro task starts at once and runs on when its handle is dropped, so the service is asked
  // before the timer is set.
  askService(selector.transport, candidates, context, language, text, cancellation, first, ended);
  TimerHandle timer = selector.scheduler->after(selector.timeout, [first, text] {
    first->finish(CandidateSelection{text, Outcome::timedOut});
  });
  CandidateSelection winner = co_await first->wait();
  // Withdraw the loser and wait for it to end, so that no work outlives the selection.
  timer.cancel();
  cancellation.cancel();
  // Waits even when the service won; its flight is finished right after the first one.
  co_await ended->wait();
  co_return winner;
}

}  // namespace

CandidateSelector CandidateSelector::standard(const UserDefaults& defaults, Scheduler& scheduler) {
  CandidateSelector selector;
  // Read anew for each selection, so a changed setting counts from the next one.
  selector.isEnabled = [&defaults] {
    return defaults.boolValue(QString::fromLatin1(kEnabledKey)).value_or(true);
  };
  selector.transport = [&scheduler](const QStringList& candidates, const QStringList& context,
                                    const QString& language, const CancellationToken& cancellation)
      -> QCoro::Task<std::expected<CandidateSelectionResult, CloudFailure>> {
    auto client = CloudClient::make(scheduler);
    if (!client) {
      // The outer lambda is no coroutine, so a small one makes the failed task. It captures
      // nothing, because its closure dies before the task does.
      return []() -> QCoro::Task<std::expected<CandidateSelectionResult, CloudFailure>> {
        co_return std::unexpected(CloudFailure(CloudError::invalidEndpoint()));
      }();
    }
    return requestCandidateSelection(*client, candidates, context, language, cancellation);
  };
  selector.timeout = kStandardTimeout;
  selector.scheduler = &scheduler;
  return selector;
}

QCoro::Task<CandidateSelection> CandidateSelector::selectCandidate(const QString& text,
                                                                   const QStringList& alternatives,
                                                                   const QStringList& recentLines,
                                                                   const QString& language) const {
  return select(*this, text, alternatives, recentLines, language);
}

// The original has to stay at index 0, since the reply's index refers to this list.
QStringList CandidateSelector::selectionCandidates(const QString& text,
                                                   const QStringList& alternatives) {
  const QString trimmed = text_metrics::trimmedView(text).toString();
  if (trimmed.isEmpty() || text::graphemeCount(trimmed) > kLongestCandidate) return {};
  QStringList candidates{trimmed};
  for (const QString& alternative : alternatives) {
    if (candidates.size() >= kMaximumCandidates) break;
    const QString candidate = text_metrics::trimmedView(alternative).toString();
    // Compared after trimming and with case: " text " repeats "text", "Text" does not.
    if (candidate.isEmpty() || text::graphemeCount(candidate) > kLongestCandidate ||
        candidates.contains(candidate)) {
      continue;
    }
    candidates.append(candidate);
  }
  return candidates;
}

QStringList CandidateSelector::selectionContext(const QStringList& lines) {
  QStringList newestFirst;
  qsizetype total = 0;
  // With eight lines this visits indices 7 to 2; with fewer than six the first bound ends it.
  for (qsizetype i = lines.size() - 1; i >= 0 && i >= lines.size() - kContextLines; --i) {
    QString line = text_metrics::trimmedView(lines[i]).toString();
    // A blank line still uses up one of the six places.
    if (line.isEmpty()) continue;
    qsizetype size = utf8Bytes(line);
    if (total + size > kContextBytes) {
      // Drop leading characters until the rest fits: one cut, found in a single pass.
      const auto bounds = text::graphemeBoundaries(line);
      qsizetype character = 0;
      const qsizetype count = qsizetype(bounds.size()) - 1;
      // With 400 bytes used, a line of 300 three-byte characters loses 100 of them: 400 + 600 =
      // 1000. Whole graphemes go, so no cluster is split.
      while (total + size > kContextBytes && character < count) {
        size -= utf8Bytes(
            QStringView(line).sliced(bounds[character], bounds[character + 1] - bounds[character]));
        ++character;
      }
      // Not even the last character fits. Stopping here, not skipping, keeps an older line from
      // appearing with a gap after it.
      if (character == count) break;
      line = line.mid(bounds[character]);
    }
    newestFirst.append(line);
    total += size;
    if (total >= kContextBytes) break;
  }
  std::reverse(newestFirst.begin(), newestFirst.end());
  return newestFirst;
}

}  // namespace orvane
