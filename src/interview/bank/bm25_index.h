#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace orvane {

// An Okapi BM25 index over documents given as token lists, built once and only read afterwards
// (any number of threads may read it). Tokens are numbered as they are first seen; each document
// keeps its terms with their counts, and each term the documents that hold it (its postings).
class BM25Index {
 public:
  // A term of a document with its count, or a document of a term's postings with the count.
  struct Count {
    int id = 0;
    int count = 0;
  };
  // A query term of the index with its weight.
  struct WeightedTerm {
    int term = 0;
    double weight = 0;
  };
  // Hands the tokens of one document, in order, to `add`; a view is read only during the call.
  using TokenSink = std::function<void(QStringView)>;
  using Producer = std::function<void(qsizetype document, const TokenSink& add)>;

  explicit BM25Index(const QList<QStringList>& documents = {});
  // `documents` documents whose tokens `produce` hands over one document at a time.
  BM25Index(qsizetype documents, const Producer& produce);

  qsizetype size() const { return d_->lengths.size(); }
  const QList<qint64>& lengths() const { return d_->lengths; }
  const QHash<QString, double>& idf() const { return d_->idf; }
  // The mean document length, never below 1.
  double averageLength() const { return d_->averageLength; }
  // Per document: its tokens with their counts, and the distinct tokens. Made on each call.
  QList<QHash<QString, qint64>> termFrequencies() const;
  QList<QSet<QString>> tokenSets() const;

  // The number of a token, -1 when no document holds it.
  int termOf(QStringView token) const;
  // The terms of a document, ascending by number.
  std::span<const Count> termsOf(qsizetype document) const;
  // The documents that hold a term, ascending.
  std::span<const Count> postingsOf(int term) const;
  // The query's tokens that the index holds, as terms, in the query's own order.
  std::vector<WeightedTerm> termsOfQuery(const QHash<QString, double>& query) const;

  // The score of document `document` (which must lie inside the index) for the weighted query;
  // a token's weight multiplies its idf.
  double bm25Score(const QHash<QString, double>& query, qsizetype document, double k1,
                   double b) const;
  // As above for a query of termsOfQuery(); the same sum in the same order.
  double bm25Score(std::span<const WeightedTerm> query, qsizetype document, double k1,
                   double b) const;

 private:
  // Tokens are a few units long: FNV-1a over the units costs less than qHash's set-up.
  struct ViewHash {
    using is_transparent = void;
    size_t operator()(QStringView s) const {
      quint64 hash = 0xcbf29ce484222325ULL;
      for (const QChar unit : s) hash = (hash ^ unit.unicode()) * 0x100000001b3ULL;
      return static_cast<size_t>(hash ^ (hash >> 32));
    }
    size_t operator()(const QString& s) const { return (*this)(QStringView(s)); }
  };
  struct ViewEqual {
    using is_transparent = void;
    bool operator()(QStringView a, QStringView b) const { return a == b; }
  };
  // Built once, then shared by every copy.
  struct Data {
    std::unordered_map<QString, int, ViewHash, ViewEqual> terms;
    QStringList termTexts;
    std::vector<qsizetype> documentStarts{0};  // into documentTerms, and one past the last
    std::vector<Count> documentTerms;
    std::vector<qsizetype> postingStarts{0};
    std::vector<Count> postings;
    std::vector<double> idfOfTerm;
    QList<qint64> lengths;
    QHash<QString, double> idf;
    double averageLength = 1.0;
  };
  std::shared_ptr<const Data> d_;
};

}  // namespace orvane
