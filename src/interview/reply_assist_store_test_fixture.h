/*
 * Builds a ReplyAssistStore out of parts held by the fixture, so a test can arrange settings
 * before the store exists and move time by hand afterwards. The constructor points the data folder
 * setting at the temporary directory and writes the bank there. A test then seeds what it needs,
 * calls open() and drives the store with advance().
 */
#pragma once

// A reply assistant on the ManualScheduler with a data folder of its own: the example general
// bank plus "题库/A社.md", the real persona store and in-memory settings.

#include <gtest/gtest.h>

#include <memory>

#include "foundation/env.h"
#include "foundation/scheduler.h"
#include "foundation/user_defaults.h"
#include "interview/assist_profile_store.h"
#include "interview/interview_bank.h"
#include "interview/reply_assist_store.h"
#include "model/data_layout.h"
#include "support/fake_reading_service.h"
#include "support/temp_dir.h"

namespace orvane::test {

inline QString u8(const char* text) { return QString::fromUtf8(text); }

class ReplyAssistStoreTest : public TempDirTest {
 protected:
  static constexpr const char* kCompanyBank =
      "# A社 题库\n\n## 公司速查卡\n\n- 本社は東京\n\n## 面试常见问题 + 参考回答\n\n"
      "**Q1. 志望動機を教えてください**\n> A社の技術で人の役に立ちたいからです。\n\n"
      "**Q2. あなたの強みは何ですか**\n> 粘り強さです。\n\n";

  ReplyAssistStoreTest() {
    defaults->set(QString::fromLatin1(DataLayout::kDataFolderKey), path());
    writeFile(u8("InterviewBank/题库/A社.md"), QByteArray(kCompanyBank));
  }

  void seedCompany(const QString& company) {
    defaults->set(QString::fromLatin1(ReplyAssistStore::kInterviewCompanyKey), company);
  }

  // A second call builds the new store while the old one still exists, then destroys the old;
  // references to it dangle from then on.
  ReplyAssistStore& open() {
    store = std::make_unique<ReplyAssistStore>(ReplyAssistStore::Dependencies{
        .scheduler = scheduler, .defaults = *defaults, .profiles = profiles, .readings = readings});
    return *store;
  }

  void advance(double seconds) { scheduler.advance(secondsToDuration(seconds)); }

  env::ScopedOverride noBankFolder{InterviewBank::kFolderEnvironmentVariable, std::nullopt};
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  AssistProfileStore profiles{path(u8("assist-profiles.json")), scheduler};
  FakeReadingService readings;
  // Null until open(). Declared last, so it is destroyed first, while the scheduler and the other
  // parts it was built from still exist.
  std::unique_ptr<ReplyAssistStore> store;
};

}  // namespace orvane::test
