// The written files read with the same times by a reader nobody here wrote: Debian's
// ffmpeg, whose LRC, SRT and ASS readers (the ASS one shared with libass's use of it) are
// those most players build on. Each file is turned into SRT by ffmpeg and the cues are
// compared with the display lines. Skipped when ffmpeg is not installed.

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "cli/utf8.h"
#include "formats/ass_writer.h"
#include "formats/cue_times.h"
#include "formats/display_lines.h"
#include "formats/elrc_writer.h"
#include "formats/lrc_time.h"
#include "formats/lrc_writer.h"
#include "formats/srt_writer.h"

namespace mirelune::formats {
namespace {

struct Cue {
  Millis start = 0;
  Millis end = 0;
  std::string text;
};

bool FfmpegInstalled() { return std::system("command -v ffmpeg >/dev/null 2>&1") == 0; }

std::string TempPath(const std::string& name) {
  return testing::TempDir() + "mirelune_ffmpeg_" + std::to_string(getpid()) + "_" + name;
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

Millis SrtTime(const std::string& t) {
  return std::stoll(t.substr(0, t.size() - 10)) * 3600000 + std::stoll(t.substr(t.size() - 9, 2)) * 60000 +
         std::stoll(t.substr(t.size() - 6, 2)) * 1000 + std::stoll(t.substr(t.size() - 3));
}

// The cues of ffmpeg's SRT, the font markup its encoder adds taken off the text.
std::vector<Cue> ParseSrt(const std::string& srt) {
  std::vector<Cue> cues;
  std::size_t pos = 0;
  const auto nextLine = [&] {
    const std::size_t end = srt.find('\n', pos);
    std::string line = srt.substr(pos, end - pos);
    pos = end == std::string::npos ? srt.size() : end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  };
  while (pos < srt.size()) {
    if (nextLine().empty()) continue;  // the cue's number, or a stray empty line
    const std::string times = nextLine();
    const std::size_t arrow = times.find(" --> ");
    if (arrow == std::string::npos) break;
    Cue cue{SrtTime(times.substr(0, arrow)), SrtTime(times.substr(arrow + 5)), ""};
    for (std::string line = nextLine(); !line.empty(); line = nextLine()) cue.text += line;
    for (std::size_t open = cue.text.find("<font"); open != std::string::npos; open = cue.text.find("<font")) {
      cue.text.erase(open, cue.text.find('>', open) + 1 - open);
    }
    for (std::size_t close = cue.text.find("</font>"); close != std::string::npos; close = cue.text.find("</font>")) {
      cue.text.erase(close, 7);
    }
    cues.push_back(cue);
  }
  return cues;
}

// ffmpeg's reading of `file` written as `name`, as SRT cues.
std::vector<Cue> ReadWithFfmpeg(const std::u16string& file, const std::string& name) {
  const std::string in = TempPath(name);
  const std::string out = TempPath(name + ".srt");
  std::ofstream(in, std::ios::binary) << cli::EncodeUtf8(file);
  const std::string command = "ffmpeg -nostdin -v error -y -i '" + in + "' -f srt '" + out + "'";
  EXPECT_EQ(std::system(command.c_str()), 0) << command;
  return ParseSrt(ReadFile(out));
}

std::string TextOf(const DisplayLine& line) {
  std::u16string text;
  for (const ShownText& shown : line.texts) text += shown.text;
  return cli::EncodeUtf8(text);
}

TEST(FfmpegReadsTheWrittenFiles, WithTheSameTimes) {
  if (!FfmpegInstalled()) GTEST_SKIP() << "ffmpeg is not installed, so no outside reader checks the written files";
  // An odd message speed puts element times between the hundredths, so rounding shows.
  ConvertOptions options;
  options.MasSpeed = 33;
  const std::u16string script =
      u"//ti:さくら\r\n//ar:Singer\r\n"
      u"[00:01:00]さくら\\_w[500]\\nさくら\r\n\r\n"
      u"[00:05:00]\\s[5]やよいの空は\\e\r\n\r\n"
      u"[01:02:33]見渡す限り\\nかすみか雲か\r\n\r\n"
      u"[99:59:00]end\r\n";
  const LyricSheet sheet = ReadDisplayLines(script, options);
  ASSERT_EQ(sheet.lines.size(), 6U);
  // Cues that end at the next line, 5 s after the last character, and at the file's end.
  const std::vector<Millis> cueEnds = CueEnds(sheet.lines);
  const auto hundredths = [](Millis t) { return NearestCentiseconds(t) * 10; };

  struct Format {
    const char* name;
    std::u16string file;
    std::function<Millis(Millis)> start;  // the start each line should read back with
    std::function<Millis(Millis)> end;    // from the cue's end; null: the format has no end times
    bool sameText;
  };
  const Format formats[] = {
      {"lyrics.lrc", WriteLrc(sheet, 2), hundredths, nullptr, true},
      {"lyrics3.lrc", WriteLrc(sheet, 3), [](Millis t) { return t; }, nullptr, true},
      {"words.lrc", WriteElrc(sheet, 2), hundredths, nullptr, false},
      {"lyrics.srt", WriteSrt(sheet), [](Millis t) { return t; }, [](Millis t) { return t; }, true},
      {"karaoke.ass", WriteAss(sheet), hundredths, hundredths, true},
  };
  for (const Format& format : formats) {
    const std::vector<Cue> cues = ReadWithFfmpeg(format.file, format.name);
    ASSERT_EQ(cues.size(), sheet.lines.size()) << format.name;
    for (std::size_t i = 0; i < cues.size(); ++i) {
      const DisplayLine& line = sheet.lines[i];
      EXPECT_EQ(cues[i].start, format.start(line.start)) << format.name << ", line " << i + 1;
      if (format.end) {
        EXPECT_EQ(cues[i].end, format.end(cueEnds[i])) << format.name << ", line " << i + 1;
        if (i + 1 < cues.size()) {
          EXPECT_LE(cues[i].end, cues[i + 1].start) << format.name << ", line " << i + 1 << " overlaps the next";
        }
      }
      if (format.sameText) {
        EXPECT_EQ(cues[i].text, TextOf(line)) << format.name << ", line " << i + 1;
      }
    }
  }
}

TEST(FfmpegReadsTheWrittenFiles, CuesInTimeOrderWithoutOverlap) {
  if (!FfmpegInstalled()) GTEST_SKIP() << "ffmpeg is not installed, so no outside reader checks the written files";
  // Two lines with one start, and a negative wait that starts a line before the one above
  // it: ffmpeg puts the cues in time order and keeps the one that ends at once.
  ConvertOptions options;
  const LyricSheet sheet =
      ReadDisplayLines(u"[00:01:00]a\r\n\r\n[00:01:00]b\r\n\r\n[00:03:00]c\\_w[-5000]\\nd\r\n", options);
  const std::vector<Cue> wanted = {{50, 1000, "d"}, {1000, 1000, "a"}, {1000, 3000, "b"}, {3000, 8000, "c"}};
  for (const auto& [name, file] : {std::pair{"equal.srt", WriteSrt(sheet)}, std::pair{"equal.ass", WriteAss(sheet)}}) {
    const std::vector<Cue> cues = ReadWithFfmpeg(file, name);
    ASSERT_EQ(cues.size(), wanted.size()) << name;
    for (std::size_t i = 0; i < cues.size(); ++i) {
      EXPECT_EQ(cues[i].start, wanted[i].start) << name << ", cue " << i + 1;
      EXPECT_EQ(cues[i].end, wanted[i].end) << name << ", cue " << i + 1;
      EXPECT_EQ(cues[i].text, wanted[i].text) << name << ", cue " << i + 1;
    }
  }
}

}  // namespace
}  // namespace mirelune::formats
