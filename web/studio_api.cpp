// The studio's calls: one timing session for the page, opened, edited and written out
// through the module, its state handed back as JSON after every call so that the
// script only draws it.
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "convert/convert_options.h"
#include "formats/display_lines.h"
#include "service/conversion_service.h"
#include "studio/timing_session.h"
#include "web/json_text.h"
#include "web/module_api.h"
#include "web/module_state.h"

namespace mirelune::web {
namespace {

// The page's one session, and the options its late lines and files are worked out with.
struct Studio {
  // Replaced whole by each open; edits change it in place.
  TimingSession session;
  // Default options until an MIRELUNE_STUDIO_OPTIONS edit sets them. They shape the problems in
  // the details and the lyric files written out.
  ConvertOptions options;
};

Studio& TheStudio() {
  static Studio studio;
  return studio;
}

// Gives the clamp names the details use; a value outside the five cases reads as "none".
std::string_view ClampName(Clamp clamp) {
  switch (clamp) {
    case Clamp::None: return "none";
    case Clamp::AtZero: return "atZero";
    case Clamp::AtLatest: return "atLatest";
    case Clamp::ToStampBefore: return "toStampBefore";
    case Clamp::ToStampAfter: return "toStampAfter";
  }
  return "none";
}

// The session as the script draws it: a piece's time is absent until it is stamped, and
// -1 stands for no selection. The problems are left out when the session is too large
// to convert.
std::string SessionDetails(const Studio& studio, const EditOutcome& outcome) {
  const TimingSession& session = studio.session;
  JsonArray pieces;
  for (const StampedPiece& piece : session.pieces()) {
    JsonObject json;
    json.Text("text", piece.text).Count("block", piece.block);
    // Leaving the key out marks the piece as unstamped, so the script tests whether "time" is
    // present, not its value.
    if (piece.time) json.Number("time", *piece.time);
    pieces.Object(json);
  }
  JsonArray blocks;
  for (const LyricBlock& block : session.blocks()) {
    blocks.Object(JsonObject()
                      .Count("first", block.firstPiece)
                      .Count("count", block.pieceCount)
                      .Text("written", block.written)
                      .Boolean("lineBreak", block.lineBreak));
  }
  JsonObject json;
  json.Number("status", MIRELUNE_DONE)
      .Array("pieces", pieces)
      .Array("blocks", blocks)
      .Count("cursor", session.cursor())
      .Number("selected", session.selected() ? static_cast<std::int64_t>(*session.selected()) : -1)
      .Number("offset", session.tapOffset())
      .Boolean("canUndo", session.canUndo())
      .Boolean("canRedo", session.canRedo())
      .Boolean("applied", outcome.applied)
      .Count("piece", outcome.piece)
      .Number("time", outcome.time)
      .Text("clamp", ClampName(outcome.clamp));
  // When the problems cannot be worked out, the three problem keys are left out entirely, not
  // written as empty arrays.
  const Expected<SessionProblems, ExportRefusal> problems = session.FindProblems(studio.options);
  if (problems) {
    JsonArray unstamped;
    // Piece indices count from 0 and are widened to fit JsonArray's signed numbers.
    for (const std::size_t piece : problems->unstamped) unstamped.Number(static_cast<std::int64_t>(piece));
    JsonArray outOfOrder;
    for (const std::size_t piece : problems->outOfOrder) outOfOrder.Number(static_cast<std::int64_t>(piece));
    JsonArray late;
    for (const LatePiece& piece : problems->late) {
      late.Object(JsonObject()
                      .Count("piece", piece.piece)
                      .Count("line", piece.late.line)
                      .Number("tagTime", piece.late.tagTime)
                      .Number("shownTime", piece.late.shownTime)
                      .Number("late", Lateness(piece.late)));
    }
    json.Array("unstamped", unstamped).Array("outOfOrder", outOfOrder).Array("late", late);
  }
  return json.Close();
}

// The default outcome counts as applied, with every other field at its default; plain state
// requests and option changes use it.
int SessionState(const EditOutcome& outcome = {true}) { return Done({}, SessionDetails(TheStudio(), outcome)); }

std::string_view RestoreMessage(RestoreError::Kind kind) {
  switch (kind) {
    case RestoreError::Kind::NotASession: return "not a stored session";
    case RestoreError::Kind::NewerForm: return "stored by a later version";
    case RestoreError::Kind::Malformed: return "a record cut short or unknown";
    case RestoreError::Kind::OutOfRange: return "a record that names what does not exist";
  }
  // Fallback for a kind outside the listed four.
  return "";
}

int Open(std::u16string_view text, int from) {
  Studio& studio = TheStudio();
  // Read before the session is replaced, since the new session brings its own offset.
  const Millis offset = studio.session.tapOffset();
  switch (from) {
    case MIRELUNE_STUDIO_LINES:
    case MIRELUNE_STUDIO_PIECES: {
      auto opened = TimingSession::FromLyrics(text, from == MIRELUNE_STUDIO_LINES ? Grain::Line : Grain::Piece);
      // Opening from lyrics can be refused; the old session is kept and the refusal is reported as
      // the too-large message.
      if (!opened) return Stopped(MIRELUNE_REFUSED, ResultTooLargeMessage());
      studio.session = std::move(*opened);
      break;
    }
    // Opening from timed text has no failure to check.
    case MIRELUNE_STUDIO_TIMED: studio.session = TimingSession::FromTimedText(text); break;
    case MIRELUNE_STUDIO_STORED: {
      auto restored = TimingSession::Restore(text);
      if (!restored) {
        return BadInput(std::string(RestoreMessage(restored.error().kind)) + " (line " +
                        std::to_string(restored.error().line) + ")");
      }
      // A stored session keeps its own offset.
      studio.session = std::move(*restored);
      return SessionState();
    }
    default: return BadInput("no such way to open a session");
  }
  // New lyrics are tapped by the same hand: the measured offset stays.
  studio.session.setTapOffset(offset);
  return SessionState();
}

int Edit(int edit, int a, int b) {
  Studio& studio = TheStudio();
  TimingSession& session = studio.session;
  // Turns the script's index into a piece only when it is in range. With 4 pieces, -1 and 4 both
  // give nothing, so MOVE and SHIFT_REST report an edit that was not applied.
  const auto piece = [&session](int p) -> std::optional<std::size_t> {
    if (p < 0 || static_cast<std::size_t>(p) >= session.pieces().size()) return std::nullopt;
    return static_cast<std::size_t>(p);
  };
  switch (edit) {
    case MIRELUNE_STUDIO_STATE: return SessionState();
    case MIRELUNE_STUDIO_STAMP: return SessionState(session.Stamp(a));
    case MIRELUNE_STUDIO_UNSTAMP: return SessionState(session.Unstamp());
    case MIRELUNE_STUDIO_NUDGE: return SessionState(session.Nudge(a));
    case MIRELUNE_STUDIO_MOVE: return SessionState(piece(a) ? session.Move(*piece(a), b) : EditOutcome{false});
    case MIRELUNE_STUDIO_SHIFT_REST:
      return SessionState(piece(a) ? session.ShiftRest(*piece(a), b) : EditOutcome{false});
    // An out-of-range index, -1 included, clears the selection.
    case MIRELUNE_STUDIO_SELECT: return SessionState(session.Select(piece(a)));
    // Undo and redo return only whether they did anything, which becomes the outcome's `applied`.
    case MIRELUNE_STUDIO_UNDO: return SessionState({session.Undo()});
    case MIRELUNE_STUDIO_REDO: return SessionState({session.Redo()});
    case MIRELUNE_STUDIO_OFFSET: session.setTapOffset(a); return SessionState();
    case MIRELUNE_STUDIO_OPTIONS:
      // The options stay unchanged when the speed is refused.
      if (a < 0 || a > 200) return BadInput("the speed must be a whole number from 0 to 200");
      studio.options = OptionsOf(a, static_cast<unsigned>(b));
      return SessionState();
    default: return BadInput("no such edit");
  }
}

int Out(int what, int precision) {
  const Studio& studio = TheStudio();
  // Stored and timed-text output ignore `precision`, and their details carry only the status.
  if (what == MIRELUNE_STUDIO_OUT_STORED) return Done(studio.session.Store(), "{\"status\":0}");
  if (what == MIRELUNE_TO_NONE) return Done(studio.session.TimedText(), "{\"status\":0}");
  const formats::LyricFormat* format = WrittenFormat(what);
  if (format == nullptr) return BadInput("no such lyric format");
  // Any precision but 3 writes 2 digits; 0, for example, gives 2.
  auto file = studio.session.LyricFile(*format, studio.options, precision == 3 ? 3 : 2);
  if (file) return Done(std::move(*file), "{\"status\":0}");
  // Only an unstamped piece is reported as bad input. Any other refusal reads as the too-large
  // message.
  if (file.error().kind != ExportRefusal::Kind::Unstamped) return Stopped(MIRELUNE_REFUSED, ResultTooLargeMessage());
  const int status = BadInput("a piece has no time yet");
  // Rewrites the details BadInput just left, keeping its status and message and adding the refused
  // piece's index.
  State().details =
      JsonObject().Number("status", status).Text("message", State().textOut).Count("piece", file.error().piece).Close();
  return status;
}

// The display lines of a script as the host shows them, each text element at its moment.
int ScriptTimes(std::u16string_view script, const ConvertOptions& options) {
  const formats::LyricSheet sheet = formats::ReadDisplayLines(script, options);
  JsonArray lines;
  for (const formats::DisplayLine& line : sheet.lines) {
    JsonArray texts;
    JsonArray times;
    // The texts and times are parallel arrays: the same index gives an element and the moment it
    // is shown.
    for (const formats::ShownText& shown : line.texts) {
      texts.Text(shown.text);
      times.Number(shown.time);
    }
    lines.Object(JsonObject()
                     .Number("start", line.start)
                     .Number("end", line.end)
                     .Boolean("opens", line.opensScriptLine)
                     .Array("texts", texts)
                     .Array("times", times));
  }
  return Done({}, JsonObject().Number("status", MIRELUNE_DONE).Array("lines", lines).Close());
}

}  // namespace
}  // namespace mirelune::web

extern "C" {

int mirelune_studio_open(std::size_t units, int from) {
  return mirelune::web::Guarded([&] { return mirelune::web::Open(mirelune::web::TextIn(units), from); });
}

int mirelune_studio_edit(int edit, int a, int b) {
  return mirelune::web::Guarded([&] { return mirelune::web::Edit(edit, a, b); });
}

int mirelune_studio_out(int what, int precision) {
  return mirelune::web::Guarded([&] { return mirelune::web::Out(what, precision); });
}

int mirelune_script_times(std::size_t units, int speed, unsigned flags) {
  return mirelune::web::Guarded([&] {
    // The speed is checked here because OptionsOf does not check it.
    if (speed < 0 || speed > 200) return mirelune::web::BadInput("the speed must be a whole number from 0 to 200");
    return mirelune::web::ScriptTimes(mirelune::web::TextIn(units), mirelune::web::OptionsOf(speed, flags));
  });
}

}  // extern "C"
