#include <string>

#include <gtest/gtest.h>

#include "conversion_rows.h"
#include "convert/conversion.h"

namespace mirelune {
namespace {

using test::ConversionRow;
using test::With;

const ConvertOptions kReverse = With([](ConvertOptions& o) { o.ReverseMode = true; });
const ConvertOptions kReverseTagsTakeTime = With([](ConvertOptions& o) {
  o.ReverseMode = true;
  o.TagNW = false;
});

TEST(ReverseConversion, StampsEveryElementWithTheMomentItIsShown) {
  const ConversionRow rows[] = {
      {"a wait element is dropped but counts", u"[00:01:00]ab\\_w[500]c\r\n",
       u"[00:01:00]a\r\n[00:01:05]b\r\n[00:01:60]c\r\n\r\n", kReverse},
      {"no-wait tags", u"[00:01:00]\\h\\_qab\r\n", u"[00:01:00]\\h\r\n[00:01:00]a\r\n[00:01:05]b\r\n\r\n", kReverse},
      {"tags taking time", u"[00:01:00]\\h\\_qab\r\n", u"[00:01:00]\\h\r\n[00:01:10]a\r\n[00:01:15]b\r\n\r\n",
       kReverseTagsTakeTime},
      {"an ordinary wait", u"[00:01:00]a\\w9b\r\n", u"[00:01:00]a\r\n[00:01:50]b\r\n\r\n", kReverse},
      {"an escaped backslash is one element", u"[00:01:00]\\\\x\r\n", u"[00:01:00]\\\\\r\n[00:01:05]x\r\n\r\n",
       kReverse},
      {"a tag with no text", u"[00:01:00]\r\n", u"\r\n", kReverse},
      {"plain lines copied", u"//c\r\n@h\r\nplain\r\n\r\n", u"//c\r\n@h\r\nplain\r\n\r\n", kReverse},
      {"past 100 minutes the tags stop being time tags", u"[99:59:90]abc\\_w[100]d\r\n",
       u"[99:59:90]a\r\n[99:59:95]b\r\n[100:00:00]c\r\n[100:00:05]\\_w[100]\r\n[100:00:15]d\r\n\r\n", kReverse},
      {"an ordinary w stays", u"[00:01:00]w\r\n", u"[00:01:00]w\r\n\r\n", kReverse},
      {"a negative time restarts from zero", u"[00:00:00]\\_w[-500]ab\r\n", u"[00:00:00]a\r\n[00:00:05]b\r\n\r\n",
       kReverse},
      {"a surrogate pair is one element of two units", u"[00:01:00]𝄞a\r\n", u"[00:01:00]𝄞\r\n[00:01:10]a\r\n\r\n",
       kReverse},
      {"a lone surrogate is an element of its own",
       u"[00:01:00]\xD834"
       u"a\r\n",
       u"[00:01:00]\xD834\r\n[00:01:05]a\r\n\r\n", kReverse},
      {"a lone CR is an element", u"[00:01:00]a\rb\r\n", u"[00:01:00]a\r\n[00:01:05]\r\r\n[00:01:10]b\r\n\r\n",
       kReverse},
  };
  test::ExpectConversions(rows);
}

TEST(ReverseConversion, ABracketTagClosedLinesLaterIsOneElement) {
  // The element holds the line break; the walk goes on in the later line, and the
  // lines after the script line are walked again.
  Conversion conversion(kReverse, ResultLimit(100));
  EXPECT_EQ(test::Visible(conversion.Reverse(u"[00:01:00]a\\s[x\r\ny]b\r\nc\r\n")),
            test::Visible(u"[00:01:00]a\r\n[00:01:05]\\s[x\r\ny]\r\n[00:01:05]b\r\n\r\ny]b\r\nc\r\n"));
}

TEST(ReverseConversion, AnExplodingResultStopsInsteadOfExhaustingMemory) {
  // Every script line opens a «\j[» (whose contents may hold «[») that closes at the very
  // end, so each is an element holding the rest of the text: the result grows with the
  // square of the input. 75 kB, past the texts the design is for, would give some 500
  // million code units.
  std::u16string input;
  for (int k = 0; k < 5000; ++k) input += u"[00:00:00]\\j[x\r\n";
  input += u"]\r\n";
  EXPECT_THROW(RunConversion(input, kReverse), ConversionTooLarge);

  std::u16string small;
  for (int k = 0; k < 30; ++k) small += u"[00:00:00]\\j[x\r\n";
  small += u"]\r\n";
  EXPECT_NO_THROW(RunConversion(small, kReverse));
}

TEST(Seikei, DropsOnlyWaitAndNoWaitElementLines) {
  Conversion conversion(kReverse, ResultLimit(0));
  const std::u16string_view input =
      u"[00:01:00]\\w9\r\n[00:01:00]\\_w[5]\r\n[00:01:00]\\_q\r\n[00:01:00]\\_v\r\n[00:01:00]w\r\n"
      u"\\w9\r\n[100:00:00]\\_q\r\n\r\ntrailing";
  EXPECT_EQ(test::Visible(conversion.Seikei(input)),
            test::Visible(u"[00:01:00]\\_v\r\n[00:01:00]w\r\n\\w9\r\n[100:00:00]\\_q\r\n\r\n"));
}

}  // namespace
}  // namespace mirelune
