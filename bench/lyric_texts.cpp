#include "bench/lyric_texts.h"

#include <array>
#include <string_view>

#include "convert/run_conversion.h"
#include "timing/time_tag.h"

namespace mirelune::bench {
namespace {

constexpr std::array<std::u16string_view, 8> kVerses = {
    u"夜空に浮かぶ星のように",       u"きみの声が聞こえたら",       u"\\_q遠い街のあかりを数えて",
    u"Shining through the night",    u"ふたりで歩いた帰り道\\w9",   u"ちいさな約束、忘れない",
    u"\\s[5]かぜがそっと頬をなでる", u"Don't let go, stay with me",
};

// Repeats `piece(k)` for k = 0, 1, ... until the text holds `size` code units.
template <typename Piece>
std::u16string Grow(std::size_t size, std::u16string text, Piece piece) {
  for (std::size_t k = 0; text.size() < size; ++k) text += piece(k);
  return text;
}

std::u16string TimeTagAt(std::size_t k) {
  Millis time = static_cast<Millis>(k) * 1730 % 5'900'000;
  return TimeTag(time);
}

// A line tagged `k`, holding `text`; every fourth line closes its block.
std::u16string TimedLine(std::size_t k, std::u16string_view text) {
  std::u16string line = TimeTagAt(k) + std::u16string(text) + u"\r\n";
  if (k % 4 == 3) line += u"\r\n";
  return line;
}

}  // namespace

std::u16string TimedLyrics(std::size_t size) {
  return Grow(size, u"//title: benchmark lyrics\r\n\r\n",
              [](std::size_t k) { return TimedLine(k, kVerses[k % kVerses.size()]); });
}

std::u16string ScriptLyrics(std::size_t size) {
  // The forward result is a little shorter than its input; grow the input until it is not.
  std::size_t inputSize = size;
  for (;;) {
    std::u16string script = RunConversion(TimedLyrics(inputSize), ConvertOptions{});
    if (script.size() >= size) return script;
    inputSize += size / 8 + 1;
  }
}

std::u16string PlainLyrics(std::size_t size) {
  return Grow(size, u"//title: benchmark lyrics\r\n\r\n", [](std::size_t k) {
    std::u16string line(kVerses[k % kVerses.size()]);
    line += u"\r\n";
    if (k % 4 == 3) line += u"\r\n";
    return line;
  });
}

// The line after a long time-tagged line: with it, the forward mode works out the wait
// after the long line (its display units and waits), which is the work the long line stresses.
constexpr char16_t kNextTaggedLine[] = u"\r\n[10:00:00]a\r\n";

std::u16string UnclosedBrackets(std::size_t size) {
  return Grow(size, u"[00:00:00]", [](std::size_t) { return std::u16string(u"\\s["); }) + kNextTaggedLine;
}

std::u16string UnclosedWaits(std::size_t size) {
  return Grow(size, u"[00:00:00]", [](std::size_t) { return std::u16string(u"\\_w["); }) + kNextTaggedLine;
}

std::u16string OneLongLine(std::size_t size) {
  return Grow(size, u"[00:00:00]", [](std::size_t k) { return std::u16string(kVerses[k % kVerses.size()]); }) +
         kNextTaggedLine;
}

std::u16string DenseTags(std::size_t size) {
  return Grow(size, u"", [](std::size_t k) { return TimedLine(k, u"\\h\\_q\\s[1]\\w9\\_w[10]a\\e\\b[2]\\_w[x]\\\\"); });
}

std::u16string OnlyLineBreaks(std::size_t size) {
  return Grow(size, u"", [](std::size_t) { return std::u16string(u"\r\n"); });
}

}  // namespace mirelune::bench
