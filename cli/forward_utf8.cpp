#include "cli/forward_utf8.h"

#include <cstddef>
#include <optional>
#include <utility>

#include "cli/in_order.h"
#include "cli/utf8.h"
#include "convert/forward_in_pieces.h"
#include "convert/lyrics_header.h"
#include "convert/result_limit.h"
#include "timing/code_units.h"

namespace mirelune::cli {
namespace {

// A piece is about this many bytes: small enough to stay in the cache while it is
// decoded, converted and encoded, large enough that handing it out costs nothing.
constexpr std::size_t kPieceBytes = std::size_t{64} << 10;

// The pieces handed out and not yet taken, for each thread: while one converts, the next
// waits for it. Both the queue's depth and each piece's share of the bound come from it,
// so that the pieces held at once never hold more than the bound together.
constexpr std::size_t kPiecesPerThread = 2;

constexpr bool IsLineBreakByte(char c) { return c == '\r' || c == '\n'; }

// Where the piece that starts at `from` ends: right after the first empty line found
// from `from` + kPieceBytes on, or at the end of the bytes. Line breaks are ASCII bytes,
// so no character is cut.
std::size_t PieceEnd(std::string_view bytes, std::size_t from) {
  std::size_t i = from + kPieceBytes;
  while (i < bytes.size()) {
    i = bytes.find_first_of("\r\n", i);
    if (i == std::string_view::npos) break;
    const std::size_t next = LineBreakEnd(bytes, i);
    if (next < bytes.size() && IsLineBreakByte(bytes[next])) return LineBreakEnd(bytes, next);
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

// A piece of the bytes to convert, and the share of the bound it may write.
struct PieceTask {
  std::size_t from = 0;
  std::size_t end = 0;
  std::size_t share = 0;
};

// A piece converted, and encoded already when the header stage may pass it as it is.
struct ConvertedPiece {
  PieceTask task;
  SharedPiece piece;
  bool encoded = false;  // `bytes` holds the result, which is HeaderStageInParts::IsPlain
  std::string bytes;
};

// The piece `task` of `bytes` decoded, converted within its share and, when plain,
// encoded in `lineBreak`; or its first bad sequence.
Expected<ConvertedPiece, BadBytes> ConvertPiece(std::string_view bytes, const PieceTask& task,
                                                const ConvertOptions& options, LineBreak lineBreak,
                                                bool findLateLines) {
  Decoded text = DecodeUtf8ToCrLf(bytes.substr(task.from, task.end - task.from));
  if (!text) return Unexpected{BadBytes{text.error().problem, text.error().offset + task.from}};
  ConvertedPiece converted;
  converted.task = task;
  converted.piece = ConvertForwardShare(std::move(*text), task.end == bytes.size(), options, task.share, findLateLines);
  if (converted.piece.converted && HeaderStageInParts::IsPlain(converted.piece.converted->result)) {
    const std::u16string& result = converted.piece.converted->result;
    converted.bytes.reserve(3 * result.size());
    AppendUtf8(result, lineBreak, converted.bytes);
    converted.encoded = true;
  }
  return converted;
}

}  // namespace

bool Utf8HeaderAsksForQTag(std::string_view bytes) {
  const std::string key(kHeaderKey.begin(), kHeaderKey.end());  // ASCII
  for (std::size_t at = bytes.find(key); at != std::string_view::npos; at = bytes.find(key, at + 1)) {
    if (at != 0 && !IsLineBreakByte(bytes[at - 1])) continue;
    const std::size_t lineBreak = bytes.find_first_of("\r\n", at);
    const std::size_t end = lineBreak == std::string_view::npos ? bytes.size() : LineBreakEnd(bytes, lineBreak);
    const Decoded line = DecodeUtf8ToCrLf(bytes.substr(at, end - at));
    return line.has_value() && LyricsHeaderAsksForQTag(*line);
  }
  return false;
}

Expected<ForwardOutput, BadBytes> ConvertUtf8Forward(std::string_view bytes, TextForm form,
                                                     const ConvertOptions& options, LateLineReport* lateLines) {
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

  const unsigned threads = WorkerThreads();
  const std::size_t piecesAtOnce = kPiecesPerThread * threads;
  // Each byte gives at most one code unit and a line break at most two, so the text has at
  // most twice as many units as bytes.
  ForwardInPieces whole(2 * bytes.size(), lateLines, piecesAtOnce);
  const auto next = [&](PieceTask& task) {
    // An empty text is one empty piece; otherwise no piece is empty.
    if (handedOut == bytes.size() && anyPiece) return false;
    anyPiece = true;
    task = {handedOut, PieceEnd(bytes, handedOut), whole.PieceLimit()};
    handedOut = task.end;
    return true;
  };
  const auto work = [&](const PieceTask& task) {
    return ConvertPiece(bytes, task, options, form.lineBreak, lateLines != nullptr);
  };
  const auto take = [&](Expected<ConvertedPiece, BadBytes>&& converted) {
    if (!converted) {
      badBytes = converted.error();
      return false;
    }
    ForwardPiece& piece = whole.Take(converted->piece);
    if (converted->encoded && header.TakeAsItIs(piece.result)) {
      output.bytes += converted->bytes;
    } else {
      AppendUtf8(header.Add(std::move(piece.result)), form.lineBreak, output.bytes);
    }
    takenEnd = converted->task.end;
    return true;
  };

  try {
    RunInOrder<PieceTask, Expected<ConvertedPiece, BadBytes>>(threads, piecesAtOnce, next, work, take);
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
