#include "convert/elements.h"

#include <string_view>

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune {
namespace {

// Each kind of element, alone at the start of a script at 1,000 ms and 50 ms a unit:
// how long it is, whether it is a tag, and the time after it.
TEST(ElementClock, StampsEachKindOfElement) {
  struct Row {
    const char* name;
    std::u16string_view script;
    bool tagNW;
    std::size_t length;
    bool isTag;
    Millis after;
  };
  static constexpr Row kRows[] = {
      {"character", u"ab", true, 1, false, 1050},
      {"surrogate pair, two units", u"\U0001F3B5b", true, 2, false, 1100},
      {"lone high surrogate",
       u"\xD800"
       u"b",
       true, 1, false, 1050},
      {"escaped backslash", u"\\\\b", true, 2, false, 1050},
      {"backslash opening no tag", u"\\xb", true, 1, false, 1050},
      {"tag", u"\\eb", true, 2, true, 1050},
      {"no-wait tag", u"\\hb", true, 2, true, 1000},
      {"no-wait tag taking time", u"\\hb", false, 2, true, 1050},
      {"wait with a digit", u"\\w5b", true, 3, true, 1250},
      {"wait with zero", u"\\w0b", true, 3, true, 1000},
      {"high-precision wait", u"\\_w[300]b", true, 8, true, 1300},
      {"unreadable wait", u"\\_w[x]b", true, 6, true, 1050},
      {"no-wait toggle", u"\\_qb", true, 3, true, 1000},
      {"bracket tag holding a wait", u"\\b[\\w5]b", true, 7, true, 1200},
      {"negative wait", u"\\_w[-5000]b", true, 10, true, -4000},
  };
  for (const Row& row : kRows) {
    ScriptTiming timing(50, row.tagNW);
    BracketText text(row.script);
    ElementClock clock(timing, text, 50);
    clock.Start(0, 1000);
    const TimedElement element = clock.Next();
    EXPECT_EQ(element.start, 0u) << row.name;
    EXPECT_EQ(element.element.length, row.length) << row.name;
    EXPECT_EQ(element.element.isTag, row.isTag) << row.name;
    EXPECT_EQ(element.shown, 1000) << row.name;
    EXPECT_EQ(element.after, row.after) << row.name;
    EXPECT_EQ(clock.position(), row.length) << row.name;
  }
}

// A negative time is shown as 0, and the line goes on from 0, not from below it.
TEST(ElementClock, GoesOnFromZeroAfterANegativeTime) {
  ScriptTiming timing(50, true);
  constexpr std::u16string_view kScript = u"\\_w[-500]ab\\_w[-100]\\e";
  BracketText text(kScript);
  ElementClock clock(timing, text, 50);
  clock.Start(0, 100);
  struct Step {
    Millis shown;
    Millis after;
  };
  static constexpr Step kSteps[] = {{100, -400}, {0, 50}, {50, 100}, {100, 0}, {0, 50}};
  for (std::size_t k = 0; k < std::size(kSteps); ++k) {
    const TimedElement element = clock.Next();
    EXPECT_EQ(element.shown, kSteps[k].shown) << "element " << k;
    EXPECT_EQ(element.after, kSteps[k].after) << "element " << k;
  }
  EXPECT_EQ(clock.position(), kScript.size());
}

// Plain text is passed in one step to the next backslash or the limit, at a unit a code
// unit. A surrogate pair across the limit is left whole for the next step, unless it is
// the first element; the time the step starts from is never negative.
TEST(ElementClock, SkipsPlainTextInOneStep) {
  struct Row {
    const char* name;
    std::u16string_view script;
    Millis start;
    std::size_t limit;
    std::size_t position;
    Millis time;  // when the element after the step is shown
  };
  static constexpr Row kRows[] = {
      {"up to the backslash", u"abc\\hd", 0, 6, 3, 150},         {"up to the limit", u"abcd", 0, 2, 2, 100},
      {"a pair across the limit", u"a\U0001F3B5b", 0, 2, 1, 50}, {"a pair at the limit", u"\U0001F3B5b", 0, 1, 2, 100},
      {"from a negative time", u"ab\\h", -300, 4, 2, 100},
  };
  for (const Row& row : kRows) {
    ScriptTiming timing(50, true);
    BracketText text(row.script);
    ElementClock clock(timing, text, 50);
    clock.Start(0, row.start);
    clock.SkipPlainText(row.limit);
    EXPECT_EQ(clock.position(), row.position) << row.name;
    EXPECT_EQ(clock.Next().shown, row.time) << row.name;
  }
}

TEST(IsWaitOrNoWait, TellsWaitsAndTheNoWaitToggleFromOtherElements) {
  struct Row {
    std::u16string_view element;
    bool expected;
  };
  static constexpr Row kRows[] = {
      {u"\\w5", true},    {u"\\_w[300]", true}, {u"\\_q", true},  {u"\\_v", false}, {u"\\h", false}, {u"\\e", false},
      {u"\\s[w]", false}, {u"w", false},        {u"\\\\", false}, {u"", false},     {u"\\_", false}, {u"a", false},
  };
  for (const Row& row : kRows) {
    EXPECT_EQ(IsWaitOrNoWait(row.element), row.expected) << test::Visible(row.element);
  }
}

}  // namespace
}  // namespace mirelune
