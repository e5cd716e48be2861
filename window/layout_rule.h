#pragma once
// The layout rule of the main window. The form is designed in twips (1/1440 inch) on its
// client area for the toolkit's default font; there 15 twips make one device-independent
// pixel, so Qt keeps high-DPI scaling. A larger application font makes every twip larger
// in proportion (TwipScale), so controls and captions grow together.

#include <QRect>
#include <QSize>
#include <cstdint>

#include "service/form_model.h"

namespace mirelune {

inline constexpr int kTwipsPerPixel = 15;

// A control's place on its container, in twips, as the form's design gives it.
using TwipRect = FormPlace;

// How large a twip is on the screen: 1/15 pixel at the design font, and measure /
// designMeasure times that for a larger application font. Never below the design size.
struct TwipScale {
  std::int64_t measure = 1;
  std::int64_t designMeasure = 1;

  // The scale at which what measures `designMeasure` at the design font measures `measure`, in one unit.
  static TwipScale ForMeasures(std::int64_t measure, std::int64_t designMeasure);

  bool operator==(const TwipScale&) const = default;
};

// The client area at start (kDesignClientWidth × kDesignClientHeight twips), which is
// also the smallest one the window keeps, in pixels.
inline constexpr QSize kSmallestClientSize{kDesignClientWidth / kTwipsPerPixel, kDesignClientHeight / kTwipsPerPixel};

// The places of the controls that follow the window's size; everything else stays put
// at its place in the design.
template <class Rect>
struct MovingControls {
  Rect TextIN;
  Rect TextOUT;
  Rect FrmMesSpeed;
  Rect FrmWait;
  Rect FrmOther;
  Rect CmdCovert;
  Rect CmdClear;

  bool operator==(const MovingControls&) const = default;
};

// The layout rule for a client area of w × h twips, no smaller than the design size.
MovingControls<TwipRect> LayoutRule(int w, int h);

// Twips to the nearest device-independent pixel.
int Pixels(int twips, TwipScale scale = {});
QRect Pixels(TwipRect place, TwipScale scale = {});

// The smallest client area the window keeps, in pixels: the design size at this scale.
QSize SmallestClientSize(TwipScale scale = {});

// The layout rule for a client area in pixels, no smaller than SmallestClientSize(scale),
// worked out exactly at that scale. TextOUT takes the height that TextIN received after
// rounding, and starts that far below it, so the two boxes always match.
MovingControls<QRect> PixelLayout(QSize client, TwipScale scale = {});

}  // namespace mirelune
