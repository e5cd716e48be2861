/*
 * Edits the stamp times of a session's pieces and keeps an undo history of those edits. An edit
 * opens a step with BeginStep and changes times through SetTime, except ShiftRest, which writes
 * its changes itself. It then moves cursor_ and selected_ and calls EndStep to record where they
 * ended. Undo and Redo move done_ over steps_ and put back each change's before or after time.
 * WithinSong keeps times inside the song, Between keeps them against neighbouring stamps, and each
 * edit reports a hold as a Clamp.
 */
#include "studio/timing_session.h"

#include <algorithm>

namespace mirelune {
namespace {

// A select merges with any select before it: a run of clicks on pieces is one step.
constexpr std::size_t kAnyPiece = 0;

// `time` held between the song's start and the last moment a time tag can hold, `clamp`
// set where it was held.
Millis WithinSong(Millis time, Clamp& clamp) {
  // A hold at zero or at the latest replaces any clamp set before, so the caller sees the last
  // bound that moved the time.
  if (time < 0) {
    clamp = Clamp::AtZero;
    return 0;
  }
  if (time > kLatestStamp) {
    clamp = Clamp::AtLatest;
    return kLatestStamp;
  }
  return time;
}

}  // namespace

UndoStep& TimingSession::BeginStep(EditKind kind, std::optional<std::size_t> mergeKey) {
  // Stamp and Unstamp pass no key, so they never merge. Two nudges of piece 3 in a row share one
  // step, while a nudge of piece 4 between them starts a new one.
  if (mergeKey && mergeKey_ == mergeKey && done_ == steps_.size() && !steps_.empty() && steps_.back().kind == kind) {
    return steps_.back();
  }
  // A new edit after an undo leaves the undone steps behind for good.
  steps_.resize(done_);
  steps_.push_back({kind, cursor_, cursor_, selected_, selected_, {}});
  done_ = steps_.size();
  mergeKey_ = mergeKey;
  return steps_.back();
}

void TimingSession::EndStep() {
  steps_.back().cursorAfter = cursor_;
  steps_.back().selectedAfter = selected_;
}

void TimingSession::SetTime(std::size_t piece, std::optional<Millis> time, UndoStep& step) {
  // Merged steps change the same pieces again: the first change keeps the time before.
  if (!step.changes.empty() && step.changes.back().piece == piece) {
    step.changes.back().after = time;
  } else {
    step.changes.push_back({piece, pieces_[piece].time, time});
  }
  pieces_[piece].time = time;
}

Millis TimingSession::Between(std::size_t piece, Millis time, Clamp& clamp) const {
  // The stamp after is checked first and the one before last, so the one before wins when they are
  // out of order: with 1000 before, 900 after and a time of 1200, the result is 1000.
  if (piece + 1 < pieces_.size() && pieces_[piece + 1].time && time > *pieces_[piece + 1].time) {
    time = *pieces_[piece + 1].time;
    clamp = Clamp::ToStampAfter;
  }
  if (piece > 0 && pieces_[piece - 1].time && time < *pieces_[piece - 1].time) {
    time = *pieces_[piece - 1].time;
    clamp = Clamp::ToStampBefore;
  }
  // The song's bounds hold whatever the neighbours say, as a file may hold them out of order.
  return WithinSong(time, clamp);
}

EditOutcome TimingSession::Stamp(Millis position) {
  if (cursor_ >= pieces_.size()) return {false, cursor_, 0, Clamp::None};
  const std::size_t piece = cursor_;
  Clamp clamp = Clamp::None;
  // A tap at 5000 ms with a 150 ms offset stamps 4850; if the piece before holds 4900, this piece
  // gets 4900.
  Millis time = SaturatingSub(position, tapOffset_);
  // Only the stamp before holds a tap back: when re-timing, the old stamps after the
  // cursor are about to be replaced.
  if (piece > 0 && pieces_[piece - 1].time && time < *pieces_[piece - 1].time) {
    time = *pieces_[piece - 1].time;
    clamp = Clamp::ToStampBefore;
  }
  time = WithinSong(time, clamp);
  UndoStep& step = BeginStep(EditKind::Stamp, std::nullopt);
  SetTime(piece, time, step);
  cursor_ = piece + 1;
  selected_ = piece;
  EndStep();
  return {true, piece, time, clamp};
}

EditOutcome TimingSession::Unstamp() {
  if (cursor_ == 0) return {false, 0, 0, Clamp::None};
  const std::size_t piece = cursor_ - 1;
  // A piece that had no stamp reports 0, and the step is still recorded.
  const Millis removed = pieces_[piece].time.value_or(0);
  UndoStep& step = BeginStep(EditKind::Unstamp, std::nullopt);
  SetTime(piece, std::nullopt, step);
  cursor_ = piece;
  selected_ = piece > 0 && pieces_[piece - 1].time ? std::optional<std::size_t>(piece - 1) : std::nullopt;
  EndStep();
  return {true, piece, removed, Clamp::None};
}

EditOutcome TimingSession::Nudge(Millis delta) {
  if (!selected_ || !pieces_[*selected_].time) return {false, selected_.value_or(0), 0, Clamp::None};
  const std::size_t piece = *selected_;
  Clamp clamp = Clamp::None;
  const Millis time = Between(piece, SaturatingAdd(*pieces_[piece].time, delta), clamp);
  // A nudge that a neighbour or bound holds fully changes nothing and opens no step.
  if (time == *pieces_[piece].time) return {false, piece, time, clamp};
  SetTime(piece, time, BeginStep(EditKind::Nudge, piece));
  EndStep();
  return {true, piece, time, clamp};
}

EditOutcome TimingSession::Move(std::size_t piece, Millis time) {
  if (piece >= pieces_.size() || !pieces_[piece].time) return {false, piece, 0, Clamp::None};
  Clamp clamp = Clamp::None;
  time = Between(piece, time, clamp);
  // A move to the piece's own time still counts when it selects the piece.
  if (time == *pieces_[piece].time && selected_ == piece) return {false, piece, time, clamp};
  SetTime(piece, time, BeginStep(EditKind::Move, piece));
  selected_ = piece;
  EndStep();
  return {true, piece, time, clamp};
}

EditOutcome TimingSession::ShiftRest(std::size_t piece, Millis delta) {
  if (piece >= pieces_.size()) return {false, piece, 0, Clamp::None};
  std::optional<Millis> first;
  Millis earliest = kLatestStamp;
  Millis latest = 0;
  for (std::size_t i = piece; i < pieces_.size(); ++i) {
    if (!pieces_[i].time) continue;
    if (!first) first = pieces_[i].time;
    earliest = std::min(earliest, *pieces_[i].time);
    latest = std::max(latest, *pieces_[i].time);
  }
  if (!first) return {false, piece, 0, Clamp::None};

  Clamp clamp = Clamp::None;
  // The stamp before bounds only the first stamped piece: with 1000 before, a first stamp of 1200
  // and a delta of -300, the delta becomes -200.
  if (piece > 0 && pieces_[piece - 1].time && SaturatingAdd(*first, delta) < *pieces_[piece - 1].time) {
    delta = *pieces_[piece - 1].time - *first;
    clamp = Clamp::ToStampBefore;
  }
  // Bounding by the earliest and latest stamps of the rest keeps every shifted stamp inside the
  // song, not only the first.
  if (delta < -earliest) {
    delta = -earliest;
    clamp = Clamp::AtZero;
  } else if (delta > kLatestStamp - latest) {
    delta = kLatestStamp - latest;
    clamp = Clamp::AtLatest;
  }
  if (delta == 0) return {false, piece, 0, clamp};

  UndoStep& step = BeginStep(EditKind::ShiftRest, piece);
  // A new step lists every stamped piece from `piece` on, with before and after both set to the
  // current time; unstamped pieces are left out and never shift.
  if (step.changes.empty()) {
    for (std::size_t i = piece; i < pieces_.size(); ++i) {
      if (pieces_[i].time) step.changes.push_back({i, pieces_[i].time, pieces_[i].time});
    }
  }
  // A merged shift moves the same stamps again, as no other edit came between.
  for (TimeChange& change : step.changes) {
    change.after = *change.after + delta;
    pieces_[change.piece].time = change.after;
  }
  EndStep();
  return {true, piece, delta, clamp};
}

EditOutcome TimingSession::Select(std::optional<std::size_t> piece) {
  if (piece && *piece >= pieces_.size()) return {false, *piece, 0, Clamp::None};
  if (selected_ == piece && (!piece || cursor_ == *piece)) return {false, piece.value_or(0), 0, Clamp::None};
  BeginStep(EditKind::Select, kAnyPiece);
  selected_ = piece;
  if (piece) cursor_ = *piece;
  EndStep();
  const Millis time = piece && pieces_[*piece].time ? *pieces_[*piece].time : 0;
  return {true, piece.value_or(0), time, Clamp::None};
}

bool TimingSession::Undo() {
  if (done_ == 0) return false;
  const UndoStep& step = steps_[--done_];
  // Changes are undone last first, so a piece changed twice in one step ends at its earliest time.
  for (auto change = step.changes.rbegin(); change != step.changes.rend(); ++change) {
    pieces_[change->piece].time = change->before;
  }
  cursor_ = step.cursorBefore;
  selected_ = step.selectedBefore;
  // Clearing the key keeps the next edit from merging into a step that was just undone or redone.
  mergeKey_.reset();
  return true;
}

bool TimingSession::Redo() {
  if (done_ == steps_.size()) return false;
  const UndoStep& step = steps_[done_++];
  for (const TimeChange& change : step.changes) pieces_[change.piece].time = change.after;
  cursor_ = step.cursorAfter;
  selected_ = step.selectedAfter;
  mergeKey_.reset();
  return true;
}

}  // namespace mirelune
