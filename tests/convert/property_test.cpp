// Properties of the conversion checked over many generated texts. Each generator is
// seeded (MIRELUNE_PROPERTY_SEED overrides the seed), and a failure names the seed, the
// case and the text, so any case can be replayed.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/late_lines.h"
#include "convert/run_conversion.h"
#include "tests/test_text.h"
#include "timing/code_units.h"

namespace mirelune {
namespace {

constexpr int kCases = 10000;

std::uint32_t Seed() {
  if (const char* seed = std::getenv("MIRELUNE_PROPERTY_SEED"))
    return static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  return 20240613;
}

class Generator {
 public:
  explicit Generator(std::uint32_t seed) : engine_(seed) {}

  int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine_); }
  bool OneIn(int n) { return Between(1, n) == 1; }
  template <class T, std::size_t N>
  const T& Pick(const T (&choices)[N]) {
    return choices[static_cast<std::size_t>(Between(0, int(N) - 1))];
  }

  ConvertOptions Options() {
    ConvertOptions options;
    options.MasSpeed = Between(0, 200);
    options.NomalWait = OneIn(2);
    options.CTT = OneIn(2);
    options.TagNW = OneIn(2);
    return options;
  }

 private:
  std::mt19937 engine_;
};

std::string Describe(std::uint32_t seed, int index, std::u16string_view text, const ConvertOptions& o) {
  return "seed " + std::to_string(seed) + ", case " + std::to_string(index) + ", MasSpeed " +
         std::to_string(o.MasSpeed) + (o.NomalWait ? " NomalWait" : "") + (o.CTT ? " CTT" : "") +
         (o.TagNW ? " TagNW" : "") + (o.CatchUp ? "" : " no CatchUp") + ", input «" + test::Visible(text) + "»";
}

std::vector<std::u16string_view> SplitCrLf(std::u16string_view text) {
  std::vector<std::u16string_view> lines;
  for (std::size_t at = text.find(u"\r\n"); at != npos; at = text.find(u"\r\n")) {
    lines.push_back(text.substr(0, at));
    text.remove_prefix(at + 2);
  }
  EXPECT_TRUE(text.empty()) << "text after the last CR LF: «" << test::Visible(text) << "»";
  return lines;
}

// The milliseconds of a line that opens with «[m…m:ss:cc]», minutes of any length.
std::optional<std::int64_t> LeadingTime(std::u16string_view line) {
  const auto digits = [&](std::size_t from, std::size_t count) -> std::optional<std::int64_t> {
    if (from + count > line.size()) return std::nullopt;
    std::int64_t value = 0;
    for (std::size_t i = from; i < from + count; ++i) {
      if (line[i] < u'0' || line[i] > u'9') return std::nullopt;
      value = value * 10 + (line[i] - u'0');
    }
    return value;
  };
  const std::size_t colon = line.find(u':');
  if (line.empty() || line[0] != u'[' || colon == npos || colon < 3) return std::nullopt;
  const auto minutes = digits(1, colon - 1);
  const auto seconds = digits(colon + 1, 2);
  const auto hundredths = digits(colon + 4, 2);
  if (!minutes || !seconds || !hundredths || line[colon + 3] != u':' || line.substr(colon + 6, 1) != u"]") {
    return std::nullopt;
  }
  return *minutes * 60000 + *seconds * 1000 + *hundredths * 10;
}

std::u16string TimeTagFor(std::int64_t ms) {
  const std::string tag = [&] {
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "[%02d:%02d:%02d]", int(ms / 60000), int(ms % 60000 / 1000),
                  int(ms % 1000 / 10));
    return std::string(buffer);
  }();
  return std::u16string(tag.begin(), tag.end());
}

// One element of script whose display time is known without the code under test: what
// the host spends on it at the message speed, with no-wait tags free or not.
struct Piece {
  std::u16string_view text;
  enum Kind { Visible, Tag, NoWaitTag, Wait } kind;
  int units = 1;  // display units: a surrogate pair is two code units and two units
  int wait = 0;   // for a wait: its whole time, display unit included

  // A wait element or "\_q" never reaches the reverse mode's result.
  bool dropped() const { return kind == Wait || text == u"\\_q"; }
  std::int64_t cost(const ConvertOptions& o) const {
    if (kind == Wait) return wait;
    if (kind == NoWaitTag && o.TagNW) return 0;
    return std::int64_t{units} * o.MasSpeed;
  }
};

const Piece kPieces[] = {
    {u"a", Piece::Visible},
    {u"Z", Piece::Visible},
    {u"7", Piece::Visible},
    {u" ", Piece::Visible},
    {u"w", Piece::Visible},
    {u"あ", Piece::Visible},
    {u"ン", Piece::Visible},
    {u"、", Piece::Visible},
    {u"\U0001D11E", Piece::Visible, 2},
    {u"\\h", Piece::NoWaitTag},
    {u"\\u", Piece::NoWaitTag},
    {u"\\s5", Piece::NoWaitTag},
    {u"\\_q", Piece::NoWaitTag},
    {u"\\s[12]", Piece::NoWaitTag},
    {u"\\b[2]", Piece::NoWaitTag},
    {u"\\e", Piece::Tag},
    {u"\\n", Piece::Tag},
    {u"\\0", Piece::Tag},
    {u"\\_v", Piece::Tag},
    {u"\\i[3]", Piece::Tag},
    {u"\\j[x]", Piece::Tag},
    {u"\\w0", Piece::Wait, 1, 0},
    {u"\\w3", Piece::Wait, 1, 150},
    {u"\\w9", Piece::Wait, 1, 450},
    {u"\\_w[0]", Piece::Wait, 1, 0},
    {u"\\_w[75]", Piece::Wait, 1, 75},
    {u"\\_w[1234]", Piece::Wait, 1, 1234},
};

// Forward then reverse puts each lyric line's first visible character back at its own time.
//
// The generator builds lines from whole pieces only, for two reasons. The forward mode
// times a line's text as a whole (MesLag and InnerWait of the text), the reverse mode
// element by element, and the two agree only where the Parts define them alike: after an
// escaped backslash the whole-text count reads the next tag as characters while the
// element walk reads it as a tag, and a wait tag inside a bracket tag is counted by the
// whole text and by its element differently. Every wait is kept positive by spacing the
// times past what the pieces take, and the waits are high precision (\_w[ms]), since
// «\w» waits round to 50 ms. The correction is on: it moves each tag earlier by the time
// of the tags that open its line, which the reverse mode spends again before the first
// visible character. Written tags round to 10 ms twice (the corrected tag, the element's
// tag), so each time is checked to within 10 ms.
TEST(Properties, ForwardThenReverseShowsEveryLineAtItsTime) {
  const std::uint32_t seed = Seed();
  Generator g(seed);
  int linesChecked = 0;
  for (int index = 0; index < kCases; ++index) {
    ConvertOptions options = g.Options();
    options.NomalWait = false;
    options.CTT = true;

    struct Expected {
      std::u16string_view element;
      std::optional<std::int64_t> time;  // the line's time, for its first visible character
    };
    std::vector<Expected> expected;
    std::u16string text;
    std::int64_t previousStart = 0;  // the time the previous line's opening tags start
    std::int64_t previousCost = 0;
    const int blocks = g.Between(1, 3);
    for (int block = 0; block < blocks; ++block) {
      const int lines = g.Between(1, 5);
      for (int line = 0; line < lines; ++line) {
        std::vector<const Piece*> pieces;
        const int count = g.Between(0, 7);
        pieces.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) pieces.push_back(&g.Pick(kPieces));
        std::int64_t head = 0;
        std::int64_t cost = 0;
        bool opening = true;
        for (const Piece* piece : pieces) {
          opening = opening && piece->kind != Piece::Visible;
          if (opening) head += piece->cost(options);
          cost += piece->cost(options);
        }
        // Room for the previous line's text, this line's opening tags and both roundings.
        std::int64_t time = previousStart + previousCost + head + 20 + std::int64_t{10} * g.Between(0, 100);
        time = (time + 9) / 10 * 10;
        text += TimeTagFor(time);
        bool firstVisible = true;
        for (const Piece* piece : pieces) {
          text += piece->text;
          if (piece->dropped()) continue;
          std::optional<std::int64_t> at;
          if (piece->kind == Piece::Visible && firstVisible) {
            at = time;
            firstVisible = false;
          }
          expected.push_back({piece->text, at});
        }
        text += u"\r\n";
        previousStart = time - head;
        previousCost = cost;
      }
      text += u"\r\n";
      if (g.OneIn(3)) text += u"//comment\r\n";
    }

    ConvertOptions reverse = options;
    reverse.ReverseMode = true;
    const std::u16string forward = RunConversion(text, options);
    const std::u16string back = RunConversion(forward, reverse);
    const std::string context = Describe(seed, index, text, options) + "\nforward «" + test::Visible(forward) +
                                "»\nreverse «" + test::Visible(back) + "»";

    std::size_t next = 0;
    for (const std::u16string_view line : SplitCrLf(back)) {
      const auto time = LeadingTime(line);
      if (!time) continue;
      ASSERT_LT(next, expected.size()) << "more elements than pieces\n" << context;
      ASSERT_EQ(test::Visible(line.substr(10)), test::Visible(expected[next].element)) << context;
      if (expected[next].time) {
        EXPECT_LE(std::abs(*time - *expected[next].time), 10)
            << "«" << test::Visible(line) << "» should show at " << *expected[next].time << " ms\n"
            << context;
        ++linesChecked;
      }
      ++next;
    }
    ASSERT_EQ(next, expected.size()) << "elements missing\n" << context;
  }
  std::printf("%d cases, %d lyric lines timed\n", kCases, linesChecked);
}

// Closes a generated block with its empty line, and now and then a comment line after it;
// `number` counts the lines written.
void EndBlock(Generator& g, std::u16string& text, std::size_t& number) {
  text += u"\r\n";
  ++number;
  if (g.OneIn(3)) {
    text += u"//comment\r\n";
    ++number;
  }
}

// A generated text converted forward, that result reversed, and the text's late-line report.
struct ForwardAndBack {
  LateLineReport report;
  std::vector<std::int64_t> stamps;  // the reverse mode's stamp of every element, in order
  std::string context;               // the case and both results, for a failure
};

ForwardAndBack ConvertForwardAndBack(std::uint32_t seed, int index, std::u16string_view text,
                                     const ConvertOptions& options) {
  ConvertOptions reverse = options;
  reverse.ReverseMode = true;
  const std::u16string forward = RunConversion(text, options);
  const std::u16string back = RunConversion(forward, reverse);
  ForwardAndBack converted{FindLateLines(text, options),
                           {},
                           Describe(seed, index, text, options) + "\nforward «" + test::Visible(forward) +
                               "»\nreverse «" + test::Visible(back) + "»"};
  for (const std::u16string_view line : SplitCrLf(back)) {
    if (const auto time = LeadingTime(line)) converted.stamps.push_back(*time);
  }
  return converted;
}

// The late-line report agrees with the reverse mode: for every lyric line, the time the
// reverse mode stamps on its first visible character in the forward result is the shown
// time the report gives, and the report holds exactly the lines stamped after their tag.
// Lines are built from whole pieces, as above, and timed at random, often too close for
// their text, so that many lines come late and delays run on over several lines.
TEST(Properties, LateLinesAreTheLinesTheReverseModeStampsLate) {
  const std::uint32_t seed = Seed();
  Generator g(seed);
  int lateLines = 0;
  int onTime = 0;
  for (int index = 0; index < kCases; ++index) {
    ConvertOptions options = g.Options();
    options.CatchUp = !g.OneIn(4);
    struct LineExpected {
      std::size_t number;                  // input line, from 1
      std::int64_t tag;                    // its time tag
      std::optional<std::size_t> element;  // index of its first visible character among the result's elements
    };
    std::vector<LineExpected> lines;
    std::u16string text;
    std::size_t number = 0;
    std::size_t elements = 0;
    const int blocks = g.Between(1, 3);
    for (int block = 0; block < blocks; ++block) {
      const int count = g.Between(1, 5);
      std::int64_t time = std::int64_t{10} * g.Between(0, 6000);
      for (int line = 0; line < count; ++line) {
        time += std::int64_t{10} * g.Between(0, 60);
        text += TimeTagFor(time);
        LineExpected expected{++number, time, std::nullopt};
        const int pieces = g.Between(0, 7);
        for (int k = 0; k < pieces; ++k) {
          const Piece& piece = g.Pick(kPieces);
          text += piece.text;
          if (piece.dropped()) continue;
          if (piece.kind == Piece::Visible && !expected.element) expected.element = elements;
          ++elements;
        }
        text += u"\r\n";
        lines.push_back(expected);
      }
      EndBlock(g, text, number);
    }

    const auto [report, stamps, context] = ConvertForwardAndBack(seed, index, text, options);
    ASSERT_EQ(stamps.size(), elements) << context;
    std::size_t next = 0;  // the next reported line
    std::size_t timed = 0;
    for (const LineExpected& line : lines) {
      if (!line.element) continue;
      ++timed;
      const std::int64_t stamp = stamps[*line.element];
      const bool reported = next < report.late.size() && report.late[next].line == line.number;
      ASSERT_EQ(reported, stamp > line.tag) << "line " << line.number << " stamped " << stamp << "\n" << context;
      if (!reported) {
        ++onTime;
        continue;
      }
      const LateLine& late = report.late[next++];
      EXPECT_EQ(late.tagTime, line.tag) << "line " << line.number << "\n" << context;
      EXPECT_EQ(late.tagTime + Lateness(late), stamp) << "line " << line.number << "\n" << context;
      ++lateLines;
    }
    EXPECT_EQ(next, report.late.size()) << "lines reported that are not late\n" << context;
    EXPECT_EQ(report.timedLines, timed) << context;
  }
  std::printf("%d cases, %d late lines, %d on time\n", kCases, lateLines, onTime);
  EXPECT_GT(lateLines, kCases / 10);
  EXPECT_GT(onTime, kCases / 10);
}

// How late each line is shown follows from how late the line before it was: catching up,
// that delay plus the time its text takes, less the gap between their tags, or nothing when
// the gap's slack absorbs it all; without catch-up the delay runs on whole, and only what
// the text takes beyond the gap is added. So a late line is late only when its text before
// overruns the gap or a delay runs on past the gap's slack, and the late-line report's
// figures say exactly that. Each line opens with a visible character, so the correction
// moves no tag and the line's first element is shown where its text starts; the waits are
// high precision, since «\w» waits round. Times come from the reverse mode's stamps, which
// round to 10 ms: each line is checked against the line before it as stamped, within 10 ms.
TEST(Properties, ADelayRunsOnOnlyAsFarAsTheGapsAfterItFailToAbsorbIt) {
  const std::uint32_t seed = Seed();
  Generator g(seed);
  int lateLines = 0;
  int caughtUp = 0;  // lines after a late line that are on time again
  for (int index = 0; index < kCases; ++index) {
    ConvertOptions options = g.Options();
    options.NomalWait = false;
    options.CatchUp = !g.OneIn(3);
    struct LineExpected {
      std::size_t number;   // input line, from 1
      std::int64_t tag;     // its time tag
      std::size_t element;  // index of its first character among the result's elements
      std::int64_t cost;    // display time of its text
      bool opensBlock;      // the first line of its block
    };
    std::vector<LineExpected> lines;
    std::u16string text;
    std::size_t number = 0;
    std::size_t elements = 0;
    const int blocks = g.Between(1, 3);
    for (int block = 0; block < blocks; ++block) {
      const int count = g.Between(1, 6);
      std::int64_t time = std::int64_t{10} * g.Between(0, 6000);
      for (int line = 0; line < count; ++line) {
        time += std::int64_t{10} * g.Between(0, 150);
        text += TimeTagFor(time);
        LineExpected expected{++number, time, elements, 0, line == 0};
        const int pieces = g.Between(0, 6);
        const Piece* piece = &kPieces[g.Between(0, 8)];  // a visible character first
        for (int k = 0; k <= pieces; ++k, piece = &g.Pick(kPieces)) {
          text += piece->text;
          expected.cost += piece->cost(options);
          if (!piece->dropped()) ++elements;
        }
        text += u"\r\n";
        lines.push_back(expected);
      }
      EndBlock(g, text, number);
    }

    const auto [report, stamps, context] = ConvertForwardAndBack(seed, index, text, options);
    ASSERT_EQ(stamps.size(), elements) << context;
    std::size_t next = 0;  // the next reported line
    std::int64_t lateBefore = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const LineExpected& line = lines[k];
      const std::int64_t late = stamps[line.element] - line.tag;
      std::int64_t expected = 0;
      if (!line.opensBlock) {
        const std::int64_t overrun = lines[k - 1].cost - (line.tag - lines[k - 1].tag);
        expected = options.CatchUp ? std::max<std::int64_t>(lateBefore + overrun, 0)
                                   : lateBefore + std::max<std::int64_t>(overrun, 0);
      }
      EXPECT_LE(std::abs(late - expected), 10)
          << "line " << line.number << " is shown " << late << " ms late, not " << expected << "\n"
          << context;
      if (!line.opensBlock && lateBefore > 10 && late <= 0) ++caughtUp;
      lateBefore = late;

      if (next == report.late.size() || report.late[next].line != line.number) continue;
      const LateLine& reported = report.late[next++];
      ++lateLines;
      // The warning's figures: the delay it names is the one the line before is shown with,
      // and with the text and the gap it adds up to the lateness.
      std::int64_t figures = reported.textBefore - reported.gap;
      if (!line.opensBlock) {
        EXPECT_LE(std::abs(reported.carried - (stamps[lines[k - 1].element] - lines[k - 1].tag)), 5)
            << "line " << line.number << " carries " << reported.carried << " ms\n"
            << context;
        figures =
            reported.caughtUp ? reported.carried + figures : reported.carried + std::max<std::int64_t>(figures, 0);
      }
      EXPECT_EQ(reported.caughtUp, options.CatchUp) << context;
      EXPECT_EQ(Lateness(reported), (figures + 5) / 10 * 10)
          << "line " << line.number << ": the figures make " << figures << " ms\n"
          << context;
    }
    EXPECT_EQ(next, report.late.size()) << "lines reported that are not late\n" << context;
  }
  std::printf("%d cases, %d late lines, %d on time again after a late line\n", kCases, lateLines, caughtUp);
  EXPECT_GT(lateLines, kCases / 10);
  EXPECT_GT(caughtUp, kCases / 20);
}

// The segmenting mode cuts lyric lines into pieces and loses no character: the pieces of
// each line, joined and without the «\n» added to the last one, give back the line. The
// generated lines hold no letter n, so every «\n» in the result is one the mode added.
// They hold no CR without its LF either, which a segmented line cannot contain.
TEST(Properties, SegmentingLosesNoCharacter) {
  const std::u16string_view kLyricPieces[] = {
      u"さ",  u"く",     u"ら",        u"ん",   u"ぼ",         u"ゃ", u"ょ",         u"っ",  u"ー",
      u"、",  u"。",     u"！",        u"漢",   u"字",         u"ァ", u"ﾟ",          u"…",   u"a",
      u"b",   u"Z",      u"9",         u"(",    u")",          u".",  u",",          u"!",   u"?",
      u"'",   u"-",      u" ",         u"  ",   u"　",         u"\\", u"\\\\",       u"\\h", u"\\_q",
      u"\\e", u"\\s[5]", u"\\_w[100]", u"\\w9", u"\U0001F3B5", u"\n", u"[00:01:00]", u"/",   u"@"};
  const std::uint32_t seed = Seed();
  Generator g(seed);
  int lyricLines = 0;
  for (int index = 0; index < kCases; ++index) {
    std::vector<std::u16string> lines;
    const int count = g.Between(1, 8);
    for (int k = 0; k < count; ++k) {
      std::u16string line;
      const int kind = g.Between(1, 10);
      if (kind == 1) {
        line = u"";
      } else if (kind == 2) {
        line = u"//comment ん";
      } else if (kind == 3) {
        line = u"@x";
      } else {
        const int pieces = g.Between(1, 12);
        for (int p = 0; p < pieces; ++p) line += g.Pick(kLyricPieces);
      }
      lines.push_back(line);
    }
    std::u16string text;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      text += lines[k];
      // The last line may lack its line break, unless it is empty and would vanish.
      if (k + 1 < lines.size() || lines[k].empty() || g.OneIn(2)) text += u"\r\n";
    }

    ConvertOptions options;
    options.OmakeMode = true;
    const std::u16string result = RunConversion(text, options);
    const std::string context = Describe(seed, index, text, options) + "\nresult «" + test::Visible(result) + "»";

    // The mode's own input: the text with its final line break and two empty lines.
    lines.push_back(u"");
    lines.push_back(u"");
    const std::vector<std::u16string_view> out = SplitCrLf(result);
    std::size_t next = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
      const std::u16string_view line = lines[k];
      ASSERT_LT(next, out.size()) << "result ends early at line " << k << "\n" << context;
      if (line.empty() || line.starts_with(u"//") || line.starts_with(u"@")) {
        ASSERT_EQ(test::Visible(out[next]), test::Visible(line)) << context;
        ++next;
        continue;
      }
      ++lyricLines;
      const bool wantsBreak = k + 1 < lines.size() && !lines[k + 1].empty();
      std::u16string joined;
      bool breakAdded = false;
      while (joined.size() < line.size()) {
        ASSERT_LT(next, out.size()) << "pieces missing for line " << k << "\n" << context;
        std::u16string_view piece = out[next++];
        ASSERT_FALSE(piece.empty()) << "an empty piece in line " << k << "\n" << context;
        if (piece.ends_with(u"\\n")) {
          piece.remove_suffix(2);
          breakAdded = true;
        }
        ASSERT_EQ(piece.find(u'n'), npos) << "«\\n» inside a piece\n" << context;
        joined += piece;
        ASSERT_TRUE(line.starts_with(joined)) << "line " << k << " pieces «" << test::Visible(joined) << "»\n"
                                              << context;
        if (breakAdded) break;
      }
      EXPECT_EQ(test::Visible(joined), test::Visible(line)) << context;
      EXPECT_EQ(breakAdded, wantsBreak) << "«\\n» after line " << k << "\n" << context;
    }
    EXPECT_EQ(next, out.size()) << "lines left over\n" << context;
  }
  std::printf("%d cases, %d lyric lines segmented\n", kCases, lyricLines);
}

// The reverse mode's element lines of one script line never go back in time. That holds
// for waits of no less than nothing, so the generator writes no negative «\_w[…]», and
// for wait tags outside bracket tags: «\j[\w0\w0]» is one element of one display unit that
// InnerWait credits with two waits of 0 − MasSpeed, so it costs less than nothing.
// Brackets close on their own line, so that each element line is one line of the result.
TEST(Properties, ReverseElementTimesNeverDecrease) {
  const std::u16string_view kScriptPieces[] = {
      u"a",         u"w",      u"あ",      u"\U0001F3B5", u"\xD800",  u"\xDC00",    u"\n",
      u" ",         u"\\",     u"\\\\",    u"\\x",        u"\\h",     u"\\_q",      u"\\e",
      u"\\n",       u"\\s3",   u"\\w0",    u"\\w9",       u"\\_w[0]", u"\\_w[500]", u"\\_w[2.5]",
      u"\\_w[abc]", u"\\_w[]", u"\\s[10]", u"\\b[2]",     u"\\j[x]",  u"\\i[3]",    u"\\_v"};
  const std::uint32_t seed = Seed();
  Generator g(seed);
  int elementLines = 0;
  int pairsCompared = 0;
  for (int index = 0; index < kCases; ++index) {
    ConvertOptions options = g.Options();
    options.ReverseMode = true;
    std::u16string text;
    const int lines = g.Between(1, 6);
    for (int k = 0; k < lines; ++k) {
      if (g.OneIn(5)) {
        text += u"//plain\r\n";
        continue;
      }
      // Now and then near 100 minutes, where the tags grow an eleventh character.
      text += TimeTagFor(g.OneIn(4) ? 5999000 + 10 * g.Between(0, 99) : 10 * g.Between(0, 360000));
      const int pieces = g.Between(0, 15);
      for (int p = 0; p < pieces; ++p) text += g.Pick(kScriptPieces);
      text += u"\r\n";
    }

    const std::u16string result = RunConversion(text, options);
    const std::string context = Describe(seed, index, text, options) + "\nresult «" + test::Visible(result) + "»";
    std::optional<std::int64_t> previous;  // the time of the element line before, in the same run
    for (const std::u16string_view line : SplitCrLf(result)) {
      const auto time = LeadingTime(line);
      if (time && previous) {
        EXPECT_GE(*time, *previous) << "«" << test::Visible(line) << "» goes back in time\n" << context;
        ++pairsCompared;
      }
      if (time) ++elementLines;
      previous = time;
    }
  }
  std::printf("%d cases, %d element lines, %d pairs compared\n", kCases, elementLines, pairsCompared);
  // A reverse mode that wrote no element lines, or none the reading above recognises,
  // would leave nothing to compare; the generated scripts give several pairs a case.
  EXPECT_GE(pairsCompared, kCases) << "too few element lines were compared";
}

// Whether a time tag or the header key opens a line: at the start, or after a CR LF.
bool OpensALine(std::u16string_view text, std::u16string_view what) {
  const auto opens = [&](std::size_t at) {
    if (what == u"time tag") {
      if (at + 10 > text.size()) return false;
      const std::u16string_view tag = text.substr(at, 10);
      for (std::size_t i = 0; i < 10; ++i) {
        const bool digit = tag[i] >= u'0' && tag[i] <= u'9';
        if (i == 0 ? tag[i] != u'[' : i == 9 ? tag[i] != u']' : i % 3 == 0 ? tag[i] != u':' : !digit) return false;
      }
      return true;
    }
    return text.substr(at).starts_with(what);
  };
  if (opens(0)) return true;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (text[i] == u'\r' && text[i + 1] == u'\n' && opens(i + 2)) return true;
  }
  return false;
}

// Text with no time-tagged line and no header passes the forward mode unchanged when
// \_q is clear, a final CR LF added if it was missing. The generator mixes lone CR, lone
// LF and CR LF, tags, and time tags and header keys that miss by a character or stand
// inside a line; a text in which one opens a line after all is drawn again.
TEST(Properties, PlainTextPassesTheForwardModeUnchanged) {
  const std::u16string_view kPlainPieces[] = {u"a",
                                              u"歌詞",
                                              u"\U0001F3B5",
                                              u"\xDBFF",
                                              u" ",
                                              u"\r",
                                              u"\n",
                                              u"\r\n",
                                              u"\r\n\r\n",
                                              u"\\w9",
                                              u"\\_w[500]",
                                              u"\\_q",
                                              u"\\h",
                                              u"\\\\",
                                              u"//",
                                              u"[00:01:00]",
                                              u"[0:01:00]",
                                              u"[00-01-00]",
                                              u"[00:01:0",
                                              u"x[00:01:00]",
                                              u"@",
                                              u"@CorviselSakuraScriptLyricsPrimary=",
                                              u"@corviselSakuraScriptLyricsPrimary=\\_q%ILYX",
                                              u" @CorviselSakuraScriptLyricsPrimary=",
                                              u"%ILYX"};
  const std::uint32_t seed = Seed();
  Generator g(seed);
  int drawnAgain = 0;
  for (int index = 0; index < kCases; ++index) {
    std::u16string text;
    for (;;) {
      const int pieces = g.Between(0, 20);
      for (int p = 0; p < pieces; ++p) text += g.Pick(kPlainPieces);
      if (!OpensALine(text, u"time tag") && !OpensALine(text, u"@CorviselSakuraScriptLyricsPrimary=")) break;
      text.clear();
      ++drawnAgain;
    }

    const ConvertOptions options = g.Options();
    const std::u16string expected = text.ends_with(u"\r\n") ? text : text + u"\r\n";
    EXPECT_EQ(test::Visible(RunConversion(text, options)), test::Visible(expected))
        << Describe(seed, index, text, options);
  }
  std::printf("%d cases (%d texts drawn again)\n", kCases, drawnAgain);
}

}  // namespace
}  // namespace mirelune
