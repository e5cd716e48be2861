// The session as the page stores it: read back whole, and refused with a reason, never
// half read, when the stored text is damaged.

#include <string>

#include <gtest/gtest.h>

#include "studio/timing_session.h"
#include "tests/test_text.h"

namespace mirelune {
namespace {

using test::Visible;

// A session with a bit of everything: a kept line, an unstamped piece, texts that need
// escaping, an offset, a selection, and undo history with a step undone.
TimingSession Worked() {
  // The lyrics hold a comment line, kana, a backslash and an empty line, so Store has to escape
  // text and keep unstamped blocks.
  TimingSession session = *TimingSession::FromLyrics(u"// c:\\x\nさくら\nback\\slash\r\n\nend\n", Grain::Piece);
  // A negative offset, so Restore must read a sign.
  session.setTapOffset(-20);
  (void)session.Stamp(1000);
  (void)session.Stamp(1500);
  (void)session.Nudge(-10);
  (void)session.Nudge(-10);
  (void)session.Stamp(2000);
  (void)session.ShiftRest(1, 100);
  (void)session.Stamp(2500);
  (void)session.Undo();
  // One stamp is undone last, so the stored history holds a step past stepsDone that only redo
  // reaches.
  return session;
}

// Compares every part the getters expose, then stores the restored session again. Equal text
// catches anything the getters miss.
TEST(TimingSession, StoredIsReadBackWhole) {
  const TimingSession session = Worked();
  const std::u16string stored = session.Store();
  const auto back = TimingSession::Restore(stored);
  ASSERT_TRUE(back) << Visible(stored);
  EXPECT_EQ(back->pieces(), session.pieces());
  EXPECT_EQ(back->blocks(), session.blocks());
  EXPECT_EQ(back->cursor(), session.cursor());
  EXPECT_EQ(back->selected(), session.selected());
  EXPECT_EQ(back->tapOffset(), session.tapOffset());
  EXPECT_EQ(back->history(), session.history());
  EXPECT_EQ(back->stepsDone(), session.stepsDone());
  EXPECT_TRUE(back->Store() == stored);

  // A default session with nothing in it must also store and read back.
  const auto empty = TimingSession::Restore(TimingSession().Store());
  ASSERT_TRUE(empty);
  EXPECT_TRUE(empty->pieces().empty());
}

TEST(TimingSession, RefusesADamagedStoredSession) {
  using Kind = RestoreError::Kind;
  struct Row {
    const char* name;
    std::u16string_view stored;
    Kind kind;
    std::size_t line;
  };
  const Row rows[] = {
      {"nothing", u"", Kind::NotASession, 1},
      {"something else", u"{\"lyrics\":[]}\n", Kind::NotASession, 1},
      {"a later form", u"MireluneStudio 2\nE\n", Kind::NewerForm, 1},
      {"no settings", u"MireluneStudio 1\nE\n", Kind::Malformed, 2},
      {"cut short", u"MireluneStudio 1\nB 0\nP 10 a\nO 0\nC 0\n", Kind::Malformed, 6},
      {"no end", u"MireluneStudio 1\nO 0\nC 0\nS -\nH 0 0\n", Kind::Malformed, 6},
      {"more after the end", u"MireluneStudio 1\nO 0\nC 0\nS -\nH 0 0\nE\nE\n", Kind::Malformed, 6},
      {"a block of no piece", u"MireluneStudio 1\nB 1\nO 0\nC 0\nS -\nH 0 0\nE\n", Kind::Malformed, 3},
      {"a broken escape", u"MireluneStudio 1\nW a\\t\nO 0\nC 0\nS -\nH 0 0\nE\n", Kind::Malformed, 2},
      {"a time before the start", u"MireluneStudio 1\nB 0\nP -5 a\nO 0\nC 0\nS -\nH 0 0\nE\n", Kind::Malformed, 3},
      {"a time no tag holds", u"MireluneStudio 1\nB 0\nP 6000000 a\nO 0\nC 0\nS -\nH 0 0\nE\n", Kind::OutOfRange, 3},
      {"a cursor past the pieces", u"MireluneStudio 1\nB 0\nP - a\nO 0\nC 2\nS -\nH 0 0\nE\n", Kind::OutOfRange, 5},
      {"no such piece selected", u"MireluneStudio 1\nB 0\nP - a\nO 0\nC 0\nS 1\nH 0 0\nE\n", Kind::OutOfRange, 6},
      {"more steps done than kept", u"MireluneStudio 1\nO 0\nC 0\nS -\nH 1 0\nE\n", Kind::OutOfRange, 5},
      {"a step of no kind", u"MireluneStudio 1\nB 0\nP - a\nO 0\nC 0\nS -\nH 0 1\nU x 0 1 - 0 0:-:10\nE\n",
       Kind::Malformed, 8},
      {"a step on no piece", u"MireluneStudio 1\nB 0\nP - a\nO 0\nC 0\nS -\nH 0 1\nU s 0 1 - 0 1:-:10\nE\n",
       Kind::OutOfRange, 8},
      {"a step cut short", u"MireluneStudio 1\nB 0\nP - a\nO 0\nC 0\nS -\nH 0 1\nU s 0 1 - 0 0:-\nE\n", Kind::Malformed,
       8},
      {"a number too long", u"MireluneStudio 1\nO 99999999999999999999\nC 0\nS -\nH 0 0\nE\n", Kind::Malformed, 2},
  };
  // Each row must fail with both the kind and the line the table gives.
  for (const Row& row : rows) {
    const auto session = TimingSession::Restore(row.stored);
    ASSERT_FALSE(session) << row.name;
    EXPECT_EQ(session.error().kind, row.kind) << row.name;
    EXPECT_EQ(session.error().line, row.line) << row.name;
  }
}

// Every text cut short is refused, and every damaged one either refused or read into a
// session whose edits, undo and redo stay within it.
TEST(TimingSession, SurvivesEveryCutAndChangedCharacter) {
  // Every strict prefix is refused, even the one missing only the last line break. Restore must
  // see the whole end marker.
  const std::u16string stored = Worked().Store();
  for (std::size_t length = 0; length < stored.size(); ++length) {
    EXPECT_FALSE(TimingSession::Restore(stored.substr(0, length))) << "cut at " << length;
  }
  // Each position is overwritten in turn with one of seven characters that occur in stored text,
  // so damage lands on numbers, signs, separators, line ends and record letters.
  for (std::size_t at = 0; at < stored.size(); ++at) {
    for (const char16_t c : {u'0', u'9', u'-', u' ', u'\n', u':', u'P'}) {
      std::u16string damaged = stored;
      damaged[at] = c;
      auto session = TimingSession::Restore(damaged);
      if (!session) continue;
      // A damaged text that still reads must let history be walked in full both ways and take
      // further edits with the cursor staying in range.
      while (session->Undo()) {
      }
      while (session->Redo()) {
      }
      (void)session->Stamp(3000);
      (void)session->Nudge(10);
      (void)session->Unstamp();
      EXPECT_LE(session->cursor(), session->pieces().size()) << Visible(damaged);
    }
  }
}

}  // namespace
}  // namespace mirelune
