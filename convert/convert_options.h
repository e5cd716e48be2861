#pragma once
// The settings of one conversion, as the window's controls give them; the window has no
// control for CatchUp and always converts with it.

namespace mirelune {

struct ConvertOptions {
  int MasSpeed = 50;         // message speed: milliseconds per display unit, 0 to 200
  bool QTag = false;         // the lyrics header carries "\_q"
  bool NomalWait = false;    // waits as «\w» and a digit; clear: «\_w[» milliseconds «]»
  bool CTT = true;           // correct the time tags before the forward conversion
  bool TagNW = true;         // no-wait tags take no display time
  bool ReverseMode = false;  // explode script lines into time-tagged elements
  bool OmakeMode = false;    // segment plain lyrics into pieces; wins over ReverseMode
  bool CatchUp = true;       // a late line's delay is taken out of the next waits of its block
};

}  // namespace mirelune
