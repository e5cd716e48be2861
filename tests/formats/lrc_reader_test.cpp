/*
 * Checks how LRC text is read. ReadLrcTime classifies what stands inside a tag's brackets,
 * AppendLrcTime writes milliseconds back as an LRC time, and ReadLrc turns a whole file into the
 * converter's own time-tagged text plus a list of warnings. Most ReadLrc tests are tables handed
 * to ExpectReadings, which wants the produced text exactly and each warning only by a fragment of
 * its command-line wording. Two tests look past the text: one feeds a reading to RunConversion to
 * see the forward mode keep every time tag after a comment, and one asks WrittenTag for the tag
 * each output line had in the file.
 */
#include "formats/lrc_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/conversion_messages.h"
#include "convert/run_conversion.h"
#include "formats/lrc_time.h"
#include "tests/test_text.h"

namespace mirelune::formats {
namespace {

using test::Visible;

// Each row pairs bracket contents with what ReadLrcTime must make of them: Time, BrokenTime for
// something shaped like a time that does not read, or NotTime for anything else, ID tags included.
// Three fields without a fraction end in hundredths, so "00:01:45" is 1000 + 450 = 1450 ms. With a
// fraction, the first of three fields is hours, so "1:02:03.50" is 3600000 + 120000 + 3500 =
// 3723500 ms. Minutes have no bound: "123:00.00" is 123 × 60000 = 7380000.
TEST(LrcTime, ReadsTheSpellingsPlayersRead) {
  struct Row {
    std::u16string_view inside;
    LrcTimeKind kind;
    Millis millis;
    LrcTimeForm form = LrcTimeForm::Standard;
  };
  // The broken rows mark the limits: a letter among digits, a trailing comma, three-digit seconds,
  // four fields, four fraction digits, empty minutes and minutes of 60 under hours. A bare "12"
  // and "10." are NotTime, while "10.00" reads as seconds alone.
  const Row rows[] = {
      {u"00:12.34", LrcTimeKind::Time, 12340},
      {u"0:05", LrcTimeKind::Time, 5000},
      {u"01:02.5", LrcTimeKind::Time, 62500},
      {u"00:00.05", LrcTimeKind::Time, 50},
      {u"00:00.045", LrcTimeKind::Time, 45},
      {u"00:01:45", LrcTimeKind::Time, 1450},
      {u"01:23:45", LrcTimeKind::Time, 83450},
      {u"  00:01.00 ", LrcTimeKind::Time, 1000},
      {u"123:00.00", LrcTimeKind::Time, 7380000},
      {u"1:02:03.50", LrcTimeKind::Time, 3723500},
      {u"00:61.00", LrcTimeKind::Time, 61000, LrcTimeForm::SecondsPast59},
      {u"00:60.00", LrcTimeKind::Time, 60000, LrcTimeForm::SecondsPast59},
      {u"01:05,50", LrcTimeKind::Time, 65500, LrcTimeForm::CommaFraction},
      {u"10.00", LrcTimeKind::Time, 10000, LrcTimeForm::SecondsOnly},
      {u" 75.5 ", LrcTimeKind::Time, 75500, LrcTimeForm::SecondsOnly},
      {u"00:1O.00", LrcTimeKind::BrokenTime, 0},
      {u"00:07.0x", LrcTimeKind::BrokenTime, 0},
      {u"00:01,", LrcTimeKind::BrokenTime, 0},
      {u"1:02:003.50", LrcTimeKind::BrokenTime, 0},
      {u"1:2:3:4", LrcTimeKind::BrokenTime, 0},
      {u"00:1.2345", LrcTimeKind::BrokenTime, 0},
      {u"00:123", LrcTimeKind::BrokenTime, 0},
      {u"1:60:00.00", LrcTimeKind::BrokenTime, 0},
      {u":12", LrcTimeKind::BrokenTime, 0},
      {u"12", LrcTimeKind::NotTime, 0},
      {u"ti:Song", LrcTimeKind::NotTime, 0},
      {u"ar:Band 2", LrcTimeKind::NotTime, 0},
      {u"10.", LrcTimeKind::NotTime, 0},
      {u"", LrcTimeKind::NotTime, 0},
  };
  // Milliseconds and form are compared only for Time rows; the 0 the other rows hold is never
  // checked.
  for (const Row& row : rows) {
    const LrcTime time = ReadLrcTime(row.inside);
    EXPECT_EQ(time.kind, row.kind) << Visible(row.inside);
    if (row.kind == LrcTimeKind::Time) {
      EXPECT_EQ(time.millis, row.millis) << Visible(row.inside);
      EXPECT_EQ(time.form, row.form) << Visible(row.inside);
    }
  }
  // Digits without end cannot overflow a field.
  EXPECT_EQ(ReadLrcTime(std::u16string(400, u'9') + u":00").kind, LrcTimeKind::Time);
}

// The rows expect rounding to the precision's unit with halves going up, and the carry goes as far
// as needed: 1235 ms at precision 2 writes .24, and 59995 ms writes 01:00.00. Minutes take at
// least two digits and grow past them, so 6000000 ms is 100:00.00.
TEST(LrcTime, WritesHundredthsWithCarryAndMinutesAsWideAsNeeded) {
  struct Row {
    Millis millis;
    int precision;
    std::u16string_view written;
  };
  const Row rows[] = {
      {0, 2, u"00:00.00"},      {12340, 2, u"00:12.34"},     {1234, 2, u"00:01.23"},     {1235, 2, u"00:01.24"},
      {59995, 2, u"01:00.00"},  {3599995, 2, u"60:00.00"},   {6000000, 2, u"100:00.00"}, {1234, 3, u"00:01.234"},
      {59999, 3, u"00:59.999"}, {7380045, 3, u"123:00.045"},
  };
  for (const Row& row : rows) {
    std::u16string out;
    AppendLrcTime(out, row.millis, row.precision);
    EXPECT_EQ(out, row.written) << row.millis << " at precision " << row.precision;
  }
}

// One ReadLrc case: a name for failure messages, the LRC source, the exact text expected and, in
// order, one fragment per expected warning; a row that gives no warnings expects none.
struct ReadRow {
  const char* name;
  std::u16string_view file;
  std::u16string_view text;             // the converter's own time-tagged text
  std::vector<std::string> warnings{};  // "N: part of the message"
};

void ExpectReadings(const std::vector<ReadRow>& rows) {
  for (const ReadRow& row : rows) {
    const auto read = ReadLrc(row.file);
    EXPECT_EQ(read.text, row.text) << row.name << ": got «" << Visible(read.text) << "», wanted «" << Visible(row.text)
                                   << "»";
    EXPECT_EQ(read.warnings.size(), row.warnings.size()) << row.name;
    // The count is checked first, then only the pairs both lists hold, so a missing or extra
    // warning is reported without reading past either vector.
    for (std::size_t i = 0; i < std::min(read.warnings.size(), row.warnings.size()); ++i) {
      // The command line's wording, "warning: line N: ...", read as "N: ...".
      const std::string got = cli::LrcWarningLine(read.warnings[i]).substr(std::string_view("warning: line ").size());
      // A row's fragment need only appear somewhere in the message, so rows may quote just its
      // start, as the row for a tag without its ] does.
      EXPECT_NE(got.find(row.warnings[i]), std::string::npos) << row.name << ": warning «" << got << "»";
    }
  }
}

// The rows set the output shape. Every tag becomes [mm:ss:xx] with hundredths after the second
// colon, and every line ends in CR LF. A timed line followed directly by another carries a literal
// \n before its CR LF; an empty line or the file's end leaves it out. In the pause row,
// "[00:02.00]" alone gives both a comment "//[00:02.00]" at the head and an empty timed line in
// its place.
TEST(LrcReader, TurnsLinesIntoTimeTaggedText) {
  ExpectReadings({
      {"consecutive lines break with \\n", u"[00:01.00]abc\n[00:02.50]de\n", u"[00:01:00]abc\\n\r\n[00:02:50]de\r\n"},
      {"CR LF, CR and a final line without a break", u"[00:01.00]a\r\n[00:02.00]b\r[00:03.00]c",
       u"[00:01:00]a\\n\r\n[00:02:00]b\\n\r\n[00:03:00]c\r\n"},
      {"a byte-order mark is no text", u"\uFEFF[00:01.00]a\n", u"[00:01:00]a\r\n"},
      {"empty lines stay and end the \\n run", u"[00:01.00]a\n\n[00:05.00]b\n", u"[00:01:00]a\r\n\r\n[00:05:00]b\r\n"},
      {"mm:ss without a fraction, three-digit fraction rounded as time tags are", u"[01:02]a\n[01:03.045]b\n",
       u"[01:02:00]a\\n\r\n[01:03:05]b\r\n"},
      {"the converter's own time tags read as always", u"[00:01:00]abc\n[00:02:00]de\n",
       u"[00:01:00]abc\\n\r\n[00:02:00]de\r\n"},
      {"hours", u"[0:01:02.50]a\n", u"[01:02:50]a\r\n"},
      {"the converter's own tag with seconds past 59 reads as the converter reads it", u"[00:75:00]a\n",
       u"[01:15:00]a\r\n"},
      {"spaces inside the brackets", u"[ 00:01.00 ]a\n", u"[00:01:00]a\r\n"},
      {"a time-tagged line without text is a pause, its moment a comment at the head",
       u"[00:01.00]a\n[00:02.00]\n[00:03.00]b\n", u"//[00:02.00]\r\n[00:01:00]a\\n\r\n[00:02:00]\r\n[00:03:00]b\r\n"},
  });
}

// Comments for blank timed lines follow the ID tag comments and are sorted by time. They keep the
// file's milliseconds while the timed line rounds: 00:05.005 stays //[00:05.005] but the line
// becomes [00:05:01]. The offset moves both, so [offset:500] turns 00:02.00 into //[00:01.50].
TEST(LrcReader, KeepsBlankTimedLinesAsCommentsAfterTheHead) {
  ExpectReadings({
      {"after the ID tags, in time order, milliseconds kept",
       u"[ti:x]\n[00:09.00]b\n[00:05.005]\n[00:01.00]a\n[00:03.50]\n",
       u"//ti:x\r\n//[00:03.50]\r\n//[00:05.005]\r\n[00:01:00]a\\n\r\n[00:03:50]\r\n[00:05:01]\r\n[00:09:00]b\r\n"},
      {"moved by the offset, like the lines", u"[offset:500]\n[00:01.00]a\n[00:02.00]\n",
       u"//[00:01.50]\r\n[00:00:50]a\\n\r\n[00:01:50]\r\n"},
      {"one per tag", u"[00:01.00][00:04.00]\n[00:02.00]a\n",
       u"//[00:01.00]\r\n//[00:04.00]\r\n[00:01:00]\r\n[00:02:00]a\\n\r\n[00:04:00]\r\n"},
      {"word tags with no word between them show nothing either", u"[00:01.00]<00:01.00><00:01.50>\n",
       u"//[00:01.00]\r\n[00:01:00]\r\n"},
      {"spaces are text the line shows", u"[00:01.00] \n", u"[00:01:00] \r\n"},
  });
}

// Every backslash in lyric text is doubled, so a\w9b in the file becomes a\\w9b in the text. A
// trailing backslash is doubled before the \n is added, and an ID tag's value, which lands in a
// comment, keeps its single backslash.
TEST(LrcReader, KeepsBackslashesAsText) {
  ExpectReadings({
      {"a wait tag's spelling", u"[00:01.00]a\\w9b\n", u"[00:01:00]a\\\\w9b\r\n"},
      {"a line break's spelling", u"[00:01.00]Hello \\n world\n", u"[00:01:00]Hello \\\\n world\r\n"},
      {"two in a row, and one at the end before the line's \\n", u"[00:01.00]\\\\x\\\n[00:02.00]y\n",
       u"[00:01:00]\\\\\\\\x\\\\\\n\r\n[00:02:00]y\r\n"},
      {"in each word of an enhanced line", u"[00:01.00]<00:01.00>a\\<00:01.50>\\_q\n",
       u"[00:01:00]a\\\\\r\n[00:01:50]\\\\_q\r\n"},
      {"an ID tag's value is a comment, not script", u"[ti:AC\\DC]\n[00:01.00]a\n", u"//ti:AC\\DC\r\n[00:01:00]a\r\n"},
  });
}

// A line with several tags yields one entry per tag, and all entries are sorted by time, with
// equal times keeping file order. The low-bits row wants 904, 5000, 9096, then 73000 ms. A plain
// line stays after the entry that preceded it in the file: "note" follows "early" and lands before
// the 00:20 entry, after an empty line.
TEST(LrcReader, PutsRepeatedLinesInTimeOrderKeepingPlainLinesInPlace) {
  ExpectReadings({
      {"one entry per tag, in time order", u"[00:21.10][00:45.10]chorus\n[00:30.00]verse\n",
       u"[00:21:10]chorus\\n\r\n[00:30:00]verse\\n\r\n[00:45:10]chorus\r\n"},
      {"equal times keep the file's order", u"[00:05.00]b\n[00:05.00]a\n", u"[00:05:00]b\\n\r\n[00:05:00]a\r\n"},
      {"times alike in their low bits", u"[00:05.000]b\n[00:00.904]a\n[01:13.000]d\n[00:09.096]c\n",
       u"[00:00:90]a\\n\r\n[00:05:00]b\\n\r\n[00:09:10]c\\n\r\n[01:13:00]d\r\n"},
      {"a plain line follows the entry before it",
       u"title\n[00:20.00]late\n[00:10.00]early\nnote\n",
       u"//title\r\n[00:10:00]early\r\n\r\n//note\r\n[00:20:00]late\r\n",
       {"1: \"title\" does not start with a time tag", "4: \"note\""}},
  });
}

// Each word tag starts a new timed line. Words of one lyric line are joined by plain CR LF without
// \n, and only the last word carries \n when another lyric line follows. A final tag with nothing
// after it is dropped, and text before the first word tag takes the line's own time.
TEST(LrcReader, SplitsEnhancedLinesIntoWords) {
  ExpectReadings({
      {"one line per word, the last tag dropped", u"[00:10.00]<00:10.00>He<00:10.50>llo <00:11.20>you<00:12.00>\n",
       u"[00:10:00]He\r\n[00:10:50]llo \r\n[00:11:20]you\r\n"},
      {"text before the first word starts at the line's time", u"[00:10.00]Oh <00:11.00>yes\n[00:13.00]no\n",
       u"[00:10:00]Oh \r\n[00:11:00]yes\\n\r\n[00:13:00]no\r\n"},
      {"angle brackets that are no time stay text", u"[00:01.00]<3 <b>x\n", u"[00:01:00]<3 <b>x\r\n"},
      {"a word tag with nothing after it ends the words", u"[00:01.00]<00:01.00>a<00:01.50><00:02.00>b\n",
       u"[00:01:00]a\r\n[00:02:00]b\r\n"},
  });
}

// ID tags become comments without brackets, keeping the key's case, and the offset applies to the
// whole file. A positive offset moves times earlier: +500 turns 01.00 into [00:00:50]. A negative
// one moves them later: -250 gives [00:01:25]. Brackets around words with no colon stay a comment
// with their brackets, and a warning is given.
TEST(LrcReader, KeepsIdTagsAsCommentsAndAppliesTheOffset) {
  ExpectReadings({
      {"ID tags become comments", u"[ti:Sakura]\n[AR:Someone]\n[#:note]\n[00:01.00]a\n",
       u"//ti:Sakura\r\n//AR:Someone\r\n//#:note\r\n[00:01:00]a\r\n"},
      {"a positive offset shows lyrics earlier", u"[offset:+500]\n[00:01.00]a<00:02.00>b\n",
       u"[00:00:50]a\r\n[00:01:50]b\r\n"},
      {"a negative offset, spaces and any case", u"[Offset: -250 ]\n[00:01.00]a\n", u"[00:01:25]a\r\n"},
      {"the offset counts for lines before it", u"[00:01.00]a\n[offset:1000]\n", u"[00:00:00]a\r\n"},
      {"brackets with words are no ID tag",
       u"[Chorus]\n[00:01.00]a\n",
       u"//[Chorus]\r\n[00:01:00]a\r\n",
       {"1: \"[Chorus]\" does not start with a time tag; it is kept as a comment"}},
  });
}

// Whatever is no lyric line becomes a comment after an empty line, which closes the block
// before it: the forward mode keeps the time tag of every timed line after it.
TEST(LrcReader, KeepsWhatIsNoLyricLineAsACommentOutsideAnyBlock) {
  // The long-line row shows the quoting limit: a line of 70 z's is quoted as 60 z's followed by
  // "...". A line already opening with //, and a line of only spaces and tabs, give no warning.
  ExpectReadings({
      {"text without a time tag",
       u"[00:01.00]a\njunk\n[00:02.00]b\n[00:03.00]c\n",
       u"[00:01:00]a\r\n\r\n//junk\r\n[00:02:00]b\\n\r\n[00:03:00]c\r\n",
       {"2: \"junk\" does not start with a time tag; it is kept as a comment"}},
      {"an ID tag among the lyrics",
       u"[00:01.00]a\n[ar:X]\n[00:02.00]b\n",
       u"[00:01:00]a\r\n\r\n//ar:X\r\n[00:02:00]b\r\n",
       {"2: [ar:X] is an ID tag among the lyrics"}},
      {"a broken tag warns once", u"[00:1O.00]x\n", u"//[00:1O.00]x\r\n", {"1: [00:1O.00] is no valid time"}},
      {"a tag without its ]",
       u"[00:01.00]a\n[00:02.00b\n",
       u"[00:01:00]a\r\n\r\n//[00:02.00b\r\n",
       {"2: \"[00:02.00b\" does not start"}},
      {"an ID tag before the time tag",
       u"[offset:102][00:01.50]x\n",
       u"//[offset:102][00:01.50]x\r\n",
       {"1: \"[offset:102][00:01.50]x\" does not start"}},
      {"a long line is quoted cut",
       u"[00:01.00]a\n" + std::u16string(70, u'z') + u"\n",
       u"[00:01:00]a\r\n\r\n//" + std::u16string(70, u'z') + u"\r\n",
       {"2: \"" + std::string(60, 'z') + "...\""}},
      {"a comment stays as written, without a warning", u"[00:01.00]a\n//note\n//more\n[00:02.00]b\n",
       u"[00:01:00]a\r\n\r\n//note\r\n//more\r\n[00:02:00]b\r\n"},
      {"a line of spaces is an empty line", u"[00:01.00]a\n \t\n[00:02.00]b\n", u"[00:01:00]a\r\n\r\n[00:02:00]b\r\n"},
  });
}

TEST(LrcReader, ForwardModeKeepsTheTimeOfEveryLineAfterAComment) {
  // The reader puts an empty line before each comment; the expected converted text has none of
  // them, yet all three lyric lines keep their tags.
  const LrcText read = ReadLrc(u"[00:01.00]a\njunk\n[00:02.00]b\n[ar:X]\n[00:03.00]c\n");
  EXPECT_EQ(Visible(RunConversion(read.text, ConvertOptions{})),
            Visible(u"[00:01:00]a\r\n//junk\r\n[00:02:00]b\r\n//ar:X\r\n[00:03:00]c\r\n"));
}

// What the late-line warnings quote: each line's tag as the file writes it.
TEST(LrcReader, KeepsTheWrittenTagOfEachLine) {
  const LrcText read = ReadLrc(u"[00:01.00]a<00:02.00>b\njunk\n[00:03,00]c\n");
  ASSERT_EQ(Visible(read.text), Visible(u"[00:01:00]a\r\n[00:02:00]b\r\n\r\n//junk\r\n[00:03:00]c\r\n"));
  // One entry per output line. The word line keeps its angle brackets, the empty line and the
  // comment have no tag, and the comma spelling is returned as written although the text shows
  // [00:03:00].
  const std::u16string_view tags[] = {u"[00:01.00]", u"<00:02.00>", u"", u"", u"[00:03,00]"};
  for (std::size_t line = 0; line < std::size(tags); ++line) {
    EXPECT_EQ(WrittenTag(read, line), tags[line]) << "line " << line;
  }
}

// Each row is a deviation that is read anyway, with one warning. With several offsets only the
// last counts: 1000 − 250 = 750 ms, written [00:00:75]. A word tag earlier than the one before it
// stays in file order.
TEST(LrcReader, ReadsWhatRealFilesWriteWithAWarning) {
  ExpectReadings({
      {"a comma before the fraction", u"[01:05,50]a\n", u"[01:05:50]a\r\n", {"1: [01:05,50] has a comma"}},
      {"seconds alone", u"[10.00]a\n", u"[00:10:00]a\r\n", {"1: [10.00] has no minutes; it is read as seconds"}},
      {"seconds past 59", u"[00:61.00]a\n", u"[01:01:00]a\r\n", {"1: [00:61.00] has 60 seconds or more"}},
      {"line tags in mid-line are word times",
       u"[00:05.000] hello [00:06.000] world\n",
       u"[00:05:00] hello \r\n[00:06:00] world\r\n",
       {"1: [00:06.000] stands in mid-line; it is read as a word time"}},
      {"a word tag closed by ]",
       u"[00:13.00]a<00:13.36]b\n",
       u"[00:13:00]a\r\n[00:13:36]b\r\n",
       {"1: <00:13.36] opens with < and closes with ]"}},
      {"several offsets: the last counts",
       u"[offset:100]\n[offset:250]\n[00:01.00]a\n",
       u"[00:00:75]a\r\n",
       {"1: the offset 100 does not count: a later [offset:] tag overrides it, and 250 ms counts"}},
      {"a word tag that goes back",
       u"[00:10.00]a<00:11.00>b<00:10.27>c\n",
       u"[00:10:00]a\r\n[00:11:00]b\r\n[00:10:27]c\r\n",
       {"1: <00:10.27> is earlier than the time tag before it"}},
  });
}

// A broken first tag keeps the whole line as a comment, while a broken later tag stays in the
// text. With [offset:2000], 01.00 would fall to −1000 and becomes 0; 03.00 becomes 1000. In the
// last row the 5000 offset reaches every line, and the warnings come sorted by line.
TEST(LrcReader, WarnsAboutAwkwardInputAndGoesOn) {
  ExpectReadings({
      {"seconds of three digits keep the line as a comment",
       u"[1:02:003.50]b\n",
       u"//[1:02:003.50]b\r\n",
       {"1: [1:02:003.50] is no valid time; the line is kept as a comment"}},
      {"four fields", u"[1:2:3:4]x\n", u"//[1:2:3:4]x\r\n", {"1: [1:2:3:4] is no valid time"}},
      {"a broken second tag stays in the text",
       u"[00:01.00][00:1O.00]x\n",
       u"[00:01:00][00:1O.00]x\r\n",
       {"1: [00:1O.00] is no valid time; it is kept in the line's text"}},
      {"a broken word tag stays in the text",
       u"[00:01.00]a<00:07.0x>b\n",
       u"[00:01:00]a<00:07.0x>b\r\n",
       {"1: <00:07.0x> is no valid time"}},
      {"a time before 0 after the offset becomes 0",
       u"[offset:2000]\n[00:01.00]a\n[00:03.00]b\n",
       u"[00:00:00]a\\n\r\n[00:01:00]b\r\n",
       {"2: [00:01.00] falls before 0 after the offset of 2000 ms"}},
      {"an offset that is no number stays a comment",
       u"[offset:soon]\n",
       u"//offset:soon\r\n",
       {"1: the offset soon is no number"}},
      {"warnings come in line order, whichever pass finds them",
       u"[00:09.00]x<00:01.00>y\n[00:1O.00]a\n[offset:5000]\n[00:01.00]b\n",
       u"[00:00:00]b\\n\r\n[00:04:00]x\r\n[00:00:00]y\r\n\r\n//[00:1O.00]a\r\n",
       {"1: <00:01.00> is earlier", "1: <00:01.00> falls before 0", "2: [00:1O.00]", "4: [00:01.00] falls before 0"}},
  });
}

// A time of 100 minutes or more drops its whole line with a warning. 99:59.995 rounds up to
// 100:00.00 and is dropped, 2:00:00.00 is 120 minutes, and [offset:-60000] pushes 99:00.00 to
// exactly 100; 99:59.99 is kept.
TEST(LrcReader, LeavesOutLinesNoTimeTagCanHoldAndReadsTheRest) {
  ExpectReadings({
      {"100 minutes",
       u"[00:01.00]a\n[100:00.00]b\n",
       u"[00:01:00]a\r\n",
       {"2: [100:00.00] is 100 minutes or more, which no time tag can hold; the line is left out"}},
      {"rounding up to 100 minutes", u"[99:59.995]b\n[00:01.00]a\n", u"[00:01:00]a\r\n", {"1: [99:59.995]"}},
      {"a word past 100 minutes leaves out its line",
       u"[99:00.00]a<100:00.00>b\n[00:01.00]c\n",
       u"[00:01:00]c\r\n",
       {"1: <100:00.00> is 100 minutes"}},
      {"hours", u"[2:00:00.00]x\n", u"", {"1: [2:00:00.00]"}},
      {"an offset moving a time past it",
       u"[offset:-60000]\n[99:00.00]x\n",
       u"",
       {"2: [99:00.00] after the offset of -60000 ms is 100 minutes"}},
      {"the lines after a left-out line stay",
       u"[00:01.00]a\n[100:00.00]b\nnote\n",
       u"[00:01:00]a\r\n\r\n//note\r\n",
       {"2: [100:00.00]", "3: \"note\""}},
      {"just below", u"[99:59.99]a\n", u"[99:59:99]a\r\n"},
  });
}

}  // namespace
}  // namespace mirelune::formats
