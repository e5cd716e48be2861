/*
 * Exposes the window's form to the page's script through one FormModel that every export shares.
 * Every export except the key filter runs inside Guarded and ends in Done or Stopped, so the
 * result text and the JSON details reach the page the way web/module_api.h hands them over.
 * Incoming texts are the first `units` of the text buffer, read through TextIn. The design details
 * come only from FormDesign and FormTabOrder. Each reaction changes the form and then answers with
 * StateDetails, so the page can redraw every control after any change.
 */
#include "web/form_api.h"

#include <string>
#include <string_view>

#include "service/form_model.h"
#include "web/json_text.h"
#include "web/module_api.h"
#include "web/module_state.h"

namespace mirelune::web {
namespace {

// The page's one form, as the window opens it.
FormModel& Form() {
  // A function-local static is built on the first call and then reused by every later export, so
  // reactions, options and Convert all see each other's changes.
  static FormModel form;
  return form;
}

std::string_view KindName(ControlKind kind) {
  switch (kind) {
    case ControlKind::TextBox: return "TextBox";
    case ControlKind::GroupBox: return "GroupBox";
    case ControlKind::SpeedField: return "SpeedField";
    case ControlKind::Label: return "Label";
    case ControlKind::CheckBox: return "CheckBox";
    case ControlKind::OptionButton: return "OptionButton";
    case ControlKind::Button: return "Button";
  }
  // An empty name for a value outside the listed kinds, which no case returns.
  return "";
}

std::string DesignDetails() {
  JsonArray controls;
  for (const ControlDesign& design : FormDesign()) {
    JsonObject control;
    control.Text("name", design.name).Text("kind", KindName(design.kind));
    // Controls on the client area have no container, so they get no "container" member at all
    // rather than an empty one.
    if (design.container) control.Text("container", Design(*design.container).name);
    controls.Object(control.Number("left", design.place.left)
                        .Number("top", design.place.top)
                        .Number("width", design.place.width)
                        .Number("height", design.place.height)
                        .Text("caption", design.caption)
                        .Text("toolTip", design.toolTip)
                        .Text("accessibleName", design.accessibleName)
                        .Text("accessibleDescription", design.accessibleDescription));
  }
  JsonArray tabOrder;
  // The tab order is sent as names, not indexes: Design maps each FormControl back to its row of
  // the design table.
  for (const FormControl control : FormTabOrder()) tabOrder.Text(Design(control).name);
  return JsonObject()
      .Number("clientWidth", kDesignClientWidth)
      .Number("clientHeight", kDesignClientHeight)
      .Array("controls", controls)
      .Array("tabOrder", tabOrder)
      .Text("tooLarge", ResultTooLargeMessage())
      .Close();
}

// The state of every control, in design order, and the speed text.
int StateDetails() {
  const FormModel& form = Form();
  JsonArray controls;
  for (const ControlDesign& design : FormDesign()) {
    controls.Object(JsonObject()
                        .Text("name", design.name)
                        .Boolean("enabled", form.Enabled(design.control))
                        .Boolean("checked", form.Checked(design.control)));
  }
  // The result text is empty; only the details carry the state.
  return Done({}, JsonObject().Array("controls", controls).Text("speed", form.SpeedText()).Close());
}

// The flags of mirelune_convert that give `options`.
unsigned FlagsOf(const ConvertOptions& options) {
  unsigned flags = 0;
  // Each option that is on adds its bit. With QTag and TagNW on, for example, flags is
  // MIRELUNE_QTAG | MIRELUNE_TAG_NW.
  const auto set = [&flags](bool on, MireluneFlag flag) {
    if (on) flags |= flag;
  };
  set(options.QTag, MIRELUNE_QTAG);
  set(options.NomalWait, MIRELUNE_NOMAL_WAIT);
  set(options.CTT, MIRELUNE_CTT);
  set(options.TagNW, MIRELUNE_TAG_NW);
  set(options.ReverseMode, MIRELUNE_REVERSE);
  set(options.OmakeMode, MIRELUNE_OMAKE);
  set(options.CatchUp, MIRELUNE_CATCH_UP);
  return flags;
}

// `control` when it is one of the form's check boxes or options.
bool IsChoice(int control) {
  // The range test comes first, so an index from the page outside 0 to kFormControls − 1 is
  // refused before it indexes FormDesign.
  if (control < 0 || control >= kFormControls) return false;
  const ControlKind kind = FormDesign()[std::size_t(control)].kind;
  return kind == ControlKind::CheckBox || kind == ControlKind::OptionButton;
}

}  // namespace
}  // namespace mirelune::web

using mirelune::web::Done;
using mirelune::web::Form;
using mirelune::web::Guarded;
using mirelune::web::StateDetails;
using mirelune::web::TextIn;

extern "C" {

int mirelune_form_design() {
  return Guarded([] { return Done({}, mirelune::web::DesignDetails()); });
}

int mirelune_form_state() { return Guarded(StateDetails); }

int mirelune_form_speed_key_press(int KeyAscii) {
  // Not Guarded: the answer is the return value itself. Values outside 0 to 0xFFFF are refused
  // before the narrowing to char16_t, which would otherwise wrap 0x10041 to 0x41.
  return KeyAscii >= 0 && KeyAscii <= 0xFFFF && Form().TxtMasSpeed_KeyPress(char16_t(KeyAscii)) ? 1 : 0;
}

int mirelune_form_speed_change(std::size_t units) {
  return Guarded([units] {
    // After the form's reaction, the whole state comes back, so the page shows whatever the
    // reaction changed in the speed field and the other controls.
    Form().TxtMasSpeed_Change(TextIn(units));
    return StateDetails();
  });
}

int mirelune_form_text_in_change(std::size_t units) {
  return Guarded([units] {
    Form().TextIN_Change(TextIn(units));
    return StateDetails();
  });
}

int mirelune_form_set_checked(int control, int checked) {
  return Guarded([control, checked] {
    // Any other control index is ignored, yet the state still comes back, so the page simply
    // redraws unchanged.
    if (mirelune::web::IsChoice(control)) Form().SetChecked(mirelune::FormControl(control), checked != 0);
    return StateDetails();
  });
}

int mirelune_form_options() {
  return Guarded([] {
    const mirelune::ConvertOptions options = Form().OptionsFromControls();
    return Done({}, mirelune::web::JsonObject()
                        .Number("speed", options.MasSpeed)
                        .Number("flags", mirelune::web::FlagsOf(options))
                        .Close());
  });
}

int mirelune_form_convert(std::size_t units, int findProblems) {
  return Guarded([units, findProblems] {
    mirelune::Expected<mirelune::ConversionOutcome, std::u16string_view> outcome =
        Form().CmdCovert_Click(std::u16string(TextIn(units)), findProblems != 0);
    // A refusal has no outcome: its message becomes the result text with the MIRELUNE_REFUSED
    // status.
    if (!outcome) return mirelune::web::Stopped(MIRELUNE_REFUSED, outcome.error());
    // The details are built first, because the next line moves the text out of the outcome that
    // OutcomeDetails reads.
    std::string details = mirelune::web::OutcomeDetails(*outcome);
    return Done(std::move(outcome->text), std::move(details));
  });
}

}  // extern "C"
