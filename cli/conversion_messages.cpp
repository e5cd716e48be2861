#include "cli/conversion_messages.h"

#include <utility>

#include "cli/late_line_warnings.h"

namespace mirelune::cli {
namespace {

// A tag as the file writes it; the messages are ASCII, so any other character shows as «?».
std::string Ascii(std::u16string_view text) {
  std::string out;
  for (const char16_t c : text) out += c < 0x80 ? static_cast<char>(c) : '?';
  return out;
}

std::string LrcWarningText(const formats::LrcWarning& warning) {
  const std::string written = Ascii(warning.written);
  switch (warning.kind) {
    case formats::LrcWarningKind::BrokenLineTag: return written + " is no valid time; the line is kept as text";
    case formats::LrcWarningKind::BrokenSecondTag: return written + " is no valid time; it is kept in the line's text";
    case formats::LrcWarningKind::BrokenWordTag: return written + " is no valid time; it is kept as text";
    case formats::LrcWarningKind::BadOffset:
      return "the offset " + written + " is no number of milliseconds; it is kept as a comment";
    case formats::LrcWarningKind::BeforeZero: break;
  }
  return written + " falls before 0 after the offset of " + std::to_string(warning.offset) + " ms; it is read as 0";
}

}  // namespace

std::string NoteLine(ConversionNote note) {
  switch (note.kind) {
    case ConversionNote::QTagFromHeader: break;
    case ConversionNote::HeaderFailureLine:
      return "note: the lyrics header holds no %ILYX to put \\_q before; the result ends with the failure comment line";
  }
  return "note: the lyrics header asks for \\_q, so the text is converted with --q-tag and speed 0 instead of " +
         std::to_string(note.replacedSpeed) + ", as the window does";
}

std::string LrcWarningLine(const formats::LrcWarning& warning) {
  return "warning: line " + std::to_string(warning.line) + ": " + LrcWarningText(warning);
}

std::string LrcProblemText(const formats::LrcProblem& problem) {
  return "line " + std::to_string(problem.line) + ": " + Ascii(problem.written) +
         (problem.afterOffset ? " after the offset" : "") + " is 100 minutes or more, which no time tag can hold";
}

std::vector<std::string> WarningLines(const ConversionOutcome& outcome) {
  std::vector<std::string> lines;
  for (const formats::LrcWarning& warning : outcome.lrcWarnings) lines.push_back(LrcWarningLine(warning));
  for (std::string& line : LateLineWarnings(outcome.lateLines)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace mirelune::cli
