#pragma once
// How the command line's messages show what the user wrote.

#include <string>
#include <string_view>

namespace mirelune::cli {

// `s` between single quotes, as every message shows an argument: 'srt'.
inline std::string Quoted(std::string_view s) { return "'" + std::string(s) + "'"; }

}  // namespace mirelune::cli
