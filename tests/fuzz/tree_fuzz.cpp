// Fuzzes the reader of strategy trees on text of any content. Whatever it is given, it takes a
// tree or says in one line why not; a tree it takes is one that finds every secret, and written
// out it reads back as the same text.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "tools/lab/strategy_tree.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view input, const std::string& detail) {
  std::fprintf(stderr, "%s\ninput: %.*s\n%s\n", what, static_cast<int>(input.size()), input.data(),
               detail.c_str());
  std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  StrategyTree tree;
  TreeFigures figures;
  const std::string problem = ParseTreeJson(text, tree, figures);
  if (!problem.empty()) {
    if (problem.find('\n') != std::string::npos)
      Fail("a refusal of more than a line", text, problem);
    if (problem.rfind("not ", 0) != 0)
      Fail("a refusal that does not say what it is not", text, problem);
    return 0;
  }
  TreeFigures checked;
  if (const std::string again = CheckTree(tree, checked); !again.empty()) {
    Fail("a tree taken that does not check", text, again);
  }
  if (checked.total != figures.total || checked.secrets != figures.secrets) {
    Fail("a tree taken with figures of another", text, std::to_string(checked.total));
  }
  const std::string written = TreeJson(tree, checked);
  StrategyTree back;
  TreeFigures backFigures;
  if (const std::string again = ParseTreeJson(written, back, backFigures); !again.empty()) {
    Fail("a tree written that does not read back", text, again);
  }
  if (TreeJson(back, backFigures) != written)
    Fail("a tree that reads back otherwise", text, written);
  return 0;
}
