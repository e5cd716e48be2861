#pragma once
// What the module's calls share: the buffers the script fills, the last result it reads
// back, and how a call leaves its result, so that the form's functions (web/form_api.cpp)
// answer as the conversion's do.

#include <cstddef>
#include <new>
#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "convert/result_limit.h"
#include "formats/lyric_formats.h"
#include "service/conversion_service.h"
#include "service/form_model.h"
#include "web/module_api.h"

namespace mirelune::web {

// What the script filled in and what the last call left for it to read.
struct ModuleState {
  std::u16string textIn;
  std::string bytesIn;
  std::u16string text;
  std::u16string_view textOut;  // `text`, or a message that lives as long as the module
  std::string bytesOut;
  std::string details;
};

// The module's one state.
ModuleState& State();
// Empties the last result.
void ClearResult(ModuleState& state);
// The result of a call that did not complete: `message` as the text and the details.
int Stopped(MireluneStatus status, std::u16string_view message);
// The result of a call that did: `text`, and `details` as JSON.
int Done(std::u16string text, std::string details);
// The first `units` of the text buffer.
std::u16string_view TextIn(std::size_t units);
// The result of a call given what it cannot take: `why` (UTF-8) as the text and the details.
int BadInput(std::string_view why);
// The options mirelune_convert's `speed` and `flags` give.
ConvertOptions OptionsOf(int speed, unsigned flags);
// The lyric file format a MireluneLyricFormat names; null for none.
const formats::LyricFormat* WrittenFormat(int toFormat);
// A conversion's details, as mirelune_convert gives them.
std::string OutcomeDetails(const ConversionOutcome& outcome);

// `work()` run with the result cleared, and its status; running out of memory, or a
// result past the bound, gives the window's message instead.
template <typename Work>
int Guarded(Work work) {
  ClearResult(State());
  try {
    return work();
  } catch (const std::bad_alloc&) {
    return Stopped(MIRELUNE_OUT_OF_MEMORY, ResultTooLargeMessage());
  } catch (const ConversionTooLarge&) {
    return Stopped(MIRELUNE_REFUSED, ResultTooLargeMessage());
  }
}

}  // namespace mirelune::web
