/*
 * Tests the conversion form. ToConversionForm drops a leading byte-order mark and turns every CR,
 * LF or CR LF into CR LF, recording in a TextForm whether the mark was there and which break came
 * first. FromConversionForm turns CR LF back into that break and restores the mark. The UTF-8
 * helpers do the same while decoding or encoding and must agree with the UTF-16 path on every row.
 * Offsets in UTF-8 decode errors count bytes of the original input.
 */
#include "service/text_form.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "cli/utf8.h"
#include "tests/test_text.h"

namespace mirelune::cli {
namespace {

using test::Visible;

// The UTF-8 codec does the same in its own pass, so every row is checked both ways.
TEST(CliTextForm, SetsTheOuterFormAside) {
  // A row gives the input, the CR LF body expected back, and the form that must be recorded.
  struct Row {
    const char* name;
    std::u16string_view text;
    std::u16string_view body;
    bool byteOrderMark;
    LineBreak lineBreak;
  };
  // Text with no line break is recorded as LF. In the sixteen-byte rows "0123456789abcde" is 15
  // UTF-8 bytes, so its CR sits at byte 15 and its LF at byte 16, on either side of a step.
  const Row rows[] = {
      {"empty text counts as LF text", u"", u"", false, LineBreak::Lf},
      {"no line break counts as LF", u"abc", u"abc", false, LineBreak::Lf},
      {"LF lines become CR LF", u"[00:01:00]a\n\n[00:02:00]b\n", u"[00:01:00]a\r\n\r\n[00:02:00]b\r\n", false,
       LineBreak::Lf},
      {"LF text without a final break", u"a\nb", u"a\r\nb", false, LineBreak::Lf},
      {"CR LF text stands as it is", u"a\r\nb\r\n", u"a\r\nb\r\n", false, LineBreak::CrLf},
      {"CR text", u"a\rb\r", u"a\r\nb\r\n", false, LineBreak::Cr},
      {"mixed: every kind ends a line, the first kind wins", u"a\r\nb\nc\rd\n", u"a\r\nb\r\nc\r\nd\r\n", false,
       LineBreak::CrLf},
      {"LF first, then CR LF", u"a\nb\r\n", u"a\r\nb\r\n", false, LineBreak::Lf},
      {"CR CR LF is two line breaks", u"a\r\r\nb", u"a\r\n\r\nb", false, LineBreak::Cr},
      {"LF CR is two line breaks", u"a\n\rb", u"a\r\n\r\nb", false, LineBreak::Lf},
      {"a lone CR at the end", u"a\r", u"a\r\n", false, LineBreak::Cr},
      {"byte-order mark set aside", u"\uFEFFa\n", u"a\r\n", true, LineBreak::Lf},
      {"byte-order mark before CR LF", u"\uFEFFa\r\n", u"a\r\n", true, LineBreak::CrLf},
      {"only the first mark is the byte-order mark", u"\uFEFF\uFEFFa", u"\uFEFFa", true, LineBreak::Lf},
      {"a mark later on is text", u"a\uFEFF", u"a\uFEFF", false, LineBreak::Lf},
      {"line breaks among multi-byte characters", u"あ\r\nい\nう\rえ", u"あ\r\nい\r\nう\r\nえ", false, LineBreak::CrLf},
      {"pairs and line breaks across sixteen-byte steps",
       u"0123456789abcde\r\n\U0001F3B5\r\r\n\n0123456789abcd\r\nあ\U0010FFFF\r",
       u"0123456789abcde\r\n\U0001F3B5\r\n\r\n\r\n0123456789abcd\r\nあ\U0010FFFF\r\n", false, LineBreak::CrLf},
      {"past the sixteen bytes read at once", u"0123456789abcdef0123456789\n0123456789abcdef\r0123456789abcdef\r\n",
       u"0123456789abcdef0123456789\r\n0123456789abcdef\r\n0123456789abcdef\r\n", false, LineBreak::Lf},
  };
  for (const Row& row : rows) {
    // The UTF-16 path comes first; the same row then goes through UTF-8 bytes.
    const FormedText formed = ToConversionForm(row.text);
    EXPECT_EQ(formed.body, row.body) << row.name << ": got " << Visible(formed.body);
    EXPECT_EQ(formed.form.byteOrderMark, row.byteOrderMark) << row.name;
    EXPECT_EQ(formed.form.lineBreak, row.lineBreak) << row.name;

    // DecodeUtf8ToCrLf only rewrites line breaks and leaves the mark in the text, so the
    // expectation is the body with U+FEFF put back in front when the row has one.
    const std::string bytes = EncodeUtf8(row.text);
    const Decoded withCrLf = DecodeUtf8ToCrLf(bytes);
    ASSERT_TRUE(withCrLf.has_value()) << row.name;
    EXPECT_EQ(*withCrLf, (row.byteOrderMark ? u"\uFEFF" : u"") + std::u16string(row.body)) << row.name;
    const Expected<FormedText, BadBytes> decoded = DecodeUtf8ToConversionForm(bytes);
    ASSERT_TRUE(decoded.has_value()) << row.name;
    EXPECT_EQ(decoded->body, row.body) << row.name << ": UTF-8 got " << Visible(decoded->body);
    EXPECT_EQ(decoded->form.byteOrderMark, row.byteOrderMark) << row.name << ": UTF-8";
    EXPECT_EQ(decoded->form.lineBreak, row.lineBreak) << row.name << ": UTF-8";
  }
}

// Only CR LF pairs are rewritten to the recorded break; lone CR and LF pass through. So
// "a\rb\nc\r\n" with an LF form gives "a\rb\nc\n", and in CR CR LF the first CR stays while the
// pair becomes one break.
TEST(CliTextForm, PutsTheResultBackIntoTheForm) {
  struct Row {
    const char* name;
    std::u16string_view result;
    TextForm form;
    std::u16string_view text;
  };
  const Row rows[] = {
      {"CR LF kept for CR LF text", u"a\\_w[850]b\r\nc\r\n", {false, LineBreak::CrLf}, u"a\\_w[850]b\r\nc\r\n"},
      {"CR LF made LF for LF text", u"a\\_w[850]b\r\n\r\nc\r\n", {false, LineBreak::Lf}, u"a\\_w[850]b\n\nc\n"},
      {"CR LF made CR for CR text", u"a\r\n\r\nc\r\n", {false, LineBreak::Cr}, u"a\r\rc\r"},
      {"lone CR and LF stay in LF text", u"a\rb\nc\r\n", {false, LineBreak::Lf}, u"a\rb\nc\n"},
      {"CR CR LF keeps the first CR", u"a\r\r\n", {false, LineBreak::Lf}, u"a\r\n"},
      {"byte-order mark restored", u"a\r\n", {true, LineBreak::CrLf}, u"\uFEFFa\r\n"},
      {"byte-order mark with LF text", u"a\r\n", {true, LineBreak::Lf}, u"\uFEFFa\n"},
      {"empty result keeps its mark", u"", {true, LineBreak::Lf}, u"\uFEFF"},
      {"multi-byte characters and a pair", u"あ\r\n\U0001F3B5\r\n", {false, LineBreak::Lf}, u"あ\n\U0001F3B5\n"},
      {"past the eight units read at once",
       u"0123456789abcdef\r\n0123456789\r\n",
       {false, LineBreak::Cr},
       u"0123456789abcdef\r0123456789\r"},
  };
  for (const Row& row : rows) {
    const std::u16string text = FromConversionForm(row.result, row.form);
    EXPECT_EQ(text, row.text) << row.name << ": got " << Visible(text);
    // Encoding straight from the conversion form must give the same bytes as encoding the restored
    // text.
    EXPECT_EQ(EncodeUtf8FromConversionForm(row.result, row.form), EncodeUtf8(row.text)) << row.name << ": UTF-8";
  }
}

// The mark takes 3 bytes and "a\nb" 3 more, so the overlong pair starts at byte 6. The offset
// counts the mark and the original single-byte LF, not the CR LF body.
TEST(CliTextForm, UTF8OffsetsCountTheByteOrderMark) {
  const Expected<FormedText, BadBytes> decoded = DecodeUtf8ToConversionForm(
      "\xEF\xBB\xBF"
      "a\nb\xC0\x80");
  ASSERT_FALSE(decoded.has_value());
  EXPECT_EQ(decoded.error().problem, DecodeProblem::Overlong);
  EXPECT_EQ(decoded.error().offset, 6U);
}

}  // namespace
}  // namespace mirelune::cli
