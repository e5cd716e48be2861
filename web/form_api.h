#pragma once
// The window's form as the page's script reaches it: one FormModel for the page, its
// design, state and reactions, and its Convert. Texts and results cross as in
// web/module_api.h: the text buffer in; the result text, and details as UTF-8 JSON, out.
//
// Details:
// - mirelune_form_design: {"clientWidth", "clientHeight", "controls": [{"name", "kind",
//   "container" (its group box's name; absent on the client area), "left", "top",
//   "width", "height" (twips), "caption", "toolTip", "accessibleName",
//   "accessibleDescription"}] (in FormControl order, which numbers the controls),
//   "tabOrder": [names], "tooLarge": the message of a refused Convert};
// - mirelune_form_state and every reaction: {"controls": [{"name", "enabled",
//   "checked"}] (in FormControl order), "speed": the speed field's text};
// - mirelune_form_options: {"speed", "flags"} as mirelune_convert takes them;
// - mirelune_form_convert: as mirelune_convert's details.

#include <cstddef>

extern "C" {

// The design table of the form's controls, in the details.
int mirelune_form_design();
// The state of the form's controls, in the details.
int mirelune_form_state();
// Character filter: 1 when the character `KeyAscii` typed into the speed field may reach it.
int mirelune_form_speed_key_press(int KeyAscii);
// Speed normalisation: the speed field now shows the first `units` of the text buffer.
int mirelune_form_speed_change(std::size_t units);
// Input rule: TextIN now holds the first `units` of the text buffer (CR LF line breaks).
int mirelune_form_text_in_change(std::size_t units);
// The check box or option `control` (its index in the design) set to `checked` (0 or 1).
int mirelune_form_set_checked(int control, int checked);
// The conversion options the controls give, in the details.
int mirelune_form_options();
// Convert: the first `units` of the text buffer (TextIN, CR LF) converted with the
// controls' options; the result text is TextOUT's new text, or the refusal's message;
// with `findProblems`, the details hold the late lines.
int mirelune_form_convert(std::size_t units, int findProblems);

}  // extern "C"
