// The form settings dialog against a profile on disk holding 1000
// settings: opening it, switching between two entries (each switch saves
// the working copy of one and reads the other), and OK with 1000 working
// copies. Targets: opening and a switch under 50 ms each, OK under 1 s.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QListWidget>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "document/form_setting.h"
#include "document/profile.h"
#include "document/settings_scope.h"
#include "ui/form_settings_dialog.h"

namespace {

using namespace tabulon;

constexpr int kSettings = 1000;
const std::string kBase = "Config";

std::string name(int i) { return "FORM" + std::to_string(i) + ".TXT"; }

// The contents depend on i, so neighbouring settings differ. FormLines runs from 10 to 89 and then
// repeats: i = 85 gives 15.
document::FormSetting sample(int i) {
  document::FormSetting s;
  s.FormName = "Form " + std::to_string(i);
  s.FormLines = 10 + i % 80;
  s.PDataSize = 156;
  // The fill byte wraps at 256, so i = 300 fills with 44.
  s.PRINTERDATA.assign(156, static_cast<std::uint8_t>(i));
  for (int slot = 0; slot < 1000; slot += 10) s.RegPos[static_cast<std::size_t>(slot)] = {slot, document::CoordinateUnit::Inch, i, document::CoordinateUnit::Char};
  return s;
}

// A profile in a folder of its own with 1000 settings.
class Store {
 public:
  Store() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "tabulon-settings-bench-XXXXXX").string();
    dir_ = ::mkdtemp(tmpl.data()) ? tmpl : std::string(".");
    profile_ = document::Profile::open(dir_ + "/profile.db");
    // One transaction spans all the writes, which avoids a commit per setting; the first failed
    // write ends the loop and makes the callback return false.
    profile_->transaction([&] {
      for (int i = 0; i < kSettings; ++i)
        if (!document::writeFormSetting(*profile_, document::settingSection(kBase, name(i)), sample(i))) return false;
      return true;
    });
  }
  ~Store() {
    // Members are destroyed only after this body has run, so the profile must be closed here,
    // before its folder is removed.
    profile_.reset();
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  document::Profile& profile() { return *profile_; }

 private:
  std::string dir_;
  std::unique_ptr<document::Profile> profile_;
};

// Built on the first call and then shared by all the benchmarks, so they work on the same profile
// and see what earlier ones saved in it.
Store& store() {
  static Store s;
  return s;
}

void BM_OpenWith1000Settings(benchmark::State& state) {
  for (auto _ : state) {
    ui::FormSettingsDialog dialog(store().profile(), kBase, name(500));
    benchmark::DoNotOptimize(dialog.selectedEntry());
    state.PauseTiming();
    dialog.reject();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OpenWith1000Settings)->Unit(benchmark::kMillisecond);

void BM_SwitchBetweenTwoSettings(benchmark::State& state) {
  ui::FormSettingsDialog dialog(store().profile(), kBase, std::string());
  // Found by its Qt object name, which must match the one the dialog gives its list.
  auto* list = dialog.findChild<QListWidget*>(QStringLiteral("Settings"));
  int row = 1;
  for (auto _ : state) {
    // Qt signals no change when the row is already current, so rows 1 and 2 must alternate for an
    // iteration to cause a switch.
    list->setCurrentRow(row);
    row = row == 1 ? 2 : 1;
  }
  dialog.reject();
}
BENCHMARK(BM_SwitchBetweenTwoSettings)->Unit(benchmark::kMillisecond);

void BM_OkWith1000WorkingCopies(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto dialog = std::make_unique<ui::FormSettingsDialog>(store().profile(), kBase, std::string());
    // Writes the working copies straight into the profile instead of visiting 1000 entries in the
    // dialog. Using sample(i + 1) makes them differ from the settings the store began with:
    // FORM5.TXT starts as "Form 5" and its copy says "Form 6".
    store().profile().transaction([&] {
      for (int i = 0; i < kSettings; ++i)
        document::writeFormSetting(store().profile(), document::workingCopySection(name(i)), sample(i + 1));
      return true;
    });
    state.ResumeTiming();
    dialog->accept();
    state.PauseTiming();
    // Destroyed by hand while the clock is stopped; left to the end of the scope, it would be
    // timed.
    dialog.reset();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_OkWith1000WorkingCopies)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
  // Qt reads QT_QPA_PLATFORM during this construction, so the variable has to be set first; the 0
  // keeps a value already in the environment. The dialogs are widgets and need this object alive
  // while the benchmarks run.
  QApplication application(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
