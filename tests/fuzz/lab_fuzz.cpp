// Fuzzes the lab tool's command line, every command of it, on arguments of any content and length
// (the input split at its NUL bytes). Whatever it is given, the tool ends with one of its own
// statuses: 0 with its output and nothing on stderr, 3 with the one line of no possible code, 2
// with one line on stderr that is short, printable and says nothing on stdout. It never ends
// with an internal error, and huge numbers are refused, never wrapped.
//
// Command lines that would play long (many games, large sizes, every secret, a reference
// strategy or the optimal search beyond small sizes) are left out, so that each input stays
// quick; their numbers are refused or taken as the small ones are. So are those that write a
// strategy tree: the fuzzer makes no files. Plots go to a folder of the target's own: a --plot
// whose file name holds a slash is left out, and a plot written is removed again.
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "platform/quoted.h"
#include "tools/lab/lab.h"
#include "words.h"

namespace {

using Words = std::vector<std::string>;

[[noreturn]] void Fail(const char* what, const Words& args, const std::string& out,
                       const std::string& err) {
  std::fprintf(stderr, "%s, with %zu words:", what, args.size());
  for (const std::string& arg : args) std::fprintf(stderr, " [%s]", arg.c_str());
  std::fprintf(stderr, "\nstdout: %s\nstderr: %s\n", out.c_str(), err.c_str());
  std::abort();
}

// Whether the value of one of these options asks for more than a quick run: many games, a large
// size, and every secret or a reference strategy on more than small sizes.
bool Long(const Words& args) {
  bool everySecret = false;
  bool reference = false;
  std::int64_t largest = 0;
  bool sized = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& word = args[i];
    everySecret = everySecret || word == "--all";
    if (word == "--tree") return true;
    for (const char* name : {"minimax", "parts", "entropy", "optimal"}) {
      reference = reference || word.find(name) != std::string::npos;
    }
    if (i + 1 == args.size()) break;
    const std::string& text = args[i + 1];
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc{} || end != text.data() + text.size()) continue;
    if ((word == "--games" && value > 20) ||
        ((word == "--holes" || word == "--colours") && value > 6)) {
      return true;
    }
    if (word == "--holes" || word == "--colours") {
      largest = std::max(largest, value);
      sized = true;
    }
  }
  return (everySecret || reference) && (!sized || largest > 4);
}

// The file names of --plot, or nothing when one would leave the target's folder.
std::optional<Words> PlotFiles(const Words& args) {
  Words files;
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] != "--plot") continue;
    if (args[i + 1].find('/') != std::string::npos) return std::nullopt;
    files.push_back(args[i + 1]);
  }
  return files;
}

// The folder of the plots, made at the start in the temporary folder and removed, empty, at the
// end.
std::string plotFolder;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  plotFolder = (std::filesystem::temp_directory_path() / "vorlen-kesh-lab-fuzz-XXXXXX").string();
  if (mkdtemp(plotFolder.data()) == nullptr || chdir(plotFolder.c_str()) != 0) {
    std::perror("a folder for the plots");
    std::abort();
  }
  std::atexit([] { rmdir(plotFolder.c_str()); });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const Words args = WordsOf(data, size);
  if (Long(args)) return 0;
  const std::optional<Words> plots = PlotFiles(args);
  if (!plots) return 0;

  std::ostringstream out;
  std::ostringstream err;
  const int status = LabMain(args, out, err);
  for (const std::string& file : *plots) std::remove(file.c_str());
  const std::string said = out.str();
  const std::string complaint = err.str();
  switch (status) {
    case LabOk:
      if (!complaint.empty()) Fail("a success with words on stderr", args, said, complaint);
      break;
    case LabNoPossibleCode:
      if (said != "There is not a possible code !!\n" || !complaint.empty()) {
        Fail("no possible code, told otherwise", args, said, complaint);
      }
      break;
    case LabBadInput: {
      if (!said.empty()) Fail("a refusal that wrote on stdout", args, said, complaint);
      if (complaint.rfind("vorlen-kesh-lab: ", 0) != 0 || complaint.back() != '\n') {
        Fail("a refusal not in one line of the tool's", args, said, complaint);
      }
      for (std::size_t i = 0; i + 1 < complaint.size(); ++i) {
        const auto byte = static_cast<unsigned char>(complaint[i]);
        if (byte < 0x20 || byte == 0x7f)
          Fail("a control character in a refusal", args, said, complaint);
      }
      // A sentence and at most two of the user's words, cut short and escaped.
      if (complaint.size() > 200 + 2 * (4 * ExcerptBytes + 5)) {
        Fail("a refusal out of all proportion", args, said, complaint);
      }
      break;
    }
    default:
      Fail("an exit status that is not the tool's", args, said, complaint);
  }
  return 0;
}
