/*
 * Table-driven tests of two encoding checks. CheckEncodingName must hand back any name iconv knows
 * exactly as it was spelled, and must refuse an empty name, an unknown name or a name with a "//"
 * suffix. ChooseEncoding must settle on an encoding from an optional name and the input's first
 * bytes. It yields a label for messages and an iconv name to convert with, or a message saying why
 * no encoding fits. Each loop asserts success or failure before it reads the value or the error,
 * so it only reads the side that holds.
 */
#include "cli/encoding.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace mirelune::cli {
namespace {

// A row with an empty problem expects the name back unchanged. Any other row expects an error that
// contains the problem text. The text is matched as a substring, so the wording around it may
// change.
TEST(CliEncoding, ChecksTheNameGivenToEncoding) {
  struct Row {
    const char* name;
    std::string_view encoding;
    std::string_view problem;  // part of the message; empty when the name is usable
  };
  const Row rows[] = {
      {"UTF-8", "UTF-8", ""},
      {"utf8 in lower case", "utf8", ""},
      {"UTF-16 by its mark", "UTF-16", ""},
      {"UTF-16LE", "UTF-16LE", ""},
      {"Shift_JIS", "Shift_JIS", ""},
      {"sjis", "sjis", ""},
      {"CP932", "CP932", ""},
      {"Windows-31J", "Windows-31J", ""},
      {"EUC-JP", "EUC-JP", ""},
      {"another encoding iconv knows", "ISO-8859-1", ""},
      {"empty", "", "needs the name of an encoding"},
      {"unknown", "KLINGON", "unknown encoding 'KLINGON'"},
      {"transliterating suffix", "CP932//TRANSLIT", "takes no '//' suffix"},
      {"ignoring suffix", "EUC-JP//IGNORE", "takes no '//' suffix"},
  };
  for (const Row& row : rows) {
    const Expected<std::string, std::string> checked = CheckEncodingName(row.encoding);
    if (row.problem.empty()) {
      // ASSERT ends the test at the first refused name, before *checked is read. The message names
      // the row and carries the error text.
      ASSERT_TRUE(checked.has_value()) << row.name << ": " << checked.error();
      // Equality with row.encoding shows that the spelling is kept: "utf8" comes back as "utf8",
      // not as a canonical name.
      EXPECT_EQ(*checked, row.encoding) << row.name;
    } else {
      // The name must be refused; reading checked.error() below is only sound once this assertion
      // has passed.
      ASSERT_FALSE(checked.has_value()) << row.name;
      EXPECT_NE(checked.error().find(row.problem), std::string::npos)
          << row.name << ": got \"" << checked.error() << "\"";
    }
  }
}

// The rows cover four sources of the choice. With no name, plain bytes give UTF-8. A byte-order
// mark picks its own encoding. A named encoding must agree with any mark the bytes begin with.
// With no name, NUL bytes in a steady pattern give UTF-16 in one byte order. For example, "UTF-16"
// named over FF FE gives the label and iconv name UTF-16LE. "Shift_JIS" keeps its label but is
// read through CP932.
TEST(CliEncoding, ChoosesByNameOrByteOrderMark) {
  struct Row {
    const char* name;
    std::optional<std::string> encoding;
    std::string_view bytes;
    std::string_view label;         // empty when no encoding fits
    std::string_view iconvName;     // empty for UTF-8
    // The default lets successful rows omit problem. Failing rows leave label and iconvName empty
    // instead.
    std::string_view problem = {};  // part of the message when no encoding fits
  };
  const Row rows[] = {
      {"no name: UTF-8", std::nullopt, "abc", "UTF-8", ""},
      {"no name: UTF-8 mark is still UTF-8", std::nullopt,
       "\xEF\xBB\xBF"
       "a",
       "UTF-8", ""},
      {"no name: little-endian mark", std::nullopt,
       "\xFF\xFE"
       "a\0",
       "UTF-16LE", "UTF-16LE"},
      {"no name: big-endian mark", std::nullopt, "\xFE\xFF\0a", "UTF-16BE", "UTF-16BE"},
      {"no name: one byte of a mark is UTF-8", std::nullopt, "\xFF", "UTF-8", ""},
      {"UTF-8 named keeps the user's spelling", "utf-8", "\xEF\xBB\xBF", "utf-8", ""},
      {"UTF-16 with little-endian mark", "UTF-16", "\xFF\xFE", "UTF-16LE", "UTF-16LE"},
      {"utf16 with big-endian mark", "utf16", "\xFE\xFF", "UTF-16BE", "UTF-16BE"},
      {"UTF-16 without a mark", "UTF-16", "a\0", "", "", "must begin with a byte-order mark"},
      {"UTF-16 on empty input", "UTF-16", "", "", "", "must begin with a byte-order mark"},
      {"little-endian mark against UTF-16BE", "UTF-16BE", "\xFF\xFE[\0", "", "",
       "begins with the byte-order mark of UTF-16LE, which contradicts --encoding UTF-16BE"},
      {"big-endian mark against utf16le", "utf16le", "\xFE\xFF", "", "", "mark of UTF-16BE, which contradicts"},
      {"UTF-16 mark against UTF-8", "UTF-8",
       "\xFF\xFE"
       "a",
       "", "", "mark of UTF-16LE, which contradicts --encoding UTF-8"},
      {"UTF-8 mark against Shift_JIS", "Shift_JIS", "\xEF\xBB\xBF", "", "", "mark of UTF-8, which contradicts"},
      {"UTF-8 mark against UTF-16LE", "UTF-16LE",
       "\xEF\xBB\xBF"
       "a",
       "", "", "mark of UTF-8, which contradicts"},
      {"UTF-32 mark is not UTF-16's", "UTF-16LE", std::string_view("\xFF\xFE\0\0", 4), "", "", "mark of UTF-32LE"},
      {"UTF-32LE takes its own mark", "UTF-32LE", std::string_view("\xFF\xFE\0\0", 4), "UTF-32LE", "UTF-32LE"},
      {"UTF-16LE takes its own mark", "UTF-16LE",
       std::string_view("\xFF\xFE"
                        "a\0",
                        4),
       "UTF-16LE", "UTF-16LE"},
      {"explicit byte order needs no mark", "UTF-16LE", "a\0", "UTF-16LE", "UTF-16LE"},
      {"Shift_JIS is read as CP932", "Shift_JIS", "\x5C", "Shift_JIS", "CP932"},
      {"SJIS is read as CP932", "SJIS", "", "SJIS", "CP932"},
      {"EUC-JP as named", "EUC-JP", "", "EUC-JP", "EUC-JP"},
      {"no name: UTF-16LE told by its NUL bytes", std::nullopt, std::string_view("[\0a\0\r\0\n\0", 8), "UTF-16LE",
       "UTF-16LE"},
      {"no name: UTF-16BE told by its NUL bytes", std::nullopt, std::string_view("\0[\x30\x42\0\n", 6), "UTF-16BE",
       "UTF-16BE"},
      {"no name: NUL bytes on both sides are no UTF-16", std::nullopt, std::string_view("a\0\0b", 4), "UTF-8", ""},
      {"no name: a stray NUL in ASCII is no UTF-16", std::nullopt, std::string_view("abcdefgh\0b", 10), "UTF-8", ""},
      {"no name: an odd count of bytes is no UTF-16", std::nullopt, std::string_view("a\0b", 3), "UTF-8", ""},
      {"no name: a lone surrogate is no UTF-16", std::nullopt, std::string_view("a\0b\xDC", 4), "UTF-8", ""},
      {"a name wins over NUL bytes", "UTF-8", std::string_view("a\0", 2), "UTF-8", ""},
  };
  for (const Row& row : rows) {
    const Expected<Encoding, std::string> choice = ChooseEncoding(row.encoding, row.bytes);
    if (row.label.empty()) {
      // choice->label is streamed only when the assertion fails, which is just when choice holds a
      // value. A refused row never dereferences it.
      ASSERT_FALSE(choice.has_value()) << row.name << ": got " << choice->label;
      EXPECT_NE(choice.error().find(row.problem), std::string::npos)
          << row.name << ": got \"" << choice.error() << "\"";
      // A row that is meant to fail stops here, so the value checks below never touch an error.
      continue;
    }
    ASSERT_TRUE(choice.has_value()) << row.name << ": " << choice.error();
    // The label is what messages name: the user's spelling, or the byte order a mark showed.
    EXPECT_EQ(choice->label, row.label) << row.name;
    // An empty iconvName is expected for UTF-8, whether it was named or chosen with no name.
    EXPECT_EQ(choice->iconvName, row.iconvName) << row.name;
  }
}

}  // namespace
}  // namespace mirelune::cli
