// The session as a text the page keeps in the browser's storage, one record per line:
//
//   MireluneStudio 1              the form, so that a later version can tell it apart
//   B 1                           a block with pieces; 1 when its last piece breaks the line
//   P 1230 text                   a piece of it, at 1230 ms (- unstamped); the text to the line's end
//   W text                        a block without pieces, as written
//   O 150                         the tap offset
//   C 12                          the cursor
//   S 11                          the selected piece (- none)
//   H 40 42                       steps done, steps in the history
//   U s 11 12 10 11 11:-:1230     a step: kind, cursor and selection before and after, then
//                                 each change as piece:before:after
//   E                             the end, so that a text cut short is never taken for a whole one
//
// Texts escape «\» as «\\», CR as «\r» and LF as «\n». Reading checks every number
// against what it names, so a damaged text gives a reason and never a session that an
// edit could walk out of.

#include <string>

#include "studio/timing_session.h"
#include "timing/code_units.h"
#include "timing/decimal.h"

namespace mirelune {
namespace {

constexpr std::u16string_view kFormLine = u"MireluneStudio ";
constexpr Millis kForm = 1;
// Letters of the edit kinds, in EditKind's order.
constexpr std::u16string_view kKindLetters = u"sbnmrc";

void AppendNumber(std::u16string& out, Millis value) {
  if (value < 0) out += u'-';
  AppendDecimal(out, value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value));
}

void AppendOptional(std::u16string& out, std::optional<Millis> value) {
  if (value) {
    AppendNumber(out, *value);
  } else {
    out += u'-';
  }
}

void AppendEscaped(std::u16string& out, std::u16string_view text) {
  for (const char16_t c : text) {
    switch (c) {
      case u'\\': out += u"\\\\"; break;
      case u'\r': out += u"\\r"; break;
      case u'\n': out += u"\\n"; break;
      default: out += c;
    }
  }
}

std::optional<Millis> AsMillis(std::optional<std::size_t> value) {
  return value ? std::optional<Millis>(static_cast<Millis>(*value)) : std::nullopt;
}

using Refusal = Unexpected<RestoreError>;

// The fields of one record, taken from the left.
class Fields {
 public:
  explicit Fields(std::u16string_view record) : rest_(record) {}

  bool empty() const { return rest_.empty(); }
  // True, taking it, when `text` comes next.
  bool Take(std::u16string_view text) {
    if (!rest_.starts_with(text)) return false;
    rest_.remove_prefix(text.size());
    return true;
  }
  // A whole number, - in front when `signedValue`; none when there are no digits or too many.
  std::optional<Millis> Number(bool signedValue = false) {
    const bool negative = signedValue && Take(u"-");
    std::uint64_t value = 0;
    std::size_t digits = 0;
    while (digits < rest_.size() && IsAsciiDigit(rest_[digits])) {
      if (digits == 18) return std::nullopt;  // past every time and count a session holds
      value = value * 10 + (rest_[digits] - u'0');
      ++digits;
    }
    if (digits == 0) return std::nullopt;
    rest_.remove_prefix(digits);
    return negative ? -static_cast<Millis>(value) : static_cast<Millis>(value);
  }
  // A number, or «-» for none: the outer optional is empty when the field is neither.
  std::optional<std::optional<Millis>> NumberOrNone() {
    if (Take(u"-")) return std::optional<Millis>();
    const auto number = Number();
    if (!number) return std::nullopt;
    return std::optional<Millis>(*number);
  }
  // The rest of the record unescaped; none when an escape is broken.
  std::optional<std::u16string> Text() {
    std::u16string text;
    for (std::size_t i = 0; i < rest_.size(); ++i) {
      if (rest_[i] != u'\\') {
        text += rest_[i];
        continue;
      }
      if (++i == rest_.size()) return std::nullopt;
      switch (rest_[i]) {
        case u'\\': text += u'\\'; break;
        case u'r': text += u'\r'; break;
        case u'n': text += u'\n'; break;
        default: return std::nullopt;
      }
    }
    rest_ = {};
    return text;
  }

 private:
  std::u16string_view rest_;
};

// The records of a stored text, one line each.
class Records {
 public:
  explicit Records(std::u16string_view stored) : rest_(stored) {}

  // The next record, or none at the end of the text or for a last line without its LF.
  std::optional<std::u16string_view> Next() {
    const std::size_t end = rest_.find(u'\n');
    if (end == npos) return std::nullopt;
    const std::u16string_view record = rest_.substr(0, end);
    rest_.remove_prefix(end + 1);
    ++line_;
    return record;
  }
  // The next record's first letter and a space, without taking the record.
  bool NextIs(std::u16string_view start) const { return rest_.starts_with(start); }
  bool AtEnd() const { return rest_.empty(); }
  std::size_t line() const { return line_; }
  // Why reading stopped on the current record; on the next one when `ahead`.
  Refusal Fail(RestoreError::Kind kind, bool ahead = false) const { return Refusal{{kind, line_ + (ahead ? 1 : 0)}}; }

 private:
  std::u16string_view rest_;
  std::size_t line_ = 0;
};

// A time a stamp may hold.
bool IsStampTime(std::optional<Millis> time) { return !time || (*time >= 0 && *time <= kLatestStamp); }

}  // namespace

std::u16string TimingSession::Store() const {
  std::u16string out(kFormLine);
  AppendNumber(out, kForm);
  out += u'\n';
  for (const LyricBlock& block : blocks_) {
    if (block.pieceCount == 0) {
      out += u"W ";
      AppendEscaped(out, block.written);
      out += u'\n';
      continue;
    }
    out += block.lineBreak ? u"B 1\n" : u"B 0\n";
    for (std::size_t p = block.firstPiece; p < block.firstPiece + block.pieceCount; ++p) {
      out += u"P ";
      AppendOptional(out, pieces_[p].time);
      out += u' ';
      AppendEscaped(out, pieces_[p].text);
      out += u'\n';
    }
  }
  out += u"O ";
  AppendNumber(out, tapOffset_);
  out += u"\nC ";
  AppendNumber(out, static_cast<Millis>(cursor_));
  out += u"\nS ";
  AppendOptional(out, AsMillis(selected_));
  out += u"\nH ";
  AppendNumber(out, static_cast<Millis>(done_));
  out += u' ';
  AppendNumber(out, static_cast<Millis>(steps_.size()));
  out += u'\n';
  for (const UndoStep& step : steps_) {
    out += u"U ";
    out += kKindLetters[static_cast<std::size_t>(step.kind)];
    for (const Millis n : {static_cast<Millis>(step.cursorBefore), static_cast<Millis>(step.cursorAfter)}) {
      out += u' ';
      AppendNumber(out, n);
    }
    for (const std::optional<std::size_t> s : {step.selectedBefore, step.selectedAfter}) {
      out += u' ';
      AppendOptional(out, AsMillis(s));
    }
    for (const TimeChange& change : step.changes) {
      out += u' ';
      AppendNumber(out, static_cast<Millis>(change.piece));
      out += u':';
      AppendOptional(out, change.before);
      out += u':';
      AppendOptional(out, change.after);
    }
    out += u'\n';
  }
  out += u"E\n";
  return out;
}

Expected<TimingSession, RestoreError> TimingSession::Restore(std::u16string_view stored) {
  using Kind = RestoreError::Kind;
  Records records(stored);
  auto record = records.Next();
  if (!record || !record->starts_with(kFormLine)) return records.Fail(Kind::NotASession, !record);
  Fields head(record->substr(kFormLine.size()));
  const auto form = head.Number();
  if (!form || !head.empty()) return records.Fail(Kind::NotASession);
  if (*form != kForm) return records.Fail(Kind::NewerForm);

  TimingSession session;
  while (records.NextIs(u"B ") || records.NextIs(u"W ")) {
    record = records.Next();
    if (!record) return records.Fail(Kind::Malformed, true);
    Fields fields(*record);
    if (fields.Take(u"W ")) {
      auto written = fields.Text();
      if (!written) return records.Fail(Kind::Malformed);
      session.blocks_.push_back({session.pieces_.size(), 0, std::move(*written), false});
      continue;
    }
    fields.Take(u"B ");
    const bool lineBreak = fields.Take(u"1");
    if (!lineBreak && !fields.Take(u"0")) return records.Fail(Kind::Malformed);
    if (!fields.empty()) return records.Fail(Kind::Malformed);
    LyricBlock block{session.pieces_.size(), 0, {}, lineBreak};
    while (records.NextIs(u"P ")) {
      record = records.Next();
      if (!record) return records.Fail(Kind::Malformed, true);
      Fields piece(*record);
      piece.Take(u"P ");
      const auto time = piece.NumberOrNone();
      if (!time || !piece.Take(u" ")) return records.Fail(Kind::Malformed);
      if (!IsStampTime(*time)) return records.Fail(Kind::OutOfRange);
      auto text = piece.Text();
      if (!text) return records.Fail(Kind::Malformed);
      session.pieces_.push_back({std::move(*text), *time, session.blocks_.size()});
      ++block.pieceCount;
    }
    // A block of no piece is written as a W record.
    if (block.pieceCount == 0) return records.Fail(Kind::Malformed, true);
    session.blocks_.push_back(std::move(block));
  }

  const Millis pieceCount = static_cast<Millis>(session.pieces_.size());
  const auto isPiece = [&](std::optional<Millis> piece) { return !piece || (*piece >= 0 && *piece < pieceCount); };
  const auto isCursor = [&](Millis cursor) { return cursor >= 0 && cursor <= pieceCount; };
  const auto asPiece = [](std::optional<Millis> piece) {
    return piece ? std::optional<std::size_t>(static_cast<std::size_t>(*piece)) : std::nullopt;
  };

  // The settings, each on its own record in this order; a record that is missing or
  // holds more than its setting is damage.
  const auto setting = [&](std::u16string_view start) {
    record = records.Next();
    return record && record->starts_with(start) ? Fields(record->substr(start.size())) : Fields(u"?");
  };
  const auto malformed = [&] { return records.Fail(Kind::Malformed, !record); };
  Fields fields = setting(u"O ");
  const auto offset = fields.Number(true);
  if (!offset || !fields.empty()) return malformed();
  fields = setting(u"C ");
  const auto cursor = fields.Number();
  if (!cursor || !fields.empty()) return malformed();
  if (!isCursor(*cursor)) return records.Fail(Kind::OutOfRange);
  fields = setting(u"S ");
  const auto selected = fields.NumberOrNone();
  if (!selected || !fields.empty()) return malformed();
  if (!isPiece(*selected)) return records.Fail(Kind::OutOfRange);
  fields = setting(u"H ");
  const auto stepsDone = fields.Number();
  const auto stepCount = stepsDone && fields.Take(u" ") ? fields.Number() : std::nullopt;
  if (!stepCount || !fields.empty()) return malformed();
  if (*stepsDone > *stepCount) return records.Fail(Kind::OutOfRange);
  session.tapOffset_ = *offset;
  session.cursor_ = static_cast<std::size_t>(*cursor);
  session.selected_ = asPiece(*selected);
  session.done_ = static_cast<std::size_t>(*stepsDone);

  for (Millis n = 0; n < *stepCount; ++n) {
    fields = setting(u"U ");
    if (!record || !record->starts_with(u"U ") || fields.empty()) return malformed();
    const std::size_t kind = kKindLetters.find(record->at(2));
    if (kind == npos) return records.Fail(Kind::Malformed);
    fields.Take(record->substr(2, 1));
    UndoStep step{static_cast<EditKind>(kind), 0, 0, std::nullopt, std::nullopt, {}};
    std::optional<Millis> cursors[2];
    std::optional<std::optional<Millis>> selections[2];
    for (auto& c : cursors) {
      if (fields.Take(u" ")) c = fields.Number();
      if (!c) return records.Fail(Kind::Malformed);
      if (!isCursor(*c)) return records.Fail(Kind::OutOfRange);
    }
    for (auto& s : selections) {
      if (fields.Take(u" ")) s = fields.NumberOrNone();
      if (!s) return records.Fail(Kind::Malformed);
      if (!isPiece(*s)) return records.Fail(Kind::OutOfRange);
    }
    step.cursorBefore = static_cast<std::size_t>(*cursors[0]);
    step.cursorAfter = static_cast<std::size_t>(*cursors[1]);
    step.selectedBefore = asPiece(*selections[0]);
    step.selectedAfter = asPiece(*selections[1]);
    while (!fields.empty()) {
      std::optional<Millis> piece;
      std::optional<std::optional<Millis>> before, after;
      if (fields.Take(u" ")) piece = fields.Number();
      if (piece && fields.Take(u":")) before = fields.NumberOrNone();
      if (before && fields.Take(u":")) after = fields.NumberOrNone();
      if (!after) return records.Fail(Kind::Malformed);
      if (!isPiece(*piece) || !IsStampTime(*before) || !IsStampTime(*after)) return records.Fail(Kind::OutOfRange);
      step.changes.push_back({static_cast<std::size_t>(*piece), *before, *after});
    }
    session.steps_.push_back(std::move(step));
  }

  record = records.Next();
  if (!record || *record != u"E" || !records.AtEnd()) return records.Fail(Kind::Malformed, !record);
  return session;
}

}  // namespace mirelune
