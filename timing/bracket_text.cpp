#include "timing/bracket_text.h"

#include "timing/code_units.h"
#include "timing/find_code_unit.h"

namespace mirelune {

std::size_t BracketText::NextClose(std::size_t from) {
  if (from >= text_.size()) return npos;

  const bool memoKnown = memoFrom_ != npos;
  if (memoKnown && memoFrom_ <= from && (memoFound_ == npos || from <= memoFound_)) return memoFound_;

  // Searching from before the memo, the search can stop where the memo starts.
  const bool stopsAtMemo = memoKnown && from < memoFrom_;
  const std::size_t searchEnd = stopsAtMemo ? memoFrom_ : text_.size();
  std::size_t found = FindCodeUnit(text_.substr(0, searchEnd), u']', from);
  if (found == npos && stopsAtMemo) found = memoFound_;

  memoFrom_ = from;
  memoFound_ = found;
  return found;
}

}  // namespace mirelune
