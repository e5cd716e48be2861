#include <string>

#include <gtest/gtest.h>

#include "convert/conversion.h"
#include "tests/convert/conversion_rows.h"

namespace mirelune {
namespace {

TEST(ReverseConversion, StampsEveryElementWithTheMomentItIsShown) { test::ExpectConversions(test::kReverseCases); }

TEST(ReverseConversion, ABracketTagClosedLinesLaterIsOneElement) {
  // The element holds the line break; the walk goes on in the later line, and the
  // lines after the script line are walked again.
  Conversion conversion(test::kReverse, ResultLimit(100));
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
  EXPECT_THROW(RunConversion(input, test::kReverse), ConversionTooLarge);

  std::u16string small;
  for (int k = 0; k < 30; ++k) small += u"[00:00:00]\\j[x\r\n";
  small += u"]\r\n";
  EXPECT_NO_THROW(RunConversion(small, test::kReverse));
}

TEST(ReverseConversion, AnElementLongerThanTheWriterBlockIsWrittenWholeAndTheBoundIsExact) {
  const std::u16string tag = u"\\s[" + std::u16string(5000, u'x') + u"]";
  const std::u16string input = u"//lyrics\r\n[00:01:00]" + tag + u"b\r\n";
  const std::u16string expected = u"//lyrics\r\n[00:01:00]" + tag + u"\r\n[00:01:00]b\r\n\r\n";
  EXPECT_EQ(test::Visible(Conversion(test::kReverse, expected.size()).Reverse(input)), test::Visible(expected));
  EXPECT_THROW(Conversion(test::kReverse, expected.size() - 1).Reverse(input), ConversionTooLarge);
}

TEST(ReverseConversion, ElementsShownAtOneMomentKeepTheirTagAcrossTheWriterBlock) {
  // No-wait tags are all shown at the same moment, so each element line repeats the tag
  // before it; the writer's block fills and is moved into the result between two of them.
  std::u16string input = u"[00:01:00]";
  std::u16string expected;
  for (int k = 0; k < 1000; ++k) {
    input += u"\\h";
    expected += u"[00:01:00]\\h\r\n";
  }
  input += u"\r\n";
  expected += u"\r\n";
  EXPECT_EQ(test::Visible(Conversion(test::kReverse, 1 << 20).Reverse(input)), test::Visible(expected));
}

TEST(Seikei, DropsOnlyWaitAndNoWaitElementLines) {
  Conversion conversion(test::kReverse, ResultLimit(0));
  const std::u16string_view input =
      u"[00:01:00]\\w9\r\n[00:01:00]\\_w[5]\r\n[00:01:00]\\_q\r\n[00:01:00]\\_v\r\n[00:01:00]w\r\n"
      u"\\w9\r\n[100:00:00]\\_q\r\n\r\ntrailing";
  EXPECT_EQ(test::Visible(conversion.Seikei(input)),
            test::Visible(u"[00:01:00]\\_v\r\n[00:01:00]w\r\n\\w9\r\n[100:00:00]\\_q\r\n\r\n"));
}

}  // namespace
}  // namespace mirelune
