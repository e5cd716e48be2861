#include "formats/lrc_time.h"

#include "timing/code_units.h"
#include "timing/decimal.h"

namespace mirelune::formats {
namespace {

// Past this many minutes or hours a time is far beyond what a time tag can hold; a field
// stops growing here, so no run of digits can overflow it.
constexpr Millis kFieldCap = 1'000'000'000;

constexpr bool IsTimeChar(char16_t c) { return IsAsciiDigit(c) || c == u':' || c == u'.' || c == u' '; }

// Reads the fields of a time from the front of a text.
class TimeFields {
 public:
  explicit TimeFields(std::u16string_view text) : text_(text) {}

  void SkipSpaces() {
    while (pos_ < text_.size() && text_[pos_] == u' ') ++pos_;
  }
  bool Take(char16_t c) {
    if (pos_ < text_.size() && text_[pos_] == c) {
      ++pos_;
      return true;
    }
    return false;
  }
  // The digits at the front, at least one and at most `most`; their count in `count`.
  std::optional<Millis> Digits(std::size_t most, std::size_t& count) {
    Millis value = 0;
    count = 0;
    while (pos_ < text_.size() && IsAsciiDigit(text_[pos_])) {
      if (++count > most) return std::nullopt;
      if (value < kFieldCap) value = value * 10 + (text_[pos_] - u'0');
      ++pos_;
    }
    if (count == 0) return std::nullopt;
    return value;
  }
  bool AtEnd() const { return pos_ == text_.size(); }

 private:
  std::u16string_view text_;
  std::size_t pos_ = 0;
};

constexpr std::size_t kAnyCount = static_cast<std::size_t>(-1);

// Milliseconds of a fraction of a second written with `digits` digits.
constexpr Millis FractionMillis(Millis fraction, std::size_t digits) {
  return digits == 1 ? fraction * 100 : digits == 2 ? fraction * 10 : fraction;
}

std::optional<Millis> ReadTime(std::u16string_view inside) {
  TimeFields fields(inside);
  std::size_t count = 0;
  fields.SkipSpaces();
  const auto first = fields.Digits(kAnyCount, count);
  if (!first || !fields.Take(u':')) return std::nullopt;
  const auto second = fields.Digits(2, count);
  if (!second) return std::nullopt;
  Millis minutes = *first;
  Millis seconds = *second;
  Millis fraction = 0;
  if (fields.Take(u'.')) {
    const auto digits = fields.Digits(3, count);
    if (!digits) return std::nullopt;
    fraction = FractionMillis(*digits, count);
  } else if (fields.Take(u':')) {
    const auto third = fields.Digits(3, count);
    if (!third) return std::nullopt;
    if (fields.Take(u'.')) {
      // h:mm:ss.xx
      if (count > 2 || *second >= 60) return std::nullopt;
      const auto digits = fields.Digits(3, count);
      if (!digits) return std::nullopt;
      minutes = std::min(*first, kFieldCap) * 60 + *second;
      seconds = *third;
      fraction = FractionMillis(*digits, count);
    } else {
      fraction = FractionMillis(*third, count);
    }
  }
  fields.SkipSpaces();
  if (!fields.AtEnd() || seconds >= 60) return std::nullopt;
  return minutes * 60000 + seconds * 1000 + fraction;
}

}  // namespace

LrcTime ReadLrcTime(std::u16string_view inside) {
  if (const auto millis = ReadTime(inside)) return {LrcTimeKind::Time, *millis};
  bool digit = false;
  bool colon = false;
  for (const char16_t c : inside) {
    if (!IsTimeChar(c)) return {};
    digit = digit || IsAsciiDigit(c);
    colon = colon || c == u':';
  }
  return {digit && colon ? LrcTimeKind::BrokenTime : LrcTimeKind::NotTime, 0};
}

std::size_t TimeCharsEnd(std::u16string_view text, std::size_t from) {
  while (from < text.size() && IsTimeChar(text[from])) ++from;
  return from;
}

void AppendLrcTime(std::u16string& out, Millis millis, int precision) {
  const Millis units = precision == 3 ? millis : NearestCentiseconds(millis);
  const Millis perSecond = precision == 3 ? 1000 : 100;
  AppendDecimal(out, units / (perSecond * 60), 2);
  out.push_back(u':');
  AppendDecimal(out, units / perSecond % 60, 2);
  out.push_back(u'.');
  AppendDecimal(out, units % perSecond, precision == 3 ? 3 : 2);
}

}  // namespace mirelune::formats
