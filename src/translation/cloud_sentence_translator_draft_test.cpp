/*
 * Runs the translator against a fake backend and a hand-driven scheduler to check when the open
 * tail of a line is drafted, how draft text reaches the line and what a final update does with a
 * draft. Non-final texts go in through update() and final ones through finish() and result(); the
 * tests answer the recorded backend calls in between. A streamed delta shows only after
 * scheduler.runPending(), while a success shows at once. The clock has to be moved with advance()
 * before a line may draft again.
 */
#include <gtest/gtest.h>

#include "support/fake_cloud_translation_backend.h"
#include "support/manual_scheduler_fixture.h"
#include "translation/cloud_sentence_translator.h"

namespace orvane {
namespace {

using test::FakeCloudTranslationBackend;
using Outcome = CloudSentenceTranslator::Outcome;

// Only the tier varies, so two jobs built here give sentence keys that differ by tier and sentence
// alone.
CloudTranslationJob jobFor(TranslationTier tier) {
  CloudTranslationJob job;
  job.tier = tier;
  job.session = QStringLiteral("SESSION-1");
  job.source = QStringLiteral("en-US");
  job.target = QStringLiteral("fr-FR");
  return job;
}

class CloudDraftTest : public test::ManualSchedulerTest {
 protected:
  // Returns what a non-final update knows at once. An empty string is a real result, meaning
  // nothing is known yet, so a task that failed or never finished gives "<failed>" instead.
  QString update(const QString& text,
                 const CloudTranslationJob& job = jobFor(TranslationTier::max)) {
    auto task = translator->translateLine(line, text, false, job, backend, apply());
    const auto outcome = test::runUntilDone(task, scheduler);
    return outcome && outcome->has_value() ? **outcome : QStringLiteral("<failed>");
  }

  // Hands back the task still open, so that a test can look at the backend and answer it before
  // collecting the outcome with result().
  QCoro::Task<Outcome> finish(const QString& text) {
    return translator->translateLine(line, text, true, jobFor(TranslationTier::max), backend,
                                     apply());
  }

  // A task that never finishes becomes a cancelled failure, so a comparison with the expected
  // translation fails instead of reading an empty optional.
  Outcome result(QCoro::Task<Outcome>& task) {
    auto outcome = test::runUntilDone(task, scheduler);
    return outcome ? *outcome : std::unexpected(CloudTranslationFailure::cancelled());
  }

  // Each call replaces the text, since the translator passes the whole line known so far ("Salut.
  // et ") and not just the new piece.
  CloudSentenceTranslator::ApplyCallback apply() {
    return [this](const QString& translation, const QString&) { shown = translation; };
  }

  // Keeps the order of backend->calls() and leaves out the flights of closed sentences, so
  // drafts().at(1) is the second draft even when flights were requested between the two.
  std::vector<std::shared_ptr<FakeCloudTranslationBackend::Call>> drafts() const {
    std::vector<std::shared_ptr<FakeCloudTranslationBackend::Call>> found;
    for (const auto& call : backend->calls()) {
      if (call->request.draft) found.push_back(call);
    }
    return found;
  }

  std::shared_ptr<FakeCloudTranslationBackend> backend =
      std::make_shared<FakeCloudTranslationBackend>();
  // Declared after the backend and so destroyed before it. The scheduler it refers to comes from
  // the base class and therefore outlives it, as the constructor demands.
  std::unique_ptr<CloudSentenceTranslator> translator =
      std::make_unique<CloudSentenceTranslator>(scheduler);
  const QUuid line = QUuid::createUuid();
  // Set only through the callback; the text that update() returns does not land here.
  QString shown;
};

// The text has no closed sentence, so any backend call for the lower tiers would have to be a
// draft.
TEST_F(CloudDraftTest, OnlyTheMaxTierDrafts) {
  for (TranslationTier tier :
       {TranslationTier::mid, TranslationTier::high, TranslationTier::ultra}) {
    update(QStringLiteral("an open tail of words"), jobFor(tier));
  }
  EXPECT_TRUE(backend->calls().empty());
  update(QStringLiteral("an open tail of words"));
  ASSERT_EQ(drafts().size(), 1u);
  const CloudTranslationRequest& sent = drafts().at(0)->request;
  EXPECT_EQ(sent.text, "an open tail of words");
  EXPECT_EQ(sent.tier, TranslationTier::max);
  EXPECT_EQ(translator->stats().draftRequests, 1);
  EXPECT_EQ(translator->stats().draftCharacters, 21);
  backend->answerAll();
}

// Spaces count: "eight ch" is 5 + 1 + 2 = 8. The refused first update also leaves no waiting time
// behind, as the second one drafts without the clock moving.
TEST_F(CloudDraftTest, ATailNeedsEightCharacters) {
  update(QStringLiteral("seven c"));
  EXPECT_TRUE(backend->calls().empty());
  update(QStringLiteral("eight ch"));
  EXPECT_EQ(drafts().size(), 1u);
  backend->answerAll();
}

TEST_F(CloudDraftTest, TheDraftStreamsAfterTheClosedSentences) {
  update(QStringLiteral("Hello there. and then"));
  // One flight for "Hello there." and one draft for "and then", which has exactly the 8 characters
  // a tail needs.
  ASSERT_EQ(backend->calls().size(), 2u);
  backend->pendingFor(QStringLiteral("Hello there."))->succeed(QStringLiteral("Salut."));
  drafts().at(0)->delta(QStringLiteral("et "));
  scheduler.runPending();
  EXPECT_EQ(shown, "Salut. et ");
  drafts().at(0)->succeed(QStringLiteral("et puis"));
  EXPECT_EQ(shown, "Salut. et puis");
  EXPECT_EQ(translator->sentencePairs(line),
            (QList<CloudSentenceTranslator::SentencePair>{{"Hello there.", "Salut."},
                                                          {"and then", "et puis"}}));
}

TEST_F(CloudDraftTest, TheNextDraftWaitsForGrowthTimeAndTheRunningDraft) {
  update(QStringLiteral("twelve chars"));
  ASSERT_EQ(drafts().size(), 1u);
  // A full second rules out the time limit, so only the running draft can hold back the next
  // update.
  advance(1.0);
  update(QStringLiteral("twelve chars grown"));
  EXPECT_EQ(drafts().size(), 1u) << "one draft at a time";
  drafts().at(0)->succeed(QStringLiteral("douze"));

  update(QStringLiteral("twelve chars grow"));  // 5 more than the drafted source
  EXPECT_EQ(drafts().size(), 1u);
  update(QStringLiteral("twelve chars grown"));  // 6 more
  EXPECT_EQ(drafts().size(), 2u);
  drafts().at(1)->succeed(QStringLiteral("douze plus"));

  // The tail is 25 characters against the 18 drafted, so growth is sufficient and only the time
  // limit refuses it. After exactly 0.6 s the same text is drafted.
  update(QStringLiteral("twelve chars grown bigger"));
  EXPECT_EQ(drafts().size(), 2u) << "only 0.6 s after the last draft started";
  advance(0.6);
  update(QStringLiteral("twelve chars grown bigger"));
  EXPECT_EQ(drafts().size(), 3u);
  backend->answerAll();
}

// Each round answers the running draft, adds 7 characters and waits 0.6 s, which satisfies the
// other limits. The limit per line is then what stops rounds five and six.
TEST_F(CloudDraftTest, ALineDraftsAtMostFourTimes) {
  QString tail = QStringLiteral("first tail");
  for (int i = 0; i < 6; ++i) {
    update(tail);
    backend->answerAll();
    tail += QStringLiteral(" longer");
    advance(0.6);
  }
  EXPECT_EQ(drafts().size(), 4u);
  EXPECT_EQ(translator->stats().draftRequests, 4);
}

TEST_F(CloudDraftTest, TheSessionBudgetCountsEveryDraftedCharacter) {
  translator->policy().maximumSessionDraftCharacters = 30;
  update(QStringLiteral("twenty characters xy"));
  backend->answerAll();
  ASSERT_EQ(translator->stats().draftCharacters, 20);
  const QUuid other = QUuid::createUuid();
  const auto draftOn = [&](const QString& text) {
    auto task = translator->translateLine(other, text, false, jobFor(TranslationTier::max), backend,
                                          apply());
    test::runUntilDone(task, scheduler);
  };
  draftOn(QStringLiteral("eleven char"));  // 20 + 11 > 30
  EXPECT_EQ(drafts().size(), 1u);
  translator->cancelLine(other);
  // Reaching the budget exactly is allowed. The refused 11 characters were not charged, or these
  // 10 would no longer fit.
  draftOn(QStringLiteral("ten charac"));  // 20 + 10 = 30
  EXPECT_EQ(drafts().size(), 2u);
  EXPECT_EQ(translator->stats().draftCharacters, 30);
  backend->answerAll();
  // Flights of closed sentences go on regardless.
  update(QStringLiteral("twenty characters xy. and a new tail"));
  // The one request is for "twenty characters xy.". The finished draft of the same words does not
  // replace it here, because this update is not final.
  EXPECT_EQ(backend->pending().size(), 1u);
  EXPECT_FALSE(backend->pending()[0]->request.draft);
  backend->answerAll();
}

TEST_F(CloudDraftTest, ARevisedTailClearsTheShownDraft) {
  update(QStringLiteral("the first words"));
  drafts().at(0)->succeed(QStringLiteral("les premiers mots"));
  // The finished draft stays visible while the tail still begins with its source. The tail has
  // grown from 15 to 21 characters, but no time has passed, so no new draft starts yet.
  EXPECT_EQ(update(QStringLiteral("the first words again")), "les premiers mots");
  advance(1);
  update(QStringLiteral("the first words again and more"));
  ASSERT_EQ(drafts().size(), 2u);

  // The recogniser revised the text: the draft of "the first words again…" no longer fits.
  EXPECT_EQ(update(QStringLiteral("a different start")), "") << "the old draft is not shown";
  // The draft in flight for the old source still streams into the line, as it finishes.
  drafts().at(1)->delta(QStringLiteral("encore"));
  scheduler.runPending();
  EXPECT_EQ(shown, "encore");
  drafts().at(1)->succeed(QStringLiteral("encore et plus"));
  EXPECT_EQ(shown, "encore et plus");
  // Growth is still measured from the old source: 17 characters are not 6 more than 30.
  advance(1);
  update(QStringLiteral("a different start"));
  EXPECT_EQ(drafts().size(), 2u);
}

// An open tail, the sentence it is compared with, and whether a draft of the first may serve as
// the translation of the second. Both texts are UTF-8.
struct ReuseCase {
  const char* drafted;
  const char* sentence;
  bool matches;
};

class DraftReuseFormTest : public ::testing::TestWithParam<ReuseCase> {};

TEST_P(DraftReuseFormTest, OnlySpacesAndTrailingMarksAreIgnored) {
  const ReuseCase& c = GetParam();
  // Compares the two forms with each other, so the test fixes which texts match and not how the
  // form itself is spelled.
  EXPECT_EQ(CloudSentenceTranslator::draftReuseForm(QString::fromUtf8(c.drafted)) ==
                CloudSentenceTranslator::draftReuseForm(QString::fromUtf8(c.sentence)),
            c.matches)
      << c.drafted << " / " << c.sentence;
}

// White space is dropped everywhere, but marks only at the end: the comma inside "Hello, world"
// stays and prevents a match, while the one in "Wait," goes. Mixed trailing marks such as 」。 are
// removed together, and the 」 in the middle of that sentence is kept.
INSTANTIATE_TEST_SUITE_P(
    Forms, DraftReuseFormTest,
    ::testing::Values(ReuseCase{"今日はいい天気です", "今日はいい天気です。", true},
                      ReuseCase{"Hello world", "Hello world.", true},
                      ReuseCase{"Hello world", "Hello, world", false},
                      ReuseCase{"Hello world", "Helloworld", true},
                      ReuseCase{"「はい」と言った", "「はい」と言った」。", true},
                      ReuseCase{"Wait", "Wait,", true}, ReuseCase{"Wait", "Wait?!\"", true},
                      ReuseCase{"Wait", "Waiting", false}));

TEST_F(CloudDraftTest, TheFinalSentenceTakesOverAFinishedDraft) {
  update(QStringLiteral("Hello there. this is my tail"));
  backend->answerAll();
  ASSERT_EQ(drafts().size(), 1u);
  const size_t asked = backend->calls().size();

  auto task = finish(QStringLiteral("Hello there. this is my tail."));
  // The missing full stop inside T(this is my tail) shows that the text comes from the draft. The
  // first sentence is answered from the cache, and French joins the two with a space.
  EXPECT_EQ(result(task), Outcome(QStringLiteral("T(Hello there.) T(this is my tail)")));
  EXPECT_EQ(backend->calls().size(), asked) << "no second request for the drafted sentence";
  EXPECT_EQ(translator->stats().reusedDrafts, 1);
}

TEST_F(CloudDraftTest, TheFinalSentenceTakesOverARunningDraft) {
  update(QStringLiteral("this is my tail"));
  ASSERT_EQ(drafts().size(), 1u);
  auto task = finish(QStringLiteral("this is my tail!"));
  EXPECT_FALSE(drafts().at(0)->cancellation.isCancelled()) << "the final update keeps it";
  // The final update waits for the draft already in flight instead of sending its own request.
  EXPECT_FALSE(task.isReady());
  drafts().at(0)->succeed(QStringLiteral("ma queue"));
  EXPECT_EQ(result(task), Outcome(QStringLiteral("ma queue")));
  EXPECT_EQ(backend->calls().size(), 1u);
  EXPECT_EQ(translator->stats().reusedDrafts, 1);
}

TEST_F(CloudDraftTest, ADeltaHandedOverAfterTheDraftFinishedChangesNothing) {
  update(QStringLiteral("this is my tail"));
  drafts().at(0)->delta(QStringLiteral("ma q"));  // still on its way to the main thread
  drafts().at(0)->succeed(QStringLiteral("ma queue"));
  EXPECT_EQ(shown, "ma queue");
  // Runs the queued delta only now. It must be dropped, or the line would fall back from "ma
  // queue" to "ma q".
  scheduler.runPending();
  EXPECT_EQ(shown, "ma queue");
  EXPECT_EQ(update(QStringLiteral("this is my tail")), "ma queue");
}

// The added "not" makes the reuse forms differ, so the draft is cancelled and the sentence gets a
// flight of its own.
TEST_F(CloudDraftTest, AFinalUpdateWithOtherWordsWithdrawsTheDraft) {
  update(QStringLiteral("this is my tail"));
  auto task = finish(QStringLiteral("this is not my tail."));
  EXPECT_TRUE(drafts().at(0)->cancellation.isCancelled());
  ASSERT_EQ(backend->pending().size(), 1u);
  EXPECT_FALSE(backend->pending()[0]->request.draft);
  backend->answerAll();
  EXPECT_EQ(result(task), Outcome(QStringLiteral("T(this is not my tail.)")));
}

TEST_F(CloudDraftTest, AFailedDraftLetsTheFinalSentenceBeTranslatedAsUsual) {
  update(QStringLiteral("this is my tail"));
  drafts().at(0)->fail(CloudTranslationError::skipped);
  // The line may draft again once its tail has grown.
  advance(1);
  update(QStringLiteral("this is my tail grown"));
  EXPECT_EQ(drafts().size(), 2u);
  drafts().at(1)->fail(CloudTranslationError::skipped);

  // No usable draft is left, so the sentence is requested whole, with its full stop, and nothing
  // counts as reused.
  auto task = finish(QStringLiteral("this is my tail grown."));
  ASSERT_EQ(backend->pending().size(), 1u);
  EXPECT_FALSE(backend->pending()[0]->request.draft);
  backend->answerAll();
  EXPECT_EQ(result(task), Outcome(QStringLiteral("T(this is my tail grown.)")));
  EXPECT_EQ(translator->stats().reusedDrafts, 0);
}

TEST_F(CloudDraftTest, ATakenOverDraftThatFailsIsTranslatedAsUsual) {
  update(QStringLiteral("this is my tail"));
  auto task = finish(QStringLiteral("this is my tail."));
  // The final update is already waiting for this draft. Its failure is not passed on to the task;
  // a normal flight for the full sentence starts in its place.
  drafts().at(0)->fail(CloudTranslationError::skipped);
  ASSERT_EQ(backend->pending().size(), 1u);
  EXPECT_EQ(backend->pending()[0]->request.text, "this is my tail.");
  EXPECT_FALSE(backend->pending()[0]->request.draft);
  backend->answerAll();
  EXPECT_EQ(result(task), Outcome(QStringLiteral("T(this is my tail.)")));
}

// Cancelling drops the draft's text and source but keeps its start time, so cancelling and
// updating again cannot start drafts faster than every 0.6 s. The cancelled draft no longer counts
// as running, since the next one starts without it being answered.
TEST_F(CloudDraftTest, CancellingTheLineForgetsItsDraftButNotItsCount) {
  update(QStringLiteral("this is my tail"));
  translator->cancelLine(line);
  EXPECT_TRUE(drafts().at(0)->cancellation.isCancelled());
  EXPECT_EQ(update(QStringLiteral("this is my tail")), "");
  EXPECT_EQ(drafts().size(), 1u) << "0.6 s have not passed since the first draft";
  advance(0.6);
  update(QStringLiteral("this is my tail"));
  EXPECT_EQ(drafts().size(), 2u) << "no growth needed: the draft source was forgotten";
  backend->answerAll();
}

}  // namespace
}  // namespace orvane
