#pragma once
// The lyrics header line: the script with which the host shows the primary lyrics,
// holding the marker "%ILYX". A "\_q" ahead of the marker shows each lyric line at once.
// The header stage itself is Conversion::AddQTag (declared with the other stages in
// conversion.h, defined in lyrics_header.cpp); this header holds the header rule it and
// the window's input reaction share, and the same stage for a result that comes in parts.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace mirelune {

inline constexpr std::u16string_view kHeaderKey = u"@CorviselSakuraScriptLyricsPrimary=";
inline constexpr std::u16string_view kDefaultHeader = u"@CorviselSakuraScriptLyricsPrimary=\\_q%ILYX\\e";
inline constexpr std::u16string_view kHeaderFailure = u"// Mireluneエラー(\\_qタグ処理に失敗しました)";
inline constexpr std::u16string_view kHeaderMarker = u"%ILYX";
inline constexpr std::u16string_view kNoWaitTag = u"\\_q";

struct LyricsHeader {
  std::size_t lineStart;   // where the key begins
  std::size_t valueStart;  // right after the key's "="
  std::size_t valueEnd;    // the CR of the CR LF that ends the line, or the text's end
  bool hasLineBreak;       // a CR LF ends the header line
};

// The first line of `text` that begins with the header key, at the text's start or right after a CR LF.
std::optional<LyricsHeader> FindLyricsHeader(std::u16string_view text);

// True when `value` holds both "\_q" and "%ILYX" and its first "\_q" stands before its first "%ILYX".
bool QTagLeadsMarker(std::u16string_view value);

// The input rule on a text with CR LF line breaks: its lyrics header ends with a line
// break and holds a "\_q" before its "%ILYX", so the text asks for the \_q option.
bool LyricsHeaderAsksForQTag(std::u16string_view text);

// True when `text` has a lyrics header whose value segment holds no "%ILYX": the header
// stage with QTag set cannot put "\_q" into it. On the stage's result this is exactly
// when the stage wrote the failure comment line, as the stage leaves such a header alone
// and every other header it leaves or writes holds the marker.
bool LyricsHeaderLacksMarker(std::u16string_view text);

// The header stage on a result that comes in parts, in order: what it writes for the
// parts, joined, is what Conversion::AddQTag writes for the whole result. The stage
// changes only the result's start, its first header line and its end, so it holds back
// no more than a last line that a part leaves without its CR LF.
class HeaderStageInParts {
 public:
  // `qTag`: the \_q option, as in the conversion's options.
  explicit HeaderStageInParts(bool qTag) : qTag_(qTag) {}

  // True when `part` is empty or ends with a CR LF and has no line that begins with the
  // header key. The stage writes such a part as it is unless a line is held back.
  static bool IsPlain(std::u16string_view part);

  // Takes a plain `part` (IsPlain) that the stage writes as it is, and says so; false,
  // with nothing taken, when it must go through Add instead.
  bool TakeAsItIs(std::u16string_view part);

  // What the stage writes for the next `part`.
  std::u16string Add(std::u16string part);

  // What the stage writes after the last part: the line held back, and the line the
  // stage adds (the default header, or the failure comment line), if any.
  std::u16string Finish();

  // True when the stage writes its failure comment line: the \_q option is on and the
  // header's value holds no "%ILYX". Known for certain after Finish.
  bool WritesFailureLine() const { return failureLine_; }

 private:
  void Edit(std::u16string& lines);

  bool qTag_;
  bool started_ = false;     // text has been written
  bool headerSeen_ = false;  // the first header line has been read
  bool failureLine_ = false;
  std::u16string heldBack_;  // the last line so far, while its CR LF has not come
};

}  // namespace mirelune
