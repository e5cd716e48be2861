// The property that matters for lyric files: Enhanced LRC read, converted to a script,
// reversed and written as Enhanced LRC again gives back every line's and every word's
// time to the hundredth, its text with any backslash in it, its ID tags and its blank
// timed lines. Checked over generated files (seeded;
// MIRELUNE_PROPERTY_SEED overrides the seed) and over fixture files of the shapes real
// files have.

#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/conversion_messages.h"
#include "cli/utf8.h"
#include "convert/run_conversion.h"
#include "formats/display_lines.h"
#include "formats/elrc_writer.h"
#include "formats/lrc_reader.h"
#include "formats/lrc_writer.h"
#include "tests/test_text.h"
#include "timing/time_tag.h"

namespace mirelune::formats {
namespace {

using test::Visible;

// What a reading holds that a round trip must keep: the text of its entries in order,
// the time at which each piece of it starts, and its comment lines (ID tags and blank
// timed lines).
struct Timing {
  std::u16string text;
  std::map<std::size_t, Millis> starts;  // offset in `text` → time
  std::vector<std::u16string> comments;
};

Timing TimingOf(std::u16string_view reading) {
  Timing timing;
  for (std::size_t start = 0; start < reading.size();) {
    const std::size_t end = reading.find(u"\r\n", start);
    const std::u16string_view line = reading.substr(start, end - start);
    start = end + 2;
    if (line.starts_with(u"//")) timing.comments.emplace_back(line);
    if (!CheckTTag(line, 0)) continue;
    std::u16string_view text = line.substr(kTimeTagLength);
    // A line break tag, not the «n» after an escaped backslash: an odd run of backslashes.
    if (text.ends_with(u'n')) {
      std::size_t backslash = text.size() - 1;
      while (backslash > 0 && text[backslash - 1] == u'\\') --backslash;
      if ((text.size() - 1 - backslash) % 2 == 1) text.remove_suffix(2);
    }
    if (text.empty()) continue;
    timing.starts[timing.text.size()] = ReadTTag(line, 0);
    timing.text += text;
  }
  return timing;
}

struct Trip {
  std::u16string elrc;
  std::string problem;  // empty when every time came back
};

Trip RoundTrip(std::u16string_view lrc, int MasSpeed) {
  const auto original = ReadLrc(lrc);
  ConvertOptions options;
  options.MasSpeed = MasSpeed;
  const std::u16string script = RunConversion(original.text, options);
  Trip trip{WriteElrc(ReadDisplayLines(script, options), 2), ""};
  const auto back = ReadLrc(trip.elrc);
  if (!back.warnings.empty()) trip.problem = "the written file warns: " + cli::LrcWarningLine(back.warnings[0]);

  const Timing want = TimingOf(original.text);
  const Timing got = TimingOf(back.text);
  if (got.text != want.text) trip.problem = "the text changed to «" + Visible(got.text) + "»";
  for (const auto& [offset, time] : want.starts) {
    const auto found = got.starts.find(offset);
    if (found == got.starts.end() || found->second != time) {
      trip.problem = "the piece at " + std::to_string(offset) + " «" + Visible(want.text.substr(offset, 8)) +
                     "» should start at " + std::to_string(time) + " ms, not " +
                     (found == got.starts.end() ? "between two elements" : std::to_string(found->second) + " ms");
      break;
    }
  }
  if (got.comments != want.comments) trip.problem = "the ID tags changed";
  return trip;
}

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : engine_(seed) {}
  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool OneIn(int n) { return Between(1, n) == 1; }

  // An Enhanced-LRC file whose gaps leave every word time to be shown at `MasSpeed`.
  std::u16string File(int MasSpeed) {
    // Backslashes in the spellings of tags, which must stay text; a piece is as many
    // display units as code units.
    static constexpr std::u16string_view kChars[] = {u"さ", u"く", u"ら", u"ア", u"漢", u"a",  u"Z",    u"7",
                                                     u" ",  u"、", u"ー", u"😀",  u"!",  u"字", u"\\w9", u"\\n"};
    std::u16string file;
    if (OneIn(3)) file += u"[ti:Title " + Tag(Between(0, 99999)) + u"]\n[ar:Artist]\n";
    Millis time = Millis{Between(0, 3000)} * 10;
    const int lines = Between(1, 12);
    for (int line = 0; line < lines; ++line) {
      if (line > 0 && OneIn(4)) file += u"\n";
      // A blank timed line, which clears the lyrics until the next.
      if (line > 0 && OneIn(5)) {
        file += u"[" + Tag(time) + u"]\n";
        time = UpToHundredth(time + Millis{Between(0, 300)} * 10);
      }
      file += u"[" + Tag(time) + u"]";
      const bool enhanced = !OneIn(4);
      const int words = enhanced ? Between(1, 5) : 1;
      const bool leadingText = OneIn(3);
      int units = 0;
      for (int word = 0; word < words; ++word) {
        if (enhanced && (word > 0 || !leadingText)) file += u"<" + Tag(time) + u">";
        const int chars = Between(1, 4);
        units = 0;
        for (int c = 0; c < chars; ++c) {
          const std::u16string_view ch = kChars[Between(0, std::size(kChars) - 1)];
          file += ch;
          units += static_cast<int>(ch.size());
        }
        if (word + 1 < words) time = UpToHundredth(time + Millis{units} * MasSpeed + Millis{Between(0, 100)} * 10);
      }
      if (enhanced && OneIn(2)) file += u"<" + Tag(time + Millis{units} * MasSpeed) + u">";
      file += OneIn(5) ? u"\r\n" : u"\n";
      // The next line also waits for the host's line break after this one.
      time = UpToHundredth(time + Millis{units + 1} * MasSpeed + Millis{Between(0, 300)} * 10);
    }
    return file;
  }

 private:
  static Millis UpToHundredth(Millis time) { return (time + 9) / 10 * 10; }

  // mm:ss.xx for a time in whole hundredths.
  static std::u16string Tag(Millis time) {
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld.%02lld", static_cast<long long>(time / 60000),
                  static_cast<long long>(time / 1000 % 60), static_cast<long long>(time / 10 % 100));
    return {text, text + std::char_traits<char>::length(text)};
  }

  std::mt19937 engine_;
};

std::uint32_t Seed() {
  if (const char* seed = std::getenv("MIRELUNE_PROPERTY_SEED"))
    return static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  return 20261213;
}

TEST(LyricRoundTrip, GeneratedEnhancedLrcKeepsEveryTime) {
  const std::uint32_t seed = Seed();
  Generator generate(seed);
  for (int index = 0; index < 2000; ++index) {
    static constexpr int kSpeeds[] = {50, 0, 33, 100, 200};
    const int MasSpeed = kSpeeds[index % std::size(kSpeeds)];
    const std::u16string file = generate.File(MasSpeed);
    const Trip trip = RoundTrip(file, MasSpeed);
    ASSERT_EQ(trip.problem, "") << "seed " << seed << ", case " << index << ", speed " << MasSpeed << "\nfile «"
                                << Visible(file) << "»\nwritten «" << Visible(trip.elrc) << "»";
  }
}

std::u16string ReadFixture(const std::string& name) {
  std::ifstream file(std::string(MIRELUNE_LRC_FIXTURES) + "/" + name, std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  EXPECT_FALSE(bytes.empty()) << name;
  return cli::DecodeUtf8(bytes).value();
}

TEST(LyricRoundTrip, RealWorldShapesKeepEveryTime) {
  for (const char* name : {"bom_crlf_enhanced.lrc", "repeated_chorus.lrc", "offset_hours.lrc"}) {
    const std::u16string file = ReadFixture(name);
    const Trip trip = RoundTrip(file, 50);
    EXPECT_EQ(trip.problem, "") << name << ": written «" << Visible(trip.elrc) << "»";
    const auto read = ReadLrc(file);
    EXPECT_TRUE(read.warnings.empty()) << name << ": " << cli::LrcWarningLine(read.warnings[0]);
  }
}

// An ID tag on its way through: read from LRC as a comment line, carried by the script,
// and written back at the head of the LRC made from it, whatever its key.
TEST(LyricRoundTrip, IdTagsComeBackWhateverTheirKey) {
  struct Row {
    std::u16string_view idLine;
    std::u16string_view reading;  // the reading's first line
    std::u16string_view head;     // what the written file holds before its first lyric
  };
  const Row rows[] = {
      {u"[ti:Song]", u"//ti:Song", u"[ti:Song]\r\n\r\n"},
      {u"[ar:Singer]", u"//ar:Singer", u"[ar:Singer]\r\n\r\n"},
      {u"[al:Album]", u"//al:Album", u"[al:Album]\r\n\r\n"},
      {u"[au:Writer]", u"//au:Writer", u"[au:Writer]\r\n\r\n"},
      {u"[by:Maker]", u"//by:Maker", u"[by:Maker]\r\n\r\n"},
      {u"[length:03:20]", u"//length:03:20", u"[length:03:20]\r\n\r\n"},
      {u"[re:Editor]", u"//re:Editor", u"[re:Editor]\r\n\r\n"},
      {u"[ve:1.0]", u"//ve:1.0", u"[ve:1.0]\r\n\r\n"},
      {u"[#:note]", u"//#:note", u"[#:note]\r\n\r\n"},
      {u"[RE:Any case]", u"//RE:Any case", u"[RE:Any case]\r\n\r\n"},
      // Keys the players of some places read, and keys no player knows, which they pass over.
      {u"[la:ja]", u"//la:ja", u"[la:ja]\r\n\r\n"},
      {u"[lang:en-US]", u"//lang:en-US", u"[lang:en-US]\r\n\r\n"},
      {u"[id:ab12cd]", u"//id:ab12cd", u"[id:ab12cd]\r\n\r\n"},
      {u"[mood:calm]", u"//mood:calm", u"[mood:calm]\r\n\r\n"},
      {u"[ti:AC\\DC]", u"//ti:AC\\DC", u"[ti:AC\\DC]\r\n\r\n"},
      // An empty key makes no ID tag at all: the line is no lyric line, kept as a comment.
      {u"[:x]", u"//[:x]", u""},
  };
  for (const Row& row : rows) {
    const std::u16string file = std::u16string(row.idLine) + u"\n[00:01.00]a\n";
    const auto read = ReadLrc(file);
    EXPECT_EQ(Visible(read.text.substr(0, read.text.find(u"\r\n"))), Visible(row.reading)) << Visible(row.idLine);
    ConvertOptions options;
    const std::u16string script = RunConversion(read.text, options);
    options.ReverseMode = true;
    const std::u16string lrc = WriteLrc(ReadDisplayLines(script, options), 2);
    EXPECT_EQ(Visible(lrc), Visible(std::u16string(row.head) + u"[00:01.00]a\r\n")) << Visible(row.idLine);
  }
}

// LRC read, converted, reversed and written as LRC: what the file had comes back.
TEST(LyricRoundTrip, LrcKeepsWhatTheFileHad) {
  struct Row {
    const char* name;
    std::u16string_view file;
    int precision;
    std::u16string_view written;
  };
  const Row rows[] = {
      {"backslashes stay text", u"[00:01.00]a\\w9b\n[00:02.00]Hello \\n world\n[00:03.00]C:\\\\x\n", 2,
       u"[00:01.00]a\\w9b\r\n[00:02.00]Hello \\n world\r\n[00:03.00]C:\\\\x\r\n"},
      {"ID tags of any key, in the file's order", u"[la:ja]\n[id:x1]\n[ti:T]\n[00:01.00]a\n", 2,
       u"[la:ja]\r\n[id:x1]\r\n[ti:T]\r\n\r\n[00:01.00]a\r\n"},
      {"blank timed lines at their moments, with their milliseconds, ending the verse they follow",
       u"[00:01.00]a\n[00:02.345]\n[00:03.00]b\n\n[00:04.50]\n[00:06.00]c\n", 3,
       u"[00:01.000]a\r\n[00:02.345]\r\n[00:03.000]b\r\n[00:04.500]\r\n\r\n[00:06.000]c\r\n"},
      {"a line's time passes through a time tag, which holds hundredths", u"[00:01.234]a\n[00:02.345]b\n", 3,
       u"[00:01.230]a\r\n[00:02.350]b\r\n"},
      {"the offset moves blank lines with the others and is not written again",
       u"[offset:-250]\n[00:01.00]a\n[00:02.00]\n", 2, u"[00:01.25]a\r\n[00:02.25]\r\n"},
  };
  for (const Row& row : rows) {
    const LrcText read = ReadLrc(row.file);
    ConvertOptions options;
    const std::u16string script = RunConversion(read.text, options);
    options.ReverseMode = true;
    const std::u16string lrc = WriteLrc(ReadDisplayLines(script, options), row.precision);
    EXPECT_EQ(Visible(lrc), Visible(row.written)) << row.name << "; script «" << Visible(script) << "»";
  }
}

TEST(LyricRoundTrip, FixturesReadAsTheirWritersMeant) {
  const auto chorus = ReadLrc(ReadFixture("repeated_chorus.lrc"));
  const Timing timing = TimingOf(chorus.text);
  std::vector<Millis> times;
  for (const auto& [offset, time] : timing.starts) times.push_back(time);
  const std::vector<Millis> wanted = {5000, 10500, 14050, 20100, 25300, 40000, 44500, 62100, 66300, 100100, 104300};
  EXPECT_EQ(times, wanted);
  EXPECT_EQ(timing.comments, (std::vector<std::u16string>{u"//ti:Repeated chorus", u"//length: 03:20"}));

  const auto offset = ReadLrc(ReadFixture("offset_hours.lrc"));
  EXPECT_EQ(offset.text,
            u"//ar:Offset band\r\n[00:03:00]Hours written out\\n\r\n[00:06:00]Word \r\n[00:06:70]by \r\n"
            u"[00:07:30]word\\n\r\n[00:10:00]Plain after enhanced\r\n");
}

}  // namespace
}  // namespace mirelune::formats
