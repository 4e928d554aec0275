#pragma once

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

namespace orvane {

// An Okapi BM25 index over documents given as token lists, built once and only read afterwards
// (any number of threads may read it).
class BM25Index {
 public:
  explicit BM25Index(const QList<QStringList>& documents = {});

  const QList<QHash<QString, qint64>>& termFrequencies() const { return termFrequencies_; }
  const QList<qint64>& lengths() const { return lengths_; }
  const QHash<QString, double>& idf() const { return idf_; }
  // The mean document length, never below 1.
  double averageLength() const { return averageLength_; }
  const QList<QSet<QString>>& tokenSets() const { return tokenSets_; }

  // The score of document `document` (which must lie inside the index) for the weighted query;
  // a token's weight multiplies its idf.
  double bm25Score(const QHash<QString, double>& query, qsizetype document, double k1,
                   double b) const;

 private:
  QList<QHash<QString, qint64>> termFrequencies_;
  QList<qint64> lengths_;
  QHash<QString, double> idf_;
  double averageLength_ = 1.0;
  QList<QSet<QString>> tokenSets_;
};

}  // namespace orvane
