/*
 * Finds, reads and indexes the interview question files of a folder. load() takes the general
 * master file and then the company's own file, gathers their entries and notes, numbers the
 * entries, and hands them to the constructor, which builds the search indexes over questions,
 * answers and readings. Files that are there but cannot be read are listed on the bank and do not
 * stop the load. The folder, the master file and the company names are looked up by separate
 * functions that go to the disk on each call, and a sample master file can be installed where the
 * lookup will find it.
 */
#include "interview/bank/interview_bank.h"

#include <QDir>
#include <algorithm>
#include <string>

#include "foundation/env.h"
#include "foundation/text.h"
#include "foundation/user_defaults.h"
#include "interview/bank/bank_markdown.h"
#include "interview/bank/bank_text.h"
#include "interview/bank/bank_tokens.h"
#include "interview/bank/interview_text.h"
#include "model/company_bank_file.h"
#include "model/data_layout.h"
#include "model/safe_file_name.h"

namespace orvane {

namespace {

// Indexing stops after this many characters of an answer; the entry itself keeps its full text.
constexpr qsizetype kIndexedAnswerCharacters = 400;

// Readings for the bank without entries, which never needs one.
class NoReadings final : public platform::ReadingService {
 public:
  QList<platform::ReadingWord> words(const QString&) const override { return {}; }
  QString hiragana(const QString&) const override { return {}; }
};

QString utf8(const char* text) { return QString::fromUtf8(text); }

// Ascending by Unicode code points (QString's own order compares UTF-16 units).
bool codePointLess(const QString& a, const QString& b) {
  // The two orders differ beyond U+FFFF: U+20000 is stored with a first unit of D840, so UTF-16
  // order puts it before U+FF21, while by code point it comes after.
  return a.toStdU32String() < b.toStdU32String();
}

void sortByCodePoints(QStringList& names) { std::ranges::sort(names, codePointLess); }

// The plain files of a folder; a folder that cannot be listed has none.
QStringList fileNames(const QString& folder) {
  QStringList names;
  // Hidden files are listed as well, so callers have to filter names themselves.
  auto listed = files::listDirectory(folder, /*skipHidden=*/false);
  if (!listed) return names;
  for (const files::DirEntry& entry : *listed) {
    if (!entry.isDirectory) names.append(entry.name);
  }
  return names;
}

std::optional<QString> readBankText(const QString& path) {
  // Every failure, be it a missing file, one that is too large or one that is not text, becomes an
  // empty result, which is enough for a list of names. load() reads for itself because it must
  // tell these apart.
  auto text = files::readRegularTextAtMost(path, InterviewBank::kMaximumFileBytes);
  if (!text) return std::nullopt;
  return *text;
}

// The general file's notes block for a company: the exact name first, else the first name in
// code-point order that the company name begins with or that begins with it. Empty names are
// never taken: every company name would "begin with" them.
std::optional<QString> generalNotesFor(const QHash<QString, QString>& notes,
                                       const QString& company) {
  if (auto exact = notes.constFind(company); exact != notes.cend() && !company.isEmpty()) {
    return exact.value();
  }
  QStringList names = notes.keys();
  // Hash keys come in no fixed order, so without sorting, the chosen block could change from run
  // to run.
  sortByCodePoints(names);
  for (const QString& name : names) {
    if (name.isEmpty()) continue;
    // With blocks "A" and "ABC", the company "AB" fits both ways; "A" sorts first and is taken.
    if (company.startsWith(name) || name.startsWith(company)) return notes.value(name);
  }
  return std::nullopt;
}

}  // namespace

InterviewBank::InterviewBank(QList<InterviewEntry> entries, QString companyNotes,
                             const platform::ReadingService& readings)
    : InterviewBank(prepare(std::move(entries)), readings, std::move(companyNotes)) {}

// Normalises each question once, since the question index, the reading index and the intents all
// need the result. Position i here must stay the position of entries[i].
InterviewBank::Prepared InterviewBank::prepare(QList<InterviewEntry> entries) {
  Prepared prepared{std::move(entries), {}};
  prepared.normalizedQuestions.reserve(prepared.entries.size());
  for (const InterviewEntry& entry : std::as_const(prepared.entries)) {
    prepared.normalizedQuestions.append(interview_text::normalized(entry.question));
  }
  return prepared;
}

// The entries are moved into entries_ first and the indexes read them from there, so entries_ has
// to be declared before the indexes. The normalised questions remain in `prepared`, which ends
// with the constructor, so the callbacks are good only until then. The reading service is kept by
// address and must outlive the bank.
InterviewBank::InterviewBank(Prepared prepared, const platform::ReadingService& readings,
                             QString companyNotes)
    : entries_(std::move(prepared.entries)),
      companyNotes_(std::move(companyNotes)),
      questionIndex_(entries_.size(),
                     [&prepared](qsizetype i, const BM25Index::TokenSink& add) {
                       forEachBigramTokenOfNormalized(prepared.normalizedQuestions[i], add);
                     }),
      answerIndex_(entries_.size(),
                   [this](qsizetype i, const BM25Index::TokenSink& add) {
                     // Counting graphemes is needed only for long answers: one of 400 units or
                     // fewer cannot exceed 400 characters and is indexed as it is.
                     const QString& answer = entries_[i].answer;
                     // No text has more characters than UTF-16 units.
                     forEachBigramToken(
                         answer.size() <= kIndexedAnswerCharacters
                             ? answer
                             : text::graphemePrefix(answer, kIndexedAnswerCharacters),
                         add);
                   }),
      readingIndex_(entries_.size(),
                    [&prepared, &readings](qsizetype i, const BM25Index::TokenSink& add) {
                      forEachReadingTokenOfNormalized(prepared.normalizedQuestions[i], readings,
                                                      add);
                    }),
      intents_(indexIntents(prepared.normalizedQuestions)),
      readings_(&readings) {}

// One shared bank, built on first use. `noReadings` is declared before it because the bank keeps
// its address, and statics are destroyed in reverse order.
const InterviewBank& InterviewBank::empty() {
  static const NoReadings noReadings;
  static const InterviewBank bank({}, {}, noReadings);
  return bank;
}

// The environment variable wins over the user's setting, and that over the default under the
// support folder. An empty setting counts as not set, unlike an empty variable.
QString InterviewBank::folderUrl(const UserDefaults& defaults) {
  if (auto fromEnvironment = env::value(kFolderEnvironmentVariable)) {
    // An empty path names the working folder; joined as it is, it would name the root.
    return fromEnvironment->isEmpty() ? QDir::currentPath() : *fromEnvironment;
  }
  if (auto chosen = defaults.stringValue(QString::fromLatin1(kFolderKey));
      chosen && !chosen->isEmpty()) {
    return *chosen;
  }
  return DataLayout::current(defaults).supportRoot + u'/' + QString::fromLatin1(kDefaultFolderName);
}

// Looks in the master folder and then in the bank folder itself. Within each, names with the
// suffix come before the plain name, so even a plain file in the master folder beats a suffixed
// one outside it.
std::optional<QString> InterviewBank::masterFileUrl(const QString& folder) {
  const QString suffix = utf8(kMasterFileSuffix);
  const QString plainName = QString::fromLatin1(kPlainMasterFileName);
  for (const QString& directory : {folder + u'/' + utf8(kMasterFolderName), folder}) {
    const QStringList names = fileNames(directory);
    std::optional<QString> greatest;
    for (const QString& name : names) {
      // Greatest by text, not by number: a name starting with "9" beats one starting with "10".
      if (name.endsWith(suffix) && (!greatest || codePointLess(*greatest, name))) greatest = name;
    }
    if (greatest) return directory + u'/' + *greatest;
    if (names.contains(plainName)) return directory + u'/' + plainName;
  }
  return std::nullopt;
}

QStringList InterviewBank::companyNames(const QString& folder) {
  QStringList fromNotes;
  if (auto master = masterFileUrl(folder)) {
    if (auto text = readBankText(*master)) {
      fromNotes = interview_bank::parseMarkdown(*text, interview_bank::kGeneralSource).notes.keys();
    }
  }
  // The other overload does the listing, so a caller that already has the note names from load()
  // need not parse the master file again.
  return companyNames(folder, fromNotes);
}

// Companies with their own file come first, then those known from notes alone, each group sorted.
// With a file for B and notes for A and B, the result is B, A.
QStringList InterviewBank::companyNames(const QString& folder, const QStringList& noteCompanies) {
  QStringList names;
  const QString extension = QStringLiteral(".md");
  for (const QString& name :
       fileNames(folder + u'/' + QString::fromUtf8(CompanyBankFile::kFolderName))) {
    if (!name.endsWith(extension)) continue;
    // "ABC.md" gives "ABC"; a file called just ".md" gives an empty name, which the next test
    // drops.
    const QString company = name.chopped(extension.size());
    // Only names that load() can find again: no empty, hidden or unsafe ones.
    if (isCompanyFileComponent(company)) names.append(company);
  }
  sortByCodePoints(names);

  QStringList fromNotes;
  for (const QString& name : noteCompanies) {
    if (!name.isEmpty()) fromNotes.append(name);
  }
  sortByCodePoints(fromNotes);
  for (const QString& name : fromNotes) {
    if (!names.contains(name)) names.append(name);
  }
  return names;
}

InterviewBank InterviewBank::load(const std::optional<QString>& company, const QString& folder,
                                  const platform::ReadingService& readings) {
  return load(InterviewBankFiles::find(company, folder), readings);
}

// Takes files already found, so finding and reading can be done apart. `noteCompanies` may be
// null; otherwise it receives the names from the general file's notes.
InterviewBank InterviewBank::load(const InterviewBankFiles& files,
                                  const platform::ReadingService& readings,
                                  QStringList* noteCompanies) {
  const std::optional<QString>& name = files.company;
  // Cleared at the start, so a missing or unreadable master file leaves an empty list and not the
  // caller's old one.
  if (noteCompanies != nullptr) noteCompanies->clear();

  QList<InterviewEntry> entries;
  QStringList notes;
  QStringList unreadable;
  // A file there that cannot be read is left out of the bank, and named, never touched.
  const auto read = [&unreadable](const QString& path) -> std::optional<QString> {
    auto text = files::readRegularTextAtMost(path, kMaximumFileBytes);
    if (text) return *std::move(text);
    // A file that has vanished since it was found counts as not there and is not reported.
    if (text.error().kind != files::FileError::Kind::missing) unreadable.append(path);
    return std::nullopt;
  };
  if (files.master) {
    if (auto text = read(files.master->path)) {
      interview_bank::ParsedBank general =
          interview_bank::parseMarkdown(*text, interview_bank::kGeneralSource);
      // General entries go in before the company's, which gives them the lower ids.
      entries += general.entries;
      if (noteCompanies != nullptr) *noteCompanies = general.notes.keys();
      if (name) {
        // One block at most is taken from the general file, the best match for this company.
        if (auto block = generalNotesFor(general.notes, *name)) notes.append(*block);
      }
    }
  }
  if (name && files.companyFile) {
    if (auto text = read(files.companyFile->path)) {
      // The company name serves as the source here, so notes outside any per-company block are
      // found under that name below.
      interview_bank::ParsedBank own = interview_bank::parseMarkdown(*text, *name);
      entries += own.entries;
      // The file's own notes section first, then its per-company blocks by name.
      if (auto ownNotes = own.notes.constFind(*name); ownNotes != own.notes.cend()) {
        notes.append(ownNotes.value());
      }
      QStringList others = own.notes.keys();
      // The company's own block has just been added, so it is taken out to keep it from appearing
      // twice.
      others.removeAll(*name);
      sortByCodePoints(others);
      for (const QString& other : others) notes.append(own.notes.value(other));
    }
  }

  // The id is the position in the whole bank, while the ordinal counts from 1 within a source. Two
  // general entries and one of the company get ids 0, 1, 2 and ordinals 1, 2, 1.
  QHash<QString, qint64> seen;
  for (qsizetype i = 0; i < entries.size(); ++i) {
    entries[i].id = i;
    entries[i].ordinal = ++seen[entries[i].source];
  }
  // The numbering has to be finished by now, because the entries are moved into the bank.
  InterviewBank bank(std::move(entries), notes.join(QStringLiteral("\n\n")), readings);
  bank.unreadableFiles_ = std::move(unreadable);
  return bank;
}

std::expected<void, files::FileError> InterviewBank::installSampleMasterBank(
    const QString& folder) {
  const QString directory = folder + u'/' + utf8(kMasterFolderName);
  if (auto made = files::makeDirectories(directory); !made) return std::unexpected(made.error());
  const QString path = directory + u'/' + QString::fromLatin1(kPlainMasterFileName);
  // An existing sample or edited file is kept, and the call still counts as a success.
  if (fileNames(directory).contains(QString::fromLatin1(kPlainMasterFileName))) return {};
  auto written = files::createExclusive(path, sampleMasterBankText().toUtf8());
  // Another process may create the file after the listing above; that file is kept too, and the
  // aim of having one is met.
  if (!written && written.error().kind != files::FileError::Kind::alreadyExists) {
    return std::unexpected(written.error());
  }
  return {};
}

// Uses the marks found in real bank files: "###" for a question, ">" for the answer and "答题要点："
// for its points. The text starts right after the opening bracket, so the title is the very first
// line.
QString InterviewBank::sampleMasterBankText() {
  static const char* const kText = R"(# 面试题库总表（示例）

将［ ］内的提示替换为你的实际信息。

## 1. 面接の基本

### 1-1 自己紹介をお願いします
> 本日はお時間をいただき、ありがとうございます。［氏名］と申します。［学業・仕事の分野］で［得意なこと］に取り組んできました。本日はよろしくお願いいたします。
答题要点：氏名、現在の仕事や学び、関連する強み

### 1-2 志望動機を教えてください
> ［募集職種］を志望した理由は、［事業や仕事の特徴］に魅力を感じたからです。［関連する経験］を生かし、［貢献できること］に取り組みたいです。
答题要点：この企業を選ぶ理由、関連する経験、貢献

### 1-3 学生時代に力を入れたこと（ガクチカ）
> 学生時代は［活動］に力を入れました。［課題］に対して、自分は［行動］を担当し、［実際の結果］につなげました。
答题要点：自分の役割、行動、確認できる結果

### 1-4 あなたの強みは何ですか
> 私の強みは［強み］です。［場面］では、［具体的な行動］を取り、［結果］につなげました。
答题要点：強みを一つ、例を一つ

### 1-5 あなたの弱みは何ですか
> 私の課題は［弱み］です。改善のため、［実際に続けている対策］を行っています。
答题要点：業務に関連する課題、改善の習慣

### 1-6 なぜ日本で働きたいですか
> ［日本で働きたいと思った具体的なきっかけ］があり、［業界・仕事］で経験を積みたいと考えました。
答题要点：実際のきっかけ、希望する仕事との関係

### 1-7 日本語でのコミュニケーションに課題はありますか
> ［難しい場面］では、要点を復唱して認識を確認しています。未知の用語は調べて、次に使えるよう記録します。
答题要点：困る場面、確認方法、改善策

## 2. 経験と働き方

### 2-1 チームで協力した経験を教えてください
> ［活動］で、チームの目標は［目標］でした。私は［担当］として［協力のためにしたこと］を行いました。
答题要点：共通の目標、自分の役割、連携

### 2-2 失敗した経験と、そこから学んだことは何ですか
> ［失敗］の原因を振り返り、次からは［再発を防ぐ工夫］をするようにしました。
答题要点：原因、改善、同じ状況でどうするか

### 2-3 意見が合わないときはどうしますか
> まず、それぞれが重視する点を確認します。共通の目的を整理して、確認できる情報をもとに案を比較します。
答题要点：個人より論点、共通目的、判断材料

### 2-4 複数の締切が重なったとき、どう優先順位を決めますか
> 締切と影響を確認し、早めに関係者と優先順位を合わせます。見通しが変わったら、遅れる前に共有します。
答题要点：締切、影響、早めの共有

### 2-5 未経験の仕事をどのように覚えますか
> まず期待される成果と手順を確認します。小さな作業から始めて、途中で助言をもらい、次の作業に反映します。
答题要点：期待値、練習、フィードバック

### 2-6 入社後に取り組みたいことは何ですか
> まず［業務の基本］を身につけ、［担当したい業務］を任せていただけるようになりたいです。
答题要点：最初に学ぶこと、将来の貢献

### 2-7 どんな仕事にやりがいを感じますか
> ［やりがいを感じる状況］です。［具体例］で、［誰にどう役立ったか］を実感しました。
答题要点：価値観、実例、応募職種との関係

### 2-8 これまでの経験をこの職種でどう生かしますか
> ［経験］で身につけた［スキル］を、［募集職種の具体的な業務］に生かしたいです。
答题要点：スキル、業務での使い方

### 2-9 将来のキャリアプランを教えてください
> まず［短期目標］を達成し、その経験をもとに［中期的に身につけたい専門性］を伸ばしたいです。
答题要点：短期と中期、実現に向けた行動

### 2-10 入社可能時期を教えてください
> ［現在確認できている時期］を予定しています。調整が必要な点は、確認のうえ改めてお伝えします。
答题要点：確定日と調整中の条件
## 3. 逆質問
> 入社後、最初の三か月で期待される成果を教えていただけますか。
> 配属先で、業務を覚えるためにどのようなサポートがありますか。
> チームでは、担当を超えた連携をどのように進めていますか。)";
  return QString::fromUtf8(kText);
}

}  // namespace orvane
