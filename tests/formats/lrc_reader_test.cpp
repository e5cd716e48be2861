#include "formats/lrc_reader.h"

#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/conversion_messages.h"
#include "formats/lrc_time.h"
#include "tests/test_text.h"

namespace mirelune::formats {
namespace {

using test::Visible;

TEST(LrcTime, ReadsTheSpellingsPlayersRead) {
  struct Row {
    std::u16string_view inside;
    LrcTimeKind kind;
    Millis millis;
  };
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
      {u"00:61.00", LrcTimeKind::BrokenTime, 0},
      {u"00:60.00", LrcTimeKind::BrokenTime, 0},
      {u"1:02:003.50", LrcTimeKind::BrokenTime, 0},
      {u"1:2:3:4", LrcTimeKind::BrokenTime, 0},
      {u"00:1.2345", LrcTimeKind::BrokenTime, 0},
      {u"00:123", LrcTimeKind::BrokenTime, 0},
      {u"1:60:00.00", LrcTimeKind::BrokenTime, 0},
      {u":12", LrcTimeKind::BrokenTime, 0},
      {u"12", LrcTimeKind::NotTime, 0},
      {u"ti:Song", LrcTimeKind::NotTime, 0},
      {u"", LrcTimeKind::NotTime, 0},
  };
  for (const Row& row : rows) {
    const LrcTime time = ReadLrcTime(row.inside);
    EXPECT_EQ(time.kind, row.kind) << Visible(row.inside);
    if (row.kind == LrcTimeKind::Time) {
      EXPECT_EQ(time.millis, row.millis) << Visible(row.inside);
    }
  }
  // Digits without end cannot overflow a field.
  EXPECT_EQ(ReadLrcTime(std::u16string(400, u'9') + u":00").kind, LrcTimeKind::Time);
}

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

struct ReadRow {
  const char* name;
  std::u16string_view file;
  std::u16string_view text;             // the converter's own time-tagged text
  std::vector<std::string> warnings{};  // "N: part of the message"
};

void ExpectReadings(const std::vector<ReadRow>& rows) {
  for (const ReadRow& row : rows) {
    const auto read = ReadLrc(row.file);
    ASSERT_TRUE(read.has_value()) << row.name << ": " << cli::LrcProblemText(read.error());
    EXPECT_EQ(read->text, row.text) << row.name << ": got «" << Visible(read->text) << "», wanted «"
                                    << Visible(row.text) << "»";
    EXPECT_EQ(read->warnings.size(), row.warnings.size()) << row.name;
    for (std::size_t i = 0; i < std::min(read->warnings.size(), row.warnings.size()); ++i) {
      // The command line's wording, "warning: line N: ...", read as "N: ...".
      const std::string got = cli::LrcWarningLine(read->warnings[i]).substr(std::string_view("warning: line ").size());
      EXPECT_NE(got.find(row.warnings[i]), std::string::npos) << row.name << ": warning «" << got << "»";
    }
  }
}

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

TEST(LrcReader, PutsRepeatedLinesInTimeOrderKeepingPlainLinesInPlace) {
  ExpectReadings({
      {"one entry per tag, in time order", u"[00:21.10][00:45.10]chorus\n[00:30.00]verse\n",
       u"[00:21:10]chorus\\n\r\n[00:30:00]verse\\n\r\n[00:45:10]chorus\r\n"},
      {"equal times keep the file's order", u"[00:05.00]b\n[00:05.00]a\n", u"[00:05:00]b\\n\r\n[00:05:00]a\r\n"},
      {"times alike in their low bits", u"[00:05.000]b\n[00:00.904]a\n[01:13.000]d\n[00:09.096]c\n",
       u"[00:00:90]a\\n\r\n[00:05:00]b\\n\r\n[00:09:10]c\\n\r\n[01:13:00]d\r\n"},
      {"a plain line follows the entry before it", u"title\n[00:20.00]late\n[00:10.00]early\nnote\n",
       u"title\r\n[00:10:00]early\r\nnote\r\n[00:20:00]late\r\n"},
  });
}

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

TEST(LrcReader, KeepsIdTagsAsCommentsAndAppliesTheOffset) {
  ExpectReadings({
      {"ID tags become comments", u"[ti:Sakura]\n[AR:Someone]\n[#:note]\n[00:01.00]a\n",
       u"//ti:Sakura\r\n//AR:Someone\r\n//#:note\r\n[00:01:00]a\r\n"},
      {"a positive offset shows lyrics earlier", u"[offset:+500]\n[00:01.00]a<00:02.00>b\n",
       u"[00:00:50]a\r\n[00:01:50]b\r\n"},
      {"a negative offset, spaces and any case", u"[Offset: -250 ]\n[00:01.00]a\n", u"[00:01:25]a\r\n"},
      {"the offset counts for lines before it", u"[00:01.00]a\n[offset:1000]\n", u"[00:00:00]a\r\n"},
      {"brackets with words are plain lines", u"[Chorus]\n[00:01.00]a\n", u"[Chorus]\r\n[00:01:00]a\r\n"},
  });
}

TEST(LrcReader, WarnsAboutAwkwardInputAndGoesOn) {
  ExpectReadings({
      {"seconds out of range keep the line as text",
       u"[00:01.00]a\n[00:61.00]b\n",
       u"[00:01:00]a\r\n[00:61.00]b\r\n",
       {"2: [00:61.00] is no valid time; the line is kept as text"}},
      {"seconds of exactly 60, or of three digits, keep the line as text",
       u"[00:60.00]a\n[1:02:003.50]b\n",
       u"[00:60.00]a\r\n[1:02:003.50]b\r\n",
       {"1: [00:60.00] is no valid time", "2: [1:02:003.50] is no valid time"}},
      {"four fields", u"[1:2:3:4]x\n", u"[1:2:3:4]x\r\n", {"1: [1:2:3:4] is no valid time"}},
      {"a broken second tag stays in the text",
       u"[00:01.00][00:99.00]x\n",
       u"[00:01:00][00:99.00]x\r\n",
       {"1: [00:99.00] is no valid time; it is kept in the line's text"}},
      {"a broken word tag stays in the text",
       u"[00:01.00]a<00:70.00>b\n",
       u"[00:01:00]a<00:70.00>b\r\n",
       {"1: <00:70.00> is no valid time"}},
      {"a time before 0 after the offset becomes 0",
       u"[offset:2000]\n[00:01.00]a\n[00:03.00]b\n",
       u"[00:00:00]a\\n\r\n[00:01:00]b\r\n",
       {"2: [00:01.00] falls before 0 after the offset of 2000 ms"}},
      {"an offset that is no number stays a comment",
       u"[offset:soon]\n",
       u"//offset:soon\r\n",
       {"1: the offset soon is no number"}},
      {"warnings come in line order, whichever pass finds them",
       u"[00:09.00]x<00:01.00>y\n[00:61.00]a\n[offset:5000]\n[00:01.00]b\n",
       u"[00:00:00]b\\n\r\n[00:04:00]x\r\n[00:00:00]y\r\n[00:61.00]a\r\n",
       {"1: <00:01.00> falls before 0", "2: [00:61.00]", "4: [00:01.00] falls before 0"}},
  });
}

TEST(LrcReader, RefusesTimesNoTimeTagCanHold) {
  struct Row {
    const char* name;
    std::u16string_view file;
    std::size_t line;
    std::string_view message;
  };
  const Row rows[] = {
      {"100 minutes", u"[00:01.00]a\n[100:00.00]b\n", 2, "[100:00.00] is 100 minutes or more"},
      {"rounding up to 100 minutes", u"[99:59.995]b\n", 1, "100 minutes or more"},
      {"a word past 100 minutes", u"[99:00.00]a<100:00.00>b\n", 1, "<100:00.00>"},
      {"hours", u"[2:00:00.00]x\n", 1, "[2:00:00.00]"},
      {"an offset moving a time past it", u"[offset:-60000]\n[99:00.00]x\n", 2, "after the offset"},
  };
  for (const Row& row : rows) {
    const auto read = ReadLrc(row.file);
    ASSERT_FALSE(read.has_value()) << row.name;
    EXPECT_EQ(read.error().line, row.line) << row.name;
    const std::string message = cli::LrcProblemText(read.error());
    EXPECT_NE(message.find(row.message), std::string::npos) << row.name << ": " << message;
  }
  EXPECT_TRUE(ReadLrc(u"[99:59.99]a\n").has_value());
}

}  // namespace
}  // namespace mirelune::formats
