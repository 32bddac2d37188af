// Costs of the settings layer on the paths a document load takes: reading
// a form setting from a profile on disk, writing one, parsing a settings
// file, importing one of many sections into a profile on disk, and CP932
// decoding.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "document/profile.h"
#include "document/settings_file.h"
#include "text/cp932.h"

namespace {

using namespace tabulon::document;

// mkdtemp replaces the XXXXXX in place, so tmpl then names a new directory that belongs to this
// call alone. The callers can therefore delete the whole parent directory afterwards, along with
// anything stored beside profile.db. If the directory can't be created, the result is an empty
// string.
std::string tempProfilePath() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "tabulon-bench-XXXXXX").string();
  if (!::mkdtemp(tmpl.data())) return {};
  return tmpl + "/profile.db";
}

FormSetting sampleSetting() {
  FormSetting s;
  s.FormName = "Invoice";
  s.PDataSize = 220;
  // Has to stay as long as PDataSize says, here 220 bytes.
  s.PRINTERDATA.assign(220, 0x41);
  // Fills every seventh slot from 0 to 343 and leaves the gaps untouched; i = 3, for example, puts
  // {30, Inch, 3, Char} into slot 21.
  for (int i = 0; i < 50; ++i) s.RegPos[static_cast<std::size_t>(i * 7)] = {i * 10, CoordinateUnit::Inch, i, CoordinateUnit::Char};
  return s;
}

void BM_ReadFormSetting(benchmark::State& state) {
  const std::string path = tempProfilePath();
  auto profile = Profile::open(path);
  // Stored under an upper-case name but read back in lower case, so the loop measures a lookup
  // whose spelling differs from the stored one.
  writeFormSetting(*profile, "Config\\INVOICE.TXT", sampleSetting());
  for (auto _ : state) benchmark::DoNotOptimize(readFormSetting(*profile, "Config\\invoice.txt"));
  // Release the profile before its directory goes, so the database is not deleted while still
  // open.
  profile.reset();
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_ReadFormSetting);

void BM_WriteFormSetting(benchmark::State& state) {
  const std::string path = tempProfilePath();
  auto profile = Profile::open(path);
  const FormSetting s = sampleSetting();
  // The section name stays the same, so after the first pass this rewrites an existing setting and
  // the profile does not gain sections.
  for (auto _ : state) benchmark::DoNotOptimize(writeFormSetting(*profile, "Config\\INVOICE.TXT", s));
  profile.reset();
  std::filesystem::remove_all(std::filesystem::path(path).parent_path());
}
BENCHMARK(BM_WriteFormSetting)->Unit(benchmark::kMicrosecond);

void BM_ParseSettingsFile(benchmark::State& state) {
  std::string file;
  const FormSetting s = sampleSetting();
  for (int i = 0; i < 100; ++i) file += exportSettingsSection("FORM" + std::to_string(i) + ".TXT", s);
  for (auto _ : state) benchmark::DoNotOptimize(parseSettingsFile(file));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(file.size()));
}
BENCHMARK(BM_ParseSettingsFile)->Unit(benchmark::kMicrosecond);

// A settings file of `sections` exported sections imported into a fresh
// profile on disk; the time per section stays flat as the file grows.
void BM_ImportSettingsFile(benchmark::State& state) {
  const auto sections = static_cast<int>(state.range(0));
  std::string file;
  const FormSetting s = sampleSetting();
  for (int i = 0; i < sections; ++i) file += exportSettingsSection("FORM" + std::to_string(i) + ".TXT", s);
  for (auto _ : state) {
    state.PauseTiming();
    const std::string path = tempProfilePath();
    // A new profile per iteration keeps sections from an earlier import out of the measurement;
    // creating it is not timed.
    auto profile = Profile::open(path);
    state.ResumeTiming();
    const ImportResult result = importSettings(*profile, "Config", file);
    state.PauseTiming();
    // The time only counts if every section arrived, so a partial import is reported as an error.
    if (!result.ok || result.imported.size() != static_cast<std::size_t>(sections)) state.SkipWithError("import failed");
    profile.reset();
    std::filesystem::remove_all(std::filesystem::path(path).parent_path());
    state.ResumeTiming();
  }
  state.SetComplexityN(sections);
  // The rate is per iteration: the library multiplies the section count by the iterations before
  // dividing by the time.
  state.counters["sections/s"] = benchmark::Counter(static_cast<double>(sections), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_ImportSettingsFile)
    ->Arg(500)->Arg(1000)->Arg(2000)->Arg(4000)->Arg(100000)
    ->Iterations(1)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

void BM_Cp932ToUtf8(benchmark::State& state) {
  // Grows by a 26-byte line of double-byte characters, ASCII and CR LF until it reaches 1 MiB:
  // 40330 copies, 1048580 bytes.
  std::string text;
  while (text.size() < (1u << 20)) text += "\x90\xBF\x8B\x81\x8F\x91 No.00123 \x8D\x87\x8C\x76\x8B\xE0\x8A\x7A\r\n";
  for (auto _ : state) benchmark::DoNotOptimize(tabulon::text::cp932ToUtf8Lossy(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(BM_Cp932ToUtf8)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
