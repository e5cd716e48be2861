#include "cli/text_form.h"

#include <string_view>

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune::cli {
namespace {

using test::Visible;

TEST(CliTextForm, SetsTheOuterFormAside) {
  struct Row {
    const char* name;
    std::u16string_view text;
    std::u16string_view body;
    bool byteOrderMark;
    bool lfLineBreaks;
  };
  const Row rows[] = {
      {"empty text counts as LF text", u"", u"", false, true},
      {"LF lines become CR LF", u"[00:01:00]a\n\n[00:02:00]b\n", u"[00:01:00]a\r\n\r\n[00:02:00]b\r\n", false, true},
      {"LF text without a final break", u"a\nb", u"a\r\nb", false, true},
      {"CR LF text stands as it is", u"a\r\nb\r\n", u"a\r\nb\r\n", false, false},
      {"one CR keeps every LF alone", u"a\nb\r\nc\rd\n", u"a\nb\r\nc\rd\n", false, false},
      {"a lone CR alone", u"a\r", u"a\r", false, false},
      {"byte-order mark set aside", u"\uFEFFa\n", u"a\r\n", true, true},
      {"byte-order mark before CR LF", u"\uFEFFa\r\n", u"a\r\n", true, false},
      {"only the first mark is the byte-order mark", u"\uFEFF\uFEFFa", u"\uFEFFa", true, true},
      {"a mark later on is text", u"a\uFEFF", u"a\uFEFF", false, true},
  };
  for (const Row& row : rows) {
    const FormedText formed = ToConversionForm(row.text);
    EXPECT_EQ(formed.body, row.body) << row.name << ": got " << Visible(formed.body);
    EXPECT_EQ(formed.form.byteOrderMark, row.byteOrderMark) << row.name;
    EXPECT_EQ(formed.form.lfLineBreaks, row.lfLineBreaks) << row.name;
  }
}

TEST(CliTextForm, PutsTheResultBackIntoTheForm) {
  struct Row {
    const char* name;
    std::u16string_view result;
    TextForm form;
    std::u16string_view text;
  };
  const Row rows[] = {
      {"CR LF kept for CR text", u"a\\_w[850]b\r\nc\r\n", {false, false}, u"a\\_w[850]b\r\nc\r\n"},
      {"CR LF made LF for LF text", u"a\\_w[850]b\r\n\r\nc\r\n", {false, true}, u"a\\_w[850]b\n\nc\n"},
      {"lone CR and LF stay in LF text", u"a\rb\nc\r\n", {false, true}, u"a\rb\nc\n"},
      {"CR CR LF keeps the first CR", u"a\r\r\n", {false, true}, u"a\r\n"},
      {"byte-order mark restored", u"a\r\n", {true, false}, u"\uFEFFa\r\n"},
      {"byte-order mark with LF text", u"a\r\n", {true, true}, u"\uFEFFa\n"},
      {"empty result keeps its mark", u"", {true, true}, u"\uFEFF"},
  };
  for (const Row& row : rows) {
    const std::u16string text = FromConversionForm(row.result, row.form);
    EXPECT_EQ(text, row.text) << row.name << ": got " << Visible(text);
  }
}

}  // namespace
}  // namespace mirelune::cli
