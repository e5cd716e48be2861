#include "formats/lyric_formats.h"

#include "formats/ass_writer.h"
#include "formats/elrc_writer.h"
#include "formats/lrc_writer.h"
#include "formats/srt_writer.h"

namespace mirelune::formats {
namespace {

// The LRC reader reads Enhanced LRC too, so one name to read both is enough.
constexpr LyricFormat kFormats[] = {
    {"lrc", "LRC", ReadLrc, WriteLrc, true},
    {"elrc", "Enhanced LRC", nullptr, WriteElrc, true},
    {"ass", "karaoke with \\k", nullptr, [](const LyricSheet& sheet, int) { return WriteAss(sheet); }, false},
    {"srt", "SubRip", nullptr, [](const LyricSheet& sheet, int) { return WriteSrt(sheet); }, false},
};

}  // namespace

std::span<const LyricFormat> LyricFormats() { return kFormats; }

const LyricFormat* FindLyricFormat(std::string_view name) {
  for (const LyricFormat& format : kFormats) {
    if (format.name == name) return &format;
  }
  return nullptr;
}

}  // namespace mirelune::formats
