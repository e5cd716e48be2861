/*
 * Delegates to the shared LRC line writer, passing true for the Enhanced form.
 */
#include "formats/elrc_writer.h"

#include "formats/lrc_writer.h"

namespace mirelune::formats {

std::u16string WriteElrc(const LyricSheet& sheet, int precision) { return WriteLrcLines(sheet, precision, true); }

}  // namespace mirelune::formats
