#include "window/layout_rule.h"

#include <algorithm>
#include <numeric>

namespace mirelune {

namespace {

// The space between TextIN and TextOUT, which the rule keeps.
int GapBetweenTexts() {
  const FormPlace in = Design(FormControl::TextIN).place;
  return Design(FormControl::TextOUT).place.top - (in.top + in.height);
}

// A font sixteen times the size of the design font is no desktop font; past it the window
// would outgrow every screen, so captions may clip instead.
constexpr std::int64_t kLargestScale = 16;

// A place in units of which `twip` make one twip.
struct UnitRect {
  std::int64_t left;
  std::int64_t top;
  std::int64_t width;
  std::int64_t height;
};

// The layout rule on a client area of w × h units, `twip` units to the twip. With one
// unit to the twip it is the rule in twips; a finer unit carries a scale exactly. At the
// design size every control stands at its design place: each keeps its distance from the
// right or bottom edge it follows, and the two text boxes share the height they grow by.
MovingControls<UnitRect> Rule(std::int64_t w, std::int64_t h, std::int64_t twip) {
  const FormPlace in = Design(FormControl::TextIN).place;
  const std::int64_t textWidth = w - std::int64_t{kDesignClientWidth - in.width} * twip;
  // Both operands are non-negative, so this rounds down.
  const std::int64_t textHeight = (h - std::int64_t{kDesignClientHeight - 2 * in.height} * twip) / 2;
  const auto text = [&](std::int64_t top) { return UnitRect{in.left * twip, top, textWidth, textHeight}; };
  // A group box follows the right edge; a button the right and the bottom edges.
  const auto group = [&](FormControl control) {
    const FormPlace place = Design(control).place;
    return UnitRect{w - std::int64_t{kDesignClientWidth - place.left} * twip, place.top * twip, place.width * twip,
                    place.height * twip};
  };
  const auto button = [&](FormControl control) {
    const FormPlace place = Design(control).place;
    return UnitRect{w - std::int64_t{kDesignClientWidth - place.left} * twip,
                    h - std::int64_t{kDesignClientHeight - place.top} * twip, place.width * twip, place.height * twip};
  };
  return {
      .TextIN = text(in.top * twip),
      .TextOUT = text(in.top * twip + textHeight + GapBetweenTexts() * twip),
      .FrmMesSpeed = group(FormControl::FrmMesSpeed),
      .FrmWait = group(FormControl::FrmWait),
      .FrmOther = group(FormControl::FrmOther),
      .CmdCovert = button(FormControl::CmdCovert),
      .CmdClear = button(FormControl::CmdClear),
  };
}

// A non-negative `units` over `per`, rounded to the nearest whole number.
int Rounded(std::int64_t units, std::int64_t per) { return int((2 * units + per) / (2 * per)); }

}  // namespace

TwipScale TwipScale::ForMeasures(std::int64_t measure, std::int64_t designMeasure) {
  if (designMeasure <= 0 || measure <= designMeasure) return {};
  measure = std::min(measure, kLargestScale * designMeasure);
  const std::int64_t common = std::gcd(measure, designMeasure);
  return {measure / common, designMeasure / common};
}

MovingControls<TwipRect> LayoutRule(int w, int h) {
  const MovingControls<UnitRect> places = Rule(w, h, 1);
  const auto twips = [](const UnitRect& r) { return TwipRect{int(r.left), int(r.top), int(r.width), int(r.height)}; };
  return {
      .TextIN = twips(places.TextIN),
      .TextOUT = twips(places.TextOUT),
      .FrmMesSpeed = twips(places.FrmMesSpeed),
      .FrmWait = twips(places.FrmWait),
      .FrmOther = twips(places.FrmOther),
      .CmdCovert = twips(places.CmdCovert),
      .CmdClear = twips(places.CmdClear),
  };
}

int Pixels(int twips, TwipScale scale) { return Rounded(twips * scale.measure, kTwipsPerPixel * scale.designMeasure); }

QRect Pixels(TwipRect place, TwipScale scale) {
  return {Pixels(place.left, scale), Pixels(place.top, scale), Pixels(place.width, scale), Pixels(place.height, scale)};
}

QSize SmallestClientSize(TwipScale scale) {
  return {Pixels(kDesignClientWidth, scale), Pixels(kDesignClientHeight, scale)};
}

MovingControls<QRect> PixelLayout(QSize client, TwipScale scale) {
  // Units fine enough for a pixel and a twip to be whole numbers of them.
  const std::int64_t unitsPerPixel = kTwipsPerPixel * scale.designMeasure;
  const std::int64_t unitsPerTwip = scale.measure;
  const MovingControls<UnitRect> units =
      Rule(std::int64_t{client.width()} * unitsPerPixel, std::int64_t{client.height()} * unitsPerPixel, unitsPerTwip);
  const auto pixels = [&](const UnitRect& r) {
    return QRect(Rounded(r.left, unitsPerPixel), Rounded(r.top, unitsPerPixel), Rounded(r.width, unitsPerPixel),
                 Rounded(r.height, unitsPerPixel));
  };
  const QRect textIN = pixels(units.TextIN);
  const QRect textOUT(textIN.left(), textIN.top() + textIN.height() + Pixels(GapBetweenTexts(), scale), textIN.width(),
                      textIN.height());
  return {
      .TextIN = textIN,
      .TextOUT = textOUT,
      .FrmMesSpeed = pixels(units.FrmMesSpeed),
      .FrmWait = pixels(units.FrmWait),
      .FrmOther = pixels(units.FrmOther),
      .CmdCovert = pixels(units.CmdCovert),
      .CmdClear = pixels(units.CmdClear),
  };
}

}  // namespace mirelune
