#pragma once
// The timing session: lyrics cut into pieces, a time for each piece as the user taps it
// against the song, and the edits that fix a tap, each of which can be undone and redone.
// The page plays the song and reads its clock; the session only takes playing positions
// in milliseconds, so it holds no clock, opens no file and starts no thread, and the Qt
// window can use it as the page does.
//
// - A block is one line of the lyrics. Its pieces are the line itself (the line grain) or
//   the pieces the segmenting mode cuts it into (the piece grain), so that a piece is
//   what the converter calls one. A line that holds nothing to time (an empty line between
//   stanzas, a comment line «//…», the lyrics header «@…») is a block without pieces, kept
//   as written.
// - The cursor is the next piece a tap stamps; the selected piece is the one a nudge moves.
// - Times stay between 0 and the last moment a time tag can hold. A tap earlier than the
//   stamp of the piece before it is held at that stamp; a stamp moved or nudged stays
//   between the stamps of its neighbours; the outcome of each edit says where a time was
//   held, so that the page can warn.
// - One undo step is one stamp, one unstamp, one move, or one change of selection. Edits
//   the user repeats on one thing merge into the step before, as long as nothing else came
//   between (no other edit, undo or redo): a run of nudges of the same stamp, a drag's run
//   of moves of the same stamp, a run of shifts from the same piece, a run of clicks on pieces.
// - Every edit is O(1) but a shift of the rest, which is O(pieces); an undo or redo is
//   O(what its step changed).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "convert/convert_options.h"
#include "convert/late_lines.h"
#include "formats/lrc_reader.h"
#include "formats/lyric_formats.h"
#include "timing/expected.h"
#include "timing/millis.h"

namespace mirelune {

// The latest time a stamp may take: the last one a time tag rounds to («[99:59:99]»).
inline constexpr Millis kLatestStamp = 99 * 60000 + 59 * 1000 + 994;

// One piece to be stamped.
struct StampedPiece {
  std::u16string text;         // as its time-tagged line writes it after the tag, without the host's «\n»
  std::optional<Millis> time;  // when the host is to show it; absent until stamped
  std::size_t block;           // the block that holds it
  bool operator==(const StampedPiece&) const = default;
};

// One line of the lyrics.
struct LyricBlock {
  std::size_t firstPiece;  // its first piece; where the next one would start when it has none
  std::size_t pieceCount;  // 0 for a line with nothing to time
  std::u16string written;  // pieceCount 0: the line as written, without its line break
  bool lineBreak;          // its last piece carries the host's line break «\n»
  bool operator==(const LyricBlock&) const = default;
};

// What a tap times: a whole line or each of the segmenting mode's pieces.
enum class Grain { Line, Piece };

// The edits, as the undo history names its steps.
enum class EditKind : std::uint8_t { Stamp, Unstamp, Nudge, Move, ShiftRest, Select };

// Where an edit held a time instead of putting it where it was asked.
enum class Clamp {
  None,
  AtZero,         // the time would have been before the song's start
  AtLatest,       // past kLatestStamp
  ToStampBefore,  // before the stamp of the piece before it
  ToStampAfter,   // after the stamp of the piece after it (a move or a nudge)
};

// What an edit did.
struct EditOutcome {
  bool applied;           // false when there was nothing to edit (no piece left to stamp, no stamp selected...)
  std::size_t piece = 0;  // the piece whose time it set (for a shift, the first one shifted)
  Millis time = 0;        // that piece's time after it (for a shift, the delta applied)
  Clamp clamp = Clamp::None;
  bool operator==(const EditOutcome&) const = default;
};

// A change of one piece's time, as an undo step keeps it.
struct TimeChange {
  std::size_t piece;
  std::optional<Millis> before;
  std::optional<Millis> after;
  bool operator==(const TimeChange&) const = default;
};

// One step of the undo history: the times it changed and where the cursor and selection
// were before and after it.
struct UndoStep {
  EditKind kind;
  std::size_t cursorBefore;
  std::size_t cursorAfter;
  std::optional<std::size_t> selectedBefore;
  std::optional<std::size_t> selectedAfter;
  std::vector<TimeChange> changes;
  bool operator==(const UndoStep&) const = default;
};

// Why a session could not be made from a text.
struct OpenRefusal {
  enum class Kind {
    TooLarge,  // the segmenter or the lyric-file reader would pass the conversion's bound
    NotRead,   // the lyric format has no reader
  };
  Kind kind;
};

// Why a lyric file could not be written.
struct ExportRefusal {
  enum class Kind {
    Unstamped,   // `piece` has no time, and a lyric file would drop it
    TooLarge,    // the conversion would pass its bound
    NotWritten,  // the lyric format has no writer
  };
  Kind kind;
  std::size_t piece = 0;
};

// Why a stored session could not be read back.
struct RestoreError {
  enum class Kind {
    NotASession,  // the text does not start as a stored session does
    NewerForm,    // stored by a later version, in a form this one does not know
    Malformed,    // a line that is no record, or a record that is cut short
    OutOfRange,   // a piece, block, cursor or step that does not exist
  };
  Kind kind;
  std::size_t line;  // where, from 1
};

// A time-tagged line the host shows late, as the session's piece.
struct LatePiece {
  std::size_t piece;
  std::size_t block;
  LateLine late;  // `late.line` counts the lines of TimedText
};

// What needs the user's eye before the timing is done.
struct SessionProblems {
  std::vector<std::size_t> unstamped;   // pieces without a time, in order
  std::vector<std::size_t> outOfOrder;  // stamped pieces earlier than the stamped piece before them
  std::vector<LatePiece> late;          // pieces the host shows late at the options' message speed
};

class TimingSession {
 public:
  // An empty session: no lyrics, no stamps, offset 0.
  TimingSession() = default;

  // --- Opening (session_text.cpp); texts may have any line breaks and a byte-order mark ---
  // Plain lyrics to time at `grain`, nothing stamped yet.
  static Expected<TimingSession, OpenRefusal> FromLyrics(std::u16string_view lyrics, Grain grain);
  // The converter's time-tagged lines, to re-time: each line a piece stamped at its tag.
  static TimingSession FromTimedText(std::u16string_view text);
  // A lyric file read by `format`'s reader into time-tagged lines, what the reader met
  // added to `warnings` when given.
  static Expected<TimingSession, OpenRefusal> FromLyricFile(std::u16string_view file,
                                                            const formats::LyricFormat& format,
                                                            std::vector<formats::LrcWarning>* warnings);

  // --- What it holds ---
  const std::vector<StampedPiece>& pieces() const { return pieces_; }
  const std::vector<LyricBlock>& blocks() const { return blocks_; }
  // The next piece a tap stamps; pieces().size() when every piece is behind it.
  std::size_t cursor() const { return cursor_; }
  std::optional<std::size_t> selected() const { return selected_; }
  // Milliseconds by which taps land after what they mean; taken off every tap.
  Millis tapOffset() const { return tapOffset_; }
  // A setting, not an edit: it changes the taps to come, and no undo takes it back.
  void setTapOffset(Millis offset) { tapOffset_ = offset; }

  // --- Edits (timing_session.cpp) ---
  // The piece at the cursor stamped at `position` less the tap offset, held at 0 and at
  // the stamp before it; the cursor moves on and the stamped piece is selected.
  EditOutcome Stamp(Millis position);
  // The stamp before the cursor taken back: the cursor steps back onto its piece, whose
  // time is cleared, and the piece before it is selected.
  EditOutcome Unstamp();
  // The selected stamp moved by `delta`, between the stamps of its neighbours.
  EditOutcome Nudge(Millis delta);
  // The stamp of `piece` moved to `time`, between the stamps of its neighbours; the
  // piece is selected.
  EditOutcome Move(std::size_t piece, Millis time);
  // Every stamp from `piece` on moved by `delta`, held so that none goes before 0, past
  // kLatestStamp, or the first before the stamp before it.
  EditOutcome ShiftRest(std::size_t piece, Millis delta);
  // `piece` selected and the cursor put on it, so that the next tap stamps it; with no
  // piece, nothing is selected and the cursor stays.
  EditOutcome Select(std::optional<std::size_t> piece);
  // The last step undone; false when there is none.
  bool Undo();
  // The last step undone redone; false when there is none.
  bool Redo();
  bool canUndo() const { return done_ > 0; }
  bool canRedo() const { return done_ < steps_.size(); }
  // The undo history, oldest first, and how many of its steps are done (the rest are undone).
  const std::vector<UndoStep>& history() const { return steps_; }
  std::size_t stepsDone() const { return done_; }

  // --- Out (session_text.cpp) ---
  // The timed lyrics as the converter's time-tagged lines, CR LF line breaks: a piece per
  // line at its time, an unstamped one as a plain line, the host's «\n» after a block's
  // last piece where a line follows it directly, as the segmenting mode writes it.
  std::u16string TimedText() const;
  // Unstamped pieces, times out of order, and the pieces the host shows late when
  // TimedText is converted forward with `options`.
  Expected<SessionProblems, ExportRefusal> FindProblems(const ConvertOptions& options) const;
  // The timed lyrics written by `format`'s writer from the forward conversion's script, as
  // the reverse mode's display lines; times in `precision` digits of a second where the
  // format takes them.
  Expected<std::u16string, ExportRefusal> LyricFile(const formats::LyricFormat& format, const ConvertOptions& options,
                                                    int precision = 2) const;

  // --- Storage (session_storage.cpp) ---
  // The whole session (lyrics, stamps, cursor, selection, offset, undo history) as a text
  // of one record per line.
  std::u16string Store() const;
  // A session read back from Store's text, or why the text is none.
  static Expected<TimingSession, RestoreError> Restore(std::u16string_view stored);

 private:
  void SetTime(std::size_t piece, std::optional<Millis> time, UndoStep& step);
  UndoStep& BeginStep(EditKind kind, std::optional<std::size_t> mergeKey);
  void EndStep();
  Millis Between(std::size_t piece, Millis time, Clamp& clamp) const;

  std::vector<StampedPiece> pieces_;
  std::vector<LyricBlock> blocks_;
  std::size_t cursor_ = 0;
  std::optional<std::size_t> selected_;
  Millis tapOffset_ = 0;
  std::vector<UndoStep> steps_;
  std::size_t done_ = 0;
  // The piece (for a select, any) of the last step while the next edit of its kind may
  // merge into it; cleared by any other step, an undo or a redo.
  std::optional<std::size_t> mergeKey_;
};

}  // namespace mirelune
