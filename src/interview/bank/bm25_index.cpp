/*
 * Builds a BM25 index over tokenised documents and scores weighted queries against it. The
 * constructor turns tokens into dense integer ids and lays the counts out twice in flat arrays,
 * once by document and once by term, each with an array of start offsets. Scoring resolves the
 * query's words to ids, then searches the document's id-sorted counts. The arrays are filled in a
 * local object that is stored in the index only when complete, and the methods below only read it.
 */
#include "interview/bank/bm25_index.h"

#include <algorithm>
#include <cmath>

namespace orvane {

// The lambda holds the list by reference, which is enough because the producer is called only
// inside the constructor this one delegates to.
BM25Index::BM25Index(const QList<QStringList>& documents)
    : BM25Index(documents.size(), [&documents](qsizetype document, const TokenSink& add) {
        for (const QString& token : documents[document]) add(token);
      }) {}

// Calls the producer once per document in ascending order. The sink appends to the list of the
// document being read, so tokens must be handed over during that call.
BM25Index::BM25Index(qsizetype documents, const Producer& produce) {
  auto d = std::make_shared<Data>();
  d->lengths.reserve(documents);
  d->documentStarts.reserve(static_cast<std::size_t>(documents) + 1);
  std::vector<int> documentFrequency;
  std::vector<int> ids;
  qint64 totalLength = 0;
  const TokenSink add = [&d, &ids](QStringView token) {
    // Looking up by view means a string is built only for a token not met before.
    auto found = d->terms.find(token);
    if (found == d->terms.end()) {
      // Ids count up from 0 in order of first appearance, so an id is also the term's index in the
      // text, frequency and idf arrays.
      const int id = static_cast<int>(d->termTexts.size());
      d->termTexts.append(token.toString());
      // Keyed from the stored text, not the caller's view, so the text has to be appended first.
      found = d->terms.emplace(d->termTexts.last(), id).first;
    }
    ids.push_back(found->second);
  };
  for (qsizetype document = 0; document < documents; ++document) {
    ids.clear();
    produce(document, add);
    // Brings equal ids together for the run counting below and leaves each document's terms in
    // ascending id order, which the binary search in bm25Score needs.
    std::ranges::sort(ids);
    // Makes room for terms first seen in this document; new entries start at zero and the old
    // counts stay.
    documentFrequency.resize(static_cast<std::size_t>(d->termTexts.size()));
    // Each run of equal ids becomes one entry. The tokens a, b, a have the ids 0, 1, 0, sort to 0,
    // 0, 1 and give (0, 2) and (1, 1). The document frequency rises once per run, however often
    // the term repeats.
    for (std::size_t i = 0; i < ids.size();) {
      std::size_t end = i + 1;
      while (end < ids.size() && ids[end] == ids[i]) ++end;
      d->documentTerms.push_back({ids[i], static_cast<int>(end - i)});
      ++documentFrequency[static_cast<std::size_t>(ids[i])];
      i = end;
    }
    d->documentStarts.push_back(static_cast<qsizetype>(d->documentTerms.size()));
    // The length counts repeats, so a, b, a is 3 long with two entries.
    d->lengths.append(static_cast<qint64>(ids.size()));
    totalLength += static_cast<qint64>(ids.size());
  }

  // The postings by counting: each term's documents come out in ascending order.
  const auto termCount = static_cast<std::size_t>(d->termTexts.size());
  d->postingStarts.assign(termCount + 1, 0);
  // Running sums turn frequencies into offsets: frequencies 1, 2, 2 give the starts 0, 1, 3, 5,
  // and the last one is the total.
  for (std::size_t term = 0; term < termCount; ++term) {
    d->postingStarts[term + 1] = d->postingStarts[term] + documentFrequency[term];
  }
  d->postings.resize(d->documentTerms.size());
  // One write position per term. The final offset is an end and not a start, so it is left out;
  // without terms this is empty.
  std::vector<qsizetype> next(d->postingStarts.begin(), d->postingStarts.end() - 1);
  for (qsizetype document = 0; document < documents; ++document) {
    const auto from =
        static_cast<std::size_t>(d->documentStarts[static_cast<std::size_t>(document)]);
    const auto to =
        static_cast<std::size_t>(d->documentStarts[static_cast<std::size_t>(document) + 1]);
    for (std::size_t i = from; i < to; ++i) {
      const Count& term = d->documentTerms[i];
      // In a posting the id field holds the document number, not a term id. The increment moves
      // the term's write position on for the next document.
      d->postings[static_cast<std::size_t>(next[static_cast<std::size_t>(term.id)]++)] = {
          static_cast<int>(document), term.count};
    }
  }

  const auto n = static_cast<double>(documents);
  d->idfOfTerm.resize(termCount);
  d->idf.reserve(static_cast<qsizetype>(termCount));
  for (std::size_t term = 0; term < termCount; ++term) {
    const auto df = static_cast<double>(documentFrequency[term]);
    // The 1 inside the logarithm keeps the weight above zero even for a term found in all
    // documents.
    d->idfOfTerm[term] = std::log((n - df + 0.5) / (df + 0.5) + 1.0);
    d->idf.insert(d->termTexts[static_cast<qsizetype>(term)], d->idfOfTerm[term]);
  }
  // At least 1, so that bm25Score never divides by zero when all documents are empty. Without
  // documents the mean would be 0 / 0, so the initial value stays.
  if (documents > 0) d->averageLength = std::max(static_cast<double>(totalLength) / n, 1.0);
  d_ = std::move(d);
}

// Builds new hashes from the flat arrays on each call, so the cost grows with the whole index;
// keep the result rather than calling it in a loop.
QList<QHash<QString, qint64>> BM25Index::termFrequencies() const {
  QList<QHash<QString, qint64>> result;
  for (qsizetype document = 0; document < size(); ++document) {
    QHash<QString, qint64> frequencies;
    for (const Count& term : termsOf(document)) {
      frequencies.insert(d_->termTexts[term.id], term.count);
    }
    result.append(std::move(frequencies));
  }
  return result;
}

QList<QSet<QString>> BM25Index::tokenSets() const {
  QList<QSet<QString>> result;
  for (qsizetype document = 0; document < size(); ++document) {
    QSet<QString> set;
    for (const Count& term : termsOf(document)) set.insert(d_->termTexts[term.id]);
    result.append(std::move(set));
  }
  return result;
}

// Gives -1 for a word the index does not hold. Callers must test for it, as postingsOf uses its
// argument as an index unchecked.
int BM25Index::termOf(QStringView token) const {
  const auto found = d_->terms.find(token);
  return found == d_->terms.end() ? -1 : found->second;
}

// The range is not checked here; bm25Score does that first. The span points into the shared arrays
// and must not outlive them.
std::span<const BM25Index::Count> BM25Index::termsOf(qsizetype document) const {
  const auto at = static_cast<std::size_t>(document);
  const auto from = static_cast<std::size_t>(d_->documentStarts[at]);
  const auto to = static_cast<std::size_t>(d_->documentStarts[at + 1]);
  return std::span(d_->documentTerms).subspan(from, to - from);
}

std::span<const BM25Index::Count> BM25Index::postingsOf(int term) const {
  const auto at = static_cast<std::size_t>(term);
  const auto from = static_cast<std::size_t>(d_->postingStarts[at]);
  const auto to = static_cast<std::size_t>(d_->postingStarts[at + 1]);
  return std::span(d_->postings).subspan(from, to - from);
}

// Leaves out words the index does not know, since they cannot add to a score. The result follows
// the hash's order, not id order. Resolving once and passing the terms to the other bm25Score
// overload saves the lookups when many documents are scored.
std::vector<BM25Index::WeightedTerm> BM25Index::termsOfQuery(
    const QHash<QString, double>& query) const {
  std::vector<WeightedTerm> terms;
  terms.reserve(static_cast<std::size_t>(query.size()));
  for (auto it = query.cbegin(); it != query.cend(); ++it) {
    if (const int term = termOf(it.key()); term >= 0) terms.push_back({term, it.value()});
  }
  return terms;
}

double BM25Index::bm25Score(const QHash<QString, double>& query, qsizetype document, double k1,
                            double b) const {
  Q_ASSERT(document >= 0 && document < size());
  // Where assertions are compiled out, a bad document number scores 0 instead of reading outside
  // the arrays.
  if (document < 0 || document >= size()) return 0.0;
  const std::vector<WeightedTerm> terms = termsOfQuery(query);
  return bm25Score(terms, document, k1, b);
}

// The terms must carry ids from this same index, because they are used directly as positions in
// the idf array.
double BM25Index::bm25Score(std::span<const WeightedTerm> query, qsizetype document, double k1,
                            double b) const {
  Q_ASSERT(document >= 0 && document < size());
  if (document < 0 || document >= size()) return 0.0;
  const std::span<const Count> terms = termsOf(document);
  const auto length = static_cast<double>(d_->lengths[document]);
  // The same operations in the same order as the sum always was, so scores stay identical.
  const double norm = k1 * (1.0 - b + b * length / d_->averageLength);
  double score = 0.0;
  for (const WeightedTerm& queried : query) {
    // Relies on the ids being sorted within a document. A queried term the document lacks adds
    // nothing.
    const auto tf = std::ranges::lower_bound(terms, queried.term, {}, &Count::id);
    if (tf == terms.end() || tf->id != queried.term) continue;
    const auto count = static_cast<double>(tf->count);
    const double idf = d_->idfOfTerm[static_cast<std::size_t>(queried.term)];
    // Repeats count for less and less: with k1 and norm at 1.5 the factor is 1 for one occurrence
    // and about 1.43 for two, and it stays below k1 + 1 = 2.5.
    score += (k1 + 1.0) * count * (queried.weight * idf) / (norm + count);
  }
  return score;
}

}  // namespace orvane
