// The command line of vorlen-kesh.
#include "shell/options.h"

#include "platform/quoted.h"

namespace {

// A whole number from 1 to MaxScale, written with digits only (leading zeros or not).
bool ParseScale(std::string_view text, int& scale) {
  if (text.empty()) return false;
  int value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
    if (value > MaxScale) return false;
  }
  if (value < 1) return false;
  scale = value;
  return true;
}

CommandLine Refused(std::string message) {
  CommandLine refused;
  refused.action = CommandLine::Action::Refuse;
  refused.error = "vorlen-kesh: " + std::move(message);
  return refused;
}

}  // namespace

CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  const std::string scaleRange = "a whole number from 1 to " + std::to_string(MaxScale);
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--") {
      // The end of the options: every word after it goes to the game as it is.
      line.gameArgs.insert(line.gameArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                           args.end());
      break;
    }
    if (arg == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    if (arg == "--fullscreen") {
      line.fullscreen = true;
    } else if (arg == "--mute") {
      line.mute = true;
    } else if (arg == "--scale" || arg.starts_with("--scale=")) {
      std::string value;
      if (arg == "--scale") {
        if (i + 1 == args.size()) return Refused("--scale needs " + scaleRange);
        value = args[++i];
      } else {
        value = arg.substr(8);
      }
      if (!ParseScale(value, line.scale)) {
        return Refused("--scale needs " + scaleRange + ", not " + Quoted(value));
      }
    } else {
      // The game's own words, and anything else, which it ignores.
      line.gameArgs.push_back(arg);
    }
  }
  return line;
}

std::string UsageText() {
  return "Usage: vorlen-kesh [OPTION]... [WORD]...\n"
         "The Ultimate Vorlen Kesh: the code-breaking game of coloured pegs, in a window.\n"
         "\n"
         "  --fullscreen   start on the whole screen (F11 or Alt+Enter switches back and forth)\n"
         "  --scale N      show each pixel of the game as N x N pixels, N from 1 to 16\n"
         "                 (default: the largest that fits the desktop)\n"
         "  --mute         no sound\n"
         "  --help         print this help and end\n"
         "  --version      print the version and end\n"
         "  --             every word after it goes to the game, options or not\n"
         "\n"
         "Keys in the window:\n"
         "  F11, Alt+Enter switch between the window and the whole screen\n"
         "  Ctrl+F10       let the mouse pointer leave the window (a press in the window takes\n"
         "                 it back; otherwise it is held where the game's cursor can go)\n"
         "  F12            save a picture of the screen in the pictures folder (XDG_PICTURES_DIR,\n"
         "                 else ~/Pictures) and say where on stderr\n"
         "\n"
         "Words for the game:\n"
         "  introoff       no intro screen and no intro tune\n"
         "  mintrooff      the intro screen without its tune\n"
         "  endoff         no end screen and no end tune\n"
         "  mendoff        the end screen without its tune\n"
         "\n"
         "Closing the window, Ctrl+C or SIGTERM end the game at once, with exit status 1.\n";
}

std::string VersionLine() {
  // The version is the project's, given by the build.
  return "The Ultimate Vorlen Kesh " VK_VERSION;
}
