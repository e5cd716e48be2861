#pragma once
// Checks on the real window that hold at every font and scale: each caption has the room
// to be read, and the controls stand where the layout rule puts them in scaled twips.
// Each returns the faults it finds as "control: what is wrong", empty when there are none.
// Also how the window's tests find a control.

#include <QFont>
#include <QStringList>
#include <QWidget>
#include <vector>

namespace window_checks {

// The control of `form` named `name`; the test stops where there is none.
template <class Control = QWidget>
Control* Named(const QWidget& form, const QString& name) {
  auto* found = form.findChild<Control*>(name);
  if (!found) qFatal("no control %s", qPrintable(name));
  return found;
}

// How much taller `font` is than the same family at 9 pt, at least 1: the least factor
// of pixels per 15 twips at which the captions keep their height.
double HeightFactor(const QFont& font);

// The window's pixels per 15 twips, read from its smallest width (7875 twips), to a few thousandths.
double FactorOf(const QWidget& form);

// Where a control draws its text, in its own coordinates.
struct TextArea {
  const QWidget* control;
  QRect rect;
};

// The text of every caption, title, label, field and box of the window.
std::vector<TextArea> TextAreas(const QWidget& form);

// Captions, group box titles, and the speed field's widest value, each measured against
// the room the style gives its text.
QStringList ClippedCaptions(const QWidget& form);

// Every control against the control table and the layout rule at `factor` pixels per 15
// twips, within the rounding of whole pixels; and the window against its smallest size.
QStringList MisplacedControls(const QWidget& form, double factor);

}  // namespace window_checks
