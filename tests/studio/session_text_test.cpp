// The session's texts: what it is made from, and the time-tagged lines, problems and lyric
// files it gives, checked against the converter's own segmenting mode, forward
// conversion and lyric-file reader.

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "convert/run_conversion.h"
#include "formats/lrc_reader.h"
#include "studio/timing_session.h"
#include "tests/test_text.h"

namespace mirelune {
namespace {

using test::Visible;

// Blocks apart by « / », pieces by «|», a line break as «⏎», a line kept as written in «».
std::u16string BlocksOf(const TimingSession& session) {
  std::u16string out;
  for (const LyricBlock& block : session.blocks()) {
    if (!out.empty()) out += u" / ";
    if (block.pieceCount == 0) {
      out += u"«" + block.written + u"»";
      continue;
    }
    for (std::size_t p = block.firstPiece; p < block.firstPiece + block.pieceCount; ++p) {
      if (p > block.firstPiece) out += u'|';
      out += session.pieces()[p].text;
    }
    if (block.lineBreak) out += u"⏎";
  }
  return out;
}

// Every piece stamped a second after the one before, from 1 s.
TimingSession StampedEverySecond(TimingSession session) {
  for (std::size_t p = 0; p < session.pieces().size(); ++p) (void)session.Stamp(Millis(p + 1) * 1000);
  return session;
}

// Where each time starts in the text of all pieces, as «offset:time»: what a lyric file
// keeps of the timing, however its writer cuts the pieces.
std::string StartsOf(const TimingSession& session) {
  std::string starts;
  std::size_t offset = 0;
  std::optional<Millis> before;
  for (const StampedPiece& piece : session.pieces()) {
    if (!piece.text.empty() && piece.time != before) {
      starts += std::to_string(offset) + ":" + std::to_string(piece.time.value_or(-1)) + " ";
      before = piece.time;
    }
    offset += piece.text.size();
  }
  return starts;
}

TEST(TimingSession, CutsLyricsIntoBlocksOfPieces) {
  struct Row {
    const char* name;
    std::u16string_view lyrics;
    Grain grain;
    std::u16string_view blocks;
  };
  const Row rows[] = {
      {"lines, a stanza break", u"one\ntwo\n\nthree", Grain::Line, u"one⏎ / two / «» / three"},
      {"any line breaks and a byte-order mark", u"\uFEFFone\r\ntwo\rthree\r\n", Grain::Line, u"one⏎ / two⏎ / three"},
      {"kana and words", u"さくらの花\nhello, world!\n", Grain::Piece, u"さ|く|ら|の|花⏎ / hello, |world!"},
      {"small kana join the one before", u"きゃっ、ちょ\n", Grain::Piece, u"きゃ|っ|、|ちょ"},
      {"comments and the lyrics header stay as written",
       u"// title\n@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\nla la\n", Grain::Piece,
       u"«// title» / «@CorviselSakuraScriptLyricsPrimary=%ILYX\\e» / la |la"},
      {"nothing", u"", Grain::Piece, u""},
  };
  for (const Row& row : rows) {
    const auto session = TimingSession::FromLyrics(row.lyrics, row.grain);
    ASSERT_TRUE(session) << row.name;
    EXPECT_EQ(BlocksOf(*session), row.blocks) << row.name << ": " << Visible(BlocksOf(*session));
  }
}

TEST(TimingSession, WritesTheSegmentingModesPiecesAsTimeTaggedLines) {
  const std::u16string_view lyrics = u"// song\r\nさくらの花\r\nhello world\r\n\r\nla la la\r\n";
  const TimingSession session = StampedEverySecond(*TimingSession::FromLyrics(lyrics, Grain::Piece));
  EXPECT_EQ(session.TimedText(),
            u"// song\r\n[00:01:00]さ\r\n[00:02:00]く\r\n[00:03:00]ら\r\n[00:04:00]の\r\n[00:05:00]花\\n\r\n"
            u"[00:06:00]hello \r\n[00:07:00]world\r\n\r\n[00:08:00]la \r\n[00:09:00]la \r\n[00:10:00]la\r\n");

  // Without their tags, the lines are what the segmenting mode itself writes.
  ConvertOptions segmenting;
  segmenting.OmakeMode = true;
  std::u16string untagged = session.TimedText();
  for (std::size_t tag = untagged.find(u"[00:"); tag != std::u16string::npos; tag = untagged.find(u"[00:", tag)) {
    untagged.erase(tag, 10);
  }
  // The mode's result ends with empty lines that hold no piece.
  std::u16string segmented = RunConversion(lyrics, segmenting);
  while (segmented.ends_with(u"\r\n\r\n")) segmented.resize(segmented.size() - 2);
  EXPECT_EQ(untagged, segmented);
}

TEST(TimingSession, WritesAnUnstampedPieceWithoutATag) {
  TimingSession session = *TimingSession::FromLyrics(u"a\nb\n", Grain::Line);
  (void)session.Stamp(1234);
  EXPECT_EQ(session.TimedText(), u"[00:01:23]a\\n\r\nb\r\n");
}

TEST(TimingSession, GivesBackTheTimeTaggedLinesItWasMadeFrom) {
  const std::u16string_view rows[] = {
      u"[00:01:00]one\\n\r\n[00:02:50]two\r\n",
      u"//ti:Title\r\n[00:01:00]a\r\n[00:01:50]b\\n\r\n[00:02:00]c\r\n\r\n[00:03:00]\r\n[00:04:00]d\r\n",
      // An escaped backslash before an «n» is text, not the host's line break.
      u"[00:01:00]back\\\\n\r\n[00:02:00]slash\r\n",
      u"a plain line\r\n[00:01:00]then a tag\r\n",
  };
  for (const std::u16string_view text : rows) {
    const TimingSession session = TimingSession::FromTimedText(text);
    EXPECT_EQ(session.TimedText(), text) << Visible(text);
  }
  EXPECT_EQ(BlocksOf(TimingSession::FromTimedText(rows[1])), u"«//ti:Title» / a|b⏎ / c / «» / |d");
  EXPECT_EQ(BlocksOf(TimingSession::FromTimedText(rows[2])), u"back\\\\n|slash");
}

TEST(TimingSession, ReadsLyricFilesToReTimeThem) {
  const formats::LyricFormat& lrc = *formats::FindLyricFormat("lrc");
  std::vector<formats::LrcWarning> warnings;
  const auto session =
      TimingSession::FromLyricFile(u"[ar:Someone]\n[00:01.00]one <00:01.50>two\n[00:03.25]three\n", lrc, &warnings);
  ASSERT_TRUE(session);
  EXPECT_TRUE(warnings.empty());
  EXPECT_EQ(BlocksOf(*session), u"«//ar:Someone» / one |two⏎ / three");
  std::vector<Millis> times;
  for (const StampedPiece& piece : session->pieces()) times.push_back(piece.time.value_or(-1));
  EXPECT_EQ(times, (std::vector<Millis>{1000, 1500, 3250}));

  (void)TimingSession::FromLyricFile(u"[00:01.00]one\nno tag\n", lrc, &warnings);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_EQ(warnings[0].kind, formats::LrcWarningKind::NoTimeTag);

  const auto unread = TimingSession::FromLyricFile(u"", *formats::FindLyricFormat("srt"), nullptr);
  ASSERT_FALSE(unread);
  EXPECT_EQ(unread.error().kind, OpenRefusal::Kind::NotRead);
}

TEST(TimingSession, FindsUnstampedPiecesTimesOutOfOrderAndLateLines) {
  // At 50 ms a unit, twenty units take 1 s, so the line 800 ms later is shown 200 ms late.
  TimingSession session = TimingSession::FromTimedText(
      u"[00:01:00]abcdefghijklmnopqrst\r\n[00:01:80]x\\n\r\n[00:05:00]y\r\n[00:04:00]z\\n\r\n\r\n[00:09:00]w\r\n");
  ASSERT_TRUE(session.Select(4).applied);
  (void)session.Stamp(9000);
  (void)session.Unstamp();
  const auto problems = session.FindProblems(ConvertOptions{});
  ASSERT_TRUE(problems);
  EXPECT_EQ(problems->unstamped, (std::vector<std::size_t>{4}));
  EXPECT_EQ(problems->outOfOrder, (std::vector<std::size_t>{3}));
  // The line stamped before the one before it is late too.
  ASSERT_EQ(problems->late.size(), 2u);
  EXPECT_EQ(problems->late[0].piece, 1u);
  EXPECT_EQ(problems->late[0].block, 0u);
  EXPECT_EQ(problems->late[0].late.shownTime, 2000);
  EXPECT_EQ(problems->late[1].piece, 3u);
  EXPECT_EQ(problems->late[1].block, 1u);

  ConvertOptions fast;
  fast.MasSpeed = 10;
  const auto fastProblems = session.FindProblems(fast);
  ASSERT_EQ(fastProblems->late.size(), 1u);
  EXPECT_EQ(fastProblems->late[0].piece, 3u);
}

TEST(TimingSession, WritesLyricFilesTheReaderReadsBackWithTheSameTimes) {
  const TimingSession session =
      StampedEverySecond(*TimingSession::FromLyrics(u"//ti:Song\nさくら\nla la\n\nend\n", Grain::Piece));
  ConvertOptions options;
  options.MasSpeed = 0;
  const auto lrc = session.LyricFile(*formats::FindLyricFormat("lrc"), options);
  ASSERT_TRUE(lrc);
  const auto lines = TimingSession::FromLyricFile(*lrc, *formats::FindLyricFormat("lrc"), nullptr);
  ASSERT_TRUE(lines);
  // A time per line, at its first piece's.
  EXPECT_EQ(StartsOf(*lines), "0:1000 3:4000 8:6000 ") << Visible(*lrc);

  const auto elrc = session.LyricFile(*formats::FindLyricFormat("elrc"), options);
  ASSERT_TRUE(elrc);
  const auto words = TimingSession::FromLyricFile(*elrc, *formats::FindLyricFormat("lrc"), nullptr);
  ASSERT_TRUE(words);
  EXPECT_EQ(StartsOf(*words), StartsOf(session)) << Visible(*elrc);
  EXPECT_EQ(words->blocks().front().written, u"//ti:Song");

  // The subtitle formats, by the first line's cue.
  for (const auto& [name, cue] :
       {std::pair{"ass", u"0:00:01.00,0:00:04.00"}, {"srt", u"00:00:01,000 --> 00:00:04,000"}}) {
    const auto file = session.LyricFile(*formats::FindLyricFormat(name), options);
    ASSERT_TRUE(file) << name;
    EXPECT_NE(file->find(cue), std::u16string::npos) << name << ": " << Visible(*file);
  }

  TimingSession partial = *TimingSession::FromLyrics(u"a\nb\n", Grain::Line);
  (void)partial.Stamp(1000);
  const auto refused = partial.LyricFile(*formats::FindLyricFormat("lrc"), options);
  ASSERT_FALSE(refused);
  EXPECT_EQ(refused.error().kind, ExportRefusal::Kind::Unstamped);
  EXPECT_EQ(refused.error().piece, 1u);
}

}  // namespace
}  // namespace mirelune
