// The timing session over a long song: tapping every piece, then undoing and redoing
// every tap, as a user's Ctrl+Z held down would. Each edit should cost the same however
// long the song is.

#include <string>

#include <benchmark/benchmark.h>

#include "studio/timing_session.h"

namespace mirelune {
namespace {

// `lines` lyric lines of about twenty pieces each, in stanzas of four.
std::u16string LongLyrics(int lines) {
  std::u16string lyrics;
  for (int line = 0; line < lines; ++line) {
    lyrics += u"さくらの花が咲いたら hello world again\n";
    if (line % 4 == 3) lyrics += u"\n";
  }
  return lyrics;
}

void BM_StampEveryPiece(benchmark::State& state) {
  const TimingSession start = *TimingSession::FromLyrics(LongLyrics(static_cast<int>(state.range(0))), Grain::Piece);
  for (auto _ : state) {
    TimingSession session = start;
    for (std::size_t p = 0; p < session.pieces().size(); ++p) benchmark::DoNotOptimize(session.Stamp(Millis(p) * 200));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * start.pieces().size()));
}
BENCHMARK(BM_StampEveryPiece)->Arg(100)->Arg(1000);

void BM_UndoAndRedoEveryStamp(benchmark::State& state) {
  TimingSession session = *TimingSession::FromLyrics(LongLyrics(static_cast<int>(state.range(0))), Grain::Piece);
  for (std::size_t p = 0; p < session.pieces().size(); ++p) (void)session.Stamp(Millis(p) * 200);
  for (auto _ : state) {
    while (session.Undo()) {
    }
    while (session.Redo()) {
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * session.pieces().size() * 2));
}
BENCHMARK(BM_UndoAndRedoEveryStamp)->Arg(100)->Arg(1000);

}  // namespace
}  // namespace mirelune

BENCHMARK_MAIN();
