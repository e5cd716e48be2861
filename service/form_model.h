#pragma once
// The window's form without a toolkit: the design of its controls (names, kinds,
// captions, tooltips, places), their state (the speed text, the check marks, which are
// enabled) and the reactions that keep that state as the window's rules say, with the
// options and the conversion its Convert button gives. The Qt window and the page in the
// browser both draw this model and forward their events to it, so their rules cannot
// drift apart. The two text boxes' texts stay with each front end's own text boxes: the
// model hears of TextIN's changes and is handed TextIN's text to convert.

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "convert/convert_options.h"
#include "service/conversion_service.h"
#include "timing/expected.h"

namespace mirelune {

// The form's controls, in the order of their design table.
enum class FormControl {
  TextIN,
  TextOUT,
  FrmMesSpeed,
  TxtMasSpeed,
  Label1,
  ChkQTag,
  FrmWait,
  OptNomalWait,
  OptHGWait,
  FrmOther,
  ChkCTT,
  ChkTagNW,
  ChkReverse,
  CmdCovert,
  CmdClear,
  ChkOmake,
};
inline constexpr int kFormControls = 16;

// What kind of control each one is, which decides how a front end draws it.
enum class ControlKind { TextBox, GroupBox, SpeedField, Label, CheckBox, OptionButton, Button };

// A control's place on its container (the client area, or its group box), in twips.
struct FormPlace {
  int left;
  int top;
  int width;
  int height;

  bool operator==(const FormPlace&) const = default;
};

// One control as the form's design gives it.
struct ControlDesign {
  FormControl control;
  std::string_view name;  // the control's name, also its object or element name
  ControlKind kind;
  std::optional<FormControl> container;  // its group box; absent for the client area
  FormPlace place;
  std::u16string_view caption;         // empty where the control shows none
  std::u16string_view toolTip;         // empty where it has none
  std::u16string_view accessibleName;  // what a screen reader announces it as
  std::u16string_view accessibleDescription;
};

// Every control's design, indexed by FormControl.
const std::array<ControlDesign, kFormControls>& FormDesign();

// The design of `control`.
const ControlDesign& Design(FormControl control);

// The controls that take the focus, in tab order; both options are listed, and Tab visits
// the group as one stop, that of the selected option.
const std::array<FormControl, 12>& FormTabOrder();

// The client area at start, which is also the smallest one the window keeps, in twips.
inline constexpr int kDesignClientWidth = 7875;
inline constexpr int kDesignClientHeight = 5340;

// Whether a typed character may reach the speed field: a digit, or backspace (code 8).
bool SpeedFieldTakes(char16_t KeyAscii);

// The speed text after normalisation: one to three digits stay (leading zeros too)
// unless above 200, which becomes "200"; anything else, the empty text included, becomes "0".
std::u16string NormalisedSpeed(std::u16string_view text);

// The input rule's question on a text with CR LF line breaks: does its lyrics header end
// with a line break and hold a "\_q" before its "%ILYX"?
bool HeaderAsksForQTag(std::u16string_view text);

// What the user is told when Convert cannot complete: the result would pass the bound,
// or memory ran out on the way.
std::u16string_view ResultTooLargeMessage();

// The state of the form's controls and the reactions that change it. It starts as the
// window opens: speed "50", OptHGWait selected, ChkCTT and ChkTagNW checked, every
// control enabled but CmdCovert.
class FormModel {
 public:
  FormModel();

  // Whether `control` is enabled now.
  bool Enabled(FormControl control) const;
  // Whether a check box is checked or an option selected now; false for other controls.
  bool Checked(FormControl control) const;
  // The speed field's text, always a whole number from 0 to 200.
  const std::u16string& SpeedText() const { return speedText_; }

  // Character filter: whether a character typed into the speed field may reach it; a
  // front end beeps for one that may not.
  bool TxtMasSpeed_KeyPress(char16_t KeyAscii) const;
  // Speed normalisation: the speed field now shows `text`; SpeedText() is what it must
  // show after the rule, which a front end writes back when the two differ.
  void TxtMasSpeed_Change(std::u16string_view text);
  // Input rule: TextIN now holds `text` (CR LF line breaks). Convert follows whether it
  // holds any; a lyrics header that asks for \_q checks ChkQTag, with its interlock.
  void TextIN_Change(std::u16string_view text);
  // A check box or option set to `checked`, by the user or by a front end's own rule;
  // selecting one option clears the other, and clearing an option alone does nothing,
  // since one of the two is always selected. The interlock of ChkQTag, ChkReverse or
  // ChkOmake runs when its box changes state, not when it is set as it already is.
  // Controls that hold no check mark are left alone.
  void SetChecked(FormControl control, bool checked);

  // The conversion options the controls give, whether or not each is enabled.
  ConvertOptions OptionsFromControls() const;
  // Convert: `input` (TextIN's text, CR LF line breaks) converted once with the controls'
  // options, the input rule left to TextIN_Change; with `findProblems`, the outcome also
  // holds the lines the host shows late. Or the message that says why it cannot be
  // (ResultTooLargeMessage), in which case a front end empties TextOUT before telling it.
  // The conversion takes `input` over, so a front end that hands its own copy of a large
  // text over (std::move) spares a second one.
  Expected<ConversionOutcome, std::u16string_view> CmdCovert_Click(std::u16string input,
                                                                   bool findProblems = false) const;

 private:
  void ChkQTag_Click(bool checked);
  void ChkReverse_Click(bool checked);
  void ChkOmake_Click(bool checked);

  std::array<bool, kFormControls> enabled_{};
  std::array<bool, kFormControls> checked_{};
  std::u16string speedText_ = u"50";
};

}  // namespace mirelune
