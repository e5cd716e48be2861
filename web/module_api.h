#pragma once
// The functions the page's script and the node tests call in the WebAssembly module.
// Texts cross as UTF-16 code units and files as bytes, each copied by the script into a
// buffer the module hands out (HEAPU16, HEAPU8) and read back the same way from the
// result, so that a leading U+FEFF or a lone surrogate arrives as it was. Each call
// replaces the previous result. Every call that works returns a MireluneStatus; running
// out of memory is one of them, with the window's message, and the module stays usable.
//
// Details cross as a UTF-8 JSON text:
// - mirelune_convert: {"notes": ["note: ..."], "warnings": ["warning: ..."] (the command
//   line's lines, every one), "lateLines": [{"line", "tagTime", "shownTime", "late"}],
//   "droppedTags": [{"line", "tag"}], "lrcWarnings": [{"line", "kind", "written"}],
//   "timedLines", "byteOrderMark", "lineBreak": "crlf" | "lf" | "cr", "qTagFromHeader"}
//   (line numbers from 1, times in ms);
// - mirelune_read_file: {"encoding": label, "guessed", "byteOrderMark", "lineBreak",
//   "lrc", "notes": [...], "lrcWarnings": [...]};
// - mirelune_studio_open and mirelune_studio_edit: the session, {"pieces": [{"text",
//   "block", "time" (absent until stamped)}], "blocks": [{"first", "count", "written",
//   "lineBreak"}], "cursor", "selected" (-1: none), "offset", "canUndo", "canRedo", the
//   last edit's outcome "applied", "piece", "time", "clamp": "none" | "atZero" |
//   "atLatest" | "toStampBefore" | "toStampAfter", and its problems at the options last
//   set: "unstamped": [piece], "outOfOrder": [piece], "late": [{"piece", "line",
//   "tagTime", "shownTime", "late"}] (pieces from 0);
// - mirelune_script_times: {"lines": [{"start", "end", "opens", "texts": [text element],
//   "times": [ms]}]}, the display lines of the script as the host shows them;
// - on any status but MIRELUNE_DONE: {"status", "message"} (also the result text), and
//   "piece" when a lyric file is refused for a piece with no time.

#include <cstddef>

extern "C" {

// What a call did.
enum MireluneStatus {
  MIRELUNE_DONE = 0,           // the result text, bytes and details hold the result
  MIRELUNE_REFUSED = 1,        // the result would pass the bound; the result text is the window's message
  MIRELUNE_OUT_OF_MEMORY = 2,  // memory ran out; the result text is the window's message (ResultTooLargeMessage)
  MIRELUNE_BAD_INPUT = 3,      // options that do not go together, or bytes no encoding reads; the text says why
};

// Conversion flags for mirelune_convert, or-ed together (values for the script).
enum MireluneFlag : unsigned {
  MIRELUNE_QTAG = 1U << 0,          // ConvertOptions::QTag: the header carries \_q
  MIRELUNE_NOMAL_WAIT = 1U << 1,    // waits as \w1..\w9 (通常ｳｪｲﾄﾀｸﾞ)
  MIRELUNE_CTT = 1U << 2,           // correct the time tags first
  MIRELUNE_TAG_NW = 1U << 3,        // no-wait tags take no display time
  MIRELUNE_REVERSE = 1U << 4,       // reverse mode
  MIRELUNE_OMAKE = 1U << 5,         // segmenting mode; wins over MIRELUNE_REVERSE
  MIRELUNE_CATCH_UP = 1U << 6,      // a late line's delay is taken out of the next waits
  MIRELUNE_FROM_LRC = 1U << 7,      // the text is an LRC file read into the forward mode
  MIRELUNE_INPUT_RULE = 1U << 8,    // the window's input rule on a text handed over whole
  MIRELUNE_FIND_PROBLEMS = 1U << 9  // also find late lines and the LRC reader's warnings
};

// Lyric files the reverse mode writes instead of element lines (values for the script).
enum MireluneLyricFormat {
  MIRELUNE_TO_NONE = 0,
  MIRELUNE_TO_LRC = 1,
  MIRELUNE_TO_ELRC = 2,
  MIRELUNE_TO_ASS = 3,
  MIRELUNE_TO_SRT = 4
};

// Room for `units` UTF-16 code units of input text; null when memory runs out.
char16_t* mirelune_text_buffer(std::size_t units);
// Room for `count` bytes of input; null when memory runs out.
unsigned char* mirelune_byte_buffer(std::size_t count);

// The first `units` of the text buffer converted as mirelune-convert converts them: its
// byte-order mark and line breaks set aside and put back, speed `speed`, `flags`, the
// reverse result written as `toFormat` with `precision` digits (2 or 3; 0 for the default).
int mirelune_convert(std::size_t units, int speed, unsigned flags, int toFormat, int precision);

// The first `count` bytes of the byte buffer read as the command line reads a file called
// by the first `nameUnits` of the text buffer (empty: no name): byte-order mark, UTF-8 or
// UTF-16, else the encoding the bytes show; a name ending in .lrc is read through the LRC
// reader. The text is in the conversion's form (CR LF, no mark) unless `asHeld`, which
// puts the file's mark and line breaks back.
int mirelune_read_file(std::size_t count, std::size_t nameUnits, int asHeld);

// The first `units` of the text buffer written as bytes in the encoding labelled by the
// first `labelCount` bytes of the byte buffer (as mirelune_read_file's "encoding" gives
// it; empty: UTF-8), with a byte-order mark put in front when `byteOrderMark` is 1 (a
// U+FEFF the text opens with stays a character of it); each line break written as
// `lineBreak` (0 CR LF, 1 LF, 2 CR), or as they stand when -1. A character the encoding
// has no bytes for is MIRELUNE_BAD_INPUT.
int mirelune_write_text(std::size_t units, std::size_t labelCount, int byteOrderMark, int lineBreak);

// The last result's text, and its length in code units.
const char16_t* mirelune_result_text();
std::size_t mirelune_result_text_units();
// The last result's bytes (mirelune_write_text), and their count.
const unsigned char* mirelune_result_bytes();
std::size_t mirelune_result_byte_count();
// The last result's details as UTF-8 JSON, and its length in bytes.
const char* mirelune_result_details();
std::size_t mirelune_result_details_length();

// What the studio's session is opened from (mirelune_studio_open).
enum MireluneStudioFrom {
  MIRELUNE_STUDIO_LINES = 0,   // plain lyrics, a piece per line
  MIRELUNE_STUDIO_PIECES = 1,  // plain lyrics, cut into the segmenting mode's pieces
  MIRELUNE_STUDIO_TIMED = 2,   // the converter's time-tagged lines, to re-time
  MIRELUNE_STUDIO_STORED = 3   // a session as mirelune_studio_out stored it
};

// The studio's edits (mirelune_studio_edit), with what `a` and `b` carry. Times in ms.
enum MireluneStudioEdit {
  MIRELUNE_STUDIO_STATE = 0,       // nothing: the session as it stands
  MIRELUNE_STUDIO_STAMP = 1,       // a: the playing position
  MIRELUNE_STUDIO_UNSTAMP = 2,     //
  MIRELUNE_STUDIO_NUDGE = 3,       // a: the delta for the selected stamp
  MIRELUNE_STUDIO_MOVE = 4,        // a: the piece, b: its new time
  MIRELUNE_STUDIO_SHIFT_REST = 5,  // a: the first piece, b: the delta
  MIRELUNE_STUDIO_SELECT = 6,      // a: the piece, -1 for none
  MIRELUNE_STUDIO_UNDO = 7,        //
  MIRELUNE_STUDIO_REDO = 8,        //
  MIRELUNE_STUDIO_OFFSET = 9,      // a: the tap offset (a setting, not undone)
  MIRELUNE_STUDIO_OPTIONS = 10     // a: speed, b: MireluneFlag bits, for the late lines and files
};

// mirelune_studio_out's `what` beside the MireluneLyricFormat values (0: the time-tagged lines).
enum { MIRELUNE_STUDIO_OUT_STORED = 5 };

// The page's timing session opened anew from the first `units` of the text buffer; the
// tap offset stays unless the session is a stored one.
int mirelune_studio_open(std::size_t units, int from);
// One edit of the session, then its state in the details.
int mirelune_studio_edit(int edit, int a, int b);
// The session written out as the result text: its time-tagged lines (MIRELUNE_TO_NONE),
// a lyric file (a MireluneLyricFormat, `precision` 2 or 3), or its stored form.
int mirelune_studio_out(int what, int precision);
// The first `units` of the text buffer read as a script: the moments the host shows
// each of its characters at `speed` with `flags`, from the reverse mode's element clock.
int mirelune_script_times(std::size_t units, int speed, unsigned flags);

// Gives back the buffers and the last result, for the next large text.
void mirelune_release();

}  // extern "C"
