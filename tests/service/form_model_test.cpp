/*
 * Drives FormModel through scripted front-end events and checks what the form shows afterwards:
 * the speed text, the check marks, which controls are enabled, the options handed to conversion,
 * and what a Convert click gives. Each table row starts a fresh model and replays its events in
 * order through Apply. It then compares every control listed by FormDesign against an expected
 * State, so a row also catches side effects on controls it never touches. The last tests check
 * CmdCovert_Click success and its bound refusal, and that the static design and tab-order tables
 * agree with each other.
 */
#include "service/form_model.h"

#include <algorithm>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "tests/test_text.h"

namespace mirelune {
namespace {

using enum FormControl;
using test::Visible;

// The key the input rule looks for at the start of a line. The rows show the rule fires only when
// «\_q» comes before «%ILYX» after it, and only on a line ended by CR LF.
constexpr std::u16string_view kHeader = u"@CorviselSakuraScriptLyricsPrimary=";

// One thing a front end tells the model.
struct Event {
  // The kind picks which model call Apply makes. `control` matters only to Check and Uncheck, and
  // `text` only to Speed and Input.
  enum Kind { Check, Uncheck, Speed, Input } kind;
  FormControl control = TextIN;
  std::u16string text;
};

// Builders for the four event kinds. Speed and Input fix the control to the field they edit, so
// rows need only name the text.
Event Check(FormControl control) { return {Event::Check, control, {}}; }
Event Uncheck(FormControl control) { return {Event::Uncheck, control, {}}; }
Event Speed(std::u16string text) { return {Event::Speed, TxtMasSpeed, std::move(text)}; }
Event Input(std::u16string text) { return {Event::Input, TextIN, std::move(text)}; }

// Check and Uncheck both go through SetChecked, the same entry point for every box and option.
// Speed and Input go through the change handlers a front end calls on each edit.
void Apply(FormModel& model, const Event& event) {
  switch (event.kind) {
    case Event::Check: model.SetChecked(event.control, true); break;
    case Event::Uncheck: model.SetChecked(event.control, false); break;
    case Event::Speed: model.TxtMasSpeed_Change(event.text); break;
    case Event::Input: model.TextIN_Change(event.text); break;
  }
}

// The form's state after the events: the speed text, what is checked and what is disabled.
struct State {
  // Compared through Visible, after the model has normalised it, so "505" typed is expected as
  // "200".
  std::u16string speed;
  // Every control expected checked; any control left out must be unchecked.
  std::vector<FormControl> checked;
  // Every control expected disabled; any control left out must be enabled.
  std::vector<FormControl> disabled;
};

// What is checked at start.
const std::vector<FormControl> kStartChecked{OptHGWait, ChkCTT, ChkTagNW};

bool Holds(const std::vector<FormControl>& controls, FormControl control) {
  return std::ranges::find(controls, control) != controls.end();
}

// Walks the whole FormDesign table, so a row's lists must name every checked and every disabled
// control, not just the ones its events touched. Failures carry the row name and the control's
// design name.
void ExpectState(const FormModel& model, const State& state, const char* row) {
  EXPECT_EQ(Visible(model.SpeedText()), Visible(state.speed)) << row;
  for (const ControlDesign& design : FormDesign()) {
    EXPECT_EQ(model.Checked(design.control), Holds(state.checked, design.control)) << row << ": " << design.name;
    EXPECT_EQ(model.Enabled(design.control), !Holds(state.disabled, design.control)) << row << ": " << design.name;
  }
}

// Each row is independent. Its events are replayed on a new model, and `after` is the full
// expected form.
TEST(FormModel, KeepsTheRulesOfTheFormAcrossEachSequenceOfEvents) {
  struct Row {
    const char* name;
    std::vector<Event> events;
    State after;
  };
  // A header line that triggers the input rule: the key, then «\_q», then the marker, then «\e».
  // Rows append CR LF to end the line, or leave it off to show the rule waits for a finished line.
  const std::u16string asks = std::u16string(kHeader) + u"\\_q%ILYX\\e";
  // After the rule or a «\_q» check, ChkQTag joins the start set.
  const std::vector<FormControl> qTag{ChkQTag, OptHGWait, ChkCTT, ChkTagNW};
  const std::vector<FormControl> reverse{OptHGWait, ChkCTT, ChkTagNW, ChkReverse};
  const std::vector<FormControl> omake{OptHGWait, ChkCTT, ChkTagNW, ChkOmake};
  // What checking omake disables while TextIN is still empty. CmdCovert is among them because
  // nothing has been typed, and TextIN itself stays enabled.
  const std::vector<FormControl> sevenOff{TxtMasSpeed, ChkQTag,  OptNomalWait, OptHGWait,
                                          ChkCTT,      ChkTagNW, ChkReverse,   CmdCovert};
  // Worked speed numbers from the rows below. "505" and "201" become 200, and "200" stays. "1000",
  // "", "abc", " 5", "-5" and full-width digits all become 0, while "007" is kept as typed. So
  // only plain ASCII digit text, of no more than three characters, survives, clamped to 200.
  const Row rows[] = {
      {"at start", {}, {u"50", kStartChecked, {CmdCovert}}},
      {"a character typed enables Convert", {Input(u"a")}, {u"50", kStartChecked, {}}},
      {"and deleting it disables Convert again", {Input(u"a"), Input(u"")}, {u"50", kStartChecked, {CmdCovert}}},

      // Input rule.
      {"a header asking for \\_q on the first line", {Input(asks + u"\r\n[00:01:00]a")}, {u"0", qTag, {TxtMasSpeed}}},
      {"the same header further down", {Input(u"x\r\n" + asks + u"\r\n")}, {u"0", qTag, {TxtMasSpeed}}},
      {"the marker before \\_q", {Input(std::u16string(kHeader) + u"%ILYX\\_q\r\n")}, {u"50", kStartChecked, {}}},
      {"\\_q without the marker", {Input(std::u16string(kHeader) + u"\\_q\r\n")}, {u"50", kStartChecked, {}}},
      {"the marker without \\_q", {Input(std::u16string(kHeader) + u"%ILYX\r\n")}, {u"50", kStartChecked, {}}},
      {"the key not at a line's start", {Input(u" " + asks + u"\r\n")}, {u"50", kStartChecked, {}}},
      {"a line break that is LF alone ends no line", {Input(u"x\n" + asks + u"\n")}, {u"50", kStartChecked, {}}},
      {"the header as the last line, with no line break", {Input(u"x\r\n" + asks)}, {u"50", kStartChecked, {}}},
      {"then Enter at its end",
       {Input(u"x\r\n" + asks), Input(u"x\r\n" + asks + u"\r\n")},
       {u"0", qTag, {TxtMasSpeed}}},
      {"deleting the \\_q after the rule checked the box",
       {Input(asks + u"\r\n"), Input(std::u16string(kHeader) + u"%ILYX\\e\r\n")},
       {u"0", qTag, {TxtMasSpeed}}},
      {"the rule checks a box the user cleared, and sets the speed again",
       {Check(ChkQTag), Uncheck(ChkQTag), Speed(u"30"), Input(asks + u"\r\n")},
       {u"0", qTag, {TxtMasSpeed}}},
      {"the rule finding the box checked runs no interlock",
       {Check(ChkQTag), Check(ChkOmake), Uncheck(ChkOmake), Speed(u"30"), Input(asks + u"\r\n")},
       {u"30", qTag, {}}},
      {"emptying TextIN leaves \\_q checked",
       {Input(asks + u"\r\n"), Input(u"")},
       {u"0", qTag, {TxtMasSpeed, CmdCovert}}},

      // Speed normalisation.
      {"a digit typed after 50", {Speed(u"505")}, {u"200", kStartChecked, {CmdCovert}}},
      {"201", {Speed(u"201")}, {u"200", kStartChecked, {CmdCovert}}},
      {"200 stays", {Speed(u"200")}, {u"200", kStartChecked, {CmdCovert}}},
      {"both digits deleted", {Speed(u"5"), Speed(u"")}, {u"0", kStartChecked, {CmdCovert}}},
      {"1000 pasted", {Speed(u"1000")}, {u"0", kStartChecked, {CmdCovert}}},
      {"letters pasted", {Speed(u"abc")}, {u"0", kStartChecked, {CmdCovert}}},
      {"a space before a digit", {Speed(u" 5")}, {u"0", kStartChecked, {CmdCovert}}},
      {"a sign", {Speed(u"-5")}, {u"0", kStartChecked, {CmdCovert}}},
      {"full-width digits are no digits", {Speed(u"５")}, {u"0", kStartChecked, {CmdCovert}}},
      {"leading zeros stay", {Speed(u"007")}, {u"007", kStartChecked, {CmdCovert}}},

      // Interlocks: each from its own box alone, so the last reaction wins.
      {"checking \\_q", {Check(ChkQTag)}, {u"0", qTag, {TxtMasSpeed, CmdCovert}}},
      {"unchecking \\_q keeps the speed 0", {Check(ChkQTag), Uncheck(ChkQTag)}, {u"0", kStartChecked, {CmdCovert}}},
      {"checking reverse keeps the values it disables",
       {Check(OptNomalWait), Uncheck(ChkCTT), Check(ChkReverse)},
       {u"50", {OptNomalWait, ChkTagNW, ChkReverse}, {OptNomalWait, OptHGWait, ChkCTT, CmdCovert}}},
      {"unchecking reverse", {Check(ChkReverse), Uncheck(ChkReverse)}, {u"50", kStartChecked, {CmdCovert}}},
      {"checking omake", {Check(ChkOmake)}, {u"50", omake, sevenOff}},
      {"omake on and off enables the speed field \\_q disabled",
       {Check(ChkQTag), Check(ChkOmake), Uncheck(ChkOmake)},
       {u"0", {ChkQTag, OptHGWait, ChkCTT, ChkTagNW}, {CmdCovert}}},
      {"omake on and off enables what reverse disabled",
       {Check(ChkReverse), Check(ChkOmake), Uncheck(ChkOmake)},
       {u"50", reverse, {CmdCovert}}},
      {"the input rule under omake, then omake off enables the speed field",
       {Check(ChkOmake), Input(asks + u"\r\n"), Uncheck(ChkOmake)},
       {u"0", qTag, {}}},
      {"a box set as it already is runs no interlock",
       {Check(ChkQTag), Check(ChkOmake), Uncheck(ChkOmake), Speed(u"30"), Check(ChkQTag)},
       {u"30", qTag, {CmdCovert}}},

      // Options.
      {"selecting one option clears the other",
       {Check(OptNomalWait)},
       {u"50", {OptNomalWait, ChkCTT, ChkTagNW}, {CmdCovert}}},
      {"and selecting it back", {Check(OptNomalWait), Check(OptHGWait)}, {u"50", kStartChecked, {CmdCovert}}},
      {"clearing the selected option alone", {Uncheck(OptHGWait)}, {u"50", kStartChecked, {CmdCovert}}},
      {"a control without a check mark", {Check(CmdCovert), Check(TxtMasSpeed)}, {u"50", kStartChecked, {CmdCovert}}},
  };
  // A fresh model per row, so no check mark or speed carries over from an earlier row.
  for (const Row& row : rows) {
    FormModel model;
    for (const Event& event : row.events) Apply(model, event);
    ExpectState(model, row.after, row.name);
  }
}

// Rows give only the fields they care about. Fields left out take ConvertOptions' own defaults,
// and the model must give those too.
TEST(FormModel, GivesTheOptionsOfTheControlsEnabledOrNot) {
  struct Row {
    const char* name;
    std::vector<Event> events;
    ConvertOptions options;
  };
  const Row rows[] = {
      {"at start", {}, {.MasSpeed = 50, .QTag = false, .NomalWait = false, .CTT = true, .TagNW = true}},
      {"leading zeros", {Speed(u"007")}, {.MasSpeed = 7}},
      {"every box turned",
       {Check(ChkQTag), Check(OptNomalWait), Uncheck(ChkCTT), Uncheck(ChkTagNW), Check(ChkReverse)},
       {.MasSpeed = 0, .QTag = true, .NomalWait = true, .CTT = false, .TagNW = false, .ReverseMode = true}},
      {"disabled controls count",
       {Speed(u"120"), Check(OptNomalWait), Check(ChkReverse), Check(ChkOmake)},
       {.MasSpeed = 120, .NomalWait = true, .ReverseMode = true, .OmakeMode = true}},
  };
  for (const Row& row : rows) {
    FormModel model;
    for (const Event& event : row.events) Apply(model, event);
    // Reads check marks whether or not their controls are enabled. In the "disabled controls
    // count" row, omake has disabled everything, yet ReverseMode, NomalWait and the speed 120
    // still come through.
    const ConvertOptions options = model.OptionsFromControls();
    EXPECT_EQ(options.MasSpeed, row.options.MasSpeed) << row.name;
    EXPECT_EQ(options.QTag, row.options.QTag) << row.name;
    EXPECT_EQ(options.NomalWait, row.options.NomalWait) << row.name;
    EXPECT_EQ(options.CTT, row.options.CTT) << row.name;
    EXPECT_EQ(options.TagNW, row.options.TagNW) << row.name;
    EXPECT_EQ(options.ReverseMode, row.options.ReverseMode) << row.name;
    EXPECT_EQ(options.OmakeMode, row.options.OmakeMode) << row.name;
    // CatchUp is expected true in every row, whatever the controls say.
    EXPECT_TRUE(options.CatchUp) << row.name;
  }
}

// The input rule checks QTag and zeroes the speed only when TextIN changes. Unchecking QTag and
// setting 50 afterwards therefore sticks, and the click converts with those controls and does not
// rerun the rule.
TEST(FormModel, ConvertsWithTheControlsAndLeavesTheInputRuleToTextINChanges) {
  const std::u16string header = std::u16string(kHeader) + u"\\_q%ILYX\\e\r\n";
  const std::u16string lyrics = header + u"[00:01:00]abc\r\n[00:02:00]de\r\n";
  FormModel model;
  model.TextIN_Change(lyrics);
  // Runs after TextIN_Change on purpose: done before it, the rule would check the box again.
  model.SetChecked(ChkQTag, false);
  model.TxtMasSpeed_Change(u"50");
  // The click is given the text directly and returns either the converted text or an error, which
  // the next test reads.
  const auto outcome = model.CmdCovert_Click(lyrics);
  ASSERT_TRUE(outcome);
  // The header loses «\_q» because QTag is off. The 850 matches the 1000 ms between the two tags
  // less three units of «abc» at 50 ms each, the unit timing given in the timing session tests.
  EXPECT_EQ(Visible(outcome->text),
            Visible(u"\r\n" + std::u16string(kHeader) + u"%ILYX\\e\r\n[00:01:00]abc\\_w[850]de\r\n"));
}

// With normal wait on and CTT off, the huge wait in the input would push the result past the
// bound, so the outcome holds no text and carries ResultTooLargeMessage.
TEST(FormModel, RefusesAResultPastTheBoundWithItsMessage) {
  // A wait of thousands of years, written in «\w9» steps.
  FormModel model;
  model.SetChecked(OptNomalWait, true);
  model.SetChecked(ChkCTT, false);
  const auto outcome = model.CmdCovert_Click(u"[00:00:00]\\_w[-99999999999999]\r\n[00:00:01]a\r\n");
  ASSERT_FALSE(outcome);
  EXPECT_EQ(outcome.error(), ResultTooLargeMessage());
  // Also pins that the message carries this fixed phrase, so a change of wording shows up here.
  EXPECT_NE(ResultTooLargeMessage().find(u"大きくなりすぎる"), std::u16string_view::npos);
}

// Checks the design tables against each other. Design(control) must return the very entry stored
// in FormDesign, each control needs an accessible name, and any container must be a group box. The
// tab order may name no group box or label.
TEST(FormModel, DesignsEveryControlAtItsIndexAndTabsOverTheFocusTakers) {
  for (const ControlDesign& design : FormDesign()) {
    // Comparing addresses, not contents, shows Design indexes into the same table rather than
    // building a copy.
    EXPECT_EQ(&Design(design.control), &design) << design.name;
    EXPECT_FALSE(design.accessibleName.empty()) << design.name;
    if (design.container) {
      EXPECT_EQ(Design(*design.container).kind, ControlKind::GroupBox) << design.name;
    }
  }
  for (const FormControl control : FormTabOrder()) {
    const ControlKind kind = Design(control).kind;
    EXPECT_TRUE(kind != ControlKind::GroupBox && kind != ControlKind::Label) << Design(control).name;
  }
}

}  // namespace
}  // namespace mirelune
