// Micro benchmarks of the parts of a run whose cost grows with the level
// file: the record scan, loading and saving, and showing one record.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "programs/list_program.h"
#include "programs/review_walk.h"
#include "programs/set_program.h"
#include "level/level_image.h"
#include "level/object_record.h"
#include "level/record_scan.h"

namespace plaxit {
namespace {

constexpr std::int32_t kImageSize = 64 << 20;

// 64 MiB of random bytes behind the level header: what a level file looks
// like to the scan between its records.
LevelImage randomImage() {
  LevelImage image = allocateImage(kImageSize);
  std::mt19937_64 random(42);
  for (std::int32_t at = 0; at + 8 <= kImageSize; at += 8) {
    const std::uint64_t word = random();
    std::memcpy(image.bytes.get() + at, &word, 8);
  }
  std::memcpy(image.bytes.get(), "FHOU", 4);
  return image;
}

std::int64_t countRecords(LevelImage& image) {
  RecordScan scan(image);
  std::int64_t records = 0;
  while (scan.next()) ++records;
  return records;
}

void BM_RecordScan(benchmark::State& state) {
  LevelImage image = randomImage();
  std::int64_t records = 0;
  for (auto _ : state) {
    records = countRecords(image);
    benchmark::DoNotOptimize(records);
  }
  state.counters["records"] = static_cast<double>(records);
  state.SetBytesProcessed(state.iterations() * kImageSize);
}
BENCHMARK(BM_RecordScan)->Unit(benchmark::kMillisecond);

// A hostile level: 100,000 tags, one zero byte, then 8 MiB without one.
// Every tag's room ends at that zero byte and its label runs to the end,
// so a search that forgot what it read would read the tail once a tag.
LevelImage tagsBeforeALongTail(bool hostile) {
  std::string level = "FHOU";
  for (int i = 0; i < 100000; ++i) level += "OBJE";
  level += '\0';
  level += std::string(8 << 20, 'x');
  // The plain file of the same size: the same bytes without tags.
  if (!hostile) std::fill(level.begin() + 4, level.begin() + 4 + 400000, 'x');
  LevelImage image = allocateImage(static_cast<std::int32_t>(level.size()));
  std::memcpy(image.bytes.get(), level.data(), level.size());
  return image;
}

void BM_ScanTagsBeforeALongTail(benchmark::State& state) {
  LevelImage image = tagsBeforeALongTail(state.range(0) == 1);
  for (auto _ : state) benchmark::DoNotOptimize(countRecords(image));
  state.SetBytesProcessed(state.iterations() * image.length);
}
BENCHMARK(BM_ScanTagsBeforeALongTail)
    ->ArgName("hostile")
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMillisecond);

std::string benchFile(const char* name) {
  return (std::filesystem::temp_directory_path() / name).string();
}

void BM_Load(benchmark::State& state) {
  const std::string path = benchFile("plaxit-bench-load.level");
  if (!save(randomImage(), path, OutputName::kTyped).written())
    state.SkipWithError("cannot save");
  for (auto _ : state) {
    LevelImage image;
    SystemError err;
    if (!load(path, &image, &err)) state.SkipWithError(err.reason.c_str());
    benchmark::DoNotOptimize(image.bytes.get());
  }
  state.SetBytesProcessed(state.iterations() * kImageSize);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Load)->Unit(benchmark::kMillisecond);

void BM_Save(benchmark::State& state) {
  const std::string path = benchFile("plaxit-bench-save.level.plaxed");
  const LevelImage image = randomImage();
  for (auto _ : state) {
    // The save takes the image: a fresh copy, untimed, for each.
    state.PauseTiming();
    LevelImage copy = allocateImage(image.length);
    std::memcpy(copy.bytes.get(), image.bytes.get(), static_cast<std::size_t>(image.length));
    state.ResumeTiming();
    const SaveResult saved = save(std::move(copy), path, OutputName::kTyped);
    if (!saved.written()) state.SkipWithError(saved.error.reason.c_str());
  }
  state.SetBytesProcessed(state.iterations() * kImageSize);
  std::filesystem::remove(path);
}
BENCHMARK(BM_Save)->Unit(benchmark::kMillisecond);

void BM_ShowRecord(benchmark::State& state) {
  // One MODL record; without answers the walk shows it once and moves on.
  std::string level = "FHOU" "MODL" "jet";
  level += std::string(1 + 24, '\x40');
  level += std::string("east_runway\0spitfire_1\0spitfire\0", 32);
  LevelImage image = allocateImage(static_cast<std::int32_t>(level.size()));
  std::memcpy(image.bytes.get(), level.data(), level.size());
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out;
    reviewWalk(image, in, out, TerminalKind::kUtf8);
    benchmark::DoNotOptimize(out.str().size());
  }
}
BENCHMARK(BM_ShowRecord);

// plaxit-set with N edits given as arguments, on a level of 100,000
// records, to a dry run: the time must grow in line with N.
void BM_SetEdits(benchmark::State& state) {
  const auto temp = std::filesystem::temp_directory_path() / "plaxit-bench-edits.level";
  std::string level = "FHOU";
  std::string record("OBJEbox", 8);
  record.append(24, '\0');
  record.append("room\0label", 11);
  for (int i = 0; i < 100000; ++i) level += record;
  {
    std::ofstream file(temp, std::ios::binary);
    file << level;
  }
  std::vector<std::filesystem::path> arguments = {"-n", "-q", temp};
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    arguments.emplace_back(std::to_string(i % 100000 + 1));
    arguments.emplace_back("x+=1.5");
  }
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out, err;
    ProgramStreams streams{in, out, err};
    benchmark::DoNotOptimize(setProgram(arguments, streams));
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
  std::filesystem::remove(temp);
}
BENCHMARK(BM_SetEdits)->Arg(100000)->Arg(200000)->Unit(benchmark::kMillisecond);

// plaxit-list with a WORD over texts of 16,000 letters that all but match
// it: the search must stay linear in the texts.
void BM_ListLongWords(benchmark::State& state) {
  const auto temp = std::filesystem::temp_directory_path() / "plaxit-bench-words.level";
  std::string level = "FHOU";
  for (int i = 0; i < 64; ++i) {
    level += "OBJE";
    level.append(28, '\0');
    level.append("r", 2);
    level.append(16000, 'a');
    level.push_back('\0');
  }
  {
    std::ofstream file(temp, std::ios::binary);
    file << level;
  }
  std::string word(15999, 'a');
  word.push_back('b');
  const std::vector<std::filesystem::path> arguments = {temp, word};
  for (auto _ : state) {
    std::istringstream in;
    std::ostringstream out, err;
    ProgramStreams streams{in, out, err};
    benchmark::DoNotOptimize(listProgram(arguments, streams));
  }
  std::filesystem::remove(temp);
}
BENCHMARK(BM_ListLongWords)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace plaxit

BENCHMARK_MAIN();
