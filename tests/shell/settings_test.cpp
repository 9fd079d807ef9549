// The settings that last, as text: the file read (good files, every kind of damage), written and
// read back, where it is, and how the command line meets it.
#include "shell/settings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Problems = std::vector<SettingsProblem>;

constexpr ScaleFilter Sharp = ScaleFilter::Sharp;

TEST(ParseSettings, GoodFiles) {
  // `expected` names only what differs from the defaults, and scale 0 is how auto is stored. Some
  // literals are split in two because a hex escape takes in every hex digit that follows: "\x9fe"
  // would be one escape, and so would "\xBFf" after a byte order mark. The longest text has 10
  // bytes for "mute=true\n", `MaxSettingsBytes` - 11 of '#' and one line end, which is exactly the
  // limit.
  const struct {
    const char* what;
    std::string text;
    Settings expected;
  } cases[] = {
      {"empty", "", {}},
      {"only comments and blanks", "# a\n; b\n\n   \n\t# c\n", {}},
      {"every key",
       "[window]\nfullscreen=true\nscale=3\nfilter=sharp\nmute=true\n",
       {true, 3, Sharp, true}},
      {"the defaults written out", "[window]\nfullscreen=false\nscale=auto\nfilter=whole\n", {}},
      {"blanks around keys, values and the section",
       "  [ window ]  \n\t fullscreen \t=  true \nscale= 16\n",
       {.fullscreen = true, .scale = 16}},
      {"CR LF line ends, no line end at the last",
       "[window]\r\nmute=true\r\nscale=2",
       {.scale = 2, .mute = true}},
      {"comments after values and sections",
       "[window] # mine\nscale=0      # or auto\nfilter=sharp;smooth\nmute=true#\n",
       {.filter = Sharp, .mute = true}},
      {"scale 0, 00 and auto are the largest that fits", "scale=5\nscale=00\n", {}},
      {"leading zeros", "scale=0007\n", {.scale = 7}},
      {"lines before any section are the window's", "mute=true\n", {.mute = true}},
      {"the later line of a key counts", "scale=2\nmute=true\nscale=4\nmute=false\n", {.scale = 4}},
      {"unknown keys and other sections are left alone",
       "[window]\nvolume=11\nfullscreen=true\n[sound]\nmute=true\nscale=banana\nx\n"
       "[window]\nscale=2\n",
       {.fullscreen = true, .scale = 2}},
      {"letters beyond ASCII in comments and unknown keys",
       "# Einstellungen f\xc3\xbcr das Spiel\ngr\xc3\xb6\xc3\x9f"
       "e=1\nmute=true\n",
       {.mute = true}},
      {"a byte order mark before the first line",
       "\xEF\xBB\xBF"
       "fullscreen=true\nmute=true\n",
       {.fullscreen = true, .mute = true}},
      {"a byte order mark before the section", "\xEF\xBB\xBF[window]\nscale=2\n", {.scale = 2}},
      {"as long as a file may be",
       "mute=true\n" + std::string(MaxSettingsBytes - 11, '#') + "\n",
       {.mute = true}},
  };
  for (const auto& c : cases) {
    const ParsedSettings parsed = ParseSettings(c.text);
    EXPECT_EQ(parsed.settings, c.expected) << c.what;
    // The first problem is read for the message only when the lists differ, so there is one to
    // read.
    EXPECT_EQ(parsed.problems, Problems{}) << c.what << ": " << parsed.problems.front().what;
  }
}

TEST(ParseSettings, EveryKindOfDamage) {
  // A bad value is shown up to 40 bytes. With 39 x's before a character of two bytes, a cut at 40
  // would split it, so 39 are shown. In the NUL row the length of 19 is given so that the literal
  // does not end at the NUL: 10 bytes for "mute=true\n" and 7 for "scale=2" make it byte 18. In
  // "scale= 3x" the blank goes before the value is judged, so the line shows "3x".
  const struct {
    const char* what;
    std::string text;
    Settings expected;
    Problems problems;
  } cases[] = {
      // A bad line is left out; the lines around it count.
      {"a bad flag",
       "scale=3\nfullscreen=ture\nmute=true\n",
       {.scale = 3, .mute = true},
       {{2, "fullscreen is \"ture\", not true or false"}}},
      {"letter case counts", "mute=True\n", {}, {{1, "mute is \"True\", not true or false"}}},
      {"a bad line keeps an earlier good one",
       "scale=5\nscale=17\n",
       {.scale = 5},
       {{2, "scale is \"17\", not auto or a whole number from 1 to 16"}}},
      {"scales out of range or not whole numbers",
       "scale=-1\nscale=2.5\nscale=\nscale=99999999999999999999\nscale= 3x\nscale=+2\n",
       {},
       {{1, "scale is \"-1\", not auto or a whole number from 1 to 16"},
        {2, "scale is \"2.5\", not auto or a whole number from 1 to 16"},
        {3, "scale is \"\", not auto or a whole number from 1 to 16"},
        {4, "scale is \"99999999999999999999\", not auto or a whole number from 1 to 16"},
        {5, "scale is \"3x\", not auto or a whole number from 1 to 16"},
        {6, "scale is \"+2\", not auto or a whole number from 1 to 16"}}},
      {"a bad filter",
       "filter=smooth\nfilter=\n",
       {},
       {{1, "filter is \"smooth\", not whole or sharp"},
        {2, "filter is \"\", not whole or sharp"}}},
      {"lines that are no key=value",
       "fullscreen\n=true\n  = \n[window\nwindow]\nmute=true\n",
       {.mute = true},
       {{1, "\"fullscreen\" is not key=value"},
        {2, "\"=true\" is not key=value"},
        {3, "\"=\" is not key=value"},
        {4, "\"[window\" is not a section like [window]"},
        {5, "\"window]\" is not key=value"}}},
      {"a long bad value is shown cut short",
       "filter=" + std::string(10000, 'x') + "\n",
       {},
       {{1, "filter is \"" + std::string(40, 'x') + "\"..., not whole or sharp"}}},
      {"cut short, but not inside a character",
       "filter=" + std::string(39, 'x') + "\xc3\xa9yyy\n",
       {},
       {{1, "filter is \"" + std::string(39, 'x') + "\"..., not whole or sharp"}}},
      // A file that is not text, or too long, is not read at all: its lines are not to be trusted.
      {"a NUL byte",
       std::string("mute=true\nscale=2\0\n", 19),
       {},
       {{0, "not a text file (byte 18 is a control character)"}}},
      {"binary junk",
       "\x7f"
       "ELF\x02\x01\x01\x00mute=true",
       {},
       {{0, "not a text file (byte 1 is a control character)"}}},
      {"an escape sequence",
       "mute=true\n\x1b[2J\n",
       {},
       {{0, "not a text file (byte 11 is a control character)"}}},
      {"too long",
       "mute=true\n" + std::string(MaxSettingsBytes, '\n'),
       {},
       {{0, "longer than 65536 bytes"}}},
  };
  for (const auto& c : cases) {
    const ParsedSettings parsed = ParseSettings(c.text);
    EXPECT_EQ(parsed.settings, c.expected) << c.what;
    // Must stop the test when the counts differ, because the loop below uses one index for both
    // lists.
    ASSERT_EQ(parsed.problems.size(), c.problems.size()) << c.what;
    for (std::size_t i = 0; i < c.problems.size(); ++i) {
      EXPECT_EQ(parsed.problems[i], c.problems[i])
          << c.what << ": line " << parsed.problems[i].line << ": " << parsed.problems[i].what;
    }
  }
}

TEST(SettingsProblemsLine, OneLineThatNamesTheFileAndWhatIsWrong) {
  const std::string path = "/home/u/.config/vorlen-kesh/settings.ini";
  const struct {
    std::string path;
    Problems problems;
    std::string expected;
  } cases[] = {
      {path, {}, ""},
      {path,
       {{0, "longer than 65536 bytes"}},
       "vorlen-kesh: " + path + ": longer than 65536 bytes; the default settings are used"},
      {path,
       {{3, "mute is \"yes\", not true or false"}},
       "vorlen-kesh: " + path +
           ": line 3: mute is \"yes\", not true or false; the line is left out"},
      {path,
       {{3, "x"}, {4, "y"}, {9, "z"}},
       "vorlen-kesh: " + path + ": line 3: x (and 2 more bad lines); they are left out"},
      {"/home/a\nb/settings.ini",
       {{0, "w"}},
       "vorlen-kesh: \"/home/a\\x0ab/settings.ini\": w; the default settings are used"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsProblemsLine(c.path, c.problems), c.expected);
  }
}

// Tries every combination instead of samples: with a largest scale of 16 that is 2 * 17 * 2 * 2 =
// 136 settings. FormatSettings and ParseSettings must agree on each of them, so a change to the
// text that one writes needs the same change in the other.
TEST(FormatSettings, EverySettingReadsBackAsWritten) {
  std::vector<Settings> all;
  for (const bool fullscreen : {false, true}) {
    // Starts at 0, the stored form of auto, which has to survive the trip like the numbers do.
    for (int scale = 0; scale <= MaxScale; ++scale) {
      for (const ScaleFilter filter : {ScaleFilter::Whole, Sharp}) {
        for (const bool mute : {false, true}) all.push_back({fullscreen, scale, filter, mute});
      }
    }
  }
  for (const Settings& settings : all) {
    const std::string text = FormatSettings(settings);
    const ParsedSettings parsed = ParseSettings(text);
    EXPECT_EQ(parsed.settings, settings) << text;
    EXPECT_TRUE(parsed.problems.empty()) << text;
    // It says what it is, and that it is the game's own.
    EXPECT_TRUE(text.starts_with("# The Ultimate Vorlen Kesh")) << text;
    // The line ends on both sides make sure that the section stands on a line of its own and is
    // not just mentioned in a comment.
    EXPECT_NE(text.find("\n[window]\n"), std::string::npos) << text;
  }
  // 0 is written as the word auto, though the parser would take the number as well.
  EXPECT_NE(FormatSettings({}).find("\nscale=auto\n"), std::string::npos);
  EXPECT_NE(FormatSettings({.scale = 3}).find("\nscale=3\n"), std::string::npos);
}

TEST(Merged, TheCommandLineOverTheFile) {
  // No value here is a default, so a row shows both what was replaced and what came through from
  // the file.
  const Settings file = {true, 3, Sharp, true};
  // A SettingsChoice tells "not given" from "given as the default": `.fullscreen = false` and
  // `.scale = 0` must replace the file's true and 3, while a field left out keeps the file's
  // value.
  const struct {
    SettingsChoice given;
    Settings expected;
  } cases[] = {
      {{}, file},
      {{.fullscreen = false}, {false, 3, Sharp, true}},
      {{.scale = 0}, {true, 0, Sharp, true}},
      {{.filter = ScaleFilter::Whole, .mute = false}, {true, 3, ScaleFilter::Whole, false}},
      {{false, 1, ScaleFilter::Whole, false}, {false, 1, ScaleFilter::Whole, false}},
  };
  for (const auto& c : cases) EXPECT_EQ(Merged(file, c.given), c.expected);
  EXPECT_EQ(Merged({}, {.mute = true}), (Settings{.mute = true}));
}

// SettingsPath and SettingsHome get the same two variables and must agree on which one counts. An
// absolute XDG_CONFIG_HOME wins, and then no folder has to be there beforehand. Otherwise an
// absolute HOME is used and must exist, and without either both give nothing.
TEST(SettingsPath, FromXdgConfigHomeOrHome) {
  const std::optional<std::string> unset;
  // Slashes at the end are dropped, so "/cfg//" gives "/cfg/vorlen-kesh/settings.ini", but a lone
  // "/" stays the root. "~/cfg" counts as relative, since it does not begin with a slash and the
  // tilde is not expanded.
  const struct {
    std::optional<std::string> home;
    std::optional<std::string> configHome;
    std::optional<std::string> expected;
    // The folder that must be there already: the home, which is never made.
    std::optional<std::string> mustExist;
  } cases[] = {
      {"/home/u", unset, "/home/u/.config/vorlen-kesh/settings.ini", "/home/u"},
      {"/home/u", "/cfg", "/cfg/vorlen-kesh/settings.ini", unset},
      {"/home/u/", "/cfg//", "/cfg/vorlen-kesh/settings.ini", unset},
      {"/home/u//", unset, "/home/u/.config/vorlen-kesh/settings.ini", "/home/u"},
      // An empty or relative XDG_CONFIG_HOME is not one.
      {"/home/u", "", "/home/u/.config/vorlen-kesh/settings.ini", "/home/u"},
      {"/home/u", "cfg", "/home/u/.config/vorlen-kesh/settings.ini", "/home/u"},
      {"/home/u", "~/cfg", "/home/u/.config/vorlen-kesh/settings.ini", "/home/u"},
      {"/", unset, "/.config/vorlen-kesh/settings.ini", "/"},
      {"/home/u", "/", "/vorlen-kesh/settings.ini", unset},
      // Without HOME, an absolute XDG_CONFIG_HOME still names it.
      {unset, "/cfg", "/cfg/vorlen-kesh/settings.ini", unset},
      {"", "/cfg", "/cfg/vorlen-kesh/settings.ini", unset},
      // Nowhere: no settings file at all.
      {unset, unset, unset, unset},
      {"", "", unset, unset},
      {"home/u", unset, unset, unset},
      {"relative", "also-relative", unset, unset},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(SettingsPath(c.home, c.configHome), c.expected)
        << c.home.value_or("(unset)") << " " << c.configHome.value_or("(unset)");
    // Checked beside the path for each row: a home named where XDG_CONFIG_HOME was used would make
    // a write refuse for a folder it does not need.
    EXPECT_EQ(SettingsHome(c.home, c.configHome), c.mustExist)
        << c.home.value_or("(unset)") << " " << c.configHome.value_or("(unset)");
  }
}

// Old files with such names are removed by a write, so a name taken wrongly could cost the user a
// file. A match is "settings.ini", a dot and six ASCII letters or digits, 19 bytes in all.
// "settings.iniXXa9kQ2" has that length too but no dot, "Xa9k-2" has six characters but one is a
// hyphen, and the byte \xc3 is no ASCII letter.
TEST(IsTemporarySettingsName, TheFileADotAndSixLettersOrDigits) {
  const std::pair<const char*, bool> cases[] = {
      {"settings.ini.Xa9kQ2", true},     {"settings.ini.000000", true},
      {"settings.ini", false},           {"settings.ini.Xa9kQ", false},
      {"settings.ini.Xa9kQ22", false},   {"settings.ini.Xa9k-2", false},
      {"settings.ini.bak", false},       {"settings.ini~", false},
      {"other.ini.Xa9kQ2", false},       {"settings.iniXXa9kQ2", false},
      {"settings.ini.Xa9kQ\xc3", false},
  };
  for (const auto& [name, temporary] : cases) {
    EXPECT_EQ(IsTemporarySettingsName(name, "settings.ini"), temporary) << name;
  }
}

}  // namespace
