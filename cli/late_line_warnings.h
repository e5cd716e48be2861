#pragma once
// The converter's warnings about lyric lines the host will show late.

#include <string>
#include <vector>

#include "convert/late_lines.h"

namespace mirelune::cli {

// One warning per late line, then a summary when any were late, each without the
// program's name:
// "warning: line 14: [01:02:30] is shown at 01:02.50, 200 ms late (the text before it
// takes 1,000 ms to show; the gap is 800 ms)" and "warning: 3 of 48 lines are shown late,
// at most 420 ms".
std::vector<std::string> LateLineWarnings(const LateLineReport& report);

// `ms` with a comma between each group of three digits: "1,000".
std::string WithThousands(Millis ms);

}  // namespace mirelune::cli
