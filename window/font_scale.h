#pragma once
// The size of a twip for the application font. The form's twips were measured against
// the toolkit's default 9 pt font; a desktop that sets a larger font (GNOME's default is
// 11 pt) needs larger controls, or the captions are cut off.

#include <QFont>
#include <QStringList>

#include "window/layout_rule.h"

namespace mirelune {

// The point size of the font the form was designed with.
inline constexpr int kDesignPointSize = 9;

// The scale at which `captions` in `font` have the room they have at the design font: the
// larger of how much taller the font is than its family at the design size and how much
// wider any caption grows; never below 1.
TwipScale ScaleForFont(const QFont& font, const QStringList& captions);

}  // namespace mirelune
