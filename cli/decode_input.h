#pragma once
// An input's bytes read as the command line reads them, for every front end that reads
// files: the encoding named, or the one a byte-order mark says, or the one the bytes can
// be told to be in; and what its name and its time tags say it is.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "cli/codec_result.h"
#include "cli/convert_bytes.h"
#include "cli/encoding.h"
#include "service/text_form.h"
#include "timing/expected.h"

namespace mirelune::cli {

// One input read and ready for the conversion.
struct DecodedInput {
  FormedText text;                 // in the conversion's form, and the form it came in
  Encoding encoding;               // the encoding it was read in, which the result is written in
  bool lrc = false;                // its name ends in ".lrc": it is read as an LRC file
  std::vector<std::string> notes;  // what the reading chose on its own, one line each
};

// `bytes` read in the encoding called `encodingName` (checked by CheckEncodingName), or
// with none in the one found as ChooseEncoding and GuessEncoding find it; `fileName`
// names the input in messages and says whether it is LRC (empty for none). Or why it
// cannot be read: the first bad bytes, with the encodings that would decode them.
Expected<DecodedInput, Failure> DecodeInput(std::string_view bytes, const std::optional<std::string>& encodingName,
                                            std::string_view fileName);

// The encoding to read `bytes` in now that `encoding` met `bad` in them: a guess where no
// name or mark chose it and one can be told; otherwise the failure naming the bad bytes.
Expected<Encoding, Failure> EncodingAfterBadBytes(std::string_view bytes, std::string_view inputName,
                                                  const Encoding& encoding, const BadBytes& bad);

// The note for an input read in an encoding its bytes gave away.
std::string EncodingNote(const Encoding& encoding, std::string_view inputName);

// Whether `fileName` ends in ".lrc", in any case.
bool NamedAsLrc(std::string_view fileName);

// The note for an input read as LRC because of its name.
std::string LrcByNameNote(std::string_view inputName);

// Whether `text` (bytes or code units) has LRC time tags («[mm:ss.xx]») at the start of
// its lines and none of the converter's own («[mm:ss:cc]»): an LRC file given without
// --from lrc.
bool HasOnlyLrcTimeTags(std::string_view text);
bool HasOnlyLrcTimeTags(std::u16string_view text);

// The note suggesting --from lrc for an input HasOnlyLrcTimeTags finds.
std::string LrcTagsNote(std::string_view inputName);

// Whether `text` (in the conversion's form) has a script line: one that opens with a
// time tag, which the reverse mode turns into lyric lines.
bool HasScriptLine(std::u16string_view text);

// The warning for --to `format` on a text with no script line.
std::string NothingToWriteWarning(std::string_view format);

}  // namespace mirelune::cli
