/*
 * Tests DecodeInput, which turns a file's bytes into text for the conversion and notes how it read
 * them. Sample songs are made by writing UTF-8 text through iconv, so each case can check the
 * chosen encoding label, the decoded body and the first note against the encoding used. Other
 * tests check the refusal message for bytes that cannot be told apart or that fail a named
 * encoding, the note about LRC tags and the .lrc name, and HasScriptLine.
 */
#include "cli/decode_input.h"

#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "cli/iconv_codec.h"
#include "cli/utf8.h"

namespace mirelune::cli {
namespace {

// `utf8` written in `iconvName` through iconv.
std::string InEncoding(std::string_view utf8, const std::string& iconvName) {
  const Decoded text = DecodeUtf8(utf8);
  const Encoded bytes = EncodeWithIconv(*text, iconvName);
  // An empty string when iconv cannot write the text, which the callers catch with
  // ASSERT_FALSE(bytes.empty()).
  return bytes ? *bytes : std::string();
}

// Lines enough for the detector to choose, as in a song of a few minutes.
std::string Song(std::string_view line) {
  std::string song;
  // Forty lines, one a second from [00:00.00] to [00:39.00]; the pad keeps two digits, so second 5
  // gives «[00:05.00]».
  for (int second = 0; second < 40; ++second) {
    song += "[00:" + std::string(second < 10 ? "0" : "") + std::to_string(second) + ".00]" + std::string(line) + "\n";
  }
  return song;
}

TEST(CliDecodeInput, ReadsASongInTheEncodingItIsIn) {
  struct Row {
    const char* name;
    std::string utf8;
    std::string iconvName;  // what the file is written in
    std::string label;      // what it is read as
  };
  // The iconv name and the label can differ: bytes written as CP932 must be read as Shift_JIS, and
  // GBK as GB18030.
  const Row rows[] = {
      {"Japanese in Shift_JIS", Song("夜空に浮かぶ星のように、君の声が響いている"), "CP932", "Shift_JIS"},
      {"Japanese in EUC-JP", Song("夜空に浮かぶ星のように、君の声が響いている"), "EUC-JP", "EUC-JP"},
      {"Chinese in GBK", Song("月亮代表我的心，你问我爱你有多深"), "GBK", "GB18030"},
      {"Chinese in Big5", Song("月亮代表我的心，你問我愛你有多深"), "BIG5", "Big5"},
      {"French in Windows-1252", Song("Je suis allé à la fête, où l'été était déjà là"), "CP1252", "Windows-1252"},
      {"Spanish in Windows-1252", Song("¿Dónde estás, corazón? La canción sigue, mañana"), "CP1252", "Windows-1252"},
      {"UTF-16LE without a mark", Song("夜空に浮かぶ星"), "UTF-16LE", "UTF-16LE"},
      {"UTF-16BE without a mark", Song("Je suis allé à la fête"), "UTF-16BE", "UTF-16BE"},
  };
  for (const Row& row : rows) {
    const std::string bytes = InEncoding(row.utf8, row.iconvName);
    ASSERT_FALSE(bytes.empty()) << row.name;
    const Expected<DecodedInput, Failure> input = DecodeInput(bytes, std::nullopt, "song.txt");
    ASSERT_TRUE(input.has_value()) << row.name << ": " << input.error().message;
    EXPECT_EQ(input->encoding.label, row.label) << row.name;
    // The body is compared with the same UTF-8 decoded directly, so detection must yield the very
    // text and not only the right label.
    EXPECT_EQ(input->text.body, DecodeUtf8ToConversionForm(row.utf8)->body) << row.name;
    ASSERT_FALSE(input->notes.empty()) << row.name;
    // The first note must name the label chosen, so the user can see what was guessed.
    EXPECT_NE(input->notes.front().find("read and written as " + row.label), std::string::npos)
        << row.name << ": " << input->notes.front();
  }
}

TEST(CliDecodeInput, RefusesWhatCannotBeToldAndNamesWhatDecodesIt) {
  struct Row {
    const char* name;
    std::string bytes;
    std::optional<std::string> encoding;
    std::string message;  // the whole message after the input's name
  };
  // Offsets count bytes from 0: the tag «[00:01.00]» is ten bytes, so the first byte after it is
  // at offset 10, and after «a» at 11. With no encoding named or with UTF-8 named, the message
  // ends with each encoding that decodes the bytes; with another one named it has no hint.
  const Row rows[] = {
      // Six bytes of katakana are as good GB18030 or Windows-1252: guessing would risk mojibake.
      {"short Shift_JIS", "[00:01.00]\x83\x89\x83\x43\x83\x93\n", std::nullopt,
       "invalid UTF-8 at byte offset 10 (a continuation byte without a lead byte) (try --encoding Shift_JIS, "
       "GB18030 or Windows-1252)"},
      // Half-width katakana in Shift_JIS are Latin letters in Windows-1252.
      {"one byte Shift_JIS also reads as Windows-1252", "[00:01.00]a\xB1\xB2\xB3\n", std::nullopt,
       "invalid UTF-8 at byte offset 11 (a continuation byte without a lead byte) (try --encoding Shift_JIS or "
       "Windows-1252)"},
      {"nothing decodes it", "a\x81\n", std::nullopt,
       "invalid UTF-8 at byte offset 1 (a continuation byte without a lead byte)"},
      {"UTF-8 named is not replaced", InEncoding(Song("夜空に浮かぶ星のように"), "CP932"), "UTF-8",
       "invalid UTF-8 at byte offset 10 (a continuation byte without a lead byte) (try --encoding Shift_JIS)"},
      {"another encoding named gets no hint", "ab\xA4", "EUC-JP",
       "invalid EUC-JP at byte offset 2 (a truncated sequence)"},
  };
  for (const Row& row : rows) {
    const Expected<DecodedInput, Failure> input = DecodeInput(row.bytes, row.encoding, "x.txt");
    ASSERT_FALSE(input.has_value()) << row.name << ": read as " << input->encoding.label;
    // Every refusal exits with kBadUsage, and its message starts with the input's name and a
    // colon.
    EXPECT_EQ(input.error().exitStatus, kBadUsage) << row.name;
    EXPECT_EQ(input.error().message, "x.txt: " + row.message) << row.name;
  }
}

TEST(CliDecodeInput, SaysWhatTheNameAndTheTimeTagsMean) {
  struct Row {
    const char* name;
    std::string bytes;
    std::string fileName;
    bool lrc;
    std::string note;  // part of the one note; empty for none
  };
  // The .lrc suffix is matched in any case, while a name that is only «lrc» is not read as LRC.
  // LRC tags in any other file bring the --from hint, unless the converter's own «[00:01:00]» tags
  // appear anywhere, and then there is no note.
  const Row rows[] = {
      {"an .lrc file", "[00:01.00]a\n", "song.lrc", true, "song.lrc is read as LRC"},
      {"an .LRC file in capitals", "[00:01.00]a\n", "SONG.LRC", true, "SONG.LRC is read as LRC"},
      {"LRC tags in another file", "[ti:x]\n[00:01.00]a\n", "song.txt", false, "add --from lrc"},
      {"LRC tags with three-digit fractions", "[01:02.345]a\n", "", false, "add --from lrc"},
      {"the converter's own tags", "[00:01:00]a\n", "song.txt", false, ""},
      {"own tags anywhere win over LRC tags", "[00:01.00]a\r\n[00:02:00]b\r\n", "song.txt", false, ""},
      {"no tags at all", "plain\n", "song.txt", false, ""},
      {"a name that only holds lrc", "lrc", "lrc", false, ""},
  };
  for (const Row& row : rows) {
    const Expected<DecodedInput, Failure> input = DecodeInput(row.bytes, std::nullopt, row.fileName);
    ASSERT_TRUE(input.has_value()) << row.name << ": " << input.error().message;
    EXPECT_EQ(input->lrc, row.lrc) << row.name;
    if (row.note.empty()) {
      EXPECT_TRUE(input->notes.empty()) << row.name << ": " << input->notes.front();
    } else {
      ASSERT_EQ(input->notes.size(), 1U) << row.name;
      EXPECT_NE(input->notes.front().find(row.note), std::string::npos) << row.name << ": " << input->notes.front();
    }
  }
}

TEST(CliDecodeInput, TellsAScriptLineFromOtherText) {
  // A converter tag opening the second line makes a script line, while one inside a line, or an
  // LRC tag opening a line, does not.
  EXPECT_TRUE(HasScriptLine(u"//c\r\n[00:01:00]a"));
  EXPECT_FALSE(HasScriptLine(u"a[00:01:00]\r\n\r\n[00:01.00]b\r\n"));
}

}  // namespace
}  // namespace mirelune::cli
