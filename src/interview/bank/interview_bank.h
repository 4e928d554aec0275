#pragma once

// The loaded question bank of one interview: the general entries and the company's own, the
// company notes, and three search indexes; where the bank files are, which companies have one,
// and the matching of a heard question against the entries.

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

#include "foundation/files.h"
#include "interview/bank/bm25_index.h"
#include "interview/bank/interview_bank_files.h"
#include "interview/bank/interview_entry.h"
#include "interview/bank/interview_match.h"
#include "platform/reading/reading_service.h"

namespace orvane {

class UserDefaults;

// One row of the intent table: an interview topic and the phrases that name it.
struct InterviewIntent {
  QString key;
  QStringList synonyms;
};

// What matching reads of a heard text.
struct QueryAnalysis {
  QSet<QString> tokens;            // the distinct bigram tokens of the text without fillers
  QHash<QString, double> weights;  // token -> weight (intent keys' tokens count double)
  QStringList intents;             // heard intent keys, in table order

  bool operator==(const QueryAnalysis&) const = default;
};

// An immutable value; copies share their data. Any thread may read it. A reading service given
// here must live until the process ends (production passes the process's MeCab service): the
// bank keeps it, and the intent readings are kept per service.
class InterviewBank {
 public:
  static constexpr const char* kFolderEnvironmentVariable = "ORVANE_INTERVIEW_DIR";
  static constexpr const char* kFolderKey = "orvane.interviewBankFolder";
  static constexpr const char* kDefaultFolderName = "InterviewBank";
  static constexpr const char* kMasterFolderName = "面试答案";
  static constexpr const char* kMasterFileSuffix = "面试题库总表.md";
  static constexpr const char* kPlainMasterFileName = "InterviewBank.md";
  // A bank file is read only when it is a regular file of at most this size: the bank is read as
  // the application starts, and a pipe or a device at a file's name must not hold it.
  static constexpr qint64 kMaximumFileBytes = qint64(64) << 20;

  // Keeps the entries and notes as given and indexes the entries.
  InterviewBank(QList<InterviewEntry> entries, QString companyNotes,
                const platform::ReadingService& readings);

  // The bank without entries, made once.
  static const InterviewBank& empty();

  const QList<InterviewEntry>& entries() const { return entries_; }
  const QString& companyNotes() const { return companyNotes_; }
  // The bank files the load found but could not read (left out, never touched).
  const QStringList& unreadableFiles() const { return unreadableFiles_; }
  const BM25Index& questionIndex() const { return questionIndex_; }
  const BM25Index& answerIndex() const { return answerIndex_; }
  const BM25Index& readingIndex() const { return readingIndex_; }

  // Folders and files. Nothing is cached: every call reads the settings or the disk anew.

  // ORVANE_INTERVIEW_DIR, else the folder chosen in the settings, else "InterviewBank" in the
  // data folder.
  static QString folderUrl(const UserDefaults& defaults);
  // The general bank file: in "面试答案", then in the folder itself, the greatest
  // "…面试题库总表.md", else "InterviewBank.md"; none when neither folder has one.
  static std::optional<QString> masterFileUrl(const QString& folder);
  // The companies with a bank file, then those known only from the general file's notes.
  static QStringList companyNames(const QString& folder);
  // As above, with the names of the general file's notes already read (`noteCompanies`).
  static QStringList companyNames(const QString& folder, const QStringList& noteCompanies);
  // The general entries, then the company's, numbered, with the company's notes. Never fails:
  // what cannot be read is left out.
  static InterviewBank load(const std::optional<QString>& company, const QString& folder,
                            const platform::ReadingService& readings);
  // As above from exactly the files found. `noteCompanies`, when given, receives the company
  // names of the general file's notes (for companyNames).
  static InterviewBank load(const InterviewBankFiles& files,
                            const platform::ReadingService& readings,
                            QStringList* noteCompanies = nullptr);
  // Writes the example general bank as 面试答案/InterviewBank.md unless that file exists.
  static std::expected<void, files::FileError> installSampleMasterBank(const QString& folder);
  // The example general bank as installed.
  static QString sampleMasterBankText();

  // Matching.

  // The 29 rows of topics, in order.
  static const QList<InterviewIntent>& intents();
  // Per intent row, the romaji readings longer than five characters of its synonyms; built once
  // per reading service.
  static const QList<QStringList>& intentReadings(const platform::ReadingService& readings);
  // Phrases that carry no meaning of a question, removed in this order.
  static const QStringList& fillerPhrases();

  static QueryAnalysis analyzeQuery(const QString& text, const platform::ReadingService& readings);
  // The heard intents that the entry question names (by key or synonym).
  static QSet<QString> sharedIntents(const QString& entryQuestion, const QStringList& heardIntents);

  // How matching finds the entries that may fit: by looking at every entry, or through the
  // indexes' postings from the heard words, which costs time in the words heard rather than in
  // the size of the bank. Both give the same result; `automatic` takes the postings for banks
  // of kPostingsFromEntries entries or more.
  enum class Lookup { automatic, scan, postings };
  static constexpr qsizetype kPostingsFromEntries = 2000;

  // The best entry for a heard text, none when no entry fits.
  std::optional<InterviewMatch> match(const QString& heardText,
                                      Lookup lookup = Lookup::automatic) const;
  // The best entry by reading only.
  std::optional<InterviewMatch> matchByReading(const QString& heardText,
                                               Lookup lookup = Lookup::automatic) const;

 private:
  // Which intent rows each entry's question names, and the entries of each row.
  struct IntentIndex {
    QList<quint32> rowsOfEntry;  // bit n: row n of intents()
    QList<QList<qsizetype>> entriesOfRow;
  };
  // The entries with their questions normalised once for the three readers of them.
  struct Prepared {
    QList<InterviewEntry> entries;
    QStringList normalizedQuestions;
  };
  static Prepared prepare(QList<InterviewEntry> entries);
  InterviewBank(Prepared prepared, const platform::ReadingService& readings, QString companyNotes);
  static IntentIndex indexIntents(const QStringList& normalizedQuestions);
  bool usesPostings(Lookup lookup) const;

  QList<InterviewEntry> entries_;
  QString companyNotes_;
  QStringList unreadableFiles_;
  BM25Index questionIndex_;
  BM25Index answerIndex_;
  BM25Index readingIndex_;
  IntentIndex intents_;
  const platform::ReadingService* readings_;
};

// The entry's answer without the sentences that still need confirming.
QString confirmedAnswer(const InterviewEntry& entry);

}  // namespace orvane
