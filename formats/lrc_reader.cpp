#include "formats/lrc_reader.h"

#include <algorithm>
#include <deque>
#include <optional>
#include <utility>

#include "convert/result_limit.h"
#include "formats/lrc_keys.h"
#include "formats/lrc_time.h"
#include "timing/code_units.h"
#include "timing/millis.h"
#include "timing/time_tag.h"

namespace mirelune::formats {
namespace {

// A time as written in the file, and where.
struct WrittenTime {
  Millis millis;
  std::u16string_view tag;  // the whole tag, brackets included, for messages
  std::size_t line;
};

// A word of an Enhanced-LRC line: its text starts at its time.
struct Word {
  WrittenTime time;
  std::u16string_view text;
};

// The text of one time-tagged line of the file, shared by every entry its tags make.
struct LyricLine {
  std::u16string_view leading;  // the text before the first word tag, or all of it
  std::size_t firstWord;        // its words in Reader::words_
  std::size_t wordCount;
  bool leftOut = false;  // one of its times is past what a time tag can hold
};

// An [offset:] tag that was read.
struct OffsetTag {
  std::size_t line;
  std::u16string_view value;
};

// One line tag: the line's text at that time, followed in the file by some plain lines.
struct Entry {
  WrittenTime time;
  std::size_t lyricLine;
  std::size_t plainBegin;  // its plain lines in Reader::plainLines_
  std::size_t plainEnd;
};

std::u16string_view TrimSpaces(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

struct IdTag {
  std::u16string_view key;
  std::u16string_view value;
};

// `[key:value]` filling the whole line, spaces after it allowed.
std::optional<IdTag> ReadIdTag(std::u16string_view line) {
  line = TrimSpaces(line);
  if (line.size() < 3 || line.front() != u'[' || line.back() != u']') return std::nullopt;
  const std::size_t colon = LrcKeyEnd(line, 1);
  if (colon == 1 || colon >= line.size() - 1 || line[colon] != u':') return std::nullopt;
  return IdTag{line.substr(1, colon - 1), line.substr(colon + 1, line.size() - colon - 2)};
}

// The offset in milliseconds written as an optional sign and digits, spaces around.
std::optional<Millis> ReadOffset(std::u16string_view value) {
  value = TrimSpaces(value);
  bool negative = false;
  if (!value.empty() && (value.front() == u'+' || value.front() == u'-')) {
    negative = value.front() == u'-';
    value.remove_prefix(1);
  }
  if (value.empty()) return std::nullopt;
  Millis offset = 0;
  for (const char16_t c : value) {
    if (!IsAsciiDigit(c)) return std::nullopt;
    // Any offset past a day moves every time out of a time tag's range all the same.
    if (offset < kMillisMax / 100) offset = offset * 10 + (c - u'0');
  }
  return negative ? -offset : offset;
}

// Entries put in time order, stably, in time linear in their number: every time lies
// below 100 minutes, under 2^24 ms, so two counting passes over 12 bits each order them.
void SortByTime(std::vector<Entry>& entries) {
  const auto earlier = [](const Entry& a, const Entry& b) { return a.time.millis < b.time.millis; };
  if (std::is_sorted(entries.begin(), entries.end(), earlier)) return;
  constexpr int kDigitBits = 12;
  constexpr std::size_t kDigits = std::size_t{1} << kDigitBits;
  static_assert(kFirstUnwritableTime < (Millis{1} << (2 * kDigitBits)));
  std::vector<Entry> sorted(entries.size());
  for (const int shift : {0, kDigitBits}) {
    const auto digit = [shift](const Entry& entry) {
      return static_cast<std::size_t>(entry.time.millis >> shift) & (kDigits - 1);
    };
    std::vector<std::size_t> next(kDigits + 1, 0);
    for (const Entry& entry : entries) ++next[digit(entry) + 1];
    for (std::size_t d = 1; d <= kDigits; ++d) next[d] += next[d - 1];
    for (const Entry& entry : entries) sorted[next[digit(entry)]++] = entry;
    entries.swap(sorted);
  }
}

// Lyric text as the script holds it: a backslash would start a tag there, so each one is
// written as the escaped backslash «\\», which the host shows as one.
void AppendAsScriptText(BoundedText& out, std::u16string_view text) {
  for (std::size_t backslash = text.find(u'\\'); backslash != npos; backslash = text.find(u'\\')) {
    out.append(text.substr(0, backslash + 1));
    out.append(u'\\');
    text.remove_prefix(backslash + 1);
  }
  out.append(text);
}

class Reader {
 public:
  explicit Reader(std::u16string_view file) : file_(file) {}

  LrcText Read() {
    if (file_.starts_with(u'\uFEFF')) file_.remove_prefix(1);
    std::size_t start = 0;
    std::size_t number = 0;
    while (start < file_.size()) {
      std::size_t end = start;
      while (end < file_.size() && file_[end] != u'\r' && file_[end] != u'\n') ++end;
      ReadLine(file_.substr(start, end - start), ++number);
      // CR LF, LF or CR alone ends the line.
      start = end < file_.size() ? LineBreakEnd(file_, end) : end;
    }
    if (!entries_.empty()) entries_.back().plainEnd = plainLines_.size();
    headPlainEnd_ = entries_.empty() ? plainLines_.size() : headPlainEnd_;
    WarnOverriddenOffsets();

    for (Entry& entry : entries_) {
      if (!Shift(entry.time)) lyricLines_[entry.lyricLine].leftOut = true;
    }
    for (LyricLine& lyric : lyricLines_) {
      for (std::size_t w = lyric.firstWord; w < lyric.firstWord + lyric.wordCount; ++w) {
        if (!Shift(words_[w].time)) lyric.leftOut = true;
      }
    }
    // Left-out entries go last, where the radix sort can still hold their time.
    for (Entry& entry : entries_) {
      if (lyricLines_[entry.lyricLine].leftOut) entry.time.millis = kFirstUnwritableTime;
    }
    // Each pass finds its warnings in line order; a stable sort keeps a line's in the order found.
    std::stable_sort(warnings_.begin(), warnings_.end(),
                     [](const LrcWarning& a, const LrcWarning& b) { return a.line < b.line; });
    SortByTime(entries_);
    std::u16string text = Write();
    return LrcText{std::move(text), std::move(warnings_), std::move(sourceLines_), std::move(writtenTags_),
                   std::move(writtenTagEnds_)};
  }

 private:
  void ReadLine(std::u16string_view line, std::size_t number) {
    std::vector<WrittenTime>& times = lineTimes_;
    times.clear();
    std::size_t pos = 0;
    bool warned = false;
    while (pos < line.size() && line[pos] == u'[') {
      // The converter's own «[mm:ss:cc]» reads as the converter reads it, fields out of
      // range included (`[00:75:00]` is 75 s): kept as text, the forward mode would take
      // it for a time tag all the same.
      if (CheckTTag(line, pos)) {
        times.push_back({ReadTTag(line, pos), line.substr(pos, kTimeTagLength), number});
        pos += kTimeTagLength;
        continue;
      }
      const std::size_t close = TagClose(line, pos + 1);
      if (close == npos || line[close] != u']') break;
      const LrcTime time = ReadLrcTime(line.substr(pos + 1, close - pos - 1));
      const std::u16string_view tag = line.substr(pos, close + 1 - pos);
      if (time.kind == LrcTimeKind::Time) {
        WarnForm(number, time.form, tag);
        times.push_back({time.millis, tag, number});
        pos = close + 1;
        continue;
      }
      if (time.kind == LrcTimeKind::BrokenTime) {
        Warn(number, times.empty() ? LrcWarningKind::BrokenLineTag : LrcWarningKind::BrokenSecondTag, tag);
        warned = true;
      }
      break;
    }
    if (times.empty()) {
      ReadPlainLine(line, number, warned);
      return;
    }

    if (!entries_.empty()) entries_.back().plainEnd = plainLines_.size();
    if (entries_.empty()) headPlainEnd_ = plainLines_.size();
    const std::size_t lyricLine = lyricLines_.size();
    lyricLines_.push_back(ReadWords(line.substr(pos), number, times.front().millis));
    for (const WrittenTime& time : times) {
      entries_.push_back({time, lyricLine, plainLines_.size(), plainLines_.size()});
    }
  }

  // A line without a time tag: an ID tag, an empty line, or text that is no lyric line,
  // which becomes a comment so that it never stands between the lines of a block.
  void ReadPlainLine(std::u16string_view line, std::size_t number, bool warned) {
    if (TrimSpaces(line).empty()) {
      AddPlainLine(u"", number);
      return;
    }
    const auto id = ReadIdTag(line);
    if (!id) {
      if (line.starts_with(u"//")) {
        AddPlainLine(line, number);
        return;
      }
      if (!warned) Warn(number, LrcWarningKind::NoTimeTag, line);
      AddPlainLine(comments_.emplace_back(u"//").append(line), number);
      return;
    }
    if (IsOffsetKey(id->key)) {
      if (const auto offset = ReadOffset(id->value)) {
        offset_ = *offset;
        offsetTags_.push_back({number, id->value});
        return;
      }
      Warn(number, LrcWarningKind::BadOffset, id->value);
      warned = true;
    }
    if (!warned && !entries_.empty()) Warn(number, LrcWarningKind::IdTagInLyrics, TrimSpaces(line));
    std::u16string& comment = comments_.emplace_back(u"//");
    comment.append(id->key).append(u":").append(id->value);
    AddPlainLine(comment, number);
  }

  void AddPlainLine(std::u16string_view line, std::size_t number) {
    plainLines_.push_back(line);
    plainLineNumbers_.push_back(number);
  }

  // Every [offset:] tag but the last, which is the one that counts.
  void WarnOverriddenOffsets() {
    for (std::size_t i = 0; i + 1 < offsetTags_.size(); ++i) {
      Warn(offsetTags_[i].line, LrcWarningKind::OverriddenOffset, offsetTags_[i].value);
    }
  }

  // A time read in a form the players read that is no standard LRC.
  void WarnForm(std::size_t line, LrcTimeForm form, std::u16string_view tag) {
    switch (form) {
      case LrcTimeForm::Standard: return;
      case LrcTimeForm::CommaFraction: Warn(line, LrcWarningKind::CommaFraction, tag); return;
      case LrcTimeForm::SecondsOnly: Warn(line, LrcWarningKind::SecondsOnly, tag); return;
      case LrcTimeForm::SecondsPast59: Warn(line, LrcWarningKind::SecondsPast59, tag); return;
    }
  }

  // The words of a line's text. Besides «<…>», a «[…]» time in mid-line starts a word, as
  // some players write word times, and so does «<…]».
  LyricLine ReadWords(std::u16string_view text, std::size_t number, Millis lineTime) {
    LyricLine lyric{text, words_.size(), 0};
    std::optional<WrittenTime> wordTime;
    Millis before = lineTime;
    std::size_t pieceStart = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
      if (text[i] != u'<' && text[i] != u'[') continue;
      const std::size_t close = TagClose(text, i + 1);
      if (close == npos || (text[i] == u'[' && text[close] != u']')) continue;
      const LrcTime time = ReadLrcTime(text.substr(i + 1, close - i - 1));
      const std::u16string_view tag = text.substr(i, close + 1 - i);
      // A broken «[…]» here is the line's broken second tag, warned of already.
      if (time.kind == LrcTimeKind::BrokenTime && text[i] == u'<') Warn(number, LrcWarningKind::BrokenWordTag, tag);
      if (time.kind != LrcTimeKind::Time) continue;
      WarnForm(number, time.form, tag);
      if (text[i] == u'[') Warn(number, LrcWarningKind::LineTagInText, tag);
      if (text[i] == u'<' && text[close] == u']') Warn(number, LrcWarningKind::MixedBrackets, tag);
      if (time.millis < before) Warn(number, LrcWarningKind::WordOutOfOrder, tag);
      before = time.millis;
      const std::u16string_view piece = text.substr(pieceStart, i - pieceStart);
      if (wordTime) {
        words_.push_back({*wordTime, piece});
      } else {
        lyric.leading = piece;
      }
      wordTime = WrittenTime{time.millis, tag, number};
      pieceStart = close + 1;
      i = close;
    }
    if (wordTime) words_.push_back({*wordTime, text.substr(pieceStart)});
    lyric.wordCount = words_.size() - lyric.firstWord;
    return lyric;
  }

  // The time moved by the offset, held at 0; false, with a warning, when no time tag can hold it.
  bool Shift(WrittenTime& time) {
    time.millis = SaturatingSub(time.millis, offset_);
    if (time.millis < 0) {
      Warn(time.line, LrcWarningKind::BeforeZero, time.tag);
      time.millis = 0;
    }
    if (time.millis >= kFirstUnwritableTime) {
      Warn(time.line, LrcWarningKind::TooLate, time.tag);
      return false;
    }
    return true;
  }

  void Warn(std::size_t line, LrcWarningKind kind, std::u16string_view written) {
    warnings_.push_back({line, kind, std::u16string(written), offset_});
  }

  void AppendPlain(BoundedText& out, std::u16string_view line, std::size_t number) {
    out.append(line);
    out.append(u"\r\n");
    sourceLines_.push_back(number);
    writtenTagEnds_.push_back(writtenTags_.size());
  }

  void AppendTimed(BoundedText& out, const WrittenTime& time, std::u16string_view text, bool lineBreak) {
    sourceLines_.push_back(time.line);
    writtenTags_.append(time.tag);
    writtenTagEnds_.push_back(writtenTags_.size());
    Millis millis = time.millis;
    out.append(FormatTimeTag(millis).view());
    AppendAsScriptText(out, text);
    if (lineBreak) out.append(u"\\n");
    out.append(u"\r\n");
  }

  // One line per piece of the entry's text; "\n" after the last when another entry follows at once.
  void AppendEntry(BoundedText& out, const Entry& entry, bool entryFollows) {
    const LyricLine& lyric = lyricLines_[entry.lyricLine];
    struct Piece {
      const WrittenTime* time;
      std::u16string_view text;
    };
    std::optional<Piece> last;
    const auto add = [&](const WrittenTime& time, std::u16string_view text) {
      if (text.empty()) return;
      if (last) AppendTimed(out, *last->time, last->text, false);
      last = Piece{&time, text};
    };
    add(entry.time, lyric.leading);
    for (std::size_t w = lyric.firstWord; w < lyric.firstWord + lyric.wordCount; ++w) {
      add(words_[w].time, words_[w].text);
    }
    // An entry without text is a pause: the time passes and nothing is shown.
    if (!last) {
      AppendTimed(out, entry.time, u"", false);
      return;
    }
    AppendTimed(out, *last->time, last->text, entryFollows);
  }

  // A blank timed line, which players show as the end of the line before, is only a pause
  // to the script; its moment is kept at the head as a comment «//[mm:ss.xx]» (milliseconds
  // when it has them), which no block can hold and a lyric file written from the script
  // takes back.
  void AppendBlankLineComments(BoundedText& out) {
    std::u16string comment;
    for (const Entry& entry : entries_) {
      const LyricLine& lyric = lyricLines_[entry.lyricLine];
      if (lyric.leftOut || HasText(lyric)) continue;
      comment.assign(u"//[");
      AppendLrcTime(comment, entry.time.millis, entry.time.millis % 10 == 0 ? 2 : 3);
      comment.push_back(u']');
      AppendPlain(out, comment, entry.time.line);
    }
  }

  bool HasText(const LyricLine& lyric) const {
    if (!lyric.leading.empty()) return true;
    for (std::size_t w = lyric.firstWord; w < lyric.firstWord + lyric.wordCount; ++w) {
      if (!words_[w].text.empty()) return true;
    }
    return false;
  }

  std::u16string Write() {
    BoundedText out(ResultLimit(file_.size()), file_.size() + file_.size() / 4);
    // A timed line was written last, so a block is open: a comment written now would sit
    // inside it, and the forward mode would drop the time tag of the block's next line.
    bool blockOpen = false;
    const auto appendPlain = [&](std::size_t begin, std::size_t end) {
      for (std::size_t p = begin; p < end; ++p) {
        if (blockOpen && !plainLines_[p].empty()) AppendPlain(out, u"", plainLineNumbers_[p]);
        blockOpen = false;
        AppendPlain(out, plainLines_[p], plainLineNumbers_[p]);
      }
    };
    appendPlain(0, headPlainEnd_);
    AppendBlankLineComments(out);
    std::size_t written = 0;
    while (written < entries_.size() && !lyricLines_[entries_[written].lyricLine].leftOut) ++written;
    for (std::size_t e = 0; e < entries_.size(); ++e) {
      const Entry& entry = entries_[e];
      if (e < written) {
        const bool entryFollows = entry.plainBegin == entry.plainEnd && e + 1 < written;
        AppendEntry(out, entry, entryFollows);
        blockOpen = true;
      }
      appendPlain(entry.plainBegin, entry.plainEnd);
    }
    return std::move(out).take();
  }

  std::u16string_view file_;
  Millis offset_ = 0;
  std::vector<std::u16string_view> plainLines_;  // into the file, or into comments_
  std::vector<std::size_t> plainLineNumbers_;    // the file's line of each plain line
  std::vector<std::size_t> sourceLines_;         // the file's line of each line written
  std::u16string writtenTags_;                   // the file's tag of each timed line written
  std::vector<std::size_t> writtenTagEnds_;      // where each line's ends in writtenTags_
  std::deque<std::u16string> comments_;          // ID tags written as comment lines; a deque never moves them
  std::vector<WrittenTime> lineTimes_;           // the line tags of the line being read
  std::size_t headPlainEnd_ = 0;
  std::vector<LyricLine> lyricLines_;
  std::vector<Word> words_;
  std::vector<Entry> entries_;
  std::vector<LrcWarning> warnings_;
  std::vector<OffsetTag> offsetTags_;  // every [offset:] tag read, in the file's order
};

}  // namespace

LrcText ReadLrc(std::u16string_view file) { return Reader(file).Read(); }

std::u16string_view WrittenTag(const LrcText& read, std::size_t line) {
  const std::size_t start = line == 0 ? 0 : read.writtenTagEnds[line - 1];
  return std::u16string_view(read.writtenTags).substr(start, read.writtenTagEnds[line] - start);
}

}  // namespace mirelune::formats
