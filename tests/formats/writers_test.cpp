/*
 * Checks the path from a converter script to lyric and subtitle files. ReadDisplayLines reads a
 * script into a LyricSheet of ID tags, blank timed lines and display lines whose shown texts each
 * carry a start time; the LRC, Enhanced LRC, SRT and ASS writers and CueEnds turn that sheet into
 * files. Describe flattens a sheet into one string, so a row can state a whole reading. One test
 * compares display lines against the reverse conversion's element lines over random scripts, and
 * another parses a written ASS file back into sections and fields.
 */
#include <map>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/result_limit.h"
#include "convert/run_conversion.h"
#include "formats/ass_writer.h"
#include "formats/cue_times.h"
#include "formats/display_lines.h"
#include "formats/elrc_writer.h"
#include "formats/lrc_writer.h"
#include "formats/srt_writer.h"
#include "tests/test_text.h"
#include "timing/time_tag.h"

namespace mirelune::formats {
namespace {

using test::Visible;

// Options for every reading here: reverse mode on and MasSpeed as given. The rows show each shown
// unit taking MasSpeed ms: at 50, "ab" at 1000 gives element times 1000 and 1050 and a line end of
// 1100.
ConvertOptions AtSpeed(int MasSpeed) {
  ConvertOptions options;
  options.ReverseMode = true;
  options.MasSpeed = MasSpeed;
  return options;
}

// "ab 1000-1100 (1000 1050)" per display line, "; " between, "| " before one that opens a script line.
std::string Describe(const LyricSheet& sheet) {
  std::string out;
  // ID tags and blank times come first, before any line marker.
  for (const LyricIdTag& id : sheet.idTags) out += "[" + Visible(id.key) + ":" + Visible(id.value) + "] ";
  for (const Millis blank : sheet.blankLines) out += "blank " + std::to_string(blank) + " ";
  for (const DisplayLine& line : sheet.lines) {
    std::string text;
    std::string times;
    for (const ShownText& shown : line.texts) {
      text += Visible(shown.text);
      times += (times.empty() ? "" : " ") + std::to_string(shown.time);
    }
    // The marker follows the previous line's closing parenthesis directly, as in "(1000)| b". A ";
    // " line continues the same script line after a \n.
    out += line.opensScriptLine ? "| " : "; ";
    out += text;
    out += " " + std::to_string(line.start);
    out += "-" + std::to_string(line.end);
    out += " (" + times + ")";
  }
  return out;
}

// Worked from the rows at speed 50. In "ab\ncd" the \n itself takes one unit, so ab ends at 1100
// and cd starts at 1150. A wait stretches the line's end up to the next \n: a ends at 1050 + 500 =
// 1550, and b starts at 1600. A wait at the end of a script line adds nothing. Offset comments, an
// empty key and "// AR:y" with its space are left out. A blank-time comment may use the
// converter's spelling, so //[00:00:50] is 500 ms.
TEST(DisplayLines, SplitAtLineBreaksAndTimedAsTheHostShowsThem) {
  struct Row {
    const char* name;
    std::u16string_view script;
    std::string lines;
  };
  const Row rows[] = {
      {"split at \\n, which ends the line", u"[00:01:00]ab\\ncd\r\n",
       "| ab 1000-1100 (1000 1050); cd 1150-1250 (1150 1200)"},
      {"tags are no text; the next one ends the line", u"[00:01:00]\\s[5]ab\\e\r\n", "| ab 1000-1100 (1000 1050)"},
      {"a wait keeps the line shown until the \\n", u"[00:01:00]a\\_w[500]\\nb\r\n",
       "| a 1000-1550 (1000); b 1600-1650 (1600)"},
      {"a wait at the end is no part of the line", u"[00:01:00]a\\_w[500]\r\n", "| a 1000-1050 (1000)"},
      {"\\_q is no element", u"[00:01:00]a\\_qb\r\n", "| ab 1000-1100 (1000 1050)"},
      {"lines without text are left out", u"[00:01:00]\\n\\nab\\n\r\n", "| ab 1100-1200 (1100 1150)"},
      {"an escaped backslash shows one backslash", u"[00:01:00]\\\\x\r\n", "| \\x 1000-1100 (1000 1050)"},
      {"a surrogate pair is one element of two units", u"[00:01:00]𝄞a\r\n", "| 𝄞a 1000-1150 (1000 1100)"},
      {"a negative wait never takes words back", u"[00:01:00]a\\_w[-500]b\r\n", "| ab 1000-1050 (1000 1000)"},
      {"a negative wait before a tag never ends the line before its last word", u"[00:01:00]ab\\_w[-500]\\e\r\n",
       "| ab 1000-1050 (1000 1050)"},
      {"ID comments with any key, other plain lines left out",
       u"//ti:Song\r\n@CorviselSakuraScriptLyricsPrimary=%ILYX\r\n//note:x\r\n// AR:y\r\n//ar:Me\r\n[00:01:00]"
       u"a\r\n\r\n[00:02:00]b\r\n",
       "[ti:Song] [note:x] [ar:Me] | a 1000-1050 (1000)| b 2000-2050 (2000)"},
      {"no offset, which the times already hold; no empty key",
       u"//offset:500\r\n//OFFSET:x\r\n//:v\r\n//la:ja\r\n[00:01:00]a\r\n", "[la:ja] | a 1000-1050 (1000)"},
      {"blank timed lines from their comments, in time order, wherever they stand",
       u"//[00:05.005]\r\n[00:01:00]a\r\n//[1:02.5]\r\n//[00:00:50]\r\n",
       "blank 500 blank 5005 blank 62500 | a 1000-1050 (1000)"},
      {"a comment that is no blank timed line", u"//[00:61.00]\r\n//[00:01.00] x\r\n//[ti:x]\r\n[00:01:00]a\r\n",
       "| a 1000-1050 (1000)"},
      {"a last line without its line break", u"[00:01:00]a", "| a 1000-1050 (1000)"},
      {"past 100 minutes a wait is an element, as in the reverse mode", u"[99:59:90]ab\\_w[100]\\e\r\n",
       "| ab 5999900-6000000 (5999900 5999950)"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(Describe(ReadDisplayLines(row.script, AtSpeed(50))), row.lines) << row.name;
  }
}

TEST(DisplayLines, AgreeWithTheReverseModesElementLines) {
  // Every text element of the display lines is an element line of the reverse mode's
  // result, at the same time tag, and no other element line shows text.
  static constexpr std::u16string_view kPieces[] = {
      u"a",   u"あ",   u"𝄞",      u" ",    u"\\\\",      u"\\h",     u"\\n",    u"\\e",
      u"\\0", u"\\_q", u"\\s[5]", u"\\w3", u"\\_w[120]", u"\\_w[7]", u"\\j[x]", u"\\i[2]",
  };
  // A fixed seed, so a failing case number points at the same script on every run.
  std::mt19937 engine(20261213);
  std::size_t compared = 0;
  const auto between = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(engine); };
  for (int index = 0; index < 2000; ++index) {
    std::u16string script;
    for (int line = between(1, 4); line > 0; --line) {
      Millis time = Millis{between(0, 590000)} * 10;  // below 99 minutes: ten-character tags
      script += TimeTag(time);
      for (int piece = between(0, 12); piece > 0; --piece) script += kPieces[between(0, std::size(kPieces) - 1)];
      // One line in four is followed by an empty line.
      script += between(0, 3) == 0 ? u"\r\n\r\n" : u"\r\n";
    }
    // Speeds from 0 to 200, with TagNW on or off, so agreement is checked across both.
    ConvertOptions options = AtSpeed(between(0, 200));
    options.TagNW = between(0, 1) == 1;

    std::vector<std::u16string> fromReverse;
    const std::u16string reversed = RunConversion(script, options);
    // Collects the reverse result's element lines that show text. A line no longer than a time tag
    // has no element. Elements opening with a backslash are passed over, except an escaped
    // backslash, which is compared as the single backslash it shows.
    for (std::size_t start = 0; start < reversed.size();) {
      const std::size_t end = reversed.find(u"\r\n", start);
      const std::u16string_view line = std::u16string_view(reversed).substr(start, end - start);
      start = end + 2;
      const std::u16string_view element = line.size() > kTimeTagLength ? line.substr(kTimeTagLength) : u"";
      if (element.empty() || (element.starts_with(u'\\') && element != u"\\\\")) continue;
      fromReverse.emplace_back(line.substr(0, kTimeTagLength));
      fromReverse.back() += element == u"\\\\" ? u"\\" : element;
    }
    std::vector<std::u16string> fromLines;
    // The same shape from the display lines: each shown text behind the time tag of its start, in
    // line and text order, so the two lists compare directly.
    for (const DisplayLine& line : ReadDisplayLines(script, options).lines) {
      for (const ShownText& shown : line.texts) {
        Millis time = shown.time;
        fromLines.push_back(TimeTag(time) + std::u16string(shown.text));
      }
    }
    compared += fromLines.size();
    ASSERT_EQ(fromLines, fromReverse) << "case " << index << ", speed " << options.MasSpeed
                                      << (options.TagNW ? " TagNW" : "") << ", script «" << Visible(script) << "»";
  }
  // Without this, scripts holding too few text elements would let the comparison pass on almost
  // nothing.
  EXPECT_GT(compared, 5000U);  // the texts did hold text elements
}

TEST(DisplayLines, RefuseWhatTheReverseModeWouldRefuse) {
  // A «\j[» left open to the last line: every script line's element holds all the lines after it,
  // some 270 million code units of element lines for 90,000 of script.
  std::u16string script;
  // Each of the 6000 lines opens \j[ and the closing ] stands alone on the last line, so every
  // line lies inside one open bracket.
  for (int line = 0; line < 6000; ++line) script += u"[00:00:00]\\j[x\r\n";
  script += u"]\r\n";
  // The reading must throw ConversionTooLarge instead of building the element lines.
  EXPECT_THROW(ReadDisplayLines(script, AtSpeed(50)), ConversionTooLarge);
}

// Each row writes one sheet as LRC and Enhanced LRC at precisions 2 and 3, as SRT, and as ASS
// Dialogue lines. ASS \k counts hundredths: at speed 50 each character is \k5, and the last \k
// fills to the cue's end, so 8000 − 3050 = 4950 ms gives \k495. At speed 33 the rounded times
// 1.00, 1.03, 1.07 and 1.10 give \k3, \k4 and \k3, which add up. A blank time of 9005 ms at
// precision 2 is written 09.01.
TEST(LyricWriters, WriteEachFormat) {
  struct Row {
    const char* name;
    std::u16string_view script;
    int MasSpeed;
    std::u16string_view lrc, lrc3, elrc, elrc3, srt, assEvents;
  };
  const Row rows[] = {
      {"two script lines with ID tags", u"//ti:Song\r\n[00:01:00]ab\\ncd\r\n\r\n[00:03:00]e\r\n", 50,
       u"[ti:Song]\r\n\r\n[00:01.00]ab\r\n[00:01.15]cd\r\n\r\n[00:03.00]e\r\n",
       u"[ti:Song]\r\n\r\n[00:01.000]ab\r\n[00:01.150]cd\r\n\r\n[00:03.000]e\r\n",
       u"[ti:Song]\r\n\r\n[00:01.00]<00:01.00>a<00:01.05>b<00:01.10>\r\n[00:01.15]<00:01.15>c<00:01.20>d<00:01.25>"
       u"\r\n\r\n[00:03.00]<00:03.00>e<00:03.05>\r\n",
       u"[ti:Song]\r\n\r\n[00:01.000]<00:01.000>a<00:01.050>b<00:01.100>\r\n[00:01.150]<00:01.150>c<00:01.200>d<00:"
       u"01.250>\r\n\r\n[00:03.000]<00:03.000>e<00:03.050>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:01,150\r\nab\r\n\r\n2\r\n00:00:01,150 --> 00:00:03,000\r\ncd\r\n\r\n3\r\n00:00:03,"
       u"000 --> 00:00:08,000\r\ne\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:01.15,Default,,0,0,0,,{\\k5}a{\\k5}b{\\k5}\r\n"
       u"Dialogue: 0,0:00:01.15,0:00:03.00,Default,,0,0,0,,{\\k5}c{\\k5}d{\\k175}\r\n"
       u"Dialogue: 0,0:00:03.00,0:00:08.00,Default,,0,0,0,,{\\k5}e{\\k495}\r\n"},
      {"times off the hundredths round, and karaoke durations still add up", u"[00:01:00]abc\r\n", 33,
       u"[00:01.00]abc\r\n", u"[00:01.000]abc\r\n", u"[00:01.00]<00:01.00>a<00:01.03>b<00:01.07>c<00:01.10>\r\n",
       u"[00:01.000]<00:01.000>a<00:01.033>b<00:01.066>c<00:01.099>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:06,066\r\nabc\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:06.07,Default,,0,0,0,,{\\k3}a{\\k4}b{\\k3}c{\\k497}\r\n"},
      {"past the hour; LRC minutes grow", u"[99:59:90]ab\r\n", 50, u"[99:59.90]ab\r\n", u"[99:59.900]ab\r\n",
       u"[99:59.90]<99:59.90>a<99:59.95>b<100:00.00>\r\n", u"[99:59.900]<99:59.900>a<99:59.950>b<100:00.000>\r\n",
       u"1\r\n01:39:59,900 --> 01:40:04,950\r\nab\r\n\r\n",
       u"Dialogue: 0,1:39:59.90,1:40:04.95,Default,,0,0,0,,{\\k5}a{\\k5}b{\\k495}\r\n"},
      {"blank timed lines in time order: before the first line, before a line at the same moment, after the last",
       u"//la:ja\r\n//[00:09.005]\r\n//[00:02.00]\r\n//[00:00.50]\r\n[00:01:00]a\r\n\r\n[00:02:00]b\r\n", 50,
       u"[la:ja]\r\n\r\n[00:00.50]\r\n[00:01.00]a\r\n[00:02.00]\r\n\r\n[00:02.00]b\r\n[00:09.01]\r\n",
       u"[la:ja]\r\n\r\n[00:00.500]\r\n[00:01.000]a\r\n[00:02.000]\r\n\r\n[00:02.000]b\r\n[00:09.005]\r\n",
       u"[la:ja]\r\n\r\n[00:00.50]\r\n[00:01.00]<00:01.00>a<00:01.05>\r\n[00:02.00]\r\n\r\n[00:02.00]<00:02.00>b<00:"
       u"02.05>\r\n[00:09.01]\r\n",
       u"[la:ja]\r\n\r\n[00:00.500]\r\n[00:01.000]<00:01.000>a<00:01.050>\r\n[00:02.000]\r\n\r\n[00:02.000]<00:02."
       u"000>b<00:02.050>\r\n[00:09.005]\r\n",
       u"1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n2\r\n00:00:02,000 --> 00:00:07,000\r\nb\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\k5}a{\\k95}\r\n"
       u"Dialogue: 0,0:00:02.00,0:00:07.00,Default,,0,0,0,,{\\k5}b{\\k495}\r\n"},
      {"markup in the text", u"[00:01:00]{\\\\N}\r\n", 50, u"[00:01.00]{\\N}\r\n", u"[00:01.000]{\\N}\r\n",
       u"[00:01.00]<00:01.00>{<00:01.05>\\<00:01.10>N<00:01.15>}<00:01.20>\r\n",
       u"[00:01.000]<00:01.000>{<00:01.050>\\<00:01.100>N<00:01.150>}<00:01.200>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:06,150\r\n{\\N}\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:06.15,Default,,0,0,0,,{\\k5}\\{{\\k5}\\\u2060{\\k5}N{\\k5}\\}{\\k495}\r\n"},
      {"two one-line verses, an empty line between them in LRC", u"[00:01:00]a\r\n\r\n[00:02:00]b\r\n", 50,
       u"[00:01.00]a\r\n\r\n[00:02.00]b\r\n", u"[00:01.000]a\r\n\r\n[00:02.000]b\r\n",
       u"[00:01.00]<00:01.00>a<00:01.05>\r\n\r\n[00:02.00]<00:02.00>b<00:02.05>\r\n",
       u"[00:01.000]<00:01.000>a<00:01.050>\r\n\r\n[00:02.000]<00:02.000>b<00:02.050>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:02,000\r\na\r\n\r\n2\r\n00:00:02,000 --> 00:00:07,000\r\nb\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:02.00,Default,,0,0,0,,{\\k5}a{\\k95}\r\n"
       u"Dialogue: 0,0:00:02.00,0:00:07.00,Default,,0,0,0,,{\\k5}b{\\k495}\r\n"},
      {"a negative wait before a closing tag: the cue ends with its last word, not before",
       u"[00:01:00]ab\\_w[-500]\\e\r\n", 50, u"[00:01.00]ab\r\n", u"[00:01.000]ab\r\n",
       u"[00:01.00]<00:01.00>a<00:01.05>b<00:01.05>\r\n", u"[00:01.000]<00:01.000>a<00:01.050>b<00:01.050>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:06,050\r\nab\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:06.05,Default,,0,0,0,,{\\k5}a{\\k0}b{\\k500}\r\n"},
      {"a CR held as text stays on the line", u"[00:01:00]a\rb\r\n", 50, u"[00:01.00]a b\r\n", u"[00:01.000]a b\r\n",
       u"[00:01.00]<00:01.00>a<00:01.05> <00:01.10>b<00:01.15>\r\n",
       u"[00:01.000]<00:01.000>a<00:01.050> <00:01.100>b<00:01.150>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:06,100\r\na b\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:06.10,Default,,0,0,0,,{\\k5}a{\\k5} {\\k5}b{\\k495}\r\n"},
      {"a wait before \\n: the last syllable lasts to the \\n, an empty one to the next line",
       u"[00:01:00]a\\_w[500]\\nb\r\n", 50, u"[00:01.00]a\r\n[00:01.60]b\r\n", u"[00:01.000]a\r\n[00:01.600]b\r\n",
       u"[00:01.00]<00:01.00>a<00:01.55>\r\n[00:01.60]<00:01.60>b<00:01.65>\r\n",
       u"[00:01.000]<00:01.000>a<00:01.550>\r\n[00:01.600]<00:01.600>b<00:01.650>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:01,600\r\na\r\n\r\n2\r\n00:00:01,600 --> 00:00:06,600\r\nb\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:01.60,Default,,0,0,0,,{\\k55}a{\\k5}\r\n"
       u"Dialogue: 0,0:00:01.60,0:00:06.60,Default,,0,0,0,,{\\k5}b{\\k495}\r\n"},
      {"a late line cuts the one before; its characters after the cut are never highlighted",
       u"[00:01:00]abcd\r\n\r\n[00:01:10]x\r\n", 50, u"[00:01.00]abcd\r\n\r\n[00:01.10]x\r\n",
       u"[00:01.000]abcd\r\n\r\n[00:01.100]x\r\n",
       u"[00:01.00]<00:01.00>a<00:01.05>b<00:01.10>c<00:01.15>d<00:01.20>\r\n\r\n[00:01.10]<00:01.10>x<00:01.15>\r\n",
       u"[00:01.000]<00:01.000>a<00:01.050>b<00:01.100>c<00:01.150>d<00:01.200>\r\n\r\n[00:01.100]<00:01.100>x<00:"
       u"01.150>\r\n",
       u"1\r\n00:00:01,000 --> 00:00:01,100\r\nabcd\r\n\r\n2\r\n00:00:01,100 --> 00:00:06,100\r\nx\r\n\r\n",
       u"Dialogue: 0,0:00:01.00,0:00:01.10,Default,,0,0,0,,{\\k5}a{\\k5}b{\\k0}c{\\k0}d\r\n"
       u"Dialogue: 0,0:00:01.10,0:00:06.10,Default,,0,0,0,,{\\k5}x{\\k495}\r\n"},
  };
  for (const Row& row : rows) {
    const LyricSheet sheet = ReadDisplayLines(row.script, AtSpeed(row.MasSpeed));
    const auto expect = [&](const char* format, const std::u16string& got, std::u16string_view wanted) {
      EXPECT_EQ(got, wanted) << row.name << " as " << format << ": got «" << Visible(got) << "», wanted «"
                             << Visible(wanted) << "»";
    };
    expect("lrc", WriteLrc(sheet, 2), row.lrc);
    expect("lrc --precision 3", WriteLrc(sheet, 3), row.lrc3);
    expect("elrc", WriteElrc(sheet, 2), row.elrc);
    expect("elrc --precision 3", WriteElrc(sheet, 3), row.elrc3);
    expect("srt", WriteSrt(sheet), row.srt);
    const std::u16string ass = WriteAss(sheet);
    // Only the events are compared here, since the other ASS test reads the header. Output without
    // events compares as empty, so the mismatch still shows.
    const std::size_t events = ass.find(u"Dialogue: ");
    expect("ass", events == std::u16string::npos ? std::u16string() : ass.substr(events), row.assEvents);
  }
}

// The rows fit this rule: a cue ends when the next line in time starts, but no later than 5 s
// after its last character starts, unless a wait stretches the line's own end past that. So ab,
// with b at 1050, ends at 6050 while c waits until 9000, and a\_w[8000] ends at its \n, 9050.
// Lines are matched by time, not by file order: b at 50 ends at a's 1000.
TEST(CueTimes, StayUpUntilTheNextLineAtMostFiveSeconds) {
  struct Row {
    const char* name;
    std::u16string_view script;
    std::string cues;  // "text start-end" per display line, in the file's order
  };
  const Row rows[] = {
      {"a long gap: 5 s after the last character", u"[00:01:00]ab\r\n\r\n[00:09:00]c\r\n",
       "ab 1000-6050; c 9000-14000"},
      {"a short gap: until the next line starts", u"[00:01:00]ab\\ncd\r\n", "ab 1000-1150; cd 1150-6200"},
      {"the last line: 5 s after its last character", u"[00:01:00]ab", "ab 1000-6050"},
      {"a wait longer than 5 s keeps the line up to its \\n", u"[00:01:00]a\\_w[8000]\\nb\r\n",
       "a 1000-9050; b 9100-14100"},
      {"a line that starts late cuts the one before", u"[00:01:00]abcdef\r\n\r\n[00:01:10]x\r\n",
       "abcdef 1000-1100; x 1100-6100"},
      {"equal starts: the earlier in the file ends at once", u"[00:01:00]a\r\n\r\n[00:01:00]b\r\n",
       "a 1000-1000; b 1000-6000"},
      {"decreasing starts: the next in time cuts, not the next in the file",
       u"[00:01:00]a\\_w[-5000]\\nb\r\n\r\n[00:03:00]c\r\n", "a 1000-3000; b 50-1000; c 3000-8000"},
      {"script lines out of time order", u"[00:05:00]a\r\n\r\n[00:01:00]b\r\n", "a 5000-10000; b 1000-5000"},
  };
  for (const Row& row : rows) {
    const LyricSheet sheet = ReadDisplayLines(row.script, AtSpeed(50));
    // One end per display line, in the same order as sheet.lines.
    const std::vector<Millis> ends = CueEnds(sheet.lines);
    std::string cues;
    for (std::size_t i = 0; i < sheet.lines.size(); ++i) {
      std::string text;
      for (const ShownText& shown : sheet.lines[i].texts) text += Visible(shown.text);
      cues += (cues.empty() ? "" : "; ") + text + " " + std::to_string(sheet.lines[i].start) + "-" +
              std::to_string(ends[i]);
    }
    EXPECT_EQ(cues, row.cues) << row.name;
  }
}

// `line` cut at commas into at most `count` fields, the last taking the rest of the line
// as a subtitle reader takes the Text of a Dialogue; each field without its outer spaces.
std::vector<std::string> AssFields(std::string_view line, std::size_t count) {
  std::vector<std::string> fields;
  // Splitting stops once count − 1 fields are taken, so the last field keeps its commas:
  // AssFields("a, b ,c", 2) gives "a" and "b ,c". With count npos every comma splits.
  while (fields.size() + 1 < count && line.find(',') != std::string_view::npos) {
    fields.emplace_back(line.substr(0, line.find(',')));
    line.remove_prefix(line.find(',') + 1);
  }
  fields.emplace_back(line);
  for (std::string& field : fields) {
    // For a field of only spaces this finds npos and erases it all; the next erase then starts at
    // npos + 1, which is 0.
    field.erase(0, field.find_first_not_of(' '));
    field.erase(field.find_last_not_of(' ') + 1);
  }
  return fields;
}

TEST(LyricWriters, AssReadsAsAKaraokeFileWithAJapaneseFont) {
  // Read back as a subtitle reader reads it: sections of "Key: value" lines; each Style
  // and Dialogue holds the fields its section's Format line names.
  const std::string ass = Visible(WriteAss(ReadDisplayLines(u"[00:01:00]a,b\r\n", AtSpeed(50))));
  ASSERT_TRUE(ass.starts_with("[Script Info]␍␊")) << ass;
  // Section heading → key → value. A multimap is used because Style and Dialogue lines repeat
  // under one key.
  std::map<std::string, std::multimap<std::string, std::string>> sections;
  std::string section;
  for (std::size_t start = 0; start < ass.size();) {
    const std::size_t end = ass.find("␍␊", start);
    ASSERT_NE(end, std::string::npos) << "every line ends with CR LF: " << ass.substr(start);
    const std::string line = ass.substr(start, end - start);
    start = end + std::string_view("␍␊").size();
    if (line.starts_with('[')) {
      section = line;
    } else if (!line.empty() && !line.starts_with(';')) {
      const std::size_t colon = line.find(": ");
      ASSERT_NE(colon, std::string::npos) << line;
      sections[section].emplace(line.substr(0, colon), line.substr(colon + 2));
    }
  }
  // Expects the key exactly once in the section and returns its value, or an empty string
  // otherwise.
  const auto only = [&](const std::string& name, const std::string& key) {
    const auto& lines = sections[name];
    EXPECT_EQ(lines.count(key), 1U) << name << " " << key;
    return lines.count(key) == 1 ? lines.find(key)->second : std::string();
  };
  // Each line of `key` in section `name` as its field names and values.
  const auto records = [&](const std::string& name, const std::string& key) {
    // The Format line is split at every comma, since npos sets no limit on the count.
    const std::vector<std::string> format = AssFields(only(name, "Format"), std::string::npos);
    std::vector<std::map<std::string, std::string>> read;
    const auto [first, last] = sections[name].equal_range(key);
    for (auto line = first; line != last; ++line) {
      // Each line is cut into as many fields as Format names, so commas in the text stay in the
      // last field.
      const std::vector<std::string> fields = AssFields(line->second, format.size());
      EXPECT_EQ(fields.size(), format.size()) << name << " " << key << ": " << line->second;
      std::map<std::string, std::string>& record = read.emplace_back();
      for (std::size_t i = 0; i < std::min(fields.size(), format.size()); ++i) record[format[i]] = fields[i];
    }
    return read;
  };

  EXPECT_EQ(only("[Script Info]", "ScriptType"), "v4.00+");
  std::map<std::string, std::map<std::string, std::string>> styles;
  for (auto& style : records("[V4+ Styles]", "Style")) styles[style["Name"]] = style;
  const auto dialogues = records("[Events]", "Dialogue");
  ASSERT_EQ(dialogues.size(), 1U);
  auto dialogue = dialogues.front();
  EXPECT_EQ(dialogue["Start"], "0:00:01.00");
  EXPECT_EQ(dialogue["End"], "0:00:06.10");
  // The comma is a shown character with its own syllable: a, the comma and b start at 1000, 1050
  // and 1100. The cue ends 5 s after b, at 6100, so the last \k is 6100 − 1150 = 4950 ms.
  EXPECT_EQ(dialogue["Text"], "{\\k5}a{\\k5},{\\k5}b{\\k495}") << "the Text field is the rest of the line";
  // The style the dialogue names must be one of the styles read.
  ASSERT_EQ(styles.count(dialogue["Style"]), 1U) << "the dialogue's style " << dialogue["Style"] << " is defined";
  EXPECT_EQ(styles[dialogue["Style"]]["Fontname"], "Noto Sans CJK JP");
}

}  // namespace
}  // namespace mirelune::formats
