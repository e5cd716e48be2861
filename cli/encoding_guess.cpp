#include "cli/encoding_guess.h"

#include <algorithm>
#include <cstring>
#include <memory>

#ifndef __EMSCRIPTEN__
#include <uchardet/uchardet.h>
#endif

#include "cli/iconv_codec.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

// An encoding a lyric file without a name for it is often in, with the names the detector
// gives it. The label is also a name --encoding takes for it.
struct Candidate {
  std::string_view label;
  std::string_view detectorNames[3];
};
const Candidate kCandidates[] = {
    {"Shift_JIS", {"SHIFT_JIS", "WINDOWS-31J", "CP932"}},
    {"EUC-JP", {"EUC-JP"}},
    {"GB18030", {"GB18030", "GB2312", "GBK"}},
    {"Big5", {"BIG5", "CP950"}},
    {"Windows-1252", {"WINDOWS-1252", "ISO-8859-1", "ISO-8859-15"}},
};

// Where several encodings decode an input whole, the detector's choice is taken only from
// this many bytes outside ASCII: fewer are what a short text in one encoding shares with
// another.
constexpr std::size_t kEnoughToChoose = 64;

const Candidate* CandidateNamed(std::string_view detectorName) {
  for (const Candidate& candidate : kCandidates) {
    for (const std::string_view name : candidate.detectorNames) {
      if (!name.empty() && EqualsIgnoringAsciiCase(name, detectorName)) return &candidate;
    }
  }
  return nullptr;
}

#ifndef __EMSCRIPTEN__
// The detector's name for the encoding of `bytes`; empty where it has none.
std::string DetectorGuess(std::string_view bytes) {
  const std::unique_ptr<uchardet, void (*)(uchardet_t)> detector(uchardet_new(), uchardet_delete);
  if (!detector || uchardet_handle_data(detector.get(), bytes.data(), bytes.size()) != 0) return {};
  uchardet_data_end(detector.get());
  return uchardet_get_charset(detector.get());
}
#endif

// The candidate the bytes point to among those that read them whole (`decoding`, in the
// table's order): the detector's choice; in the browser, which has no detector, the
// first of them, so that Japanese encodings come before the others.
const Candidate* Detected([[maybe_unused]] std::string_view bytes,
                          [[maybe_unused]] const std::vector<std::string>& decoding) {
#ifdef __EMSCRIPTEN__
  return decoding.empty() ? nullptr : CandidateNamed(decoding.front());
#else
  return CandidateNamed(DetectorGuess(bytes));
#endif
}

// Whether `candidate` reads all of `bytes` as text. The C1 control characters, which
// some decoders give for bytes they have no letter for, are no text.
bool Decodes(std::string_view bytes, const Candidate& candidate) {
  const Decoded decoded = DecodeWithIconv(bytes, IconvNameFor(candidate.label));
  return decoded && std::none_of(decoded->begin(), decoded->end(), [](char16_t c) { return c >= 0x80 && c <= 0x9F; });
}

std::size_t NonAsciiBytes(std::string_view bytes) {
  return static_cast<std::size_t>(
      std::count_if(bytes.begin(), bytes.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }));
}

}  // namespace

EncodingGuess GuessEncoding(std::string_view bytes) {
  EncodingGuess guess;
  for (const Candidate& candidate : kCandidates) {
    if (!Decodes(bytes, candidate)) continue;
    guess.decoding.emplace_back(candidate.label);
  }
  const Candidate* chosen = Detected(bytes, guess.decoding);
  if (chosen == nullptr ||
      std::find(guess.decoding.begin(), guess.decoding.end(), chosen->label) == guess.decoding.end()) {
    return guess;
  }
  // Any text decodes in a one-byte encoding, and a short one often in several multi-byte
  // encodings too: the detector's choice among them counts only with enough to go on.
  if (guess.decoding.size() > 1 && NonAsciiBytes(bytes) < kEnoughToChoose) return guess;
  guess.encoding = Encoding{std::string(chosen->label), IconvNameFor(chosen->label), EncodingOrigin::Guessed};
  guess.decoding.clear();
  return guess;
}

std::optional<Encoding> Utf16WithoutMark(std::string_view bytes) {
  if (bytes.size() < 2 || bytes.size() % 2 != 0 || std::memchr(bytes.data(), 0, bytes.size()) == nullptr) {
    return std::nullopt;
  }
  std::size_t nulBytes[2] = {0, 0};  // at even offsets (big-endian ASCII), at odd ones (little-endian)
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (bytes[i] == '\0') ++nulBytes[i % 2];
  }
  if (nulBytes[0] > 0 && nulBytes[1] > 0) return std::nullopt;
  const std::size_t nulBytesInAll = nulBytes[0] + nulBytes[1];
  if (nulBytesInAll * 4 < bytes.size() / 2) return std::nullopt;
  const std::string order = nulBytes[1] > 0 ? "UTF-16LE" : "UTF-16BE";
  if (!DecodeWithIconv(bytes, order)) return std::nullopt;
  return Encoding{order, order, EncodingOrigin::Guessed};
}

}  // namespace mirelune::cli
