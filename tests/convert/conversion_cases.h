/*
 * Holds the shared conversion cases as constexpr tables of ConversionCase rows, each pairing an
 * input text and its ConvertOptions with the exact text the conversion must return. The option
 * presets use designated initializers, so every field a preset does not name keeps its
 * ConvertOptions default. The tables are grouped by mode and gathered as spans in
 * kConversionCaseTables, so a reader of every case walks one list rather than naming each table.
 * Since every member is constexpr data with no state, any number of test files can include it and
 * read the same rows.
 */
#pragma once
// The conversion cases: an input, the options, and the expected result. The unit tests
// check them and the fuzz seed writer turns them into seeds, so both read this one table.

#include <span>
#include <string_view>

#include "convert/convert_options.h"

namespace mirelune::test {

// A row only views string literals and holds a literal-type options value, so whole tables stay
// constexpr.
struct ConversionCase {
  const char* name;
  // The input and expected views point into string literals with static storage, so the rows can
  // hold them without owning the text.
  std::u16string_view input;
  std::u16string_view expected;
  // Left out, options is value-initialized, and the row runs with the defaults, as most forward
  // cases do.
  ConvertOptions options = {};
};

// Under the defaults, "two blocks" has 1,000 ms between its first two tags. Less 150 ms for three
// letters at 50 ms each, that gives \_w[850]. kNormalWait writes the same 850 ms as \w9\w8, each
// digit counting 50 ms, and the next 400 ms as \w8.
inline constexpr ConvertOptions kNormalWait{.NomalWait = true};
// With TagNW off, the opening \_q and \h take time. In "tags take time, tag corrected" the line's
// tag is then moved earlier, from 1,000 ms to 900 ms, written [00:00:90].
inline constexpr ConvertOptions kTagsTakeTime{.TagNW = false};
// kNoCorrection turns CTT off so a line's tag stays as written. The late-line tests use it to show
// lines shown later than their uncorrected tags.
inline constexpr ConvertOptions kNoCorrection{.CTT = false};
// In "a wait element is dropped but counts", a is stamped at 1,000 ms and b at 1,050 ms. The
// \_w[500] element starts at 1,100 ms and is left out of the output. Its 500 ms still moves c to
// 1,600 ms, written [00:01:60].
inline constexpr ConvertOptions kReverse{.ReverseMode = true};
// A combined preset names each field itself. Designated initializers must follow the declaration
// order of ConvertOptions, which is why TagNW precedes ReverseMode here.
inline constexpr ConvertOptions kReverseTagsTakeTime{.TagNW = false, .ReverseMode = true};
// Segmenting puts one piece per line. Each segmenting case ends with two empty lines after its
// last piece, and a time tag is cut like any other text.
inline constexpr ConvertOptions kSegment{.OmakeMode = true};
// Both modes are on, and the case "segmenting wins over reverse" expects segmented output, so
// OmakeMode takes precedence over ReverseMode.
inline constexpr ConvertOptions kSegmentOverReverse{.ReverseMode = true, .OmakeMode = true};
// With QTag on, each mode's result ends with the lyrics header line. The header stage also runs
// with QTag off and then strips \_q from a header line already in the input.
inline constexpr ConvertOptions kQTag{.QTag = true};
inline constexpr ConvertOptions kQTagReverse{.QTag = true, .ReverseMode = true};
inline constexpr ConvertOptions kQTagSegment{.QTag = true, .OmakeMode = true};

// Forward conversion: blocks of time-tagged lines joined with waits.
inline constexpr ConversionCase kForwardCases[] = {
    {"two blocks", u"[00:01:00]abc\r\n[00:02:00]de\r\n[00:02:50]f\r\n\r\n[00:10:00]xyz\r\n",
     u"[00:01:00]abc\\_w[850]de\\_w[400]f\r\n[00:10:00]xyz\r\n"},
    {"ordinary wait tags", u"[00:01:00]abc\r\n[00:02:00]de\r\n[00:02:50]f\r\n\r\n[00:10:00]xyz\r\n",
     u"[00:01:00]abc\\w9\\w8de\\w8f\r\n[00:10:00]xyz\r\n", kNormalWait},
    {"no final line break", u"[00:01:00]abc\r\n[00:02:00]de", u"[00:01:00]abc\\_w[850]de\r\n"},
    {"no room for a wait", u"[00:01:00]abcdefghijklmnopqrstuvwxyz\r\n[00:01:50]a\r\n",
     u"[00:01:00]abcdefghijklmnopqrstuvwxyza\r\n"},
    {"a line with no text is a pause", u"[00:01:00]\r\n[00:03:00]a\r\n", u"[00:01:00]\\_w[2000]a\r\n"},
    {"plain lines around blocks", u"//title\r\n\r\n[00:01:00]a\r\n\r\n\r\n//end\r\n",
     u"//title\r\n\r\n[00:01:00]a\r\n\r\n//end\r\n"},
    {"a block after a plain line loses its tag", u"[00:01:00]a\r\n//note\r\n[00:02:00]b\r\n",
     u"[00:01:00]a\r\n//note\r\nb\r\n"},
    {"no-wait tags take no time", u"[00:01:00]\\_q\\h abc\r\n[00:02:00]d\r\n", u"[00:01:00]\\_q\\h abc\\_w[800]d\r\n"},
    {"tags take time, tag corrected", u"[00:01:00]\\_q\\h abc\r\n[00:02:00]d\r\n",
     u"[00:00:90]\\_q\\h abc\\_w[800]d\r\n", kTagsTakeTime},
    {"a wait tag counts its wait", u"[00:01:00]a\\w9b\r\n[00:02:00]c\r\n", u"[00:01:00]a\\w9b\\_w[450]c\r\n"},
    {"a wait longer than 16 bits", u"[00:00:00]a\r\n[59:00:00]b\r\n", u"[00:00:00]a\\_w[3539950]b\r\n"},
    {"a backward time gives no wait", u"[00:02:00]a\r\n[00:01:00]b\r\n", u"[00:02:00]ab\r\n"},
    {"empty text", u"", u"\r\n"},
    {"lone line break kept in the text", u"[00:01:00]a\rb\r\n[00:02:00]c\r\n", u"[00:01:00]a\rb\\_w[850]c\r\n"},
    {"plain text passes", u"hello\r\n\r\nworld\r\n", u"hello\r\n\r\nworld\r\n", kNoCorrection},
};

// The time-tag correction seen through the forward conversion.
inline constexpr ConversionCase kCorrectionCases[] = {
    {"the corrected tag shortens the wait", u"[00:01:00]a\r\n[00:02:00]\\w9b\r\n", u"[00:01:00]a\\_w[500]\\w9b\r\n"},
};

// Reverse conversion: every element stamped with the moment it is shown.
inline constexpr ConversionCase kReverseCases[] = {
    {"a wait element is dropped but counts", u"[00:01:00]ab\\_w[500]c\r\n",
     u"[00:01:00]a\r\n[00:01:05]b\r\n[00:01:60]c\r\n\r\n", kReverse},
    {"no-wait tags", u"[00:01:00]\\h\\_qab\r\n", u"[00:01:00]\\h\r\n[00:01:00]a\r\n[00:01:05]b\r\n\r\n", kReverse},
    {"tags taking time", u"[00:01:00]\\h\\_qab\r\n", u"[00:01:00]\\h\r\n[00:01:10]a\r\n[00:01:15]b\r\n\r\n",
     kReverseTagsTakeTime},
    {"an ordinary wait", u"[00:01:00]a\\w9b\r\n", u"[00:01:00]a\r\n[00:01:50]b\r\n\r\n", kReverse},
    {"an escaped backslash is one element", u"[00:01:00]\\\\x\r\n", u"[00:01:00]\\\\\r\n[00:01:05]x\r\n\r\n", kReverse},
    {"a tag with no text", u"[00:01:00]\r\n", u"\r\n", kReverse},
    {"plain lines copied", u"//c\r\n@h\r\nplain\r\n\r\n", u"//c\r\n@h\r\nplain\r\n\r\n", kReverse},
    {"past 100 minutes the tags stop being time tags", u"[99:59:90]abc\\_w[100]d\r\n",
     u"[99:59:90]a\r\n[99:59:95]b\r\n[100:00:00]c\r\n[100:00:05]\\_w[100]\r\n[100:00:15]d\r\n\r\n", kReverse},
    {"an ordinary w stays", u"[00:01:00]w\r\n", u"[00:01:00]w\r\n\r\n", kReverse},
    {"a negative time restarts from zero", u"[00:00:00]\\_w[-500]ab\r\n", u"[00:00:00]a\r\n[00:00:05]b\r\n\r\n",
     kReverse},
    {"a surrogate pair is one element of two units", u"[00:01:00]𝄞a\r\n", u"[00:01:00]𝄞\r\n[00:01:10]a\r\n\r\n",
     kReverse},
    {"a lone surrogate is an element of its own",
     u"[00:01:00]\xD834"
     u"a\r\n",
     u"[00:01:00]\xD834\r\n[00:01:05]a\r\n\r\n", kReverse},
    {"a lone CR is an element", u"[00:01:00]a\rb\r\n", u"[00:01:00]a\r\n[00:01:05]\r\r\n[00:01:10]b\r\n\r\n", kReverse},
};

// Segmenting: lyrics cut into syllable-sized pieces.
inline constexpr ConversionCase kSegmentingCases[] = {
    {"one kana per piece", u"さくらんぼ", u"さ\r\nく\r\nら\r\nん\r\nぼ\r\n\r\n\r\n", kSegment},
    {"small kana join", u"きゃりー", u"きゃ\r\nりー\r\n\r\n\r\n", kSegment},
    {"words with their space", u"Hello world!", u"Hello \r\nworld!\r\n\r\n\r\n", kSegment},
    {"ASCII punctuation joins the character before", u"あ!い?う(え)お.か,",
     u"あ!\r\nい?\r\nう(\r\nえ)\r\nお.\r\nか,\r\n\r\n\r\n", kSegment},
    {"line breaks for the host", u"あい\r\nう", u"あ\r\nい\\n\r\nう\r\n\r\n\r\n", kSegment},
    {"none before an empty line", u"あい\r\n\r\nう", u"あ\r\nい\r\n\r\nう\r\n\r\n\r\n", kSegment},
    {"comments and headers pass", u"//c\r\n@x\r\n\r\nあ", u"//c\r\n@x\r\n\r\nあ\r\n\r\n\r\n", kSegment},
    {"opening tags join the first piece", u"\\_qあい", u"\\_qあ\r\nい\r\n\r\n\r\n", kSegment},
    {"closing tags are a piece", u"abc\\e", u"abc\r\n\\e\r\n\r\n\r\n", kSegment},
    {"a space joins the character before", u"漢 字", u"漢 \r\n字\r\n\r\n\r\n", kSegment},
    {"a leading space", u" あ", u" あ\r\n\r\n\r\n", kSegment},
    {"a second space starts the next piece", u"ab  cd", u"ab \r\n cd\r\n\r\n\r\n", kSegment},
    {"a small kana that begins a piece stands alone", u"ちょっと", u"ちょ\r\nっ\r\nと\r\n\r\n\r\n", kSegment},
    {"a time tag is cut like any text", u"[00:01:00]あ", u"[\r\n00\r\n:\r\n01\r\n:\r\n00\r\n]\r\nあ\r\n\r\n\r\n",
     kSegment},
    {"the apostrophe is its own piece", u"I'm", u"I\r\n'\r\nm\r\n\r\n\r\n", kSegment},
    {"an escaped backslash is split", u"a\\\\b", u"a\r\n\\\r\n\\\r\nb\r\n\r\n\r\n", kSegment},
    {"spaces alone", u"  ", u"  \r\n\r\n\r\n", kSegment},
    {"a surrogate pair is one character", u"𝄞あ", u"𝄞\r\nあ\r\n\r\n\r\n", kSegment},
    {"a surrogate pair with a small kana", u"𠮷ゃ", u"𠮷ゃ\r\n\r\n\r\n", kSegment},
    {"a lone CR is a character", u"あ\rい", u"あ\r\n\r\r\nい\r\n\r\n\r\n", kSegment},
    {"a lone CR at the end", u"あ\r", u"あ\r\n\r\r\n\r\n\r\n", kSegment},
    {"segmenting wins over reverse", u"[00:01:00]a", u"[\r\n00\r\n:\r\n01\r\n:\r\n00\r\n]\r\na\r\n\r\n\r\n",
     kSegmentOverReverse},
};

// Every mode ends with the lyrics header stage.
inline constexpr ConversionCase kRunConversionCases[] = {
    {"forward", u"[00:01:00]a\r\n[00:02:00]b\r\n",
     u"[00:01:00]a\\_w[950]b\r\n@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e\r\n", kQTag},
    {"reverse", u"[00:01:00]a\r\n", u"[00:01:00]a\r\n\r\n@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e\r\n",
     kQTagReverse},
    {"segmenting", u"あ", u"あ\r\n\r\n\r\n@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e\r\n", kQTagSegment},
    {"the header stage clears \\_q", u"@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e",
     u"\r\n@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\r\n"},
    {"a lone CR at the end gets its line break", u"a\r", u"a\r\r\n"},
};

// Every table above, for code that reads them all.
inline constexpr std::span<const ConversionCase> kConversionCaseTables[] = {
    kForwardCases, kCorrectionCases, kReverseCases, kSegmentingCases, kRunConversionCases,
};

}  // namespace mirelune::test
