// The rule that finds the lyrics header, against a direct reading of it, and the header
// stage with \_q set, which must leave a header whose "\_q" leads its marker or else
// append the failure comment; given the result in two parts, cut anywhere, the stage
// writes what it writes for the whole.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "convert/conversion.h"
#include "convert/lyrics_header.h"
#include "convert/result_limit.h"
#include "fuzz/fuzz_input.h"
#include "timing/code_units.h"

namespace {

using namespace mirelune;

// The start of the first line that begins with the key, read position by position.
std::optional<std::size_t> FirstHeaderLine(std::u16string_view text) {
  for (std::size_t start = 0; start < text.size(); ++start) {
    const bool lineStart = start == 0 || (start >= 2 && CrLfAt(text, start - 2));
    if (lineStart && text.substr(start).starts_with(kHeaderKey)) return start;
  }
  return std::nullopt;
}

// Whether a "\_q" comes before the first "%ILYX" of `value`, read position by position
// from the start; a value without the marker has none before it.
bool NoWaitTagBeforeMarker(std::u16string_view value) {
  bool noWaitTagSeen = false;
  for (std::size_t i = 0; i < value.size(); ++i) {
    const std::u16string_view rest = value.substr(i);
    if (rest.starts_with(u"%ILYX")) return noWaitTagSeen;
    if (rest.starts_with(u"\\_q")) noWaitTagSeen = true;
  }
  return false;
}

void CheckFoundHeader(std::u16string_view text) {
  const auto header = FindLyricsHeader(text);
  const auto expected = FirstHeaderLine(text);
  fuzz::Check(header.has_value() == expected.has_value(), "a header found or missed wrongly");
  if (!header) return;
  fuzz::Check(header->lineStart == *expected, "not the first header line");
  fuzz::Check(header->valueStart == header->lineStart + kHeaderKey.size(), "the value does not start after the key");
  fuzz::Check(header->valueStart <= header->valueEnd && header->valueEnd <= text.size(),
              "the value lies outside the text");
  const std::u16string_view value = text.substr(header->valueStart, header->valueEnd - header->valueStart);
  fuzz::Check(value.find(u"\r\n") == npos, "the value runs over a line break");
  fuzz::Check(header->hasLineBreak == CrLfAt(text, header->valueEnd), "the line break after the value is misreported");
  fuzz::Check(header->hasLineBreak || header->valueEnd == text.size(), "a value without a line break stops short");
  fuzz::Check(QTagLeadsMarker(value) == NoWaitTagBeforeMarker(value), "\\_q against the marker misjudged");
}

void CheckHeaderStage(std::u16string text, const ConvertOptions& options) {
  if (!text.ends_with(u"\r\n")) text += u"\r\n";  // as every converter's result does
  Conversion conversion(options, ResultLimit(text.size()));
  const std::u16string result = conversion.AddQTag(text);
  fuzz::Check(result.ends_with(u"\r\n"), "the header stage lost the final line break");
  if (!options.QTag) return;
  const auto header = FindLyricsHeader(result);
  fuzz::Check(header.has_value() && header->hasLineBreak, "\\_q set but no whole header line");
  const std::u16string_view value =
      std::u16string_view(result).substr(header->valueStart, header->valueEnd + 2 - header->valueStart);
  // The failure comment is longer than anything else the stage writes; the text may end with one already.
  const bool failed = result.size() >= text.size() + kHeaderFailure.size() + 2 &&
                      std::u16string_view(result).ends_with(std::u16string(kHeaderFailure) + u"\r\n");
  fuzz::Check(NoWaitTagBeforeMarker(value) != failed, "\\_q set: the header neither leads with \\_q nor fails");
}

void CheckStageInParts(std::u16string_view text, const ConvertOptions& options, std::size_t cut) {
  HeaderStageInParts stage(options.QTag);
  std::u16string written;
  for (const std::u16string_view part : {text.substr(0, cut), text.substr(cut)}) {
    if (HeaderStageInParts::IsPlain(part) && stage.TakeAsItIs(part)) {
      written += part;
    } else {
      written += stage.Add(std::u16string(part));
    }
  }
  written += stage.Finish();
  const std::u16string whole = Conversion(options, ResultLimit(text.size())).AddQTag(std::u16string(text));
  fuzz::Check(written == whole, "the header stage in parts wrote another result than for the whole");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::FuzzBytes bytes(data, size);
  ConvertOptions options;
  const std::uint8_t flags = bytes.Byte();
  options.QTag = flags & 1;
  const std::uint8_t cut = bytes.Byte();
  const std::u16string text = bytes.RestAsUtf16();
  CheckFoundHeader(text);
  CheckHeaderStage(text, options);
  CheckStageInParts(text, options, text.size() * cut / 255);
  return 0;
}
