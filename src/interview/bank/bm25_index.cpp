#include "interview/bank/bm25_index.h"

#include <algorithm>
#include <cmath>

namespace orvane {

BM25Index::BM25Index(const QList<QStringList>& documents) {
  QHash<QString, qint64> documentFrequency;
  qint64 totalLength = 0;
  for (const QStringList& tokens : documents) {
    QHash<QString, qint64> frequencies;
    for (const QString& token : tokens) ++frequencies[token];
    QSet<QString> set;
    for (auto it = frequencies.cbegin(); it != frequencies.cend(); ++it) {
      set.insert(it.key());
      ++documentFrequency[it.key()];
    }
    termFrequencies_.append(std::move(frequencies));
    tokenSets_.append(std::move(set));
    lengths_.append(tokens.size());
    totalLength += tokens.size();
  }
  const double n = static_cast<double>(documents.size());
  for (auto it = documentFrequency.cbegin(); it != documentFrequency.cend(); ++it) {
    const double df = static_cast<double>(it.value());
    idf_.insert(it.key(), std::log((n - df + 0.5) / (df + 0.5) + 1.0));
  }
  if (!documents.isEmpty()) {
    averageLength_ = std::max(static_cast<double>(totalLength) / n, 1.0);
  }
}

double BM25Index::bm25Score(const QHash<QString, double>& query, qsizetype document, double k1,
                            double b) const {
  Q_ASSERT(document >= 0 && document < termFrequencies_.size());
  if (document < 0 || document >= termFrequencies_.size()) return 0.0;
  const QHash<QString, qint64>& frequencies = termFrequencies_[document];
  const double length = static_cast<double>(lengths_[document]);
  double score = 0.0;
  for (auto it = query.cbegin(); it != query.cend(); ++it) {
    const auto tf = frequencies.constFind(it.key());
    if (tf == frequencies.cend()) continue;
    const auto idf = idf_.constFind(it.key());
    if (idf == idf_.cend()) continue;
    const double count = static_cast<double>(tf.value());
    score += (k1 + 1.0) * count * (it.value() * idf.value()) /
             (k1 * (1.0 - b + b * length / averageLength_) + count);
  }
  return score;
}

}  // namespace orvane
