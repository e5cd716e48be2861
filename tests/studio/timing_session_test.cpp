// The session's edits, one after another as a user makes them, and the property that
// matters for undo: any sequence of edits undone in full gives back the start, and redone
// in full gives back its end. The sequences are seeded (MIRELUNE_PROPERTY_SEED overrides
// the seed) and a failure names the seed and the edits, so any case can be replayed.

#include "studio/timing_session.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace mirelune {
namespace {

// The enumerator order must match kNames in Describe, which is indexed by the enum's value.
enum class Op { Offset, Stamp, Unstamp, Nudge, Move, ShiftRest, Select, Deselect, Undo, Redo };

// `piece` is read only by Move, ShiftRest and Select. `value` is the tap time, the offset, the
// nudge or move time, or the shift.
struct Edit {
  Op op;
  std::size_t piece = 0;
  Millis value = 0;
};

std::string Describe(const Edit& edit) {
  // Indexed by the Op's value: a new Op needs its name at the same position.
  static constexpr const char* kNames[] = {"offset", "stamp",  "unstamp",  "nudge", "move",
                                           "shift",  "select", "deselect", "undo",  "redo"};
  return std::string(kNames[static_cast<int>(edit.op)]) + "(" + std::to_string(edit.piece) + ", " +
         std::to_string(edit.value) + ")";
}

// The edit made on `session`; for undo and redo, whether there was a step.
EditOutcome Apply(TimingSession& session, const Edit& edit) {
  // setTapOffset reports no outcome, so Offset builds one from the value. Undo and Redo give only
  // a bool, so their other fields are zero and the row test compares `applied` alone.
  switch (edit.op) {
    case Op::Offset: session.setTapOffset(edit.value); return {true, 0, edit.value, Clamp::None};
    case Op::Stamp: return session.Stamp(edit.value);
    case Op::Unstamp: return session.Unstamp();
    case Op::Nudge: return session.Nudge(edit.value);
    case Op::Move: return session.Move(edit.piece, edit.value);
    case Op::ShiftRest: return session.ShiftRest(edit.piece, edit.value);
    case Op::Select: return session.Select(edit.piece);
    case Op::Deselect: return session.Select(std::nullopt);
    case Op::Undo: return {session.Undo(), 0, 0, Clamp::None};
    case Op::Redo: return {session.Redo(), 0, 0, Clamp::None};
  }
  // Reached only for a value outside the listed Ops.
  return {};
}

// The times of every piece, «-» for none, then the cursor and the selected piece.
std::string StateOf(const TimingSession& session) {
  // For example, "0 1000 - - | cursor 2 selected 1": two pieces stamped, the cursor on the third,
  // piece 1 selected.
  std::string state;
  for (const StampedPiece& piece : session.pieces()) {
    state += piece.time ? std::to_string(*piece.time) : "-";
    state += ' ';
  }
  state += "| cursor " + std::to_string(session.cursor()) + " selected ";
  state += session.selected() ? std::to_string(*session.selected()) : "-";
  return state;
}

// Four pieces at line grain, one per line.
TimingSession FourLines() { return *TimingSession::FromLyrics(u"one\ntwo\nthree\nfour\n", Grain::Line); }

// The rows run on one session in order, so each row's expected state depends on every row before
// it; reordering rows changes their results.
TEST(TimingSession, EditsAsAUserMakesThem) {
  struct Row {
    const char* name;
    Edit edit;
    EditOutcome outcome;  // for undo and redo only `applied` counts
    std::string state;
  };
  constexpr Clamp kNone = Clamp::None;
  // With offset 150, a tap at 100 gives −50 and is held at 0 (AtZero), while a tap at 1150 gives
  // 1000. ShiftRest from piece 1 by −5000 is cut to −1000 so piece 1 meets piece 0 at 0, and every
  // later stamp moves the same −1000 (2000 to 1000, 3100 to 2100). The AtLatest row shifts by
  // kLatestStamp − 3100, which puts the last stamp exactly on kLatestStamp.
  const Row rows[] = {
      {"nothing stamped to take back", {Op::Unstamp}, {false, 0, 0, kNone}, "- - - - | cursor 0 selected -"},
      {"no stamp selected to nudge", {Op::Nudge, 0, 10}, {false, 0, 0, kNone}, "- - - - | cursor 0 selected -"},
      {"no stamp to move", {Op::Move, 0, 500}, {false, 0, 0, kNone}, "- - - - | cursor 0 selected -"},
      {"no stamp to shift", {Op::ShiftRest, 0, 500}, {false, 0, 0, kNone}, "- - - - | cursor 0 selected -"},
      {"no such piece to select", {Op::Select, 4}, {false, 4, 0, kNone}, "- - - - | cursor 0 selected -"},
      {"nothing to undo", {Op::Undo}, {false}, "- - - - | cursor 0 selected -"},
      {"the tap offset", {Op::Offset, 0, 150}, {true, 0, 150, kNone}, "- - - - | cursor 0 selected -"},
      {"a tap within the offset of the start is held at 0",
       {Op::Stamp, 0, 100},
       {true, 0, 0, Clamp::AtZero},
       "0 - - - | cursor 1 selected 0"},
      {"nudged later", {Op::Nudge, 0, 10}, {true, 0, 10, kNone}, "10 - - - | cursor 1 selected 0"},
      {"nudged again", {Op::Nudge, 0, 100}, {true, 0, 110, kNone}, "110 - - - | cursor 1 selected 0"},
      {"a run of nudges is one step", {Op::Undo}, {true}, "0 - - - | cursor 1 selected 0"},
      {"a tap less the offset", {Op::Stamp, 0, 1150}, {true, 1, 1000, kNone}, "0 1000 - - | cursor 2 selected 1"},
      {"a new edit leaves the undone nudges behind", {Op::Redo}, {false}, "0 1000 - - | cursor 2 selected 1"},
      {"a tap before the stamp before it is held there",
       {Op::Stamp, 0, 900},
       {true, 2, 1000, Clamp::ToStampBefore},
       "0 1000 1000 - | cursor 3 selected 2"},
      {"the last stamp taken back", {Op::Unstamp}, {true, 2, 1000, kNone}, "0 1000 - - | cursor 2 selected 1"},
      {"tapped again", {Op::Stamp, 0, 2150}, {true, 2, 2000, kNone}, "0 1000 2000 - | cursor 3 selected 2"},
      {"the last piece", {Op::Stamp, 0, 3150}, {true, 3, 3000, kNone}, "0 1000 2000 3000 | cursor 4 selected 3"},
      {"no piece left to tap", {Op::Stamp, 0, 4000}, {false, 4, 0, kNone}, "0 1000 2000 3000 | cursor 4 selected 3"},
      {"the last stamp has no stamp after it",
       {Op::Nudge, 0, 100},
       {true, 3, 3100, kNone},
       "0 1000 2000 3100 | cursor 4 selected 3"},
      {"a click selects and puts the cursor there",
       {Op::Select, 1},
       {true, 1, 1000, kNone},
       "0 1000 2000 3100 | cursor 1 selected 1"},
      {"a nudge stays before the stamp after it",
       {Op::Nudge, 0, 5000},
       {true, 1, 2000, Clamp::ToStampAfter},
       "0 2000 2000 3100 | cursor 1 selected 1"},
      {"and after the stamp before it",
       {Op::Nudge, 0, -5000},
       {true, 1, 0, Clamp::ToStampBefore},
       "0 0 2000 3100 | cursor 1 selected 1"},
      {"held nudges of one stamp are one step too", {Op::Undo}, {true}, "0 1000 2000 3100 | cursor 1 selected 1"},
      {"a click is a step", {Op::Undo}, {true}, "0 1000 2000 3100 | cursor 4 selected 3"},
      {"redone", {Op::Redo}, {true}, "0 1000 2000 3100 | cursor 1 selected 1"},
      {"dragged", {Op::Move, 2, 2500}, {true, 2, 2500, kNone}, "0 1000 2500 3100 | cursor 1 selected 2"},
      {"dragged on, past the stamp after it",
       {Op::Move, 2, 9999},
       {true, 2, 3100, Clamp::ToStampAfter},
       "0 1000 3100 3100 | cursor 1 selected 2"},
      {"a drag is one step", {Op::Undo}, {true}, "0 1000 2000 3100 | cursor 1 selected 1"},
      {"the rest shifted no earlier than the stamp before",
       {Op::ShiftRest, 1, -5000},
       {true, 1, -1000, Clamp::ToStampBefore},
       "0 0 1000 2100 | cursor 1 selected 1"},
      {"and shifted again", {Op::ShiftRest, 1, 500}, {true, 1, 500, kNone}, "0 500 1500 2600 | cursor 1 selected 1"},
      {"a run of shifts from one piece is one step", {Op::Undo}, {true}, "0 1000 2000 3100 | cursor 1 selected 1"},
      {"no stamp goes past the last time a time tag holds",
       {Op::ShiftRest, 0, kLatestStamp},
       {true, 0, kLatestStamp - 3100, Clamp::AtLatest},
       "5996894 5997894 5998894 5999994 | cursor 1 selected 1"},
      {"shifted back", {Op::Undo}, {true}, "0 1000 2000 3100 | cursor 1 selected 1"},
      {"nothing selected, the cursor stays",
       {Op::Deselect},
       {true, 0, 0, kNone},
       "0 1000 2000 3100 | cursor 1 selected -"},
      {"the same click again is no step",
       {Op::Deselect},
       {false, 0, 0, kNone},
       "0 1000 2000 3100 | cursor 1 selected -"},
      {"nothing to nudge", {Op::Nudge, 0, -10}, {false, 0, 0, kNone}, "0 1000 2000 3100 | cursor 1 selected -"},
      {"a stamp moved where it is only selects it",
       {Op::Move, 0, 0},
       {true, 0, 0, kNone},
       "0 1000 2000 3100 | cursor 1 selected 0"},
      {"a nudge that would go before the start",
       {Op::Nudge, 0, -10},
       {false, 0, 0, Clamp::AtZero},
       "0 1000 2000 3100 | cursor 1 selected 0"},
  };
  // One session for all rows; see the note on the test.
  TimingSession session = FourLines();
  for (const Row& row : rows) {
    const EditOutcome outcome = Apply(session, row.edit);
    // Undo and Redo outcomes carry only `applied`.
    if (row.edit.op == Op::Undo || row.edit.op == Op::Redo) {
      EXPECT_EQ(outcome.applied, row.outcome.applied) << row.name;
    } else {
      EXPECT_EQ(outcome, row.outcome) << row.name << ": applied " << outcome.applied << " piece " << outcome.piece
                                      << " time " << outcome.time << " clamp " << static_cast<int>(outcome.clamp);
    }
    EXPECT_EQ(StateOf(session), row.state) << row.name;
  }
}

TEST(TimingSession, ReTimingAFileReplacesTheOldStampsFromTheClickedPiece) {
  TimingSession session = TimingSession::FromTimedText(u"[00:01:00]a\r\n[00:02:00]b\r\n[00:03:00]c\r\n");
  // Selecting puts the cursor on piece 1, so the next taps restamp b and c in turn.
  ASSERT_TRUE(session.Select(1).applied);
  // An old stamp after the cursor does not hold a tap back: it is the one being replaced.
  EXPECT_EQ(session.Stamp(2500), (EditOutcome{true, 1, 2500, Clamp::None}));
  EXPECT_EQ(session.Stamp(2600), (EditOutcome{true, 2, 2600, Clamp::None}));
  // Piece 0 keeps its old 1000. c's new 2600 replaces its old 3000, and the cursor ends one past
  // the last piece with that piece selected.
  EXPECT_EQ(StateOf(session), "1000 2500 2600 | cursor 3 selected 2");
}

// The variable is read as base 10, and text strtoul cannot parse gives 0. Without the variable the
// seed is fixed, so runs repeat.
std::uint32_t Seed() {
  if (const char* seed = std::getenv("MIRELUNE_PROPERTY_SEED"))
    return static_cast<std::uint32_t>(std::strtoul(seed, nullptr, 10));
  return 20240917;
}

class EditGenerator {
 public:
  // The same seed gives the same sequence of starts and edits, which is what lets a failure
  // message be replayed.
  explicit EditGenerator(std::uint32_t seed) : engine_(seed) {}
  // Uniform in [0, n − 1]; n must be at least 1. Every caller passes a count plus one, or a
  // positive constant.
  std::size_t Below(std::size_t n) { return std::uniform_int_distribution<std::size_t>(0, n - 1)(engine_); }
  // Includes negative times, so taps and moves also hit the clamp at zero.
  Millis Time() { return std::uniform_int_distribution<Millis>(-2000, 30000)(engine_); }

  // A session part stamped, from lyrics with an empty line and a comment among them.
  TimingSession Start() {
    // Stamps a random number of pieces, from none to all. Stamp i is tapped at i·700 plus up to
    // 899, so a later tap can come before the one before it. For example, 850 then 700 exercises
    // the clamp to the stamp before.
    TimingSession session = *TimingSession::FromLyrics(u"// song\nさくらの花\n\nhello world\nla la la\n", Grain::Piece);
    const std::size_t stamped = Below(session.pieces().size() + 1);
    for (std::size_t i = 0; i < stamped; ++i) (void)session.Stamp(Millis(i) * 700 + Millis(Below(900)));
    // The history of the start is no part of what the property undoes.
    return *TimingSession::Restore(WithoutHistory(session));
  }

  // Of eleven cases, Stamp takes two and so comes up twice as often. Piece indices go up to one
  // past the last, so "no such piece" is reached too.
  Edit Next(std::size_t pieces) {
    static constexpr Millis kNudges[] = {-100, -10, 10, 100};
    switch (Below(11)) {
      case 0: return {Op::Offset, 0, Millis(Below(300))};
      case 1:
      case 2: return {Op::Stamp, 0, Time()};
      case 3: return {Op::Unstamp};
      case 4: return {Op::Nudge, 0, kNudges[Below(4)]};
      case 5: return {Op::Move, Below(pieces + 1), Time()};
      // A quarter of Time(), so shifts run from −500 to 7500.
      case 6: return {Op::ShiftRest, Below(pieces + 1), Time() / 4};
      case 7: return {Op::Select, Below(pieces + 1)};
      case 8: return {Op::Deselect};
      case 9: return {Op::Undo};
      default: return {Op::Redo};
    }
  }

 private:
  // Cuts the stored text at the history line and writes an empty history and the end marker in its
  // place. This relies on «H» being the last record before «E», as in the stored form the storage
  // rows use.
  static std::u16string WithoutHistory(const TimingSession& session) {
    std::u16string stored = session.Store();
    const std::size_t history = stored.find(u"\nH ");
    return stored.substr(0, history) + u"\nH 0 0\nE\n";
  }
  // mt19937 is used so a seed reproduces its sequence.
  std::mt19937 engine_;
};

// 3000 runs, each with its own start and up to 39 edits, all drawn from the one seeded generator.
TEST(TimingSession, AnyEditsUndoneInFullGiveBackTheStartAndRedoneTheEnd) {
  const std::uint32_t seed = Seed();
  EditGenerator generate(seed);
  for (int run = 0; run < 3000; ++run) {
    TimingSession session = generate.Start();
    const std::string start = StateOf(session);
    std::string edits;
    const std::size_t count = generate.Below(40);
    for (std::size_t i = 0; i < count; ++i) {
      const Edit edit = generate.Next(session.pieces().size());
      edits += Describe(edit) + " ";
      (void)Apply(session, edit);
      // The invariants every edit must keep: each time within [0, kLatestStamp], the cursor at
      // most one past the last piece, and any selection naming a real piece.
      for (const StampedPiece& piece : session.pieces()) {
        ASSERT_TRUE(!piece.time || (*piece.time >= 0 && *piece.time <= kLatestStamp)) << edits;
      }
      ASSERT_LE(session.cursor(), session.pieces().size()) << edits;
      ASSERT_TRUE(!session.selected() || *session.selected() < session.pieces().size()) << edits;
    }
    const std::string end = StateOf(session);
    const std::u16string stored = session.Store();
    // Taken before undoing. Redo is then run exactly this many times, so steps undone before the
    // end stay undone and the store must match byte for byte.
    const std::size_t done = session.stepsDone();

    // Undoes until nothing is left. The start's history was emptied, so this must land exactly on
    // the start.
    while (session.Undo()) {
    }
    ASSERT_EQ(StateOf(session), start) << "seed " << seed << " run " << run << ": " << edits;
    for (std::size_t i = 0; i < done; ++i) ASSERT_TRUE(session.Redo());
    ASSERT_EQ(StateOf(session), end) << "seed " << seed << " run " << run << ": " << edits;
    ASSERT_TRUE(session.Store() == stored) << "seed " << seed << " run " << run << ": " << edits;
  }
}

}  // namespace
}  // namespace mirelune
