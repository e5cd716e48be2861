#include <cstdint>
#include <string>

#include "convert/conversion.h"
#include "convert/lines.h"
#include "timing/decimal.h"
#include "timing/millis.h"
#include "timing/time_tag.h"

namespace mirelune {
namespace {

// The high-precision wait tag «\_w[W]» for a wait W above 0.
void AppendHighPrecisionWait(BoundedText& out, Millis W) {
  out.append(u"\\_w[");
  char16_t digits[kMostDecimalDigits];
  const char16_t* end = WriteDecimal(digits, static_cast<std::uint64_t>(W));
  out.append(std::u16string_view(digits, static_cast<std::size_t>(end - digits)));
  out.append(u']');
}

}  // namespace

std::u16string Conversion::Convert(std::u16string_view Tin) { return ConvertNoting(Tin, nullptr); }

std::u16string Conversion::Convert(std::u16string_view Tin, std::vector<JoinedLine>& joined) {
  return ConvertNoting(Tin, &joined);
}

std::u16string Conversion::ConvertNoting(std::u16string_view Tin, std::vector<JoinedLine>* joined) {
  BoundedText out(resultLimit_, Tin.size());
  // Set at the start and by an empty line after a block: the next block opens with its time tag.
  bool blockStart = true;
  bool afterWait = false;
  // How late the waits so far start the current line's text after its time tag. A block's
  // first line opens its script line at its own tag, so every block starts on time.
  Millis late = 0;
  std::size_t index = 0;
  for (auto line = LineAt(Tin, 0); line; line = LineAt(Tin, line->next()), ++index) {
    if (CheckTTag(Tin, line->start)) {
      const std::u16string_view T = Tin.substr(line->start + kTimeTagLength, line->end - line->start - kTimeTagLength);
      // The block rule: within a block, only a tag right after a time-tagged line counts.
      const bool tagDropped = !blockStart && !afterWait;
      if (blockStart) {
        out.append(Tin.substr(line->start, kTimeTagLength));
        blockStart = false;
      }
      if (joined) joined->push_back({index, out.size(), T.size(), afterWait, late, tagDropped});
      out.append(T);
      afterWait = CheckTTag(Tin, line->next());
      if (afterWait) {
        const Millis slack = timing_.WaitTime(T, ReadTTag(Tin, line->start), ReadTTag(Tin, line->next()));
        // Catching up, the gap's slack first absorbs the delay, so a late line delays the next
        // only by what its gap could not absorb, and a long gap puts the block back on time.
        const Millis W = options_.CatchUp ? SaturatingSub(slack, late) : slack;
        AppendWait(out, W);
        const Millis overrun = W < 0 ? SaturatingSub(0, W) : 0;
        late = options_.CatchUp ? overrun : SaturatingAdd(late, overrun);
      } else {
        out.append(u"\r\n");
        late = 0;
      }
    } else if (!blockStart && line->empty()) {
      // The empty line that closes a block is dropped.
      blockStart = true;
    } else {
      out.append(line->in(Tin));
    }
  }
  return std::move(out).take();
}

std::u16string Conversion::Wait(std::u16string_view Nakami, Millis s0, Millis s1) {
  BoundedText out(resultLimit_);
  AppendWait(out, timing_.WaitTime(Nakami, s0, s1));
  return std::move(out).take();
}

void Conversion::AppendWait(BoundedText& out, Millis W) const {
  if (W <= 0) return;
  if (options_.NomalWait) {
    // Steps of 50 ms, 25 ms rounding up: as many «\w9» as fit, then one «\w» for the rest.
    const std::uint64_t steps = (static_cast<std::uint64_t>(W) + 25) / 50;
    out.appendRepeated(u"\\w9", steps / 9);
    if (steps % 9 > 0) {
      out.append(u"\\w");
      out.append(static_cast<char16_t>(u'0' + steps % 9));
    }
    return;
  }
  AppendHighPrecisionWait(out, W);
}

}  // namespace mirelune
