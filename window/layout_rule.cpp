#include "window/layout_rule.h"

namespace mirelune {

namespace {

constexpr int kTextLeft = 120;
constexpr int kTextINTop = 120;
constexpr int kGapBetweenTexts = 105;

}  // namespace

MovingControls<TwipRect> LayoutRule(int w, int h) {
  const int textWidth = w - 2100;
  const int textHeight = (h - 270) / 2;  // both operands are non-negative, so this rounds down
  const int frameLeft = w - 1875;
  const int buttonLeft = w - 1755;
  return {
      .TextIN = {kTextLeft, kTextINTop, textWidth, textHeight},
      .TextOUT = {kTextLeft, kTextINTop + textHeight + kGapBetweenTexts, textWidth, textHeight},
      .FrmMesSpeed = {frameLeft, 120, 1815, 1215},
      .FrmWait = {frameLeft, 1440, 1815, 1215},
      .FrmOther = {frameLeft, 2760, 1815, 1335},
      .CmdCovert = {buttonLeft, h - 1140, 1575, 495},
      .CmdClear = {buttonLeft, h - 660, 1575, 495},
  };
}

int Pixels(int twips) { return (2 * twips + kTwipsPerPixel) / (2 * kTwipsPerPixel); }

QRect Pixels(TwipRect place) {
  return {Pixels(place.left), Pixels(place.top), Pixels(place.width), Pixels(place.height)};
}

MovingControls<QRect> PixelLayout(QSize client) {
  const MovingControls<TwipRect> twips = LayoutRule(client.width() * kTwipsPerPixel, client.height() * kTwipsPerPixel);
  const QRect textIN = Pixels(twips.TextIN);
  const QRect textOUT(textIN.left(), textIN.top() + textIN.height() + Pixels(kGapBetweenTexts), textIN.width(),
                      textIN.height());
  return {
      .TextIN = textIN,
      .TextOUT = textOUT,
      .FrmMesSpeed = Pixels(twips.FrmMesSpeed),
      .FrmWait = Pixels(twips.FrmWait),
      .FrmOther = Pixels(twips.FrmOther),
      .CmdCovert = Pixels(twips.CmdCovert),
      .CmdClear = Pixels(twips.CmdClear),
  };
}

}  // namespace mirelune
