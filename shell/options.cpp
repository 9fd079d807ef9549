// The command line of vorlen-kesh.
#include "shell/options.h"

#include "platform/quoted.h"

namespace {

// Starts from a fresh CommandLine, so the settings and words gathered before the bad option are
// dropped and only the action and the error differ from the defaults. The program's name is put in
// front here; callers pass just the rest of the sentence.
CommandLine Refused(std::string message) {
  CommandLine refused;
  refused.action = CommandLine::Action::Refuse;
  refused.error = "vorlen-kesh: " + std::move(message);
  return refused;
}

}  // namespace

// Reads the words once, left to right. The first help, version or refusal ends the pass, so
// "--help --screens=" gives Help while "--screens= --help" is refused. A repeated option
// overwrites its earlier value. The program's own name must not be in args: it would be taken for
// a word for the game.
CommandLine ParseCommandLine(const std::vector<std::string>& args) {
  CommandLine line;
  const std::string scaleRange =
      "a whole number from 1 to " + std::to_string(MaxScale) + " or auto";
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // With "--" as the last word, i + 1 equals args.size() and the range inserted is empty.
    if (arg == "--") {
      // The end of the options: every word after it goes to the game as it is.
      line.gameArgs.insert(line.gameArgs.end(), args.begin() + static_cast<std::ptrdiff_t>(i + 1),
                           args.end());
      break;
    }
    // Matches the whole word only: "--help=x" falls through to the game's words.
    if (arg == "--help") {
      line.action = CommandLine::Action::Help;
      return line;
    }
    if (arg == "--version") {
      line.action = CommandLine::Action::Version;
      return line;
    }
    // The value of an option that takes one: the next word, or what follows "=".
    std::string value;
    // Call this only once isOption has matched the same name: the substr counts on an "=" right
    // after it. For "--scale=3" the name has 7 characters, so the value starts at index 8.
    auto takeValue = [&](std::string_view name) {
      if (arg == name) {
        if (i + 1 == args.size()) return false;
        // Moving i on keeps the loop from reading the value again as a word of its own. The next
        // word is taken whatever it looks like: "--scale --mute" makes "--mute" the value.
        value = args[++i];
      } else {
        value = arg.substr(name.size() + 1);
      }
      return true;
    };
    // Requiring "=" after the name keeps a longer word such as "--scaleup" from passing for the
    // option; it goes to the game instead.
    auto isOption = [&](std::string_view name) {
      return arg == name ||
             (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
    };
    // One comparison serves both forms: the "--no-" form stores false, which can then count over
    // the settings file.
    if (arg == "--fullscreen" || arg == "--no-fullscreen") {
      line.settings.fullscreen = arg == "--fullscreen";
    } else if (arg == "--mute" || arg == "--no-mute") {
      line.settings.mute = arg == "--mute";
    } else if (arg == "--save") {
      line.save = true;
    } else if (isOption("--scale")) {
      if (!takeValue("--scale")) return Refused("--scale needs " + scaleRange);
      // Tested before ParseScale because "auto" is no number; the settings hold it as 0.
      if (value == "auto") {
        line.settings.scale = 0;
      } else if (const std::optional<int> scale = ParseScale(value)) {
        line.settings.scale = *scale;
      } else {
        return Refused("--scale needs " + scaleRange + ", not " + QuotedExcerpt(value));
      }
    } else if (isOption("--screens")) {
      // An empty path is refused because an empty screensPath means that the option was not given.
      if (!takeValue("--screens") || value.empty()) return Refused("--screens needs a file");
      line.screensPath = value;
    } else if (isOption("--filter")) {
      if (!takeValue("--filter")) return Refused("--filter needs whole or sharp");
      const std::optional<ScaleFilter> filter = ParseFilter(value);
      if (!filter) return Refused("--filter needs whole or sharp, not " + QuotedExcerpt(value));
      line.settings.filter = *filter;
    } else {
      // The game's own words, and anything else, which it ignores.
      line.gameArgs.push_back(arg);
    }
  }
  // The action is still Play here, since the other three return from inside the loop.
  return line;
}

// The scale's range and the defaults are written out by hand, so a change to MaxScale has to be
// repeated in this text.
std::string UsageText() {
  return "Usage: vorlen-kesh [OPTION]... [WORD]...\n"
         "The Ultimate Vorlen Kesh: the code-breaking game of coloured pegs, in a window.\n"
         "\n"
         "  --fullscreen     start on the whole screen (F11 or Alt+Enter switches)\n"
         "  --no-fullscreen  start in a window (the default)\n"
         "  --scale N        show each pixel of the game as N x N pixels, N from 1 to 16,\n"
         "                   or auto (the default): the largest that fits the desktop\n"
         "  --filter F       how the picture fills a screen that is no whole multiple of\n"
         "                   it: whole (the default): crisp pixels, the largest whole\n"
         "                   multiple that fits, on black; sharp: fills the screen,\n"
         "                   slightly soft\n"
         "  --mute           no sound\n"
         "  --no-mute        sound (the default)\n"
         "  --save           keep the options of this command line in the settings file\n"
         "                   for the next times too, then play\n"
         "  --screens FILE   write to FILE a line as each screen is shown (\"screen menu\")\n"
         "                   and as the picture takes its place in the window (\"picture\n"
         "                   X Y WIDTH HEIGHT\"), for tools that drive the window\n"
         "  --help           print this help and end\n"
         "  --version        print the version and end\n"
         "  --               every word after it goes to the game, options or not\n"
         "\n"
         "The settings are kept in $XDG_CONFIG_HOME/vorlen-kesh/settings.ini (by default\n"
         "~/.config/vorlen-kesh/settings.ini). The options above count over them for this\n"
         "run only, or from now on with --save. What F11 and Alt+Enter choose is kept too.\n"
         "\n"
         "Keys in the window:\n"
         "  F11, Alt+Enter   switch between the window and the whole screen (and keep it)\n"
         "  Ctrl+F10         let the mouse pointer leave the window; a press in the window\n"
         "                   takes it back (else it is held where the game's cursor goes)\n"
         "  F12              save a picture of the screen in the pictures folder\n"
         "                   (XDG_PICTURES_DIR, else ~/Pictures) and say where on stderr\n"
         "\n"
         "Words for the game:\n"
         "  introoff         no intro screen and no intro tune\n"
         "  mintrooff        the intro screen without its tune\n"
         "  endoff           no end screen and no end tune\n"
         "  mendoff          the end screen without its tune\n"
         "\n"
         "Closing the window, Ctrl+C or SIGTERM end the game at once, with exit status 1.\n";
}

// VK_VERSION has to be a string literal: the compiler joins it to the one before it.
std::string VersionLine() {
  // The version is the project's, given by the build.
  return "The Ultimate Vorlen Kesh " VK_VERSION;
}
