/*
 * Turns the conversion service's notes, the LRC reader's warnings, dropped time tags and late-line
 * reports into the one-line messages the command line prints. LrcWarningText words each LRC
 * warning by its kind. WarningsOfAKind appends warnings to a shared list of lines until the cap,
 * then only counts the rest and later adds one summary line. WarningLines keeps one counter per
 * LRC warning kind and adds their summaries after all the reader's warnings. It then appends
 * ForwardWarningLines: the dropped tags, then the late lines, then the late-line summary.
 */
#include "cli/conversion_messages.h"

#include <map>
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

// A whole line of the file, cut where it would make the message hard to read.
std::string QuotedLine(std::u16string_view line) {
  constexpr std::size_t kMost = 60;
  // A line of exactly 60 units is quoted whole; one of 75 keeps its first 60 units and gets "..."
  // before the closing quote.
  if (line.size() <= kMost) return "\"" + Ascii(line) + "\"";
  return "\"" + Ascii(line.substr(0, kMost)) + "...\"";
}

std::string LrcWarningText(const formats::LrcWarning& warning) {
  using Kind = formats::LrcWarningKind;
  const std::string written = Ascii(warning.written);
  const std::string offset = std::to_string(warning.offset) + " ms";
  // Each kind returns its own sentence; TooLarge breaks out so its text, built below, can name the
  // offset only when it is nonzero.
  switch (warning.kind) {
    case Kind::BrokenLineTag: return written + " is no valid time; the line is kept as a comment";
    case Kind::BrokenSecondTag: return written + " is no valid time; it is kept in the line's text";
    case Kind::BrokenWordTag: return written + " is no valid time; it is kept as text";
    case Kind::BadOffset: return "the offset " + written + " is no number of milliseconds; it is kept as a comment";
    case Kind::BeforeZero: return written + " falls before 0 after the offset of " + offset + "; it is read as 0";
    case Kind::NoTimeTag:
      return QuotedLine(warning.written) + " does not start with a time tag; it is kept as a comment";
    case Kind::IdTagInLyrics: return written + " is an ID tag among the lyrics; it is kept as a comment";
    case Kind::OverriddenOffset:
      return "the offset " + written + " does not count: a later [offset:] tag overrides it, and " + offset + " counts";
    case Kind::CommaFraction: return written + " has a comma before its fraction; it is read as a dot";
    case Kind::SecondsOnly: return written + " has no minutes; it is read as seconds";
    case Kind::SecondsPast59: return written + " has 60 seconds or more; they are read as written";
    case Kind::LineTagInText: return written + " stands in mid-line; it is read as a word time";
    case Kind::MixedBrackets: return written + " opens with < and closes with ]; it is read as a word time";
    case Kind::WordOutOfOrder: return written + " is earlier than the time tag before it on its line";
    case Kind::TooLate: break;
  }
  // With an offset of 500 the text reads "<tag> after the offset of 500 ms is 100 minutes or
  // more..."; with offset 0 that clause is left out.
  return written + (warning.offset != 0 ? " after the offset of " + offset : std::string()) +
         " is 100 minutes or more, which no time tag can hold; the line is left out";
}

// The warnings of one kind, added to the lines printed until there are kWarningsOfAKind
// of them, then only counted.
class WarningsOfAKind {
 public:
  // Holds a reference to `lines`, which must outlive this object; several counters may append to
  // the same vector, so the printed order follows the order in which Add and SayHowManyMore are
  // called.
  WarningsOfAKind(std::vector<std::string>& lines, bool all) : lines_(lines), all_(all) {}

  void Add(std::size_t line, std::string warning) {
    // With `all` every warning is printed and `more_` stays 0, so no summary follows; `lastLine_`
    // tracks only printed warnings, and the summary names it.
    if (all_ || printed_ < kWarningsOfAKind) {
      lines_.push_back(std::move(warning));
      ++printed_;
      lastLine_ = line;
      return;
    }
    // With the cap of 20 and 25 warnings of a kind, 20 lines are printed and `more_` ends at 5.
    ++more_;
  }

  // One line for those not printed, if any.
  void SayHowManyMore() const {
    if (more_ == 0) return;
    lines_.push_back("warning: " + std::to_string(more_) + " more warnings like the one on line " +
                     std::to_string(lastLine_) + " (--all-warnings prints every one)");
  }

 private:
  std::vector<std::string>& lines_;
  bool all_;
  std::size_t printed_ = 0;
  std::size_t more_ = 0;
  std::size_t lastLine_ = 0;
};

}  // namespace

std::string NoteLine(ConversionNote note) {
  switch (note.kind) {
    // QTagFromHeader breaks out to the text after the switch, which also reports the speed it
    // replaced.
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

std::string DroppedTagLine(const DroppedTag& dropped) {
  return "warning: line " + std::to_string(dropped.line) + ": " + Ascii(dropped.tag) +
         " is dropped: its block follows a plain line with no empty line before it";
}

std::vector<std::string> ForwardWarningLines(const LateLineReport& report, bool all) {
  std::vector<std::string> lines;
  WarningsOfAKind dropped(lines, all);
  for (const DroppedTag& tag : report.droppedTags) dropped.Add(tag.line, DroppedTagLine(tag));
  dropped.SayHowManyMore();
  // The loop below takes one text per entry of report.late, and the last text is pushed after the
  // cap's summary as the overall summary, so it is never capped; this relies on LateLineWarnings
  // returning the per-line texts followed by that summary.
  std::vector<std::string> late = LateLineWarnings(report);
  // One line per late line, then their summary.
  WarningsOfAKind lateLines(lines, all);
  for (std::size_t k = 0; k < report.late.size(); ++k) lateLines.Add(report.late[k].line, std::move(late[k]));
  lateLines.SayHowManyMore();
  if (!late.empty()) lines.push_back(std::move(late.back()));
  return lines;
}

std::vector<std::string> WarningLines(const ConversionOutcome& outcome, bool all) {
  std::vector<std::string> lines;
  // The reader's warnings stay in line order; each kind is counted on its own.
  std::map<formats::LrcWarningKind, WarningsOfAKind> kinds;
  for (const formats::LrcWarning& warning : outcome.lrcWarnings) {
    // try_emplace creates a counter the first time a kind appears; every counter appends to the
    // same `lines`, so printed warnings keep input order across kinds.
    kinds.try_emplace(warning.kind, lines, all).first->second.Add(warning.line, LrcWarningLine(warning));
  }
  // The summaries follow all of the reader's warnings, ordered by the kinds' enum values as
  // std::map keys, not by first appearance.
  for (auto& [kind, warnings] : kinds) warnings.SayHowManyMore();
  for (std::string& line : ForwardWarningLines(outcome.lateLines, all)) lines.push_back(std::move(line));
  return lines;
}

}  // namespace mirelune::cli
