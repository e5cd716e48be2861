#pragma once
// The layout rule of the main window. The form is designed in twips (1/1440 inch) on its
// client area; 15 twips make one device-independent pixel, so Qt keeps high-DPI scaling.

#include <QRect>
#include <QSize>

namespace mirelune {

inline constexpr int kTwipsPerPixel = 15;

// A control's place on its container, in twips.
struct TwipRect {
  int left;
  int top;
  int width;
  int height;

  bool operator==(const TwipRect&) const = default;
};

// The client area at start, which is also the smallest one the window keeps, in twips and pixels.
inline constexpr int kDesignClientWidth = 7875;
inline constexpr int kDesignClientHeight = 5340;
inline constexpr QSize kSmallestClientSize{kDesignClientWidth / kTwipsPerPixel, kDesignClientHeight / kTwipsPerPixel};

// The places of the controls that follow the window's size; everything else stays put.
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
int Pixels(int twips);
QRect Pixels(TwipRect place);

// The layout rule for a client area in pixels. TextOUT takes the height that TextIN
// received after rounding, and starts that far below it, so the two boxes always match.
MovingControls<QRect> PixelLayout(QSize client);

}  // namespace mirelune
