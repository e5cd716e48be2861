// RunConversion and the late-line report on any text with any settings: no crash, no
// sanitizer report, no time beyond libFuzzer's -timeout, and no character broken that the
// input held whole.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/late_lines.h"
#include "convert/lyrics_header.h"
#include "convert/result_limit.h"
#include "convert/run_conversion.h"
#include "fuzz/fuzz_input.h"
#include "timing/code_units.h"

namespace {

using namespace mirelune;

// Whether `opens` holds at the start of `text` or right after any CR LF in it.
template <typename Opens>
bool OpensALine(std::u16string_view text, Opens opens) {
  if (opens(text.substr(0))) return true;
  for (std::size_t i = 0; i + 1 < text.size(); ++i) {
    if (CrLfAt(text, i) && opens(text.substr(i + 2))) return true;
  }
  return false;
}

// «[dd:dd:dd]» at the start of `rest`, read character by character against its pattern.
bool OpensWithTimeTag(std::u16string_view rest) {
  constexpr std::u16string_view kPattern = u"[99:99:99]";
  if (rest.size() < kPattern.size()) return false;
  for (std::size_t i = 0; i < kPattern.size(); ++i) {
    const bool fits = kPattern[i] == u'9' ? IsAsciiDigit(rest[i]) : rest[i] == kPattern[i];
    if (!fits) return false;
  }
  return true;
}

bool OpensWithHeaderKey(std::u16string_view rest) { return rest.starts_with(u"@CorviselSakuraScriptLyricsPrimary="); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzBytes bytes(data, size);
  const ConvertOptions options = fuzz::ReadOptions(bytes);
  const std::u16string text = bytes.RestAsUtf16();

  std::u16string result;
  try {
    result = RunConversion(text, options);
  } catch (const ConversionTooLarge&) {
    return 0;  // the conversion refused a result past its bound: a valid outcome
  }

  // Only the header stage writes after the last converter, and only a line or "\_q".
  fuzz::Check(result.size() <= ResultLimit(text.size()) + kHeaderFailure.size() + kDefaultHeader.size() + 4,
              "the result passed its bound");
  fuzz::Check(result.ends_with(u"\r\n"), "the result does not end with CR LF");
  fuzz::Check((fuzz::LoneSurrogates(result) & ~fuzz::LoneSurrogates(text)).none(),
              "the result holds a lone surrogate that the input did not");

  // The late-line report reads the same forward result and reports only lines it timed, in order.
  const LateLineReport late = FindLateLines(text, options);
  fuzz::Check(late.late.size() <= late.timedLines, "more late lines than timed ones");
  for (std::size_t k = 0; k < late.late.size(); ++k) {
    fuzz::Check(Lateness(late.late[k]) > 0, "a line reported late that is not");
    fuzz::Check(k == 0 || late.late[k - 1].line < late.late[k].line, "late lines out of order");
  }

  // A text without a time-tagged line or a header passes the forward mode unchanged.
  // Which texts are plain is decided here without the product's own tag and header tests,
  // so a tag test that accepts too much makes this check fail rather than skip the text.
  if (!options.ReverseMode && !options.OmakeMode && !options.QTag && !OpensALine(text, OpensWithTimeTag) &&
      !OpensALine(text, OpensWithHeaderKey)) {
    const std::u16string_view body = std::u16string_view(result).substr(0, text.size());
    const bool addedBreak = !text.ends_with(u"\r\n");
    fuzz::Check(body == text && result.size() == text.size() + (addedBreak ? 2 : 0),
                "plain text changed in the forward mode");
  }
  return 0;
}
