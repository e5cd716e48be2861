#include "cli/forward_utf8.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "cli/in_order.h"
#include "cli/utf8.h"
#include "convert/forward_in_pieces.h"
#include "convert/lyrics_header.h"
#include "convert/result_limit.h"

namespace mirelune::cli {
namespace {

// A piece is about this many bytes: small enough to stay in the cache while it is
// decoded, converted and encoded, large enough that handing it out costs nothing.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

constexpr bool IsLineBreakByte(char c) { return c == '\r' || c == '\n'; }

// The end of the line break at `i`: a CR LF, or a CR or LF alone.
std::size_t BreakEnd(std::string_view bytes, std::size_t i) {
  return bytes[i] == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n' ? i + 2 : i + 1;
}

// Where the piece that starts at `from` ends: right after the first empty line found
// from `from` + kPieceBytes on, or at the end of the bytes. Line breaks are ASCII bytes,
// so no character is cut.
std::size_t PieceEnd(std::string_view bytes, std::size_t from) {
  std::size_t i = from + kPieceBytes;
  while (i < bytes.size()) {
    i = bytes.find_first_of("\r\n", i);
    if (i == std::string_view::npos) break;
    const std::size_t next = BreakEnd(bytes, i);
    if (next < bytes.size() && IsLineBreakByte(bytes[next])) return BreakEnd(bytes, next);
    i = next;
  }
  return bytes.size();
}

// The first bad sequence in `bytes` from `from` on, read piece by piece; none when the rest is UTF-8.
Expected<std::size_t, BadBytes> CheckUtf8From(std::string_view bytes, std::size_t from) {
  while (from < bytes.size()) {
    const std::size_t end = PieceEnd(bytes, from);
    const Decoded piece = DecodeUtf8ToCrLf(bytes.substr(from, end - from));
    if (!piece) return Unexpected{BadBytes{piece.error().problem, piece.error().offset + from}};
    from = end;
  }
  return from;
}

// A piece of the bytes to convert, and what each stage of its conversion may write.
struct PieceTask {
  std::size_t from = 0;
  std::size_t end = 0;
  std::size_t limit = 0;
};

// A piece converted, and encoded already when the header stage will pass it as it is.
struct ConvertedPiece {
  PieceTask task;
  ForwardPiece piece;
  bool plain = false;      // HeaderStageInParts::IsPlain(piece.result)
  std::string bytes;       // the result encoded, when plain
  bool overShare = false;  // the conversion would pass task.limit, and nothing else is set
};

// The piece `task` of `bytes` decoded, converted and, when plain, encoded in `lineBreak`;
// or its first bad sequence. Throws ConversionTooLarge.
Expected<ConvertedPiece, BadBytes> ConvertPiece(std::string_view bytes, const PieceTask& task,
                                                const ConvertOptions& options, LineBreak lineBreak,
                                                bool findLateLines) {
  const Decoded text = DecodeUtf8ToCrLf(bytes.substr(task.from, task.end - task.from));
  if (!text) return Unexpected{BadBytes{text.error().problem, text.error().offset + task.from}};
  ConvertedPiece converted;
  converted.task = task;
  converted.piece = ConvertForwardPiece(*text, task.end == bytes.size(), options, task.limit, findLateLines);
  converted.plain = HeaderStageInParts::IsPlain(converted.piece.result);
  if (converted.plain) {
    converted.bytes.reserve(3 * converted.piece.result.size());
    AppendUtf8(converted.piece.result, lineBreak, converted.bytes);
  }
  return converted;
}

}  // namespace

bool Utf8HeaderAsksForQTag(std::string_view bytes) {
  const std::string key(kHeaderKey.begin(), kHeaderKey.end());  // ASCII
  for (std::size_t at = bytes.find(key); at != std::string_view::npos; at = bytes.find(key, at + 1)) {
    if (at != 0 && !IsLineBreakByte(bytes[at - 1])) continue;
    const std::size_t lineBreak = bytes.find_first_of("\r\n", at);
    const std::size_t end = lineBreak == std::string_view::npos ? bytes.size() : BreakEnd(bytes, lineBreak);
    const Decoded line = DecodeUtf8ToCrLf(bytes.substr(at, end - at));
    return line.has_value() && LyricsHeaderAsksForQTag(*line);
  }
  return false;
}

Expected<ForwardOutput, BadBytes> ConvertUtf8Forward(std::string_view bytes, TextForm form,
                                                     const ConvertOptions& options, LateLineReport* lateLines) {
  // Each byte gives at most one code unit and a line break at most two, so the text has at
  // most twice as many units as bytes.
  ForwardInPieces whole(2 * bytes.size(), lateLines);
  HeaderStageInParts header(options.QTag);
  ForwardOutput output{{}, false};
  // A forward result is about as long as its input; reserved memory that is never
  // written is never given pages.
  output.bytes.reserve(kUtf8ByteOrderMark.size() + bytes.size() + bytes.size() / 8 + 2);
  if (form.byteOrderMark) output.bytes.append(kUtf8ByteOrderMark);

  std::size_t handedOut = 0;  // where the next piece starts
  bool anyPiece = false;
  std::size_t takenEnd = 0;          // where the pieces taken so far end
  std::optional<BadBytes> badBytes;  // the first bad sequence, which stops the conversion

  // Each piece may write only its share of what is left of the bound, so that the pieces
  // converting or waiting at once never hold more than the bound together. A piece that
  // needs more converts again in its turn, with all that is left then.
  const unsigned threads = WorkerThreads();
  const std::size_t piecesAtOnce = 2 * std::size_t{threads};
  const auto next = [&](PieceTask& task) {
    // An empty text is one empty piece; otherwise no piece is empty.
    if (handedOut == bytes.size() && anyPiece) return false;
    anyPiece = true;
    task = {handedOut, PieceEnd(bytes, handedOut), whole.PieceLimit() / piecesAtOnce};
    handedOut = task.end;
    return true;
  };
  const auto work = [&](PieceTask task) -> Expected<ConvertedPiece, BadBytes> {
    try {
      return ConvertPiece(bytes, task, options, form.lineBreak, lateLines != nullptr);
    } catch (const ConversionTooLarge&) {
      ConvertedPiece over;
      over.task = task;
      over.overShare = true;
      return over;
    }
  };
  const auto take = [&](Expected<ConvertedPiece, BadBytes>&& converted) {
    if (converted && converted->overShare) {
      const PieceTask allLeft{converted->task.from, converted->task.end, whole.PieceLimit()};
      if (converted->task.limit >= allLeft.limit) throw ConversionTooLarge();
      converted = ConvertPiece(bytes, allLeft, options, form.lineBreak, lateLines != nullptr);
    }
    if (!converted) {
      badBytes = converted.error();
      return false;
    }
    whole.Take(converted->piece);
    if (converted->plain && header.TakeAsItIs(converted->piece.result)) {
      output.bytes += converted->bytes;
    } else {
      AppendUtf8(header.Add(std::move(converted->piece.result)), form.lineBreak, output.bytes);
    }
    takenEnd = converted->task.end;
    return true;
  };

  try {
    RunInOrder<PieceTask, Expected<ConvertedPiece, BadBytes>>(threads, next, work, take);
    if (badBytes) return Unexpected{*badBytes};
    whole.Finish();
  } catch (const ConversionTooLarge&) {
    const Expected<std::size_t, BadBytes> rest = CheckUtf8From(bytes, takenEnd);
    if (!rest) return Unexpected{rest.error()};
    throw;
  }
  AppendUtf8(header.Finish(), form.lineBreak, output.bytes);
  output.headerFailureLine = header.WritesFailureLine();
  return output;
}

}  // namespace mirelune::cli
