// Lyric files in and out beside the conversion they feed or follow: the LRC reader against
// the forward conversion of what it reads, and the display lines and each writer against
// the reverse conversion of the same script. Each text runs at 32 Ki, 256 Ki (8 times)
// and 512 Ki code units, so the figures show whether time grows linearly with the input.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

#include "convert/run_conversion.h"
#include "formats/ass_writer.h"
#include "formats/display_lines.h"
#include "formats/elrc_writer.h"
#include "formats/lrc_reader.h"
#include "formats/lrc_writer.h"
#include "formats/srt_writer.h"
#include "lyric_texts.h"

namespace mirelune::bench {
namespace {

using namespace mirelune::formats;

std::u16string LrcTime(std::size_t centiseconds) {
  const auto two = [](std::size_t n) { return std::u16string{char16_t(u'0' + n / 10 % 10), char16_t(u'0' + n % 10)}; };
  return two(centiseconds / 6000) + u":" + two(centiseconds / 100 % 60) + u"." + two(centiseconds % 100);
}

// Enhanced LRC: ID tags, then lines of four timed words, a block break every fourth line.
std::u16string EnhancedLrc(std::size_t size) {
  static constexpr std::u16string_view kWords[] = {u"夜空に", u"浮かぶ", u"星の", u"ように", u"Shining ", u"through"};
  std::u16string text = u"[ti:benchmark lyrics]\n[ar:someone]\n[offset:+120]\n";
  for (std::size_t k = 0; text.size() < size; ++k) {
    std::size_t t = 1000 + k * 300 % 590000;
    text += u"[" + LrcTime(t) + u"]";
    for (std::size_t w = 0; w < 4; ++w, t += 60) text += u"<" + LrcTime(t) + u">" + std::u16string(kWords[(k + w) % 6]);
    text += u"<" + LrcTime(t) + u">\n";
    if (k % 4 == 3) text += u"\n";
  }
  return text;
}

// LRC whose lines carry three line tags each, out of time order, as repeated choruses do.
std::u16string RepeatedLrc(std::size_t size) {
  std::u16string text;
  for (std::size_t k = 0; text.size() < size; ++k) {
    const std::size_t t = k * 137 % 500000;
    text += u"[" + LrcTime(t) + u"][" + LrcTime(t + 50000) + u"][" + LrcTime(t + 90000) + u"]ちいさな約束、忘れない\n";
  }
  return text;
}

using Work = std::function<void(const std::u16string&)>;

ConvertOptions Reverse() {
  ConvertOptions options;
  options.ReverseMode = true;
  return options;
}

struct Case {
  const char* name;
  std::function<std::u16string(std::size_t)> make;
  Work work;
};

const std::vector<Case>& Cases() {
  static const std::vector<Case> cases = {
      {"read_lrc/enhanced_lrc", EnhancedLrc, [](const std::u16string& in) { benchmark::DoNotOptimize(ReadLrc(in)); }},
      {"forward_of_reading/enhanced_lrc", [](std::size_t size) { return ReadLrc(EnhancedLrc(size)).text; },
       [](const std::u16string& in) { benchmark::DoNotOptimize(RunConversion(in, ConvertOptions{})); }},
      {"read_lrc/repeated_lrc", RepeatedLrc, [](const std::u16string& in) { benchmark::DoNotOptimize(ReadLrc(in)); }},
      {"forward_of_reading/repeated_lrc", [](std::size_t size) { return ReadLrc(RepeatedLrc(size)).text; },
       [](const std::u16string& in) { benchmark::DoNotOptimize(RunConversion(in, ConvertOptions{})); }},
      {"reverse/script_lyrics", ScriptLyrics,
       [](const std::u16string& in) { benchmark::DoNotOptimize(RunConversion(in, Reverse())); }},
      {"display_lines/script_lyrics", ScriptLyrics,
       [](const std::u16string& in) { benchmark::DoNotOptimize(ReadDisplayLines(in, Reverse())); }},
      {"write_lrc/script_lyrics", ScriptLyrics,
       [](const std::u16string& in) { benchmark::DoNotOptimize(WriteLrc(ReadDisplayLines(in, Reverse()), 2)); }},
      {"write_elrc/script_lyrics", ScriptLyrics,
       [](const std::u16string& in) { benchmark::DoNotOptimize(WriteElrc(ReadDisplayLines(in, Reverse()), 2)); }},
      {"write_ass/script_lyrics", ScriptLyrics,
       [](const std::u16string& in) { benchmark::DoNotOptimize(WriteAss(ReadDisplayLines(in, Reverse()))); }},
      {"write_srt/script_lyrics", ScriptLyrics,
       [](const std::u16string& in) { benchmark::DoNotOptimize(WriteSrt(ReadDisplayLines(in, Reverse()))); }},
      {"write_elrc/unclosed_brackets", UnclosedBrackets,
       [](const std::u16string& in) { benchmark::DoNotOptimize(WriteElrc(ReadDisplayLines(in, Reverse()), 2)); }},
      {"reverse/unclosed_brackets", UnclosedBrackets,
       [](const std::u16string& in) { benchmark::DoNotOptimize(RunConversion(in, Reverse())); }},
  };
  return cases;
}

// Texts are made inside each benchmark, before its timed loop, so a filtered run makes
// only its own. The argument is the size of the text in code units.
void Run(benchmark::State& state, std::size_t index) {
  const Case& c = Cases()[index];
  const std::u16string input = c.make(static_cast<std::size_t>(state.range(0)));
  for (auto _ : state) c.work(input);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * input.size() * sizeof(char16_t)));
  state.SetLabel(c.name);
}

// Each case at 32 Ki, 256 Ki and 512 Ki code units, registered as the program starts.
#define LYRIC_FILE_CASE(index, name) \
  BENCHMARK_CAPTURE(Run, name, index)->Arg(32 << 10)->Arg(256 << 10)->Arg(512 << 10)->Unit(benchmark::kMicrosecond)

LYRIC_FILE_CASE(0, read_lrc_enhanced_lrc);
LYRIC_FILE_CASE(1, forward_of_reading_enhanced_lrc);
LYRIC_FILE_CASE(2, read_lrc_repeated_lrc);
LYRIC_FILE_CASE(3, forward_of_reading_repeated_lrc);
LYRIC_FILE_CASE(4, reverse_script_lyrics);
LYRIC_FILE_CASE(5, display_lines_script_lyrics);
LYRIC_FILE_CASE(6, write_lrc_script_lyrics);
LYRIC_FILE_CASE(7, write_elrc_script_lyrics);
LYRIC_FILE_CASE(8, write_ass_script_lyrics);
LYRIC_FILE_CASE(9, write_srt_script_lyrics);
LYRIC_FILE_CASE(10, write_elrc_unclosed_brackets);
LYRIC_FILE_CASE(11, reverse_unclosed_brackets);

}  // namespace
}  // namespace mirelune::bench

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
