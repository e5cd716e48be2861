#include "formats/lrc_time.h"

#include <algorithm>

#include "timing/code_units.h"
#include "timing/decimal.h"

namespace mirelune::formats {
namespace {

// Past this many minutes or hours a time is far beyond what a time tag can hold; a field
// stops growing here, so no run of digits can overflow it.
constexpr Millis kFieldCap = 1'000'000'000;

constexpr bool IsTimeChar(char16_t c) { return IsAsciiDigit(c) || c == u':' || c == u'.' || c == u',' || c == u' '; }

// No time, spaces included, is longer than this between its brackets; a search for the
// closing bracket stops here, so a line of many «<» stays linear to read.
constexpr std::size_t kLongestTag = 40;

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

// Seconds and their fraction, after the minutes' «:» or alone.
struct Seconds {
  Millis seconds = 0;
  Millis fraction = 0;
  LrcTimeForm form = LrcTimeForm::Standard;
};

// The fraction after «.» or «,», if one is there; false when one is started and not finished.
bool ReadFraction(TimeFields& fields, Seconds& out) {
  const bool comma = fields.Take(u',');
  if (!comma && !fields.Take(u'.')) return true;
  std::size_t count = 0;
  const auto digits = fields.Digits(3, count);
  if (!digits) return false;
  out.fraction = FractionMillis(*digits, count);
  if (comma) out.form = LrcTimeForm::CommaFraction;
  return true;
}

std::optional<LrcTime> ReadTime(std::u16string_view inside) {
  TimeFields fields(inside);
  std::size_t count = 0;
  fields.SkipSpaces();
  const auto first = fields.Digits(kAnyCount, count);
  if (!first) return std::nullopt;
  Millis minutes = 0;
  Seconds read;
  if (!fields.Take(u':')) {
    // Seconds alone need their fraction, or every number in brackets would be a time.
    if (!fields.Take(u'.')) return std::nullopt;
    const auto digits = fields.Digits(3, count);
    if (!digits) return std::nullopt;
    read = {std::min(*first, kFieldCap), FractionMillis(*digits, count), LrcTimeForm::SecondsOnly};
  } else {
    const auto second = fields.Digits(2, count);
    if (!second) return std::nullopt;
    minutes = *first;
    read.seconds = *second;
    if (fields.Take(u':')) {
      const auto third = fields.Digits(3, count);
      if (!third) return std::nullopt;
      if (fields.Take(u'.')) {
        // h:mm:ss.xx
        if (count > 2 || *second >= 60 || *third >= 60) return std::nullopt;
        const auto digits = fields.Digits(3, count);
        if (!digits) return std::nullopt;
        minutes = std::min(*first, kFieldCap) * 60 + *second;
        read.seconds = *third;
        read.fraction = FractionMillis(*digits, count);
      } else {
        read.fraction = FractionMillis(*third, count);
      }
    } else if (!ReadFraction(fields, read)) {
      return std::nullopt;
    }
    if (read.seconds >= 60) read.form = LrcTimeForm::SecondsPast59;
  }
  fields.SkipSpaces();
  if (!fields.AtEnd()) return std::nullopt;
  return LrcTime{LrcTimeKind::Time, minutes * 60000 + read.seconds * 1000 + read.fraction, read.form};
}

// True when `inside` reads as meant for a time: digits, then «:», and either only the
// characters of a time, or digits alone before the first «:» (`00:1O.00`, `00:07.0x`).
bool MeantAsTime(std::u16string_view inside) {
  const std::size_t colon = inside.find(u':');
  if (colon == npos) return false;
  bool digit = false;
  for (std::size_t i = 0; i < colon; ++i) {
    if (inside[i] != u' ' && !IsAsciiDigit(inside[i])) return false;
    digit = digit || IsAsciiDigit(inside[i]);
  }
  if (digit) return true;
  // Nothing before the «:» (`:12`): meant as a time only if nothing else is there.
  for (const char16_t c : inside) {
    if (!IsTimeChar(c)) return false;
    digit = digit || IsAsciiDigit(c);
  }
  return digit;
}

}  // namespace

LrcTime ReadLrcTime(std::u16string_view inside) {
  if (const auto time = ReadTime(inside)) return *time;
  return {MeantAsTime(inside) ? LrcTimeKind::BrokenTime : LrcTimeKind::NotTime, 0};
}

std::size_t TagClose(std::u16string_view text, std::size_t from) {
  const std::size_t last = std::min(text.size(), from + kLongestTag + 1);
  for (std::size_t i = from; i < last; ++i) {
    const char16_t c = text[i];
    if (c == u']' || c == u'>') return i;
    if (c == u'[' || c == u'<') return npos;
  }
  return npos;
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
