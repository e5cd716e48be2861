#include <algorithm>
#include <array>
#include <cstring>
#include <tuple>

#include "convert/conversion.h"
#include "convert/elements.h"
#include "convert/lines.h"
#include "timing/bracket_text.h"
#include "timing/code_units.h"
#include "timing/find_code_unit.h"
#include "timing/time_tag.h"

namespace mirelune {
namespace {

// Where the last line of Tin ends: after its last CR LF, or 0 when it has none. What
// follows is no line and is never passed on.
std::size_t LinesEnd(std::u16string_view Tin) {
  const std::size_t lastBreak = Tin.rfind(u"\r\n");
  return lastBreak == npos ? 0 : lastBreak + 2;
}

// The first line at or after the line start p, and before linesEnd, that opens with a
// time tag; linesEnd when there is none. Only a «[» can open one, so the lines between
// are passed by searching for «[» alone, and a line whose «[» stands within it is passed
// at once from there. Element lines follow each other, so the line at p is tried first.
std::size_t NextTimedLine(std::u16string_view Tin, std::size_t p, std::size_t linesEnd) {
  if (p < linesEnd && Tin[p] == u'[' && CheckTTag(Tin, p)) return p;
  const std::u16string_view lines = Tin.substr(0, linesEnd);
  for (std::size_t open = FindCodeUnit(lines, u'[', p); open != npos; open = FindCodeUnit(lines, u'[', p)) {
    if ((open == p || (open >= 2 && CrLfAt(Tin, open - 2))) && CheckTTag(Tin, open)) return open;
    p = LineAt(Tin, open)->next();
  }
  return linesEnd;
}

// The line after the time-tagged line at `timed`. A time tag holds no line break, and an
// element line's element is one or two code units, so the line break is first looked
// for right after the tag.
std::size_t LineAfterTimed(std::u16string_view Tin, std::size_t timed) {
  constexpr std::size_t kLooked = 3;
  const std::size_t element = timed + kTimeTagLength;
  for (std::size_t cr = element; cr < element + kLooked; ++cr) {
    if (CrLfAt(Tin, cr)) return cr + 2;
  }
  return LineAt(Tin, element + kLooked)->next();
}

// The reverse mode's result, written through one cursor: element lines are put together
// in a small block, which is moved into the result, reserved once, whenever it fills.
// An element line then costs one check of room and bound instead of three appends, and
// the bound is as exact as an append's: the result throws exactly when it would pass it.
class ResultCursor {
 public:
  ResultCursor(std::size_t limit, std::size_t expected) : limit_(limit) { out_.reserve(std::min(expected, limit)); }

  // The element line of `element` shown at `time`: its time tag, the element, CR LF.
  void ElementLine(Millis time, std::u16string_view element) {
    // Tags that take no display time are shown at the time of the element before them,
    // whose time tag is copied again from the block when it is still there.
    bool sameTag = time == tagTime_ && tagAt_ != kNoTag;
    TimeTagText tag = sameTag ? TimeTagText{} : FormatTimeTag(time);
    const std::size_t tagSize = sameTag ? tagSize_ : tag.size;
    if (!Room(tagSize + element.size() + 2)) {
      out_.append(sameTag ? FormatTimeTag(time).view() : tag.view()).append(element).append(u"\r\n");
      return;
    }
    // Making room may have moved the block, and the tag to copy with it, into the result.
    if (sameTag && tagAt_ == kNoTag) {
      sameTag = false;
      tag = FormatTimeTag(time);
    }
    char16_t* at = block_.data() + used_;
    const std::size_t tagAt = tagAt_;
    tagTime_ = time;
    tagAt_ = used_;
    tagSize_ = tagSize;
    if (!sameTag) {
      // A new tag is copied whole, at a length known here: the block has room beyond its
      // end for the unused rest, which the element and the lines after it write over.
      std::memcpy(at, tag.chars.data(), sizeof(tag.chars));
    } else if (tagSize == kTimeTagLength) {
      std::memcpy(at, block_.data() + tagAt, kTimeTagLength * sizeof(char16_t));
    } else {
      std::copy_n(block_.data() + tagAt, tagSize, at);
    }
    at += tagSize;
    if (element.size() == 1) {
      *at++ = element[0];
    } else {
      at = std::copy(element.begin(), element.end(), at);
    }
    *at++ = u'\r';
    *at++ = u'\n';
    used_ = static_cast<std::size_t>(at - block_.data());
  }

  // `text` as it is.
  void Text(std::u16string_view text) {
    if (!Room(text.size())) {
      out_.append(text);
      return;
    }
    std::copy(text.begin(), text.end(), block_.data() + used_);
    used_ += text.size();
  }

  std::u16string take() && {
    Flush();
    return std::move(out_);
  }

 private:
  static constexpr std::size_t kBlock = 4096;

  // Counts `size` more code units against the bound, and makes room for them in the
  // block; false when they are more than a block holds and go straight to the result.
  bool Room(std::size_t size) {
    if (size > limit_ - written_) throw ConversionTooLarge();
    written_ += size;
    if (size <= kBlock - used_) return true;
    Flush();
    return size <= kBlock;
  }

  void Flush() {
    out_.append(block_.data(), used_);
    used_ = 0;
    tagAt_ = kNoTag;
  }

  std::u16string out_;
  static constexpr std::size_t kNoTag = kBlock;
  Millis tagTime_ = 0;
  std::size_t tagAt_ = kNoTag;  // where the block holds the time tag of tagTime_
  std::size_t tagSize_ = 0;
  std::array<char16_t, kBlock + std::tuple_size_v<decltype(TimeTagText::chars)>> block_;
  std::size_t used_ = 0;
  std::size_t written_ = 0;
  std::size_t limit_;
};

// Most code units an element line writes for each code unit of its element: a
// ten-character time tag, a character of one unit and CR LF. Only times past 100
// minutes and bracket tags that close on a later line write more.
constexpr std::size_t kElementLineGrowth = kTimeTagLength + 3;

}  // namespace

std::u16string Conversion::Reverse(std::u16string_view Tin) {
  const std::size_t expected =
      Tin.size() > resultLimit_ / kElementLineGrowth ? resultLimit_ : Tin.size() * kElementLineGrowth;
  ResultCursor out(resultLimit_, expected);
  // One memo for the whole text: a bracket tag may close lines later, and the walk
  // goes over those lines again from the line after its script line.
  BracketText text(Tin);
  ElementClock clock(timing_, text, options_.MasSpeed);
  const std::size_t linesEnd = LinesEnd(Tin);
  for (std::size_t p = 0; p < linesEnd;) {
    // Lines that no time tag opens are copied as they are.
    const std::size_t timed = NextTimedLine(Tin, p, linesEnd);
    out.Text(Tin.substr(p, timed - p));
    if (timed == linesEnd) break;
    clock.Start(timed + kTimeTagLength, ReadTTag(Tin, timed));
    while (clock.position() + 1 < Tin.size() && !CrLfAt(Tin, clock.position())) {
      const TimedElement element = clock.Next();
      out.ElementLine(element.shown, Tin.substr(element.start, element.element.length));
    }
    out.Text(u"\r\n");
    p = LineAfterTimed(Tin, timed);
  }
  return std::move(out).take();
}

std::u16string Conversion::Seikei(std::u16string_view Tin) const {
  BoundedText out(resultLimit_, Tin.size());
  const std::size_t linesEnd = LinesEnd(Tin);
  // The lines from `kept` on are written in one piece when a dropped line or the end is met.
  std::size_t kept = 0;
  for (std::size_t p = 0; p < linesEnd;) {
    if (Tin[p] != u'[') {
      p = NextTimedLine(Tin, p, linesEnd);
      continue;
    }
    // Nearly every line here is an element line, and few of them are dropped: the
    // element is looked at before the time tag is checked.
    const Line line = *LineAt(Tin, p);
    const std::u16string_view text = line.in(Tin);
    if (text.size() > kTimeTagLength && IsWaitOrNoWait(text.substr(kTimeTagLength)) && CheckTTag(Tin, p)) {
      out.append(Tin.substr(kept, p - kept));
      kept = line.next();
    }
    p = line.next();
  }
  out.append(Tin.substr(kept, linesEnd - kept));
  return std::move(out).take();
}

}  // namespace mirelune
