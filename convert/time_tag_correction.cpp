/*
 * Each timed line has its time tag rewritten earlier by the message lag and inner wait of the tag
 * that follows it; every other line is copied unchanged.
 */
#include <algorithm>

#include "convert/conversion.h"
#include "convert/lines.h"
#include "timing/time_tag.h"

namespace mirelune {

Millis Conversion::TTag(std::u16string_view Line) {
  const Millis t = ReadTTag(Line, 0);
  // The clamp keeps substr from throwing on a line shorter than a time tag; such a line yields an
  // empty rest.
  const std::u16string_view H = timing_.HeadTag(Line.substr(std::min(kTimeTagLength, Line.size())));
  // Saturating, so a large lag or wait cannot wrap the time around.
  return SaturatingSub(SaturatingSub(t, timing_.MesLag(H)), timing_.InnerWait(H));
}

std::u16string Conversion::ChengeTTag(std::u16string_view Tin) {
  BoundedText out(resultLimit_, Tin.size());
  for (auto line = LineAt(Tin, 0); line; line = LineAt(Tin, line->next())) {
    const std::u16string_view text = line->in(Tin);
    if (CheckTTag(Tin, line->start)) {
      Millis corrected = TTag(text);
      out.append(FormatTimeTag(corrected).view());
      out.append(text.substr(kTimeTagLength));
    } else {
      out.append(text);
    }
  }
  return std::move(out).take();
}

}  // namespace mirelune
