/*
 * Looks up the lyric formats that command-line options name in the format table and checks that
 * they go with the chosen conversion. Each FormatRole picks the test a table entry must pass, so
 * the same lookup and listing serve --from, --to and --precision. FindFormat folds the name to
 * lower case, looks it up, and on failure lists the names the role takes. CheckLyricFiles then
 * refuses combinations the forward, reverse and segment modes cannot use.
 */
#include "cli/lyric_files.h"

#include <vector>

#include "cli/quoted.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

// Read and Written ask whether the entry has a reader or a writer function; Precision asks its
// flag.
bool Takes(FormatRole role, const formats::LyricFormat& format) {
  switch (role) {
    case FormatRole::Read: return format.read != nullptr;
    case FormatRole::Written: return format.write != nullptr;
    case FormatRole::Precision: return format.takesPrecision;
  }
  // Reached only for a FormatRole value outside the three named ones, which a cast can produce.
  return false;
}

// The formats `role` takes, each as `item` writes it, with `lastSeparator` before the last.
template <typename Item>
std::string ListFormats(FormatRole role, std::string_view lastSeparator, Item item) {
  // Gathered first so that the count is known, which decides where `lastSeparator` goes.
  std::vector<const formats::LyricFormat*> taken;
  for (const formats::LyricFormat& format : formats::LyricFormats()) {
    if (Takes(role, format)) taken.push_back(&format);
  }
  std::string list;
  for (std::size_t i = 0; i < taken.size(); ++i) {
    // With three formats a, b and c and " or ", this gives "a, b or c"; one format gives its name
    // alone, none an empty list.
    if (i > 0) list += i + 1 == taken.size() ? lastSeparator : ", ";
    list += item(*taken[i]);
  }
  return list;
}

// The format called `name` when `role` takes it, or the problem naming those it takes.
Expected<const formats::LyricFormat*, std::string> FindFormat(FormatRole role, std::string_view name,
                                                              std::string_view option) {
  // Format names, like encoding names, are taken in any case: "LRC" is "lrc".
  std::string folded(name);
  for (char& c : folded) c = AsciiLower(c);
  const formats::LyricFormat* format = formats::FindLyricFormat(folded);
  // A format that exists but that `role` does not take is reported as unknown, like a name not in
  // the table.
  if (format != nullptr && Takes(role, *format)) return format;
  return Unexpected{"unknown lyric file format " + Quoted(name) + " for " + Quoted(option) +
                    " (known: " + FormatNames(role) + ")"};
}

}  // namespace

std::string FormatNames(FormatRole role, std::string_view lastSeparator) {
  return ListFormats(role, lastSeparator, [](const formats::LyricFormat& format) { return std::string(format.name); });
}

std::string DescribedFormats(FormatRole role) {
  return ListFormats(role, " or ", [](const formats::LyricFormat& format) {
    return std::string(format.name) + " (" + std::string(format.summary) + ")";
  });
}

Expected<const formats::LyricFormat*, std::string> ReadFromFormat(std::string_view name) {
  return FindFormat(FormatRole::Read, name, "--from");
}

Expected<const formats::LyricFormat*, std::string> ReadToFormat(std::string_view name) {
  return FindFormat(FormatRole::Written, name, "--to");
}

Expected<int, std::string> ReadPrecision(std::string_view value) {
  // Only the exact strings are taken, so "02" or " 3" is refused.
  if (value == "2") return 2;
  if (value == "3") return 3;
  return Unexpected{"precision " + Quoted(value) + " is neither 2 (hundredths) nor 3 (milliseconds)"};
}

Expected<LyricFiles, std::string> CheckLyricFiles(const LyricFiles& files, const ConvertOptions& options) {
  // --from feeds only the forward mode.
  if (files.from && (options.ReverseMode || options.OmakeMode)) {
    return Unexpected{
        "option '--from' reads lyric files for the forward mode and cannot go with '--reverse' or '--segment'"};
  }
  if (files.to && (!options.ReverseMode || options.OmakeMode)) {
    return Unexpected{"option '--to' writes the reverse mode's result and needs '--reverse' (without '--segment')"};
  }
  // Each format that takes a precision is shown as a quoted "--to NAME".
  if (files.precision && (files.to == nullptr || !files.to->takesPrecision)) {
    const std::string needed = ListFormats(FormatRole::Precision, " or ", [](const formats::LyricFormat& format) {
      return Quoted("--to " + std::string(format.name));
    });
    return Unexpected{"option '--precision' needs " + needed};
  }
  return files;
}

}  // namespace mirelune::cli
