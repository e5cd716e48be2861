// Throughput of every conversion mode, and of the forward mode's late-line report, on
// realistic and adversarial texts, each beside its baseline: a plain copy of the input
// and of the mode's result, the least any conversion must do. Each text runs at 32 Ki, 256 Ki (8 times) and 512 Ki code
// units (1 MiB of UTF-16), so the figures show whether time grows linearly with the input.

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "bench/lyric_texts.h"
#include "convert/late_lines.h"
#include "convert/run_conversion.h"

namespace mirelune::bench {
namespace {

struct Mode {
  const char* name;
  ConvertOptions options;
  bool lateLines = false;  // the late-line report of the forward mode instead of the conversion
};

struct Text {
  const char* name;
  std::function<std::u16string(std::size_t)> make;
  std::vector<const char*> modes;  // empty: every mode
};

ConvertOptions ModeOptions(bool reverse, bool segment) {
  ConvertOptions options;
  options.ReverseMode = reverse;
  options.OmakeMode = segment;
  return options;
}

// Texts are made inside each benchmark, before its timed loop, so a filtered run makes only its own.
void Convert(benchmark::State& state, const Text& text, std::size_t size, const Mode& mode) {
  const std::u16string input = text.make(size);
  if (mode.lateLines) {
    for (auto _ : state) benchmark::DoNotOptimize(FindLateLines(input, mode.options));
  } else {
    for (auto _ : state) benchmark::DoNotOptimize(RunConversion(input, mode.options));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size() * sizeof(char16_t)));
}

// The baseline: copying the input and the result, counted against the input's size.
void Copy(benchmark::State& state, const Text& text, std::size_t size, const Mode& mode) {
  const std::u16string input = text.make(size);
  const std::u16string result = RunConversion(input, mode.options);
  for (auto _ : state) {
    std::u16string inputCopy = input;
    std::u16string resultCopy = result;
    benchmark::DoNotOptimize(inputCopy.data());
    benchmark::DoNotOptimize(resultCopy.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size() * sizeof(char16_t)));
}

void RegisterAll() {
  static const std::vector<Mode> modes = {
      {"forward", ModeOptions(false, false)},
      {"reverse", ModeOptions(true, false)},
      {"segment", ModeOptions(false, true)},
      {"late_lines", ModeOptions(false, false), true},
  };
  static const std::vector<Text> texts = {
      {"timed_lyrics", TimedLyrics, {"forward", "late_lines"}},
      {"script_lyrics", ScriptLyrics, {"reverse"}},
      {"plain_lyrics", PlainLyrics, {"segment"}},
      {"unclosed_brackets", UnclosedBrackets, {}},
      {"unclosed_waits", UnclosedWaits, {}},
      {"one_long_line", OneLongLine, {}},
      {"dense_tags", DenseTags, {"forward", "reverse", "segment"}},
      {"only_line_breaks", OnlyLineBreaks, {"forward", "reverse", "segment"}},
  };
  constexpr std::size_t kSizes[] = {std::size_t{32} << 10, std::size_t{256} << 10, std::size_t{512} << 10};

  for (const Text& text : texts) {
    for (const Mode& mode : modes) {
      if (!text.modes.empty() &&
          std::find(text.modes.begin(), text.modes.end(), std::string(mode.name)) == text.modes.end())
        continue;
      for (const std::size_t size : kSizes) {
        const std::string suffix = std::string(text.name) + "/" + mode.name + "/" + std::to_string(size / 1024) + "Ki";
        benchmark::RegisterBenchmark(("convert/" + suffix).c_str(), Convert, text, size, mode)
            ->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("copy/" + suffix).c_str(), Copy, text, size, mode)->Unit(benchmark::kMicrosecond);
      }
    }
  }
}

}  // namespace
}  // namespace mirelune::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  mirelune::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
