/*
 * Tests the lyrics header stage in two forms and the helpers that read the header. The whole-text
 * form is Conversion::AddQTag. The streaming form is HeaderStageInParts, which must write the same
 * output for every three-way cut of the input. The helpers are FindLyricsHeader, QTagLeadsMarker,
 * LyricsHeaderAsksForQTag and LyricsHeaderLacksMarker. Rows are written with K for the header key
 * and expanded by WithKey, so one table drives both stage forms.
 */
#include "convert/lyrics_header.h"

#include <string>

#include <gtest/gtest.h>

#include "convert/conversion.h"
#include "tests/test_text.h"

namespace mirelune {
namespace {

using test::Visible;

// K stands for the header key in the rows below.
std::u16string WithKey(std::u16string_view pattern) {
  std::u16string text;
  for (const char16_t c : pattern) {
    // Every K in the pattern becomes the key, so a row cannot hold a literal K anywhere in its
    // text.
    if (c == u'K') {
      text += kHeaderKey;
    } else {
      text += c;
    }
  }
  return text;
}

// QTag is the option the stage runs with; input and expected are K patterns, expanded before use.
struct HeaderStageRow {
  const char* name;
  bool QTag;
  std::u16string_view input;
  std::u16string_view expected;
};
// Each row maps an input to its stage output. With QTag set and no header, "abc\r\n" gains the
// default header line after it. With QTag clear, the same text passes unchanged. A header on the
// first line comes out with a CR LF written before it.
constexpr HeaderStageRow kHeaderStageRows[] = {
    {"no header: the default one", true, u"abc\r\n", u"abc\r\nK\\_q%ILYX\\e\r\n"},
    {"inserted", true, u"x\r\nK%ILYX\\e\r\n", u"x\r\nK\\_q%ILYX\\e\r\n"},
    {"already there", true, u"x\r\nK\\_q%ILYX\\e\r\n", u"x\r\nK\\_q%ILYX\\e\r\n"},
    {"one after the marker does not count", true, u"x\r\nK%ILYX\\_q\r\n", u"x\r\nK\\_q%ILYX\\_q\r\n"},
    {"no marker: the failure line", true, u"x\r\nK\\e\r\n",
     u"x\r\nK\\e\r\n// Mireluneエラー(\\_qタグ処理に失敗しました)\r\n"},
    {"first line, set", true, u"K%ILYX\r\nabc\r\n", u"\r\nK\\_q%ILYX\r\nabc\r\n"},
    {"first line, clear", false, u"K%ILYX\r\nabc\r\n", u"\r\nK%ILYX\r\nabc\r\n"},
    {"removed", false, u"x\r\nK\\_q%ILYX\\e\r\n", u"x\r\nK%ILYX\\e\r\n"},
    {"removed from within the value", false, u"x\r\nKa\\_qb%ILYX\r\n", u"x\r\nKab%ILYX\r\n"},
    {"after the marker stays", false, u"x\r\nK%ILYX\\_q\r\n", u"x\r\nK%ILYX\\_q\r\n"},
    {"no marker stays", false, u"x\r\nK\\_q\r\n", u"x\r\nK\\_q\r\n"},
    {"no header, clear", false, u"abc\r\n", u"abc\r\n"},
    {"only the first header", true, u"x\r\nK%ILYX\r\nK%ILYX\r\n", u"x\r\nK\\_q%ILYX\r\nK%ILYX\r\n"},
    {"only the first header, clear", false, u"x\r\nK\\_q%ILYX\r\nK\\_q%ILYX\r\n", u"x\r\nK%ILYX\r\nK\\_q%ILYX\r\n"},
    {"a space before the key", true, u" K%ILYX\r\n", u" K%ILYX\r\nK\\_q%ILYX\\e\r\n"},
    {"the marker on the next line is not the value's", true, u"x\r\nK\\e\r\n%ILYX\r\n",
     u"x\r\nK\\e\r\n%ILYX\r\n// Mireluneエラー(\\_qタグ処理に失敗しました)\r\n"},
    {"no line break at the end", true, u"x\r\nK%ILYX", u"x\r\nK\\_q%ILYX"},
};

TEST(AddQTag, PutsTheNoWaitTagIntoTheHeaderOrTakesItOut) {
  for (const HeaderStageRow& row : kHeaderStageRows) {
    ConvertOptions options;
    options.QTag = row.QTag;
    Conversion conversion(options, ResultLimit(0));
    EXPECT_EQ(Visible(conversion.AddQTag(WithKey(row.input))), Visible(WithKey(row.expected))) << row.name;
  }
}

// Cut into three parts anywhere, a result goes through the stage in parts as it goes whole.
TEST(HeaderStageInParts, WritesWhatTheStageWritesForTheWhole) {
  for (const HeaderStageRow& row : kHeaderStageRows) {
    const std::u16string input = WithKey(row.input);
    const std::u16string expected = WithKey(row.expected);
    // Both cut points run up to and including size, so any part may be empty. An input of 3 units
    // gives 10 cut pairs.
    for (std::size_t first = 0; first <= input.size(); ++first) {
      for (std::size_t second = first; second <= input.size(); ++second) {
        // A fresh stage per cut pair, since one stage carries state from part to part.
        HeaderStageInParts stage(row.QTag);
        std::u16string written;
        for (const std::u16string_view part :
             {std::u16string_view(input).substr(0, first), std::u16string_view(input).substr(first, second - first),
              std::u16string_view(input).substr(second)}) {
          // Only a plain part may be offered to TakeAsItIs, because && skips the call otherwise. A
          // part the stage takes is copied as it stands; any other goes through Add, whose return
          // is what gets written.
          if (HeaderStageInParts::IsPlain(part) && stage.TakeAsItIs(part)) {
            written += part;
          } else {
            written += stage.Add(std::u16string(part));
          }
        }
        // Finish follows the last part, and what it returns completes the output compared below.
        written += stage.Finish();
        // ASSERT stops this row at the first mismatching cut; the message names both cut points.
        ASSERT_EQ(Visible(written), Visible(expected)) << row.name << ", cut at " << first << " and " << second;
        // WritesFailureLine must agree with whether the expected output holds the failure text.
        EXPECT_EQ(stage.WritesFailureLine(), expected.find(kHeaderFailure) != std::u16string::npos) << row.name;
      }
    }
  }
}

TEST(AddQTag, TheKeyMatchesExactly) {
  ConvertOptions options;
  options.QTag = true;
  Conversion conversion(options, ResultLimit(0));
  // A key with a lower-case first letter is not the header, so the default header is appended as
  // if none were there.
  const std::u16string lowerCase = u"@corviselSakuraScriptLyricsPrimary=%ILYX\r\n";
  EXPECT_EQ(Visible(conversion.AddQTag(lowerCase)), Visible(lowerCase + std::u16string(kDefaultHeader) + u"\r\n"));
}

TEST(FindLyricsHeader, FindsTheFirstHeaderLineAndItsValue) {
  struct Row {
    const char* name;
    std::u16string_view text;
    bool found;
    std::size_t lineStart = 0;
    std::size_t valueLength = 0;
    bool hasLineBreak = false;
  };
  // Positions count UTF-16 units. In "a\r\nb\r\n" the header starts at 6, and "value" gives a
  // length of 5. A lone LF does not open a line, so a key after it is not found.
  const Row rows[] = {
      {"first line", u"Kv\r\nx\r\n", true, 0, 1, true},
      {"further down", u"a\r\nb\r\nKvalue\r\n", true, 6, 5, true},
      {"last line without a break", u"a\r\nKvalue", true, 3, 5, false},
      {"empty value", u"K\r\n", true, 0, 0, true},
      {"after a lone LF", u"a\nKv\r\n", false},
      {"not at a line start", u"aKv\r\n", false},
      {"none", u"abc", false},
  };
  for (const Row& row : rows) {
    const std::u16string text = WithKey(row.text);
    const auto header = FindLyricsHeader(text);
    ASSERT_EQ(header.has_value(), row.found) << row.name;
    if (!header) continue;
    EXPECT_EQ(header->lineStart, row.lineStart) << row.name;
    // The value always starts right after the key.
    EXPECT_EQ(header->valueStart, row.lineStart + kHeaderKey.size()) << row.name;
    EXPECT_EQ(header->valueEnd - header->valueStart, row.valueLength) << row.name;
    EXPECT_EQ(header->hasLineBreak, row.hasLineBreak) << row.name;
  }
}

// True only when \_q stands before %ILYX in the value. Either one alone, the reverse order, or an
// empty value gives false.
TEST(QTagLeadsMarker, NeedsBothWithTheNoWaitTagFirst) {
  EXPECT_TRUE(QTagLeadsMarker(u"\\_q%ILYX\\e"));
  EXPECT_TRUE(QTagLeadsMarker(u"a\\_qb%ILYX\\_q"));
  EXPECT_FALSE(QTagLeadsMarker(u"%ILYX\\_q"));
  EXPECT_FALSE(QTagLeadsMarker(u"\\_q"));
  EXPECT_FALSE(QTagLeadsMarker(u"%ILYX"));
  EXPECT_FALSE(QTagLeadsMarker(u""));
}

// The input rule, and the failure of the header stage read off its result: the command
// line and the window ask the same two questions of a text.
TEST(LyricsHeaderRules, AskForQTagAndFindTheFailure) {
  struct Row {
    const char* name;
    std::u16string_view text;  // K is the header key
    bool asksForQTag;
    bool lacksMarker;
  };
  const Row rows[] = {
      {"no header", u"[00:01:00]a\r\n", false, false},
      {"\\_q before the marker", u"x\r\nK\\_q%ILYX\\e\r\n", true, false},
      {"header on the first line", u"K\\_q%ILYX\r\n", true, false},
      {"\\_q after the marker", u"x\r\nK%ILYX\\_q\r\n", false, false},
      {"header without a line break asks nothing", u"x\r\nK\\_q%ILYX", false, false},
      {"no marker", u"x\r\nK\\_q\\e\r\n", false, true},
      {"no marker, no line break", u"x\r\nK\\e", false, true},
      {"the marker on the next line does not count", u"K\\e\r\n%ILYX\r\n", false, true},
      {"only the first header counts", u"K\\e\r\nK\\_q%ILYX\r\n", false, true},
  };
  for (const Row& row : rows) {
    const std::u16string text = WithKey(row.text);
    EXPECT_EQ(LyricsHeaderAsksForQTag(text), row.asksForQTag) << row.name;
    EXPECT_EQ(LyricsHeaderLacksMarker(text), row.lacksMarker) << row.name;
    // With QTag set the stage writes its failure line exactly when the header lacks the marker.
    ConvertOptions options;
    options.QTag = true;
    // The added CR LF gives the header line its break, so the stage sees a complete line.
    const std::u16string result = Conversion(options, ResultLimit(0)).AddQTag(text + u"\r\n");
    // The failure line closes the result exactly when the header lacks the marker.
    EXPECT_EQ(result.ends_with(std::u16string(kHeaderFailure) + u"\r\n"), row.lacksMarker) << row.name;
    // The failure line the stage adds does not change what LyricsHeaderLacksMarker reports for the
    // result.
    EXPECT_EQ(LyricsHeaderLacksMarker(result), row.lacksMarker) << row.name;
  }
}

}  // namespace
}  // namespace mirelune
