/*
 * Checks ConvertText, the service entry point. It takes a ConversionRequest of text, options and
 * file forms, and returns either a refusal or an outcome holding the converted text, notes, late
 * lines and LRC warnings. One helper builds the requests. The tests cover \_q handling driven by
 * the header, the output form, reading LRC files and the size refusal.
 */
#include "service/conversion_service.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune {
namespace {

using test::Visible;

constexpr std::u16string_view kHeaderAskingForQTag = u"@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e\r\n";

// The defaults give ordinary options and ask the service to apply the input rule, which lets a
// lyrics header switch on \_q.
ConversionRequest Request(std::u16string text, ConvertOptions options = {}, bool applyInputRule = true) {
  ConversionRequest request;
  request.text = std::move(text);
  request.options = options;
  request.applyInputRule = applyInputRule;
  return request;
}

TEST(ConvertText, ConvertsAsTheWindowDoesAndSaysWhatItDid) {
  struct Row {
    const char* name;
    std::u16string input;
    ConvertOptions options;
    bool applyInputRule;
    std::u16string text;
    std::vector<ConversionNote> notes;
  };
  // A plain line in the forward mode starts a line of its own, so the result opens with a line break.
  const std::u16string header(kHeaderAskingForQTag);
  // With the rule applied, the header's \_q turns the tag on and characters take no time, so the
  // wait is the whole 1000 ms. Without the rule, the expected header has no \_q and the wait stays
  // 850. A header lacking %ILYX gets an error comment line and a HeaderFailureLine note.
  const Row rows[] = {
      {"forward", u"[00:01:00]abc\r\n[00:02:00]de\r\n", {}, true, u"[00:01:00]abc\\_w[850]de\r\n", {}},
      {"reverse",
       u"[00:01:00]ab\r\n",
       ConvertOptions{.ReverseMode = true},
       true,
       u"[00:01:00]a\r\n[00:01:05]b\r\n\r\n",
       {}},
      {"a header asking for \\_q converts at speed 0 with \\_q",
       header + u"[00:01:00]abc\r\n[00:02:00]de\r\n",
       {},
       true,
       u"\r\n" + header + u"[00:01:00]abc\\_w[1000]de\r\n",
       {{ConversionNote::QTagFromHeader, 50}}},
      {"the window applies its rule itself, and the user may have cleared \\_q",
       header + u"[00:01:00]abc\r\n[00:02:00]de\r\n",
       {},
       false,
       u"\r\n@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\r\n[00:01:00]abc\\_w[850]de\r\n",
       {}},
      {"a header without %ILYX cannot take \\_q",
       u"@CorviselSakuraScriptLyricsPrimary=x\r\n",
       ConvertOptions{.QTag = true},
       true,
       u"\r\n@CorviselSakuraScriptLyricsPrimary=x\r\n// Mireluneエラー(\\_qタグ処理に失敗しました)\r\n",
       {ConversionNote::HeaderFailureLine}},
  };
  for (const Row& row : rows) {
    const auto outcome = ConvertText(Request(row.input, row.options, row.applyInputRule));
    // ASSERT ends the test on a failed row, because the checks below read through outcome-> and
    // need a value.
    ASSERT_TRUE(outcome.has_value()) << row.name;
    EXPECT_EQ(outcome->text, row.text) << row.name << ": got «" << Visible(outcome->text) << "»";
    EXPECT_EQ(outcome->notes, row.notes) << row.name;
  }
}

TEST(ConvertText, GivesTheResultBackInTheTextsForm) {
  ConversionRequest request = Request(u"[00:01:00]abc\r\n[00:02:00]de\r\n");
  // Asking for a byte order mark and LF gives the text back with U+FEFF in front and each CRLF
  // turned into LF.
  request.form = {true, LineBreak::Lf};
  const auto outcome = ConvertText(request);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(TextInForm(*outcome), u"\uFEFF[00:01:00]abc\\_w[850]de\n");
}

TEST(ConvertText, NamesLateLinesByTheLinesOfTheLrcFile) {
  // The ID tag and the empty line are lines of the file; the reading drops the offset line.
  ConversionRequest request = Request(u"[offset:0]\r\n[ti:x]\r\n[00:01.00]abcdefghijklmnopqrst\r\n[00:01.80]x\r\n");
  request.files.from = formats::FindLyricFormat("lrc");
  const auto outcome = ConvertText(request);
  ASSERT_TRUE(outcome.has_value());
  ASSERT_EQ(outcome->lateLines.late.size(), 1u);
  EXPECT_EQ(outcome->lateLines.late[0].line, 4u);

  // Turning off findProblems empties the late list but leaves the converted text unchanged.
  request.findProblems = false;
  const auto quiet = ConvertText(request);
  ASSERT_TRUE(quiet.has_value());
  EXPECT_TRUE(quiet->lateLines.late.empty());
  EXPECT_EQ(quiet->text, outcome->text);
}

TEST(ConvertText, LeavesOutAnLrcLineNoTimeTagCanHoldAndConvertsTheRest) {
  ConversionRequest lrc = Request(u"[00:01.00]a\r\n[100:00.00]b\r\n");
  lrc.files.from = formats::FindLyricFormat("lrc");
  const auto outcome = ConvertText(lrc);
  ASSERT_TRUE(outcome.has_value());
  EXPECT_EQ(outcome->text, u"[00:01:00]a\r\n");
  ASSERT_EQ(outcome->lrcWarnings.size(), 1u);
  EXPECT_EQ(outcome->lrcWarnings[0].kind, formats::LrcWarningKind::TooLate);
  EXPECT_EQ(outcome->lrcWarnings[0].line, 2u);
}

TEST(ConvertText, RefusesWhatCannotComplete) {
  // Every other line waits almost 100 minutes in «\w9» steps: past the bound for its size.
  std::u16string waits;
  // From 00:00:00 to 98:59:99, the gap less 50 ms for a rounds to 118799 steps, which is some
  // 13200 \w9 tags of three units each. Over 4100 blocks that comes to about 160 million code
  // units, so the service answers with a TooLarge refusal.
  for (int k = 0; k < 4100; ++k) waits += u"[00:00:00]a\r\n[98:59:99]b\r\n\r\n";
  ConvertOptions normalWait;
  normalWait.NomalWait = true;
  const auto tooLarge = ConvertText(Request(waits, normalWait));
  ASSERT_FALSE(tooLarge.has_value());
  EXPECT_EQ(tooLarge.error().kind, ConversionRefusal::Kind::TooLarge);
}

}  // namespace
}  // namespace mirelune
