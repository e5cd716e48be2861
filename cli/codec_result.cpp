/*
 * Maps each decoding problem to the short noun phrase that error messages insert after "because
 * of" or a similar lead-in.
 */
#include "cli/codec_result.h"

namespace mirelune::cli {

std::string_view DescribeDecodeProblem(DecodeProblem problem) {
  switch (problem) {
    case DecodeProblem::StrayContinuation: return "a continuation byte without a lead byte";
    case DecodeProblem::InvalidByte: return "a byte that is never part of UTF-8";
    case DecodeProblem::Truncated: return "a truncated sequence";
    case DecodeProblem::Overlong: return "an overlong form";
    case DecodeProblem::Surrogate: return "an encoded surrogate";
    case DecodeProblem::AboveUnicode: return "a value above U+10FFFF";
    case DecodeProblem::NoCharacter: return "a sequence that is no character of it";
  }
  // Reached only for a value outside the named enumerators, such as one cast from an integer; the
  // switch returns for each named one.
  return "an unknown problem";
}

}  // namespace mirelune::cli
