/*
 * Checks Decode and Encode against tables of Encoding values. Good rows must decode to the
 * expected UTF-16 text and encode back to exactly the same bytes. Bad bytes must fail with the
 * byte offset where the bad sequence starts and a problem text from DescribeDecodeProblem.
 * Characters an encoding cannot write must fail naming the code point and its line. A long text
 * must survive a round trip through three encodings.
 */
#include "cli/text_codec.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune::cli {
namespace {

// These constants are shared by every table below, and failure messages print an Encoding's label.
const Encoding kUtf8{"UTF-8", ""};
const Encoding kUtf16Le{"UTF-16LE", "UTF-16LE"};
const Encoding kUtf16Be{"UTF-16BE", "UTF-16BE"};
const Encoding kCp932{"Shift_JIS", "CP932"};
const Encoding kEucJp{"EUC-JP", "EUC-JP"};
const Encoding kLatin1{"ISO-8859-1", "ISO-8859-1"};

// Bytes as hex pairs, for failure messages.
std::string Hex(std::string_view bytes) {
  // Each byte splits into its high and low nibble, so 0xE9 prints as "E9 ". The unsigned char cast
  // keeps bytes above 0x7F from indexing the table with a negative value.
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += {kDigits[b >> 4], kDigits[b & 15], ' '};
  }
  return out;
}

// Each row runs both ways, so the bytes are also the exact output Encode must produce; the
// UTF-16LE mark, for instance, decodes to U+FEFF in the text and is written back.
TEST(CliTextCodec, EveryEncodingReadsAndWritesTheSameText) {
  struct Row {
    const char* name;
    const Encoding* encoding;
    std::string_view bytes;
    std::u16string_view text;
  };
  // Rows whose bytes hold zeros give an explicit length, because a plain literal would end at the
  // first zero byte.
  const Row rows[] = {
      {"UTF-8 kana", &kUtf8, "\xE3\x81\x82\\e\r\n", u"あ\\e\r\n"},
      {"UTF-16LE keeps its mark as a character", &kUtf16Le, std::string_view("\xFF\xFE[\0\x42\x30\r\0\n\0", 10),
       u"\uFEFF[あ\r\n"},
      {"UTF-16BE", &kUtf16Be, std::string_view("\0[\x30\x42", 4), u"[あ"},
      {"UTF-16LE pair", &kUtf16Le, "\x3C\xD8\xB5\xDF", u"\U0001F3B5"},
      {"Shift_JIS: 5C is the backslash of a tag", &kCp932, "\x82\xA0\\_w[500]~", u"あ\\_w[500]~"},
      {"Shift_JIS: half-width katakana", &kCp932, "\xD2\xAF\xBE\xB0\xBC\xDE", u"ﾒｯｾｰｼﾞ"},
      {"Shift_JIS: wave dash as Windows writes it", &kCp932, "\x81\x60", u"\uFF5E"},
      {"Shift_JIS: NEC row 13", &kCp932, "\x87\x40", u"①"},
      {"EUC-JP kana and kanji", &kEucJp, "\xA4\xA2\xB4\xC1", u"あ漢"},
      {"EUC-JP half-width katakana", &kEucJp, "\x8E\xB1", u"ｱ"},
      {"EUC-JP backslash", &kEucJp, "\\w9", u"\\w9"},
      {"Latin-1", &kLatin1, "caf\xE9", u"café"},
      {"empty", &kCp932, "", u""},
  };
  // ASSERT ends the test on a row that fails to decode, before *decoded is read or the row is
  // encoded.
  for (const Row& row : rows) {
    const Decoded decoded = Decode(row.bytes, *row.encoding);
    ASSERT_TRUE(decoded.has_value()) << row.name << ": " << DescribeDecodeProblem(decoded.error().problem) << " at "
                                     << decoded.error().offset;
    EXPECT_EQ(*decoded, row.text) << row.name << ": got " << test::Visible(*decoded);
    const Encoded encoded = Encode(row.text, *row.encoding);
    // A refused character is printed as its code point in hex.
    ASSERT_TRUE(encoded.has_value()) << row.name << ": U+" << std::hex << unsigned(encoded.error().character);
    EXPECT_EQ(*encoded, row.bytes) << row.name << ": got " << Hex(*encoded);
  }
}

// The offset counts bytes from the start of the input to the first byte of the bad sequence, e.g.
// "ab\xC0\x80" fails at 2. A lead byte followed by a line break is reported as no character at the
// lead byte, while one at the very end is a truncated sequence.
TEST(CliTextCodec, NamesTheByteOffsetOfBadInput) {
  struct Row {
    const char* name;
    const Encoding* encoding;
    std::string_view bytes;
    std::size_t offset;
    std::string_view problem;
  };
  const Row rows[] = {
      {"UTF-8 keeps its own descriptions", &kUtf8, "ab\xC0\x80", 2, "an overlong form"},
      {"Shift_JIS: 80 is no character", &kCp932, "[00:01:00]\x80", 10, "no character"},
      {"Shift_JIS: A0 is no character", &kCp932, "\x82\xA0\xA0", 2, "no character"},
      {"Shift_JIS: lead byte at the end", &kCp932, "ab\x82", 2, "a truncated sequence"},
      {"Shift_JIS: lead byte before a line break", &kCp932, "a\x82\n", 1, "no character"},
      {"EUC-JP: second byte out of range", &kEucJp, "\xA4\xA2\xA4\x20", 2, "no character"},
      {"EUC-JP: cut by the end", &kEucJp, "\xA4\xA2\xA4", 2, "a truncated sequence"},
      {"UTF-16LE: lone low surrogate", &kUtf16Le, std::string_view("a\0\xB5\xDF", 4), 2, "no character"},
      {"UTF-16LE: odd byte at the end", &kUtf16Le, std::string_view("a\0b", 3), 2, "a truncated sequence"},
  };
  for (const Row& row : rows) {
    const Decoded decoded = Decode(row.bytes, *row.encoding);
    // On an unexpected success the decoded text is printed to show what was accepted.
    ASSERT_FALSE(decoded.has_value()) << row.name << ": got " << test::Visible(*decoded);
    const std::string_view problem = DescribeDecodeProblem(decoded.error().problem);
    EXPECT_EQ(decoded.error().offset, row.offset) << row.name << ": " << problem;
    // The expected problem only has to appear inside the description, so a description may carry
    // more words.
    EXPECT_NE(problem.find(row.problem), std::string::npos) << row.name << ": got " << problem;
  }
}

TEST(CliTextCodec, RefusesACharacterTheEncodingCannotWrite) {
  struct Row {
    const char* name;
    const Encoding* encoding;
    std::u16string_view text;
    char32_t character;
    std::size_t line;
  };
  const Row rows[] = {
      {"Shift_JIS has no é", &kCp932, u"[00:01:00]caf\u00E9\r\n", 0xE9, 1},
      {"Shift_JIS has no emoji, on line 3", &kCp932, u"a\r\nb\r\nc\U0001F3B5\r\n", 0x1F3B5, 3},
      {"EUC-JP has no hangul", &kEucJp, u"\n\n\n\uD55C", 0xD55C, 4},
      {"Latin-1 has no kana", &kLatin1, u"// Mireluneエラー\r\n", 0x30A8, 1},
      {"UTF-16 refuses a lone surrogate", &kUtf16Le, u"ab\xD83C", 0xD83C, 1},
  };
  for (const Row& row : rows) {
    const Encoded encoded = Encode(row.text, *row.encoding);
    // On an unexpected success the bytes written are printed.
    ASSERT_FALSE(encoded.has_value()) << row.name << ": " << Hex(*encoded);
    EXPECT_EQ(encoded.error().character, row.character)
        << row.name << ": got U+" << std::hex << unsigned(encoded.error().character);
    EXPECT_EQ(encoded.error().line, row.line) << row.name;
  }
}

// Each line is 18 UTF-16 units, so 20000 lines give 360000 units. Each encoding must carry its
// multi-byte characters and CR LF pairs across the conversion buffer's edges, and the text must
// come back unchanged.
TEST(CliTextCodec, LongTextsCrossTheConversionBuffer) {
  std::u16string text;
  for (int i = 0; i < 20000; ++i) text += u"[00:01:00]あいう\\w9\r\n";
  for (const Encoding* encoding : {&kUtf16Le, &kCp932, &kEucJp}) {
    const Encoded encoded = Encode(text, *encoding);
    ASSERT_TRUE(encoded.has_value()) << encoding->label;
    const Decoded decoded = Decode(*encoded, *encoding);
    ASSERT_TRUE(decoded.has_value()) << encoding->label << ": " << DescribeDecodeProblem(decoded.error().problem)
                                     << " at " << decoded.error().offset;
    EXPECT_EQ(*decoded, text) << encoding->label;
  }
}

}  // namespace
}  // namespace mirelune::cli
