// Writes the seed corpus of every fuzz target from the cases the unit tests check:
// write_seeds DIR makes DIR/<target>/<n> files in each target's input format.

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "cli/utf8.h"
#include "fuzz/fuzz_input.h"
#include "tests/convert/conversion_cases.h"

namespace {

using mirelune::ConvertOptions;

struct TextSeed {
  std::u16string_view text;
  ConvertOptions options = {};
};

ConvertOptions Reverse() { return {.ReverseMode = true}; }
ConvertOptions Segment() { return {.OmakeMode = true}; }
ConvertOptions Normal() { return {.NomalWait = true}; }
ConvertOptions QTag() { return {.MasSpeed = 0, .QTag = true}; }

// Cases the unit tests check one by one, mixed here into texts that reach several rules at once.
const TextSeed kMixedSeeds[] = {
    {u"[00:10:00]\\_q\\s[5]abc\r\n[00:00:20]\\_w[500]a\r\n[00:75:00]abc\r\n"},
    {u"[00:01:00]\\h\\_qab\r\n[00:01:00]\\\\x\r\n[00:01:00]\r\n//c\r\n", Reverse()},
    {u"[00:01:00]\\s[a\r\nb]c\r\n[00:02:00]d\r\n", Reverse()},
    {u"さくらんぼ\r\nきゃりー\r\nHello world!\r\nあい\r\n\r\nう", Segment()},
    {u"//c\r\n@x\r\n\r\n\\_qあい\r\nabc\\e\r\n漢 字\r\nab  cd\r\nちょっと\r\nI'm\r\na\\\\b", Segment()},
    {u"[00:01:00]あ\U0001F3B5\r\nx\ry\nz", Segment()},
    {u"@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\r\nabc\r\n", QTag()},
    {u"x\r\n@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e\r\n"},
    {u"x\r\n@CorviselSakuraScriptLyricsPrimary=%ILYX\\_q\r\n", QTag()},
    {u"x\r\n@CorviselSakuraScriptLyricsPrimary=\\e\r\n", QTag()},
    {u"\\j[a[b]\\s[1[0]\\_w[abc]\\_w[5]\\\\\\w9\\j[\\w5]\r\n"},
    {u"[00:01:00]\xD800\r\n[00:02:00]\xDC00\\s[\xD83C\xDFB5]\r\n", Reverse()},
};

// Every conversion case of the unit tests, then the mixed ones.
std::vector<TextSeed> ConversionSeeds() {
  std::vector<TextSeed> seeds;
  for (const auto table : mirelune::test::kConversionCaseTables) {
    for (const auto& row : table) seeds.push_back({row.input, row.options});
  }
  seeds.insert(seeds.end(), std::begin(kMixedSeeds), std::end(kMixedSeeds));
  return seeds;
}

const std::u16string_view kHeaderSeeds[] = {
    u"@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e",
    u"x\r\n@CorviselSakuraScriptLyricsPrimary=%ILYX\\_q\r\n@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\r\n",
    u"x\n@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\r\n @CorviselSakuraScriptLyricsPrimary=%ILYX\r\n",
    u"@corviselSakuraScriptLyricsPrimary=\\_q%ILYX\r\n// Mireluneエラー(\\_qタグ処理に失敗しました)\r\n",
    u"x\r\n@CorviselSakuraScriptLyricsPrimary=\\_q\r",
};

const std::string_view kCliSeeds[] = {
    "[00:01:00]abc\n[00:02:00]de\n[00:02:50]f\n\n[00:10:00]xyz\n",
    "\xEF\xBB\xBF[00:01:00]ab\\_w[500]c\r\n",
    "Hello world!\r\n\xE3\x81\x95\xE3\x81\x8F\xE3\x82\x89\n\rx",
    "ab\x80",
    "a\xF8\x88\x80\x80\x80",
    "abc\xC3",
    "\xE3\x81"
    "a\xE3\x81\x82",
    "ok\xC0\x80",
    "\xF0\x8F\xBF\xBF",
    "ab\xED\xBF\xBF",
    "\xED\xA0\xBD\xED\xBE\xB5",
    "\xF4\x90\x80\x80",
    "\xF0\x9F\x8E\xB5\r",
};

// LRC files of the shapes real ones have, and the awkward ones the reader warns about.
const std::u16string_view kLrcSeeds[] = {
    u"\uFEFF[ti:さくら]\r\n[ar:Singer]\r\n\r\n[00:12.00]<00:12.00>さ<00:12.40>く<00:12.80>ら\r\n[00:16.20]や\r\n",
    u"[00:05]Intro\n[00:10.5]tenths\n[00:14.045]ms\n[00:20.10][01:02.10]Chorus\n\n[00:44:50]own tag\n",
    u"[offset:+300]\n[0:00:03.30]hours\n[00:06.30]<00:06.30>Word <00:07.00>by<00:08.40>\rplain\r",
    u"[00:61.00]bad\n[1:2:3:4]x\n[00:01.00][00:99.00]y\n[00:01.00]a<00:70.00>b<3\n[offset:soon]\n",
    u"[offset:-60000]\n[99:00.00]x\n[100:00.00]y\n[ 00:01.00 ]z<00:01.00><00:02.00>\n",
    u"[00:01:00]abc\r\n[00:02:00]\\_q\\s[5]de\\w9\r\n\r\n//c\r\n@x\r\n",
};

// Scripts whose display lines and written files the writers' target checks.
const std::u16string_view kScriptSeeds[] = {
    u"//ti:Song\r\n//ar:Me\r\n[00:01:00]ab\\ncd\r\n\r\n[00:03:00]\\s[5]e\\e\r\n",
    u"[00:01:00]a\\_w[500]\\nb\\_w[-900]c\\_q{\\\\N}\r\n[00:02:00]\\n\\n\r\n",
    u"[99:59:90]ab\\_w[100]\\ec\r\n[00:01:00]\U0001D11Ea\rb\r\n[00:01:00]\\j[x\r\n]y",
    u"[00:00:00]\\_w[99999999999]x\\_w[99999999999]y\r\n",
};

std::string Utf16Bytes(std::u16string_view text) {
  std::string bytes;
  for (const char16_t c : text) {
    bytes += static_cast<char>(c & 0xFF);
    bytes += static_cast<char>(c >> 8);
  }
  return bytes;
}

void Write(const std::filesystem::path& dir, int n, const std::string& bytes) {
  std::filesystem::create_directories(dir);
  std::ofstream(dir / std::to_string(n), std::ios::binary) << bytes;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: write_seeds DIR\n");
    return 2;
  }
  const std::filesystem::path root = argv[1];
  int n = 0;
  const std::vector<TextSeed> conversionSeeds = ConversionSeeds();
  for (const TextSeed& seed : conversionSeeds) {
    Write(root / "run_conversion", ++n, mirelune::fuzz::OptionBytes(seed.options) + Utf16Bytes(seed.text));
  }
  for (const std::u16string_view text : kHeaderSeeds) {
    // The \_q option, where to cut the result in two, the text.
    Write(root / "header_rule", ++n, "\1\x80" + Utf16Bytes(text));
    Write(root / "header_rule", ++n, std::string("\0\x40", 2) + Utf16Bytes(text));
  }
  for (const std::string_view bytes : kCliSeeds) {
    Write(root / "cli_input", ++n, mirelune::fuzz::OptionBytes(ConvertOptions{}) + std::string(bytes));
  }
  for (const TextSeed& seed : conversionSeeds) {
    // The conversion cases again, as the UTF-8 a file would hold (a lone surrogate as U+FFFD).
    Write(root / "cli_input", ++n, mirelune::fuzz::OptionBytes(seed.options) + mirelune::cli::EncodeUtf8(seed.text));
  }
  for (const std::u16string_view text : kLrcSeeds) {
    Write(root / "lrc_reader", ++n, mirelune::fuzz::OptionBytes(ConvertOptions{}) + Utf16Bytes(text));
  }
  for (const std::u16string_view text : kScriptSeeds) {
    Write(root / "lyric_writers", ++n, mirelune::fuzz::OptionBytes(ConvertOptions{}) + Utf16Bytes(text));
    Write(root / "lyric_writers", ++n, mirelune::fuzz::OptionBytes(ConvertOptions{.MasSpeed = 33}) + Utf16Bytes(text));
  }
  // Inputs near 1 MB that push a mode towards its largest work, for the run with -max_len=1048576.
  const auto repeated = [](std::u16string_view line, std::size_t bytes) {
    std::u16string text;
    while (text.size() * 2 < bytes) text += line;
    return text;
  };
  constexpr std::size_t kLarge = 1000000;
  const ConvertOptions normal = Normal();
  Write(root / "large" / "run_conversion", ++n,
        mirelune::fuzz::OptionBytes(Reverse()) + Utf16Bytes(repeated(u"[00:00:00]\\s[a\r\n", kLarge) + u"]\r\n"));
  Write(root / "large" / "run_conversion", ++n,
        mirelune::fuzz::OptionBytes(normal) + Utf16Bytes(repeated(u"[00:00:00]a\r\n[99:59:99]b\r\n", kLarge)));
  Write(root / "large" / "run_conversion", ++n,
        mirelune::fuzz::OptionBytes(Segment()) + Utf16Bytes(repeated(u"\r\\_w[\r", kLarge) + u"\r\n"));
  Write(root / "large" / "header_rule", ++n,
        "\1\x80" + Utf16Bytes(repeated(u"\r\n@CorviselSakuraScriptLyricsPrimary", kLarge)));
  Write(root / "large" / "cli_input", ++n,
        mirelune::fuzz::OptionBytes(ConvertOptions{}) +
            mirelune::cli::EncodeUtf8(repeated(u"[00:01:00]あ\\w9\n", kLarge)));

  // One line of many line tags before a long text (each tag copies the text), and a
  // megabyte of Enhanced LRC; a megabyte of script for the writers.
  Write(root / "large" / "lrc_reader", ++n,
        mirelune::fuzz::OptionBytes(ConvertOptions{}) +
            Utf16Bytes(repeated(u"[00:01.00]", kLarge / 2) + repeated(u"あいうえお", kLarge / 2)));
  Write(root / "large" / "lrc_reader", ++n,
        mirelune::fuzz::OptionBytes(ConvertOptions{}) +
            Utf16Bytes(repeated(u"[00:01.00]<00:01.00>さ<00:01.50>く<00:02.00>ら\n", kLarge)));
  Write(root / "large" / "lyric_writers", ++n,
        mirelune::fuzz::OptionBytes(ConvertOptions{}) +
            Utf16Bytes(repeated(u"[00:01:00]さくら\\nさく{\\\\}ら\r\n", kLarge)));

  std::printf("wrote %d seeds under %s\n", n, root.c_str());
  return 0;
}
