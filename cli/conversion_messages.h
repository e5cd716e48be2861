#pragma once
// The command line's words for what the conversion service says as values: its notes,
// what the LRC reader met, and why a conversion did not complete. Each is one line
// without the program's name.

#include <cstddef>
#include <string>
#include <vector>

#include "formats/lrc_reader.h"
#include "service/conversion_service.h"

namespace mirelune::cli {

// "note: ..." for what the conversion did on its own account.
std::string NoteLine(ConversionNote note);

// "warning: line N: ..." for what the LRC reader met.
std::string LrcWarningLine(const formats::LrcWarning& warning);

// "warning: line N: [00:03:00] is dropped: ..." for a time tag the block rule drops.
std::string DroppedTagLine(const DroppedTag& dropped);

// How many warnings of one kind are printed unless every one is asked for.
inline constexpr std::size_t kWarningsOfAKind = 20;

// The forward conversion's warnings: the dropped time tags, then the late lines with their
// summary (LateLineWarnings). Unless `all`, each kind stops after kWarningsOfAKind with a
// line that says how many more there are.
std::vector<std::string> ForwardWarningLines(const LateLineReport& report, bool all);

// Every warning of `outcome` in the order they are printed: the LRC reader's, then the
// forward conversion's (ForwardWarningLines); each kind capped as there unless `all`.
std::vector<std::string> WarningLines(const ConversionOutcome& outcome, bool all);

}  // namespace mirelune::cli
