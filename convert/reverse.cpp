#include "convert/conversion.h"
#include "convert/elements.h"
#include "convert/lines.h"
#include "timing/bracket_text.h"
#include "timing/time_tag.h"

namespace mirelune {

std::u16string Conversion::Reverse(std::u16string_view Tin) {
  BoundedText out(resultLimit_);
  // One memo for the whole text: a bracket tag may close lines later, and the walk
  // goes over those lines again from the line after its script line.
  BracketText text(Tin);
  for (auto line = LineAt(Tin, 0); line; line = LineAt(Tin, line->next())) {
    if (!CheckTTag(Tin, line->start)) {
      out.append(line->in(Tin));
      continue;
    }
    Millis t = ReadTTag(Tin, line->start);
    std::size_t s = line->start + kTimeTagLength;
    while (s + 1 < Tin.size() && !(Tin[s] == u'\r' && Tin[s + 1] == u'\n')) {
      const std::size_t length = ElementAt(timing_, text, s).length;
      const std::u16string_view element = Tin.substr(s, length);
      out.append(FormatTimeTag(t).view());
      out.append(element);
      out.append(u"\r\n");
      t = SaturatingAdd(t, timing_.MesLag(element));
      t = SaturatingAdd(t, timing_.InnerWait(element));
      s += length;
    }
    out.append(u"\r\n");
  }
  return std::move(out).take();
}

std::u16string Conversion::Seikei(std::u16string_view Tin) const {
  BoundedText out(resultLimit_, Tin.size());
  for (auto line = LineAt(Tin, 0); line; line = LineAt(Tin, line->next())) {
    const std::u16string_view text = line->in(Tin);
    bool waitOrNoWait = false;
    if (CheckTTag(Tin, line->start)) {
      // The element starts right after the time tag: «\w» with a digit, «\_w[…]» or «\_q».
      const std::u16string_view element = text.substr(kTimeTagLength + 1);
      waitOrNoWait = element.starts_with(u'w') || element.starts_with(u"_w") || element.starts_with(u"_q");
    }
    if (!waitOrNoWait) out.append(text);
  }
  return std::move(out).take();
}

}  // namespace mirelune
