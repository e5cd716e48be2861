#pragma once
// The command line's words for what the conversion service says as values: its notes,
// what the LRC reader met, and why a conversion did not complete. Each is one line
// without the program's name.

#include <string>
#include <vector>

#include "formats/lrc_reader.h"
#include "service/conversion_service.h"

namespace mirelune::cli {

// "note: ..." for what the conversion did on its own account.
std::string NoteLine(ConversionNote note);

// "warning: line N: ..." for what the LRC reader met.
std::string LrcWarningLine(const formats::LrcWarning& warning);

// Every warning of `outcome` in the order they are printed: the LRC reader's, then the
// late lines with their summary (LateLineWarnings).
std::vector<std::string> WarningLines(const ConversionOutcome& outcome);

}  // namespace mirelune::cli
