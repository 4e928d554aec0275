// The prepare page on 10, 300 and 3,000 bank companies plus as many briefing companies (half of
// them the bank's names in other letter case): one evaluation of the company menu's names and of
// the persona shown. Then the page's refreshes caused by 1,000 level reports of a running
// session, which it does not show: expected 0.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "briefing/briefing_session_controller.h"
#include "briefing/briefing_store.h"
#include "foundation/scheduler.h"
#include "interview/persona/assist_profile_store.h"
#include "store_on_fakes.h"
#include "support/fake_desktop_appearance.h"
#include "ui/windows/workbench_model.h"
#include "ui/workbench/quick_start_home_view.h"

namespace {

using namespace orvane;

QStringList bankCompanies(int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) names << QStringLiteral("Company %1 KK").arg(i);
  return names;
}

// Even numbers repeat a bank name in lower case and odd ones are new: a count of 4 gives "company
// 0 kk", "Briefing only 1", "company 2 kk", "Briefing only 3".
QStringList briefingCompanies(int count) {
  QStringList names;
  for (int i = 0; i < count; ++i) {
    names << (i % 2 == 0 ? QStringLiteral("company %1 kk").arg(i)
                         : QStringLiteral("Briefing only %1").arg(i));
  }
  return names;
}

// Both lists are built before the timed loop, so the figure covers the companyOptions call alone
// and not the making of the names.
void companyOptions(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  const QStringList bank = bankCompanies(count);
  const QStringList briefing = briefingCompanies(count);
  for (auto _ : state) {
    const QStringList options =
        QuickStartModel::companyOptions(bank, briefing, QStringLiteral("No company"));
    benchmark::DoNotOptimize(options.size());
  }
}

// QApplication keeps a reference to this int rather than a copy, so it is a static that lives as
// long as the application does.
int& argc() {
  static int value = 1;
  return value;
}

// Built on the first call and kept until exit. The platform variable is set first because the
// constructor reads it, and the argument array is static because Qt goes on using it.
QApplication& application() {
  static char name[] = "bench_workbench_prepare";
  static char* argv[] = {name, nullptr};
  qputenv("QT_QPA_PLATFORM", "offscreen");
  static QApplication app(argc(), argv);
  return app;
}

void currentProfile(benchmark::State& state) {
  const int count = static_cast<int>(state.range(0));
  QTemporaryDir folder;
  ManualScheduler scheduler;
  std::unique_ptr<UserDefaults> defaults = UserDefaults::inMemory();
  WorkbenchModel workbench(*defaults, scheduler);
  AssistProfileStore profiles(folder.path() + QStringLiteral("/profiles.json"), scheduler);
  const QStringList bank = bankCompanies(count);
  const QUuid bound = profiles.library().selectedProfile().id;
  // Binds all companies to the same persona within a single commit, before the timed loop starts.
  profiles.commit([&](AssistProfileLibrary& library) {
    for (const QString& company : bank) library.bind(company, bound);
  });
  QuickStartModel model(QuickStartModel::Services{
      .workbench = workbench,
      .profiles = profiles,
      .bankCompanies = [&] { return bank; },
  });
  // Picks the company in the middle of the list: "Company 5 KK" for a count of 10, "Company 1500
  // KK" for 3,000.
  workbench.setStudioCompany(bank.value(count / 2));
  for (auto _ : state) benchmark::DoNotOptimize(model.currentProfile().id);
}

void refreshesOnLevelReports(benchmark::State& state) {
  application();
  bench::StoreOnFakes fakes;
  TranslationSessionStore session(fakes.dependencies());
  QTemporaryDir folder;
  WorkbenchModel workbench(*fakes.standard, fakes.scheduler);
  AssistProfileStore profiles(folder.path() + QStringLiteral("/profiles.json"), fakes.scheduler);
  test::FakeDesktopAppearance appearance;
  QuickStartHomeView page({.session = session,
                           .defaults = *fakes.standard,
                           .appearance = appearance,
                           .services = {.workbench = workbench, .profiles = profiles}});
  session.setIsRunning(true);
  // Read after the session is set running, so that refreshes made by building the page or by that
  // change are left out of the difference.
  const int before = page.refreshCount();
  for (auto _ : state) {
    // The levels climb from -40 to -11 and start again, so two reports in a row always differ and
    // none is a mere repeat of the value before it.
    for (int i = 0; i < 1000; ++i) session.setLatestAudioLevel(static_cast<float>(-40 + i % 30));
  }
  state.counters["refreshes"] = page.refreshCount() - before;
  session.setIsRunning(false);
}

}  // namespace

BENCHMARK(companyOptions)->Arg(10)->Arg(300)->Arg(3000);
BENCHMARK(currentProfile)->Arg(10)->Arg(300)->Arg(3000);
// A single iteration ties the counter to exactly 1,000 reports; a number of iterations chosen by
// the library would multiply them.
BENCHMARK(refreshesOnLevelReports)->Iterations(1);
