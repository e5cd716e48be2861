// One run of a conversion, the late-line report or the display lines on one benchmark
// text, for counting its instructions under callgrind, which repeats a count exactly
// where wall-clock time on a shared machine varies:
//
//   valgrind --tool=callgrind --callgrind-out-file=/dev/null
//       --toggle-collect='mirelune::bench::(anonymous namespace)::Measured*'
//       build/release/bench/one_run script_lyrics reverse 32768
//
// (one command line).
//
// It prints the text's size in code units; the collected instructions over it are the
// instructions per code unit.

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>

#include "bench/lyric_texts.h"
#include "convert/late_lines.h"
#include "convert/run_conversion.h"
#include "formats/display_lines.h"

namespace mirelune::bench {
namespace {

ConvertOptions Options(bool reverse) {
  ConvertOptions options;
  options.ReverseMode = reverse;
  return options;
}

// Kept out of line so that callgrind can count it alone.
[[gnu::noinline]] std::size_t Measured(const std::function<std::size_t()>& work) { return work(); }

int Run(const std::string& textName, const std::string& workName, std::size_t size) {
  const std::map<std::string, std::u16string (*)(std::size_t)> texts = {
      {"timed_lyrics", TimedLyrics},     {"script_lyrics", ScriptLyrics},
      {"plain_lyrics", PlainLyrics},     {"unclosed_brackets", UnclosedBrackets},
      {"unclosed_waits", UnclosedWaits}, {"one_long_line", OneLongLine},
      {"dense_tags", DenseTags},         {"only_line_breaks", OnlyLineBreaks},
  };
  const auto text = texts.find(textName);
  if (text == texts.end()) return 2;
  const std::u16string input = text->second(size);
  std::function<std::size_t()> work;
  if (workName == "reverse") {
    work = [&] { return RunConversion(input, Options(true)).size(); };
  } else if (workName == "forward") {
    work = [&] { return RunConversion(input, Options(false)).size(); };
  } else if (workName == "late_lines") {
    work = [&] { return FindLateLines(input, Options(false)).late.size(); };
  } else if (workName == "display_lines") {
    work = [&] { return formats::ReadDisplayLines(input, Options(true)).lines.size(); };
  } else {
    return 2;
  }
  const std::size_t made = Measured(work);
  std::printf("%zu code units in, %zu out\n", input.size(), made);
  return 0;
}

}  // namespace
}  // namespace mirelune::bench

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: one_run TEXT forward|reverse|late_lines|display_lines SIZE\n");
    return 2;
  }
  return mirelune::bench::Run(argv[1], argv[2], std::strtoull(argv[3], nullptr, 10));
}
