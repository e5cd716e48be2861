/*
 * Decides from the command line and the environment whether to show help, show the version, refuse
 * for lack of a display, or open the window, and builds the texts the program prints. StartFor
 * scans the arguments up to "--" and returns at the first --help or --version. Along the way,
 * -platform replaces the environment's platform and -display counts as a display; each takes the
 * next argument only when there is one. NeedsDisplay then judges the platform that results.
 */
#include "window/program_start.h"

#include "mirelune_version.h"

namespace mirelune {

namespace {

// Qt reads "-platform" and "-display" with one dash or two.
bool IsQtOption(std::string_view argument, std::string_view name) {
  // One leading dash is dropped so that "--platform" compares like "-platform"; "---platform"
  // becomes "--platform" and fails the size check.
  if (argument.starts_with("--")) argument.remove_prefix(1);
  // Example: "-display" against "display" has size 8 = 7 + 1, a leading '-', and the rest matches.
  return argument.size() == name.size() + 1 && argument.front() == '-' && argument.substr(1) == name;
}

// Whether a platform such as "wayland;xcb" or "xcb:nograb" opens windows on a display
// only. Qt tries each of a list in turn, so one that needs none is enough.
bool NeedsDisplay(std::string_view platforms) {
  if (platforms.empty()) return true;  // Qt's default on this system is X11 or Wayland
  while (!platforms.empty()) {
    const std::size_t end = platforms.find(';');
    std::string_view platform = platforms.substr(0, end);
    // Text after a colon, as in "xcb:nograb", is cut off before the name is compared.
    platform = platform.substr(0, platform.find(':'));
    // Example: in "offscreen;xcb" the first entry needs no display, so the answer is false at
    // once.
    if (platform != "xcb" && !platform.starts_with("wayland")) return false;
    // When no ';' remains, the whole rest is dropped and the loop ends.
    platforms.remove_prefix(end == std::string_view::npos ? platforms.size() : end + 1);
  }
  return true;
}

}  // namespace

Start StartFor(const std::vector<std::string_view>& arguments, const StartEnvironment& environment) {
  std::string_view platform = environment.platform;
  bool hasDisplay = environment.hasDisplay;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--") break;
    if (argument == "--help") return Start::ShowHelp;
    if (argument == "--version") return Start::ShowVersion;
    // A trailing -platform or -display with no value changes nothing here.
    const bool hasValue = i + 1 < arguments.size();
    // Advancing i skips the value, so a value such as "--help" is never read as an option.
    if (IsQtOption(argument, "platform") && hasValue) platform = arguments[++i];
    if (IsQtOption(argument, "display") && hasValue) {
      hasDisplay = true;
      ++i;
    }
  }
  // Example: an empty platform, no DISPLAY and no -display gives NoDisplay; "-platform offscreen"
  // gives OpenWindow.
  return NeedsDisplay(platform) && !hasDisplay ? Start::NoDisplay : Start::OpenWindow;
}

std::string_view HelpText() {
  return "Usage: mirelune [toolkit options]\n"
         "Open the Mirelune window: paste time-tagged lyrics into the upper box, press the\n"
         "convert button, and copy the SakuraScript from the lower box, or back again.\n"
         "The window opens no files; mirelune-convert converts files and standard input\n"
         "on the command line with the same settings.\n"
         "\n"
         "Options:\n"
         "  --help       show this help and exit\n"
         "  --version    show the version and exit\n"
         "Qt's own options, such as -style NAME, -platform NAME and -display DISPLAY,\n"
         "are passed to Qt.\n"
         "\n"
         "Exit status: 0 the window was closed; 1 no display to open it on; 2 an argument\n"
         "the window does not take.\n";
}

std::string VersionText() { return std::string("mirelune ") + kMireluneVersion + "\n"; }

std::string NoDisplayMessage() {
  return "mirelune: no display to open the window on (neither DISPLAY nor WAYLAND_DISPLAY is set); "
         "mirelune-convert converts without one\n";
}

std::string CannotOpenMessage(std::string_view reason) {
  return "mirelune: cannot open the window: " + std::string(reason) + "; mirelune-convert converts without one\n";
}

std::string UnexpectedArgumentMessage(std::string_view argument) {
  return "mirelune: unexpected argument '" + std::string(argument) +
         "': the window opens no files and takes no conversion options; use mirelune-convert for those\n";
}

}  // namespace mirelune
