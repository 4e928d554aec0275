/*
 * Translates caption lines sentence by sentence through a backend, sharing one request between
 * lines that show the same sentence and drafting the open tail early. An update splits its line,
 * then takes each complete sentence from the cache, from a matching draft or from a flight;
 * streamed text returns to the main thread and renders the waiting lines again. A partial update
 * returns what is known at once, while a final one waits for its sentences. Cancellations and
 * callbacks can come back in at once, so state is changed before they run, and code that has
 * waited checks that its flight, draft or session is still current.
 */
#include "translation/cloud_sentence_translator.h"

#include <QHash>
#include <QSet>
#include <mutex>
#include <utility>
#include <vector>

#include "core/text_metrics.h"
#include "foundation/main_thread.h"
#include "foundation/scheduler.h"
#include "foundation/shared_flight.h"
#include "foundation/text.h"
#include "translation/sentence_cache.h"
#include "translation/translation_segments.h"

namespace orvane {

using Translator = CloudSentenceTranslator;
using Outcome = Translator::Outcome;

namespace {

using Done = SharedFlight<Outcome>;

// The streamed text of one flight or draft; the backend's delta callback appends to it on
// whatever thread it runs.
struct Live {
  std::mutex lock;
  QString text;
};

// Shared by the line state, the running draft and a final update that adopts it. The pointer also
// serves as identity: a draft acts as the line's current one while draftTask still points to its
// run.
struct DraftRun {
  CancellationToken cancellation;
  std::shared_ptr<Done> done = std::make_shared<Done>();
};

// What is known of one caption line. parts and keys run in parallel, index for index, and are
// replaced together by setParts, because the cache pins follow the keys.
struct LineState {
  QList<SplitSentence> parts;
  // The sentence key of each complete part (empty for the open tail), under `job`.
  QStringList keys;
  // The text as passed in, before trimming; it is handed back with each rendering.
  QString source;
  std::optional<CloudTranslationJob> job;
  Translator::ApplyCallback apply;

  std::optional<QString> drafted;
  // The tail the latest draft was started for, which may be shorter than the tail now on the line.
  std::optional<QString> draftSource;
  // Null once the draft has finished, failed, been withdrawn or been taken over by a final update.
  std::shared_ptr<DraftRun> draftTask;
  // Set when a draft succeeds, which tells a complete drafted text from one still streaming.
  bool draftDone = false;
  int drafts = 0;
  std::optional<TimePoint> lastDraftAt;

  CloudLongSpeechSegmenter segmenter;

  // The joined translations of the leading sentences that are in the cache, as of a cache
  // version: the deltas of the sentence after them need not look them up again.
  struct CachedRun {
    quint64 version = 0;  // none
    qsizetype count = 0;
    QString text;
  };
  // Mutable because assembled refreshes it although rendering leaves the line itself unchanged.
  mutable CachedRun cachedRun;
};

// One running request for one sentence key, with the lines waiting for it. The id tells it from a
// later flight under the same key, so late results of a withdrawn flight can be recognised.
struct Flight {
  QUuid id;
  std::shared_ptr<Done> done;
  CancellationToken cancellation;
  QString live;
  QSet<QUuid> lines;
};

bool isSentenceEndMark(QStringView c) {
  return c.size() == 1 && QStringView(u"。．！？!?.").contains(c[0]);
}
bool isClosingMark(QStringView c) {
  return c.size() == 1 && QStringView(u"」』）)\"”’").contains(c[0]);
}
bool isReuseTrailingMark(QStringView c) {
  return isSentenceEndMark(c) || isClosingMark(c) ||
         (c.size() == 1 && QStringView(u"、，,").contains(c[0]));
}

// Work for the main thread from any thread. On the main thread it goes through `scheduler`, so
// that tests decide when it runs.
void postFromAnyThread(Scheduler* scheduler, std::function<void()> work) {
  if (isMainThread()) {
    scheduler->post(std::move(work));
    return;
  }
  postToMainThread(std::move(work));
}

}  // namespace

// Running coroutines hold this strongly and may keep it alive after the translator is gone; delta
// callbacks hold it weakly.
struct CloudSentenceTranslator::Impl : std::enable_shared_from_this<Impl> {
  explicit Impl(Scheduler& scheduler) : scheduler(scheduler) {}

  // Also kept as a bare pointer in delta callbacks, so the scheduler must outlive the translator
  // and any backend call that can still deliver text.
  Scheduler& scheduler;
  CloudDraftPolicy policy;
  CloudLongSpeechSegmenter::Policy segmentPolicy;
  Stats stats;
  SentenceCache cache{kCacheCapacity};  // the keys the line states show are pinned
  QHash<QString, Flight> flights;
  QHash<QUuid, std::shared_ptr<LineState>> states;
  QList<QUuid> stateOrder;  // oldest first
  // Bumped by every reset: a final update that spans one trusts only the cache.
  quint64 generation = 0;
  // Bumped by every change of the cache.
  quint64 cacheVersion = 1;
  bool detached = false;  // the translator is gone

  // --- Line states ------------------------------------------------------------------------

  std::shared_ptr<LineState> lineState(const QUuid& id) {
    if (const auto it = states.constFind(id); it != states.cend()) return *it;
    // The line created first is evicted, however recently it was used. Its draft is withdrawn and
    // its keys are unpinned, but its flights run on.
    if (stateOrder.size() >= kMaximumLineStates) {
      const QUuid oldest = stateOrder.takeFirst();
      if (const std::shared_ptr<LineState> evicted = states.take(oldest)) {
        cancelDraft(*evicted);
        unpin(*evicted);
      }
    }
    stateOrder.append(id);
    auto state = std::make_shared<LineState>();
    // The policy is copied here, so a later change affects lines created after it, unlike the
    // draft policy, which is read at every step.
    state->segmenter.policy = segmentPolicy;
    states.insert(id, state);
    return state;
  }

  void pin(const LineState& state) {
    for (const QString& key : state.keys) {
      if (!key.isEmpty()) cache.pin(key);
    }
  }

  void unpin(const LineState& state) {
    for (const QString& key : state.keys) {
      if (!key.isEmpty()) cache.unpin(key);
    }
  }

  // The old keys must be unpinned before they are overwritten, or their pins could not be
  // released. Open tails get an empty key, which pin and unpin skip.
  void setParts(LineState& state, QList<SplitSentence> parts, const CloudTranslationJob& job) {
    unpin(state);
    state.keys.clear();
    state.keys.reserve(parts.size());
    for (const SplitSentence& part : parts) {
      state.keys.append(part.isComplete ? sentenceKey(job, part.text) : QString());
    }
    state.parts = std::move(parts);
    // The cached run was built from the old parts. Version 0 forces a rebuild, since cacheVersion
    // starts at 1 and goes up.
    state.cachedRun.version = 0;
    pin(state);
  }

  // Takes the run out of the state before cancelling, because the draft may resume at once and
  // must then find that it is no longer the line's own.
  static void cancelDraft(LineState& state) {
    if (const auto run = std::exchange(state.draftTask, nullptr)) run->cancellation.cancel();
  }

  // --- Rendering ----------------------------------------------------------------------------

  // The line's sentences as far as their translations are known: cached ones, then the
  // streamed text of the first one in flight, or the draft of the open tail.
  template <class Visit>
  void walk(const LineState& state, Visit visit) const {
    // Stops at the first sentence without a finished translation, so the shown text has no gap in
    // the middle.
    for (qsizetype i = 0; i < state.parts.size(); ++i) {
      const SplitSentence& part = state.parts[i];
      if (!part.isComplete) {
        // Pairs the draft with the tail it was made from, as the current tail may have grown
        // since.
        if (state.drafted) visit(state.draftSource.value_or(part.text), *state.drafted, true);
        return;
      }
      if (const QString* cached = cache.peek(state.keys[i])) {
        visit(part.text, *cached, false);
        continue;
      }
      if (const auto flight = flights.constFind(state.keys[i]);
          flight != flights.cend() && !flight->live.isEmpty()) {
        visit(part.text, flight->live, false);
      }
      return;
    }
  }

  // What `walk` collects, joined; the cached run is looked up once per cache change.
  QString assembled(const LineState& state) const {
    // Has to render the same sentences as walk. With two cached sentences and a drafted tail,
    // count becomes 2 and the draft is appended behind the joined pair.
    if (!state.job) return {};
    const QString separator = separatorFor(state.job->target);
    LineState::CachedRun& run = state.cachedRun;
    if (run.version != cacheVersion) {
      run = {cacheVersion, 0, QString()};
      for (qsizetype i = 0; i < state.parts.size() && state.parts[i].isComplete; ++i) {
        const QString* cached = cache.peek(state.keys[i]);
        if (!cached) break;
        // The count is tested before it is raised, so the separator goes in front of each sentence
        // but the first.
        if (run.count++ > 0) run.text += separator;
        run.text += *cached;
      }
    }
    const QString* next = nullptr;
    if (run.count < state.parts.size()) {
      if (!state.parts[run.count].isComplete) {
        if (state.drafted) next = &*state.drafted;
      } else if (const auto flight = flights.constFind(state.keys[run.count]);
                 flight != flights.cend() && !flight->live.isEmpty()) {
        next = &flight->live;
      }
    }
    if (!next) return run.text;
    return run.count > 0 ? run.text + separator + *next : *next;
  }

  static QString separatorFor(const QString& target) {
    // Comparing two letters makes regional codes match too: "zh-Hans" is joined without spaces,
    // "en-US" with them.
    const QString language = target.left(2).toLower();
    const bool withoutSpaces = language == u"zh" || language == u"ja" || language == u"ko";
    return withoutSpaces ? QString() : QStringLiteral(" ");
  }

  void applyLine(const QUuid& id) {
    if (detached) return;
    const auto it = states.constFind(id);
    if (it == states.cend() || !(*it)->apply) return;
    const std::shared_ptr<LineState> state = *it;
    const QString text = assembled(*state);
    // With nothing to show the callback is not called, so a line is not told to display an empty
    // text.
    if (text.isEmpty()) return;
    // Copies: the callback may come back into the translator.
    const ApplyCallback apply = state->apply;
    const QString source = state->source;
    apply(text, source);
  }

  // --- Flights ------------------------------------------------------------------------------

  void store(const QString& key, const QString& translation) {
    cache.insert(key, translation);
    // Must accompany the insert; otherwise assembled would keep using a run that lacks the new
    // translation.
    ++cacheVersion;
  }

  void addUsage(const TranslationUsage& usage) {
    stats.inputTokens += usage.input;
    stats.outputTokens += usage.output;
    stats.cachedTokens += usage.cached;
  }

  // The backend's delta callback: collects the text under the lock, then shows it on the main
  // thread if the translator is still there.
  template <class Show>
  CloudTranslationBackend::DeltaCallback deltaCallback(Show show) {
    // One buffer serves the whole call, so deltas of a later chunk continue the text of the
    // earlier ones. Each post carries the full text so far, and show can simply replace what it
    // had.
    auto live = std::make_shared<Live>();
    Scheduler* main = &scheduler;
    std::weak_ptr<Impl> weak = weak_from_this();
    return [live, main, weak, show](const QString& delta) {
      QString text;
      {
        std::lock_guard guard(live->lock);
        live->text += delta;
        text = live->text;
      }
      postFromAnyThread(main, [weak, show, text] {
        if (const auto self = weak.lock(); self && !self->detached) show(*self, text);
      });
    };
  }

  // The flight of `key`, started when there is none; the line joins its waiters.
  std::shared_ptr<Done> joinFlight(const QString& key, const QString& sentence,
                                   const CloudTranslationJob& job,
                                   const std::shared_ptr<CloudTranslationBackend>& backend,
                                   const QUuid& line);

  // Does nothing when the flight was withdrawn or replaced. The waiting lines are copied and the
  // flight erased before they are rendered, as a callback may start or cancel flights.
  void finishFlight(const QString& key, const QUuid& id) {
    const auto it = flights.find(key);
    if (it == flights.end() || it->id != id) return;
    const QSet<QUuid> lines = it->lines;
    flights.erase(it);
    for (const QUuid& line : lines) applyLine(line);
  }

  // A delta posted before its flight ended can arrive late; the id check drops it. The set of
  // lines is copied because rendering may change the flights.
  void showFlightText(const QString& key, const QUuid& id, const QString& text) {
    const auto it = flights.find(key);
    if (it == flights.end() || it->id != id) return;
    it->live = text;
    const QSet<QUuid> lines = it->lines;
    for (const QUuid& line : lines) applyLine(line);
  }

  // Takes the flights out first and withdraws them afterwards: a withdrawn call may end at
  // once and come back into the translator.
  void cancelFlights(const std::function<bool(const Flight&)>& which) {
    std::vector<CancellationToken> withdrawn;
    for (auto it = flights.begin(); it != flights.end();) {
      if (which(*it)) {
        withdrawn.push_back(it->cancellation);
        it = flights.erase(it);
      } else {
        ++it;
      }
    }
    for (const CancellationToken& cancellation : withdrawn) cancellation.cancel();
  }

  // --- Drafts -------------------------------------------------------------------------------

  void draftStep(const QUuid& id, LineState& state, const CloudTranslationJob& job,
                 const std::shared_ptr<CloudTranslationBackend>& backend);

  // At most one member is set: stored for a finished draft, adopted for one still running. With
  // neither, the sentence needs an ordinary flight.
  struct Reuse {
    std::optional<QString> stored;
    std::shared_ptr<Done> adopted;
  };
  Reuse reuseDraft(const QUuid& id, LineState& state, const QString& key, const QString& sentence,
                   const CloudTranslationJob& job,
                   const std::shared_ptr<CloudTranslationBackend>& backend);

  // --- Session ------------------------------------------------------------------------------

  void cancelLine(const QUuid& id) {
    if (const auto it = states.constFind(id); it != states.cend()) {
      LineState& state = **it;
      // The state is cleared before the cancellation runs, and without draftSource a late result
      // no longer matches. The draft count and the time of the last draft remain, so the line's
      // limits still hold.
      const std::shared_ptr<DraftRun> run = std::exchange(state.draftTask, nullptr);
      state.drafted.reset();
      state.draftSource.reset();
      state.draftDone = false;
      if (run) run->cancellation.cancel();
    }
    // Withdraws each flight this line waits for, including one that other lines share.
    cancelFlights([&](const Flight& flight) { return flight.lines.contains(id); });
  }

  void cancelAll() {
    // keys() returns a copy, so states may change while the lines are being cancelled.
    for (const QUuid& id : states.keys()) cancelLine(id);
    // Also reaches flights whose lines were evicted and so have no state left.
    cancelFlights([](const Flight&) { return true; });
  }

  // Drafts are taken out, the state emptied and the generation raised before anything is
  // cancelled, so that whatever resumes from a cancellation already sees the new session. Clearing
  // the stats also restores the draft character budget. The policies stay.
  void reset() {
    std::vector<std::shared_ptr<DraftRun>> drafts;
    for (const auto& state : std::as_const(states)) {
      if (state->draftTask) drafts.push_back(std::exchange(state->draftTask, nullptr));
    }
    cache.clear();
    ++cacheVersion;
    states.clear();
    stateOrder.clear();
    stats = {};
    ++generation;
    cancelFlights([](const Flight&) { return true; });
    for (const auto& run : drafts) run->cancellation.cancel();
  }
};

namespace {

using Impl = CloudSentenceTranslator::Impl;
using BackendPointer = std::shared_ptr<CloudTranslationBackend>;

// The translation of one sentence or tail: its chunks one after the other, joined with "\n".
QCoro::Task<Outcome> translateChunks(const std::shared_ptr<Impl>& self, const QString& text,
                                     const CloudTranslationJob& job, bool draft,
                                     const BackendPointer& backend,
                                     const CloudTranslationBackend::DeltaCallback& onDelta,
                                     const CancellationToken& cancellation) {
  // The reference parameters stay valid across the waits because both callers await this task
  // directly and own the values in their own frames.
  QStringList results;
  for (const QString& chunk : chunkTextForTranslation(text)) {
    if (cancellation.isCancelled()) co_return std::unexpected(CloudTranslationFailure::cancelled());
    const CloudTranslationRequest request = job.request(chunk, draft);
    auto result = co_await backend->translate(request, onDelta, cancellation);
    // One failed chunk fails the whole text and discards the earlier results, though their usage
    // has been counted.
    if (!result) co_return std::unexpected(std::move(result.error()));
    if (result->usage) self->addUsage(*result->usage);
    results.append(result->text);
  }
  co_return results.join(u'\n');
}

// joinFlight does not wait for this task, so it takes its arguments by value and keeps them
// itself.
QCoro::Task<void> runFlight(std::shared_ptr<Impl> self, QString key, QUuid id, QString sentence,
                            CloudTranslationJob job, BackendPointer backend,
                            std::shared_ptr<Done> done, CancellationToken cancellation) {
  const auto show = [key, id](Impl& impl, const QString& text) {
    impl.showFlightText(key, id, text);
  };
  const CloudTranslationBackend::DeltaCallback onDelta = self->deltaCallback(show);
  Outcome outcome =
      co_await translateChunks(self, sentence, job, false, backend, onDelta, cancellation);
  if (outcome) {
    // A flight withdrawn and replaced by another leaves the cache to the newer one.
    const auto current = self->flights.constFind(key);
    // A withdrawn flight that still succeeds may store its result as long as no other flight has
    // taken its key.
    if (current == self->flights.cend() || current->id == id) self->store(key, *outcome);
  }
  // Follows the store, so the waiting lines render from the cache, and precedes done, so whoever
  // resumes there no longer finds this flight.
  self->finishFlight(key, id);
  done->finish(std::move(outcome));
}

QCoro::Task<void> runDraft(std::shared_ptr<Impl> self, QUuid line, QString tail,
                           CloudTranslationJob job, BackendPointer backend,
                           std::shared_ptr<DraftRun> run) {
  const auto show = [line, tail, run](Impl& impl, const QString& text) {
    // Also while a final update waits for this draft (it is then out of the line state); never
    // after it has finished, nor for a newer draft of the same words.
    const auto state = impl.states.value(line);
    if (!state || state->draftSource != tail || state->draftDone ||
        (state->draftTask && state->draftTask != run)) {
      return;
    }
    state->drafted = text;
    impl.applyLine(line);
  };
  const CloudTranslationBackend::DeltaCallback onDelta = self->deltaCallback(show);
  Outcome outcome =
      co_await translateChunks(self, tail, job, true, backend, onDelta, run->cancellation);
  const auto state = self->states.value(line);
  if (state && !self->detached) {
    // The source must still be this tail, and no newer run may have taken the slot. An empty slot
    // is accepted, because a final update may have taken the draft over.
    if (outcome && state->draftSource == tail && (!state->draftTask || state->draftTask == run)) {
      state->drafted = *outcome;
      state->draftTask.reset();
      state->draftDone = true;
      self->applyLine(line);
    } else if (!outcome && state->draftTask == run) {
      // A failed draft must not block the line: it may draft again, and its final sentence
      // is translated as usual.
      state->draftTask.reset();
    }
  }
  // Comes last, so that a final update waiting for this draft resumes with the line state already
  // up to date.
  run->done->finish(std::move(outcome));
}

// The final sentence's translation from the draft it took over; when that draft fails, from a
// request of its own.
QCoro::Task<void> adoptDraft(std::shared_ptr<Impl> self, QUuid line, QString key, QString sentence,
                             CloudTranslationJob job, BackendPointer backend,
                             std::shared_ptr<DraftRun> run, std::shared_ptr<Done> adopted) {
  // Noted before the wait: a reset meanwhile changes it, and then no new request is made for the
  // old session.
  const quint64 generation = self->generation;
  Outcome outcome = co_await run->done->wait();
  if (outcome) {
    self->store(key, *outcome);
  } else if (!outcome.error().isCancelled() && !self->detached && self->generation == generation) {
    // Another line may have translated the same sentence during the wait, which saves the request.
    if (const QString* cached = self->cache.peek(key)) {
      outcome = *cached;
    } else {
      const std::shared_ptr<Done> retry = self->joinFlight(key, sentence, job, backend, line);
      outcome = co_await retry->wait();
    }
  }
  // Reached on success, failure and cancellation alike, since the final update waits for this
  // result.
  adopted->finish(std::move(outcome));
}

}  // namespace

std::shared_ptr<Done> Impl::joinFlight(const QString& key, const QString& sentence,
                                       const CloudTranslationJob& job,
                                       const BackendPointer& backend, const QUuid& line) {
  // A second line with the same key joins the running request; its own backend argument is then
  // not used, and no new request is counted.
  if (const auto it = flights.find(key); it != flights.end()) {
    it->lines.insert(line);
    return it->done;
  }
  ++stats.sentenceRequests;
  Flight flight{QUuid::createUuid(), std::make_shared<Done>(), CancellationToken(), {}, {line}};
  const QUuid id = flight.id;
  std::shared_ptr<Done> done = flight.done;
  const CancellationToken cancellation = flight.cancellation;
  // The flight must be in the table before it runs, because one that finishes at once looks itself
  // up there. What is needed afterwards was copied beforehand, as the entry may already be gone on
  // return.
  flights.insert(key, std::move(flight));
  // May finish at once (a backend that answers without waiting).
  runFlight(shared_from_this(), key, id, sentence, job, backend, done, cancellation);
  return done;
}

// Starts a draft of the open tail when every limit allows it. A draft that no longer fits is
// dropped first, so it disappears even when no new one may start.
void Impl::draftStep(const QUuid& id, LineState& state, const CloudTranslationJob& job,
                     const BackendPointer& backend) {
  if (job.tier != TranslationTier::max || state.parts.isEmpty() || state.parts.last().isComplete) {
    return;
  }
  const QString tail = state.parts.last().text;
  if (state.drafted && state.draftSource &&
      !text_metrics::startsWithCharacters(tail, *state.draftSource)) {
    state.drafted.reset();  // the shown draft no longer fits the tail
  }
  if (state.draftTask) return;
  const int characters = text::graphemeCount(tail);
  if (characters < policy.minimumTailCharacters) return;
  if (state.drafts >= policy.maximumDraftsPerLine) return;
  // The budget must hold the whole tail: with 7990 characters spent, a tail of 12 would make 8002
  // and is refused under the default of 8000.
  if (stats.draftCharacters + characters > policy.maximumSessionDraftCharacters) return;
  // With the default growth of 6, a draft made from 10 characters is followed by the next one at
  // 16, not at 15.
  if (state.draftSource &&
      characters - text::graphemeCount(*state.draftSource) < policy.minimumGrowth) {
    return;
  }
  const TimePoint now = scheduler.now();
  if (state.lastDraftAt && now - *state.lastDraftAt < secondsToDuration(policy.minimumInterval)) {
    return;
  }
  // Counters and line state are set before runDraft, because a draft that finishes at once must
  // find its own source and run here. A failed draft does not give its share back.
  ++state.drafts;
  state.lastDraftAt = now;
  ++stats.draftRequests;
  stats.draftCharacters += characters;
  state.draftSource = tail;
  state.draftDone = false;  // `drafted` stays on screen until the new draft streams
  auto run = std::make_shared<DraftRun>();
  state.draftTask = run;
  runDraft(shared_from_this(), id, tail, job, backend, run);
}

Impl::Reuse Impl::reuseDraft(const QUuid& id, LineState& state, const QString& key,
                             const QString& sentence, const CloudTranslationJob& job,
                             const BackendPointer& backend) {
  if (!state.draftSource || draftReuseForm(*state.draftSource) != draftReuseForm(sentence)) {
    return {};
  }
  // Both conditions are needed, as drafted may also hold a partly streamed text. The finished
  // draft goes into the cache under the final sentence's key.
  if (state.draftDone && state.drafted) {
    store(key, *state.drafted);
    ++stats.reusedDrafts;
    return Reuse{*state.drafted, nullptr};
  }
  if (!state.draftTask) return {};
  // Counted when the draft is taken over, even if it fails later and adoptDraft has to send a
  // request.
  ++stats.reusedDrafts;
  // Out of the line state, so that the final update does not withdraw it.
  const std::shared_ptr<DraftRun> run = std::exchange(state.draftTask, nullptr);
  auto adopted = std::make_shared<Done>();
  adoptDraft(shared_from_this(), id, key, sentence, job, backend, run, adopted);
  return Reuse{std::nullopt, adopted};
}

namespace {

QCoro::Task<Outcome> translateLineIn(std::shared_ptr<Impl> self, QUuid id, QString text,
                                     bool isFinal, CloudTranslationJob job, BackendPointer backend,
                                     Translator::ApplyCallback apply) {
  // Holding the state by shared pointer keeps it usable across the waits even if the line is
  // evicted or the translator reset.
  const std::shared_ptr<LineState> state = self->lineState(id);
  self->setParts(*state, state->segmenter.update(text, isFinal, self->scheduler.now()), job);
  state->source = text;
  state->job = job;
  state->apply = std::move(apply);

  struct Awaited {
    QString key;
    std::shared_ptr<Done> done;
  };
  std::vector<Awaited> awaited;
  // What this update learnt of its sentences, in case the cache lets go of one meanwhile.
  QHash<QString, QString> known;
  // Worked on as copies: a flight that finishes at once renders its lines, and that callback may
  // start another update which replaces the parts and keys.
  const QList<SplitSentence> parts = state->parts;
  const QStringList keys = state->keys;
  for (qsizetype i = 0; i < parts.size(); ++i) {
    if (!parts[i].isComplete) continue;
    const QString& key = keys[i];
    if (const QString* cached = self->cache.lookup(key)) {
      ++self->stats.cacheHits;
      known.insert(key, *cached);
      continue;
    }
    // Drafts are made from the open tail, so just the last sentence of a final text can match one.
    if (isFinal && i == parts.size() - 1) {
      Impl::Reuse reuse = self->reuseDraft(id, *state, key, parts[i].text, job, backend);
      if (reuse.stored) {
        known.insert(key, *reuse.stored);
        continue;
      }
      if (reuse.adopted) {
        awaited.push_back(Awaited{key, reuse.adopted});
        continue;
      }
    }
    awaited.push_back(Awaited{key, self->joinFlight(key, parts[i].text, job, backend, id)});
  }

  // A partial update does not wait. Later results reach the line through the apply callback, and
  // the text returned here may still be empty.
  if (!isFinal) {
    self->draftStep(id, *state, job, backend);
    co_return self->assembled(*state);
  }

  // Withdraws a draft that did not match the final sentence; an adopted one has already left the
  // state.
  Impl::cancelDraft(*state);
  const quint64 generation = self->generation;
  // The sentences were requested together and are awaited in order. The first failure ends the
  // update, while the other flights go on and can still fill the cache.
  for (const Awaited& item : awaited) {
    Outcome outcome = co_await item.done->wait();
    if (!outcome) co_return std::unexpected(std::move(outcome.error()));
    known.insert(item.key, *outcome);
  }
  // After a reset only the cache counts: the line belongs to an earlier session.
  const bool sameSession = self->generation == generation;
  QStringList texts;
  // Reads the state again instead of the copies, since a newer update may have replaced the parts
  // during the waits. If the line now has an open tail or a sentence without a known translation,
  // the result is skipped.
  for (qsizetype i = 0; i < state->parts.size(); ++i) {
    const auto skipped = std::unexpected(CloudTranslationFailure(CloudTranslationError::skipped));
    if (!state->parts[i].isComplete) co_return skipped;
    const QString& key = state->keys[i];
    if (const QString* cached = self->cache.peek(key)) {
      texts.append(*cached);
    } else if (const auto it = known.constFind(key); sameSession && it != known.cend()) {
      texts.append(*it);
    } else {
      co_return skipped;
    }
  }
  co_return Translator::joinedTranslations(texts, state->job->target);
}

}  // namespace

// --- CloudSentenceTranslator ------------------------------------------------------------------

Translator::CloudSentenceTranslator(Scheduler& scheduler)
    : impl_(std::make_shared<Impl>(scheduler)) {}

Translator::~CloudSentenceTranslator() {
  // Set before the reset, so that coroutines resumed by the cancellations no longer call the apply
  // callbacks.
  impl_->detached = true;
  impl_->reset();
}

CloudDraftPolicy& Translator::policy() { return impl_->policy; }
CloudLongSpeechSegmenter::Policy& Translator::segmentPolicy() { return impl_->segmentPolicy; }
const Translator::Stats& Translator::stats() const { return impl_->stats; }

void Translator::resetTranslator() { impl_->reset(); }
void Translator::cancelAllTranslations() { impl_->cancelAll(); }
void Translator::cancelLine(const QUuid& line) { impl_->cancelLine(line); }

// Not a mere query: it creates the line state if needed and advances the segmenter, so a partial
// text adds a snapshot and may commit cuts. The parts used for rendering stay unchanged.
QList<SplitSentence> Translator::sentencesForLine(const QUuid& line, const QString& text,
                                                  bool isFinal) {
  return impl_->lineState(line)->segmenter.update(text, isFinal, impl_->scheduler.now());
}

QCoro::Task<Outcome> Translator::translateLine(const QUuid& line, const QString& text, bool isFinal,
                                               const CloudTranslationJob& job,
                                               std::shared_ptr<CloudTranslationBackend> backend,
                                               ApplyCallback apply) {
  // Passes impl_ instead of this, so the coroutine does not touch the translator object, which may
  // be destroyed while it waits.
  return translateLineIn(impl_, line, text, isFinal, job, std::move(backend), std::move(apply));
}

std::optional<QList<Translator::SentencePair>> Translator::sentencePairs(const QUuid& line) const {
  const auto it = impl_->states.constFind(line);
  // A line that has not been translated yet gives no value; one whose translations are still to
  // come gives an empty list.
  if (it == impl_->states.cend() || !(*it)->job) return std::nullopt;
  QList<SentencePair> pairs;
  impl_->walk(**it, [&](const QString& source, const QString& translation, bool tail) {
    // An empty draft is left out, but an empty translation of a complete sentence is kept.
    if (!tail || !translation.isEmpty()) pairs.append({source, translation});
  });
  return pairs;
}

// The same sentence under another tier or language pair gets a key of its own, so neither the
// cache nor a flight can mix them.
QString Translator::sentenceKey(const CloudTranslationJob& job, const QString& sentence) {
  return toRaw(job.tier) + u'|' + job.source + u'|' + job.target + u'|' + sentence;
}

// Removes whitespace everywhere but punctuation just at the end: "It is 3.5," becomes "Itis3.5". A
// text made of such marks alone becomes empty.
QString Translator::draftReuseForm(const QString& text) {
  QString form;
  form.reserve(text.size());
  for (const char32_t scalar : text::scalars(text)) {
    if (!text::isWhitespace(scalar)) form.append(QString::fromUcs4(&scalar, 1));
  }
  while (!form.isEmpty() && isReuseTrailingMark(text_metrics::lastCharacter(form))) {
    form.chop(text_metrics::lastCharacter(form).size());
  }
  return form;
}

QString Translator::joinedTranslations(const QStringList& texts, const QString& target) {
  return texts.join(Impl::separatorFor(target));
}

std::optional<QString> Translator::cachedTranslation(const QString& key) const {
  const QString* cached = impl_->cache.peek(key);
  return cached ? std::optional(*cached) : std::nullopt;
}

int Translator::cacheCount() const { return impl_->cache.size(); }
int Translator::flightCount() const { return int(impl_->flights.size()); }
int Translator::lineStateCount() const { return int(impl_->states.size()); }

}  // namespace orvane
