// The session's texts: the lyrics and time-tagged lines it is made from, and the
// time-tagged lines, problems and lyric files made from it.

#include <string>
#include <utility>

#include "convert/conversion.h"
#include "convert/lines.h"
#include "convert/result_limit.h"
#include "service/conversion_service.h"
#include "service/text_form.h"
#include "studio/timing_session.h"
#include "timing/code_units.h"
#include "timing/time_tag.h"

namespace mirelune {
namespace {

// `text` in the conversion's form, its last line ended as every line is.
std::u16string LinesOf(std::u16string_view text) {
  std::u16string body = ToConversionForm(text).body;
  if (!body.empty() && !body.ends_with(u"\r\n")) body += u"\r\n";
  return body;
}

// A line the segmenting mode passes through as it is: nothing in it is to be timed.
bool KeptAsWritten(const Line& line, std::u16string_view text) {
  const std::u16string_view written = line.textIn(text);
  return written.empty() || written.starts_with(u"//") || written.starts_with(u'@');
}

// True when `text` ends with the host's line break «\n», not with the «n» after an
// escaped backslash: the «n» follows an odd run of backslashes.
bool EndsWithLineBreakTag(std::u16string_view text) {
  if (!text.ends_with(u"\\n")) return false;
  std::size_t backslashes = 0;
  for (std::size_t i = text.size() - 1; i > 0 && text[i - 1] == u'\\'; --i) ++backslashes;
  return backslashes % 2 == 1;
}

// The session's time-tagged lines; with `pieceOfLine`, the piece each line writes
// (pieces.size() for a line that writes none).
std::u16string WriteTimed(const std::vector<StampedPiece>& pieces, const std::vector<LyricBlock>& blocks,
                          std::vector<std::size_t>* pieceOfLine) {
  std::u16string out;
  for (std::size_t b = 0; b < blocks.size(); ++b) {
    const LyricBlock& block = blocks[b];
    if (block.pieceCount == 0) {
      out += block.written;
      out += u"\r\n";
      if (pieceOfLine) pieceOfLine->push_back(pieces.size());
      continue;
    }
    for (std::size_t p = block.firstPiece; p < block.firstPiece + block.pieceCount; ++p) {
      if (pieces[p].time) {
        Millis time = *pieces[p].time;
        out += FormatTimeTag(time).view();
      }
      out += pieces[p].text;
      if (p + 1 == block.firstPiece + block.pieceCount && block.lineBreak) out += u"\\n";
      out += u"\r\n";
      if (pieceOfLine) pieceOfLine->push_back(p);
    }
  }
  return out;
}

// A request for the forward conversion of the session's lines with the user's options,
// as the converter's input box would make it, but for the input rule: the options are
// already what the user chose.
ConversionRequest ForwardRequest(std::u16string text, const ConvertOptions& options, bool findProblems) {
  ConversionRequest request;
  request.text = std::move(text);
  request.options = options;
  request.options.ReverseMode = false;
  request.options.OmakeMode = false;
  request.applyInputRule = false;
  request.findProblems = findProblems;
  return request;
}

}  // namespace

Expected<TimingSession, OpenRefusal> TimingSession::FromLyrics(std::u16string_view lyrics, Grain grain) {
  const std::u16string text = LinesOf(lyrics);
  TimingSession session;
  Conversion segmenter(ConvertOptions{}, ResultLimit(text.size()));
  try {
    for (auto line = LineAt(text, 0); line; line = LineAt(text, line->next())) {
      const std::size_t first = session.pieces_.size();
      const std::size_t block = session.blocks_.size();
      if (KeptAsWritten(*line, text)) {
        session.blocks_.push_back({first, 0, std::u16string(line->textIn(text)), false});
        continue;
      }
      if (grain == Grain::Line) {
        session.pieces_.push_back({std::u16string(line->textIn(text)), std::nullopt, block});
      } else {
        // The line alone, so that the segmenter writes no «\n»: whether the host breaks
        // the line after its last piece is the block's to say.
        const std::u16string cut = segmenter.Omake(line->in(text));
        for (auto piece = LineAt(cut, 0); piece; piece = LineAt(cut, piece->next())) {
          session.pieces_.push_back({std::u16string(piece->textIn(cut)), std::nullopt, block});
        }
      }
      // As the segmenting mode writes it: the host breaks the line unless an empty line
      // or the end follows.
      const bool lineBreak = line->next() < text.size() && !CrLfAt(text, line->next());
      session.blocks_.push_back({first, session.pieces_.size() - first, {}, lineBreak});
    }
  } catch (const ConversionTooLarge&) {
    return Unexpected{OpenRefusal{OpenRefusal::Kind::TooLarge}};
  }
  return session;
}

TimingSession TimingSession::FromTimedText(std::u16string_view timedText) {
  const std::u16string text = LinesOf(timedText);
  TimingSession session;
  bool blockOpen = false;
  for (auto line = LineAt(text, 0); line; line = LineAt(text, line->next())) {
    if (!CheckTTag(text, line->start)) {
      blockOpen = false;
      session.blocks_.push_back({session.pieces_.size(), 0, std::u16string(line->textIn(text)), false});
      continue;
    }
    if (!blockOpen) {
      session.blocks_.push_back({session.pieces_.size(), 0, {}, false});
      blockOpen = true;
    }
    LyricBlock& block = session.blocks_.back();
    std::u16string_view piece = line->textIn(text).substr(kTimeTagLength);
    // Lines the host shows on one line of its balloon are one block: a block ends where
    // a piece breaks the line, or at the first line that is no time-tagged line.
    if (EndsWithLineBreakTag(piece)) {
      piece.remove_suffix(2);
      block.lineBreak = true;
      blockOpen = false;
    }
    session.pieces_.push_back({std::u16string(piece), ReadTTag(text, line->start), session.blocks_.size() - 1});
    ++block.pieceCount;
  }
  return session;
}

Expected<TimingSession, OpenRefusal> TimingSession::FromLyricFile(std::u16string_view file,
                                                                  const formats::LyricFormat& format,
                                                                  std::vector<formats::LrcWarning>* warnings) {
  if (!format.read) return Unexpected{OpenRefusal{OpenRefusal::Kind::NotRead}};
  try {
    formats::LrcText read = format.read(file);
    if (warnings) warnings->insert(warnings->end(), read.warnings.begin(), read.warnings.end());
    return FromTimedText(read.text);
  } catch (const ConversionTooLarge&) {
    return Unexpected{OpenRefusal{OpenRefusal::Kind::TooLarge}};
  }
}

std::u16string TimingSession::TimedText() const { return WriteTimed(pieces_, blocks_, nullptr); }

Expected<SessionProblems, ExportRefusal> TimingSession::FindProblems(const ConvertOptions& options) const {
  SessionProblems problems;
  std::optional<Millis> before;
  for (std::size_t p = 0; p < pieces_.size(); ++p) {
    const std::optional<Millis>& time = pieces_[p].time;
    if (!time) {
      problems.unstamped.push_back(p);
      continue;
    }
    if (before && *time < *before) problems.outOfOrder.push_back(p);
    before = time;
  }

  std::vector<std::size_t> pieceOfLine;
  auto outcome = ConvertText(ForwardRequest(WriteTimed(pieces_, blocks_, &pieceOfLine), options, true));
  if (!outcome) return Unexpected{ExportRefusal{ExportRefusal::Kind::TooLarge}};
  for (LateLine& late : outcome->lateLines.late) {
    const std::size_t piece = pieceOfLine.at(late.line - 1);
    if (piece == pieces_.size()) continue;  // no piece of the session writes the line
    problems.late.push_back({piece, pieces_.at(piece).block, std::move(late)});
  }
  return problems;
}

Expected<std::u16string, ExportRefusal> TimingSession::LyricFile(const formats::LyricFormat& format,
                                                                 const ConvertOptions& options, int precision) const {
  if (!format.write) return Unexpected{ExportRefusal{ExportRefusal::Kind::NotWritten}};
  for (std::size_t p = 0; p < pieces_.size(); ++p) {
    if (!pieces_[p].time) return Unexpected{ExportRefusal{ExportRefusal::Kind::Unstamped, p}};
  }
  auto script = ConvertText(ForwardRequest(TimedText(), options, false));
  if (!script) return Unexpected{ExportRefusal{ExportRefusal::Kind::TooLarge}};
  // The lyric file is the reverse mode's display lines of the script, written by the format.
  ConversionRequest request;
  request.text = std::move(script->text);
  request.options = options;
  request.options.ReverseMode = true;
  request.options.OmakeMode = false;
  request.files.to = &format;
  request.files.precision = precision;
  request.applyInputRule = false;
  request.findProblems = false;
  auto file = ConvertText(std::move(request));
  if (!file) return Unexpected{ExportRefusal{ExportRefusal::Kind::TooLarge}};
  return std::move(file->text);
}

}  // namespace mirelune
