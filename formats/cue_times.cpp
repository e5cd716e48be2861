#include "formats/cue_times.h"

#include <algorithm>
#include <cstddef>
#include <numeric>

namespace mirelune::formats {

std::vector<Millis> CueEnds(std::span<const DisplayLine> lines) {
  std::vector<std::size_t> byStart(lines.size());
  std::iota(byStart.begin(), byStart.end(), std::size_t{0});
  // Stable, so that of equal starts the one later in the file comes later.
  std::stable_sort(byStart.begin(), byStart.end(),
                   [&](std::size_t a, std::size_t b) { return lines[a].start < lines[b].start; });

  std::vector<Millis> ends(lines.size());
  for (std::size_t k = 0; k < byStart.size(); ++k) {
    const DisplayLine& line = lines[byStart[k]];
    Millis end = std::max(line.end, SaturatingAdd(line.texts.back().time, kLongestCueHold));
    // The next start is never before this one, so neither is the end.
    if (k + 1 < byStart.size()) end = std::min(end, lines[byStart[k + 1]].start);
    ends[byStart[k]] = end;
  }
  return ends;
}

}  // namespace mirelune::formats
