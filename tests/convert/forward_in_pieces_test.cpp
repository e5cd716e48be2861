#include "convert/forward_in_pieces.h"

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "convert/late_lines.h"
#include "convert/lyrics_header.h"
#include "convert/result_limit.h"
#include "convert/run_conversion.h"
#include "tests/test_text.h"

namespace {

using mirelune::ConvertOptions;
using mirelune::ForwardInPieces;
using mirelune::ForwardPiece;
using mirelune::LateLineReport;
using mirelune::SharedPiece;
using mirelune::test::Visible;

std::vector<std::size_t> LineNumbers(const LateLineReport& report) {
  std::vector<std::size_t> lines;
  for (const mirelune::LateLine& late : report.late) lines.push_back(late.line);
  return lines;
}

TEST(ConvertForwardInPieces, APieceOverItsShareConvertsAgainInItsTurnAsTheWholeTextWould) {
  // Cut right after empty lines. The second line of each block comes too soon after the
  // first, so each block has a late line; the line after it waits.
  const std::u16string_view pieces[] = {
      u"@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\r\n\r\n",
      u"[00:01:00]夜空に浮かぶ\\w9\r\n[00:01:10]きみの声\r\n[00:04:00]x\r\n\r\n",
      u"[00:02:00]Shining\\_w[300]\r\n[00:02:05]a\r\n//note\r\n\r\n",
      u"[00:03:00]b\r\n[00:03:01]終わり\r\n[00:05:00]",
  };
  std::u16string text;
  for (const std::u16string_view piece : pieces) text += piece;

  struct Row {
    const char* name;
    ConvertOptions options;
    std::size_t piecesAtOnce;  // the shares of the bound: huge makes every piece go past its share
  };
  const Row rows[] = {
      {"each piece within its share", ConvertOptions{}, 4},
      {"every piece past its share", ConvertOptions{}, mirelune::kResultLimitFloor},
      {"q-tag, every piece past its share", {.QTag = true}, mirelune::kResultLimitFloor},
      {"normal waits without the correction, every piece past its share",
       {.NomalWait = true, .CTT = false},
       mirelune::kResultLimitFloor},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LateLineReport lateLines{{}, 0};
    ForwardInPieces whole(text.size(), &lateLines, row.piecesAtOnce);
    // Every piece is handed out, with its share, before any is taken, as on a busy queue.
    std::vector<SharedPiece> converted;
    for (std::size_t k = 0; k < std::size(pieces); ++k) {
      converted.push_back(mirelune::ConvertForwardShare(std::u16string(pieces[k]), k + 1 == std::size(pieces),
                                                        row.options, whole.PieceLimit(), true));
    }
    mirelune::HeaderStageInParts header(row.options.QTag);
    std::u16string result;
    for (SharedPiece& piece : converted) {
      EXPECT_EQ(piece.converted.has_value(), row.piecesAtOnce < mirelune::kResultLimitFloor);
      ForwardPiece& taken = whole.Take(piece);
      result += header.Add(std::move(taken.result));
    }
    whole.Finish();
    result += header.Finish();

    const std::u16string expected = mirelune::RunConversion(text, row.options);
    EXPECT_EQ(result, expected) << Visible(result) << "\nwanted\n" << Visible(expected);
    const LateLineReport expectedLate = mirelune::FindLateLines(text, row.options);
    EXPECT_FALSE(expectedLate.late.empty());
    EXPECT_EQ(LineNumbers(lateLines), LineNumbers(expectedLate));
    EXPECT_EQ(lateLines.timedLines, expectedLate.timedLines);
  }
}

}  // namespace
