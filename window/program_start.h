#pragma once
// What `mirelune` does with its command line and environment before the toolkit starts.
// The toolkit aborts with advice to reinstall when it has no display to open the window
// on; a server, a container or an SSH session deserves one line that names the problem.

#include <string>
#include <string_view>
#include <vector>

namespace mirelune {

enum class Start { OpenWindow, ShowHelp, ShowVersion, NoDisplay };

// The environment the start depends on: QT_QPA_PLATFORM, and whether DISPLAY or WAYLAND_DISPLAY is set.
struct StartEnvironment {
  std::string_view platform;
  bool hasDisplay = false;
};

// --help or --version anywhere before "--" comes first; then a window system that needs a
// display (X11 or Wayland, the default ones) with none set or given by -display means
// there is nothing to open the window on. Qt's own options are left for Qt to read.
Start StartFor(const std::vector<std::string_view>& arguments, const StartEnvironment& environment);

// The texts the program prints, each ending in a line break.
std::string_view HelpText();
std::string VersionText();
std::string NoDisplayMessage();
std::string CannotOpenMessage(std::string_view reason);
std::string UnexpectedArgumentMessage(std::string_view argument);

}  // namespace mirelune
