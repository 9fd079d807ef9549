// Strategy trees: checked by playing every secret, written and read as JSON.
#include "strategy_tree.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cstring>
#include <optional>
#include <stdexcept>

#include "platform/desktop/file_text.h"
#include "platform/quoted.h"
#include "whole_file.h"

// Turns strategy trees to and from JSON, proves that a tree finds every secret, and plays it.
// Reading runs in stages: the text becomes a Json value, TreeBuilder makes of it nodes held in one
// vector and linked by index, and CheckTree sends all secrets through them to fill the figures.
// Codes are kept as indexes in base `colours`, and answers as single numbers. Problems come back
// as text, empty when there is none. PlayTree needs a tree that CheckTree has accepted, since an
// answer without a branch makes it throw.
Code CodeOfIndex(std::int64_t index, int holes, int colours) {
  Code code;
  for (int i = holes; i >= 1; --i) {
    code[i] = static_cast<std::int8_t>(index % colours + 1);
    index /= colours;
  }
  return code;
}

// Position 1 is the most significant digit, so the indexes follow the natural order of the codes.
// With 4 holes and 6 colours, 1,1,2,3 runs through 0, 0, 1 and ends at 1 * 6 + 2 = 8.
std::int64_t IndexOfCode(const Code& code, int holes, int colours) {
  std::int64_t index = 0;
  for (int i = 1; i <= holes; ++i) index = index * colours + code[i] - 1;
  return index;
}

// Gives -1 when the answer has no branch, which no node can be mistaken for, as they count from 0.
// TreeBuilder finds repeated answers by it; the checker and PlayTree find their way on.
int StrategyTree::Next(int node, int answer) const {
  for (const auto& [a, next] : nodes[node].next) {
    if (a == answer) return next;
  }
  return -1;
}

namespace {

std::string CodeText(std::int64_t index, int holes, int colours) {
  const Code code = CodeOfIndex(index, holes, colours);
  std::string text;
  for (int i = 1; i <= holes; ++i) text += (i > 1 ? "," : "") + std::to_string(code[i]);
  return text;
}

// Undoes the packing of an answer as blacks * (holes + 1) + whites: with 4 holes, 7 is 1 black and
// 2 whites, written "1,2".
std::string AnswerText(int answer, int holes) {
  return std::to_string(answer / (holes + 1)) + ',' + std::to_string(answer % (holes + 1));
}

// "after 1,1,2,3=1,0 2,2,1,4=0,2" or "at the first guess".
std::string Where(const std::vector<std::pair<int, int>>& path, int holes, int colours) {
  if (path.empty()) return "at the first guess";
  std::string text = "after";
  for (const auto& [guess, answer] : path) {
    text += ' ' + CodeText(guess, holes, colours) + '=' + AnswerText(answer, holes);
  }
  return text;
}

int Score(std::int64_t guess, std::int64_t secret, int holes, int colours) {
  const Answer answer =
      ScoreGuess(CodeOfIndex(guess, holes, colours), CodeOfIndex(secret, holes, colours), holes);
  return AnswerNumber(answer.blacks, answer.whites, holes);
}

// Plays all secrets together instead of one game for each: a node receives the secrets that reach
// it and splits them by the answer they give. `path` holds the guesses and answers that lead to
// the current node, for the messages.
struct Checker {
  const StrategyTree& tree;
  TreeFigures& figures;
  std::vector<std::pair<int, int>> path;

  // `secrets` are those still possible when this node's guess is made, and `depth` is that guess's
  // number, from 1. The first problem stops the whole walk, which leaves the figures partly
  // counted.
  std::string Check(int node, const std::vector<std::int64_t>& secrets, int depth) {
    const int holes = tree.holes;
    const int colours = tree.colours;
    const StrategyTree::Node& here = tree.nodes[node];
    const int win = AnswerNumber(holes, 0, holes);
    // Indexed by answer number. With 4 holes there are 25 slots and the win is slot 20; slots that
    // stand for no real answer stay empty.
    std::vector<std::vector<std::int64_t>> classes((holes + 1) * (holes + 1));
    for (const std::int64_t secret : secrets) {
      classes[Score(here.guess, secret, holes, colours)].push_back(secret);
    }
    // The secrets are distinct, so at most one, the guessed code itself, is here: it counts as one
    // game of `depth` tries.
    if (!classes[win].empty()) {
      figures.total += depth;
      ++figures.histogram[depth];
      figures.worst = std::max(figures.worst, depth);
    }
    // A branch that none of the remaining secrets can lead to is refused, so an accepted tree
    // holds no node that is never played.
    for (const auto& [answer, next] : here.next) {
      if (classes[answer].empty()) {
        return Where(path, holes, colours) + ": the answer " + AnswerText(answer, holes) + " to " +
               CodeText(here.guess, holes, colours) + " cannot occur";
      }
    }
    for (int answer = 0; answer < static_cast<int>(classes.size()); ++answer) {
      if (answer == win || classes[answer].empty()) continue;
      const int next = tree.Next(node, answer);
      // Added before a missing branch is reported, so that the message ends with the answer that
      // no guess follows. It is taken off only on success, as a problem ends the walk.
      path.emplace_back(here.guess, answer);
      if (next < 0) {
        return "the secret " + CodeText(classes[answer][0], holes, colours) +
               " is never found: " + Where(path, holes, colours) + " no guess follows";
      }
      std::string problem = Check(next, classes[answer], depth + 1);
      if (!problem.empty()) return problem;
      path.pop_back();
    }
    return "";
  }
};

// A JSON value, as far as a tree file needs: objects keep their keys in order.
struct Json {
  enum Kind { Null, Bool, Number, String, Array, Object } kind = Null;
  std::string text;  // a string's value, or a number as written
  std::vector<Json> items;
  // An object's keys in order, and the value of each.
  std::vector<std::string> keys;
  std::vector<Json> values;
};

// Nesting deeper than this is refused: no tree needs it, and the reader recurses.
constexpr int MaxJsonDepth = 256;

// A recursive descent over the text, with at_ at the next unread character. Fail throws from any
// depth and only Read catches it, so the steps between pass no errors on. The text is held as a
// view and must outlive the reader.
class JsonReader {
 public:
  explicit JsonReader(std::string_view text) : text_(text) {}

  // Reads the whole text as one value; gives "" or what is wrong.
  std::string Read(Json& value) {
    try {
      Space();
      value = Value(0);
      Space();
      if (at_ != text_.size()) Fail("more after the end of the value");
    } catch (const std::runtime_error& error) {
      return error.what();
    }
    return "";
  }

 private:
  // The place is worked out only on failure, by counting the newlines before at_. Columns count
  // bytes from 1.
  [[noreturn]] void Fail(const std::string& what) {
    int line = 1;
    int column = 1;
    for (std::size_t i = 0; i < at_ && i < text_.size(); ++i) {
      if (text_[i] == '\n') {
        ++line;
        column = 1;
      } else {
        ++column;
      }
    }
    throw std::runtime_error("not JSON: " + what + " at line " + std::to_string(line) +
                             ", column " + std::to_string(column));
  }

  void Space() {
    while (at_ < text_.size() &&
           (text_[at_] == ' ' || text_[at_] == '\n' || text_[at_] == '\r' || text_[at_] == '\t')) {
      ++at_;
    }
  }

  bool Take(char c) {
    if (at_ < text_.size() && text_[at_] == c) {
      ++at_;
      return true;
    }
    return false;
  }

  // At the end of the text substr gives a shorter piece, so a cut-off word such as "tru" compares
  // unequal and fails.
  void Word(std::string_view word) {
    if (text_.substr(at_, word.size()) != word) Fail("an unknown word");
    at_ += word.size();
  }

  // Expects at_ past any white space and leaves it just after the value. `depth` is 0 for the
  // outermost value and grows by one inside each object or array, which is how the limit bounds
  // the recursion.
  Json Value(int depth) {
    if (depth > MaxJsonDepth) Fail("nesting deeper than " + std::to_string(MaxJsonDepth));
    if (at_ >= text_.size()) Fail("the text ends where a value was expected");
    Json value;
    const char c = text_[at_];
    if (c == '{') {
      ++at_;
      value.kind = Json::Object;
      Space();
      // An object may close here only when it is empty: after a comma the loop insists on a key,
      // so {"a":1,} is refused.
      if (Take('}')) return value;
      for (;;) {
        Space();
        if (at_ >= text_.size() || text_[at_] != '"') Fail("a key was expected");
        std::string key = StringText();
        Space();
        if (!Take(':')) Fail("':' was expected");
        Space();
        value.keys.push_back(std::move(key));
        value.values.push_back(Value(depth + 1));
        Space();
        if (Take('}')) return value;
        if (!Take(',')) Fail("',' or '}' was expected");
      }
    }
    if (c == '[') {
      ++at_;
      value.kind = Json::Array;
      Space();
      if (Take(']')) return value;
      for (;;) {
        Space();
        value.items.push_back(Value(depth + 1));
        Space();
        if (Take(']')) return value;
        if (!Take(',')) Fail("',' or ']' was expected");
      }
    }
    if (c == '"') {
      value.kind = Json::String;
      value.text = StringText();
      return value;
    }
    if (c == 't' || c == 'f') {
      value.kind = Json::Bool;
      value.text = c == 't' ? "true" : "false";
      Word(value.text);
      return value;
    }
    // The kind needs no setting, since a new Json starts as Null.
    if (c == 'n') {
      Word("null");
      return value;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      value.kind = Json::Number;
      const std::size_t from = at_;
      Take('-');
      // A leading 0 stands alone: of 012 only the 0 is taken, and the caller then fails on the 12,
      // where it wants a separator, a closing bracket or the end.
      if (Take('0')) {
      } else if (!Digits()) {
        Fail("a number was expected");
      }
      if (Take('.') && !Digits()) Fail("digits were expected after '.'");
      if (Take('e') || Take('E')) {
        if (!Take('+')) Take('-');
        if (!Digits()) Fail("digits were expected in the exponent");
      }
      value.text = std::string(text_.substr(from, at_ - from));
      return value;
    }
    Fail("a value was expected");
  }

  bool Digits() {
    const std::size_t from = at_;
    while (at_ < text_.size() && text_[at_] >= '0' && text_[at_] <= '9') ++at_;
    return at_ > from;
  }

  // A string at the quote; escapes are kept as they are but for \" and \\, which no tree needs
  // otherwise: only the text's validity matters.
  std::string StringText() {
    ++at_;
    std::string result;
    for (;;) {
      if (at_ >= text_.size()) Fail("a string does not end");
      const char c = text_[at_++];
      if (c == '"') return result;
      // The cast matters where char is signed: bytes from 0x80 up, as in UTF-8 text, would
      // otherwise be negative and count as control characters.
      if (static_cast<unsigned char>(c) < 0x20) Fail("a control character inside a string");
      if (c != '\\') {
        result += c;
        continue;
      }
      if (at_ >= text_.size()) Fail("a string does not end");
      // A zero byte needs its own test below, because strchr also finds the terminator of the list
      // it searches.
      const char e = text_[at_++];
      if (e == 'u') {
        for (int i = 0; i < 4; ++i) {
          if (at_ >= text_.size() || !std::isxdigit(static_cast<unsigned char>(text_[at_]))) {
            Fail("\\u needs four hexadecimal digits");
          }
          ++at_;
        }
        result += '?';
      } else if (std::strchr("\"\\/bfnrt", e) != nullptr && e != '\0') {
        result += e == '"' || e == '\\' || e == '/' ? e : '?';
      } else {
        Fail("an unknown escape in a string");
      }
    }
  }

  std::string_view text_;
  std::size_t at_ = 0;
};

// The reader lets repeated keys through, and the first one wins here. The result points into
// `object` and lasts no longer than it does.
const Json* Member(const Json& object, std::string_view key) {
  for (std::size_t i = 0; i < object.keys.size(); ++i) {
    if (object.keys[i] == key) return &object.values[i];
  }
  return nullptr;
}

// The whole text must be one integer that fits 64 bits: 1296 passes, while 1296.0 and 1e3, though
// valid JSON, give nothing.
std::optional<std::int64_t> WholeNumber(const Json& value) {
  if (value.kind != Json::Number) return std::nullopt;
  std::int64_t number = 0;
  const char* end = value.text.data() + value.text.size();
  const auto [stop, error] = std::from_chars(value.text.data(), end, number);
  if (error != std::errc{} || stop != end) return std::nullopt;
  return number;
}

// Comma-separated whole numbers, each within low..high, exactly `count` of them.
std::optional<std::vector<int>> Numbers(std::string_view text, int count, int low, int high) {
  std::vector<int> numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    // For the last item `comma` is npos, and npos - start is still long enough for substr to take
    // all the rest.
    const std::string_view item = text.substr(start, comma - start);
    int number = 0;
    const auto [stop, error] = std::from_chars(item.data(), item.data() + item.size(), number);
    // from_chars skips no spaces and must stop exactly at the item's end, so "1, 2" is refused, as
    // are "1,,2" and a comma at the end.
    if (item.empty() || error != std::errc{} || stop != item.data() + item.size() || number < low ||
        number > high) {
      return std::nullopt;
    }
    numbers.push_back(number);
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  if (static_cast<int>(numbers.size()) != count) return std::nullopt;
  return numbers;
}

// Checks only the form of each node, its keys, guess and answers; whether the branches are enough
// to find every secret is left to CheckTree. The tree's holes and colours must be set first, since
// codes are read against them.
struct TreeBuilder {
  StrategyTree& tree;
  std::vector<std::pair<int, int>> path;

  // Adds the node of `value` and those below it; gives "" or what is wrong.
  std::string Add(const Json& value, int node) {
    const std::string where = Where(path, tree.holes, tree.colours);
    if (value.kind != Json::Object) return where + ": a node must be an object";
    for (const std::string& key : value.keys) {
      if (key != "guess" && key != "answers") {
        return where + ": a node has only \"guess\" and \"answers\", not " +
               QuotedExcerpt(key, '"');
      }
    }
    const Json* guess = Member(value, "guess");
    if (!guess || guess->kind != Json::String) {
      return where + ": a node needs a \"guess\", a code such as \"1,1,2,3\"";
    }
    const auto pegs = Numbers(guess->text, tree.holes, 1, tree.colours);
    if (!pegs) {
      return where + ": the guess " + QuotedExcerpt(guess->text, '"') + " is not a code of " +
             std::to_string(tree.holes) + " colours from 1 to " + std::to_string(tree.colours);
    }
    Code code;
    for (int i = 1; i <= tree.holes; ++i) code[i] = static_cast<std::int8_t>((*pegs)[i - 1]);
    const int index = static_cast<int>(IndexOfCode(code, tree.holes, tree.colours));
    tree.nodes[node].guess = index;
    const Json* answers = Member(value, "answers");
    // A node without "answers" is a leaf. That is right only where its guess is the one secret
    // left, which CheckTree decides.
    if (!answers) return "";
    if (answers->kind != Json::Object) return where + ": \"answers\" must be an object";
    for (std::size_t i = 0; i < answers->keys.size(); ++i) {
      const std::string& key = answers->keys[i];
      const Json& child = answers->values[i];
      // All holes black is the win, after which there is no next guess. With 4 holes "3,0" passes,
      // "4,0" is the win and "3,2" has more pins than holes.
      const auto pins = Numbers(key, 2, 0, tree.holes);
      if (!pins || (*pins)[0] + (*pins)[1] > tree.holes || (*pins)[0] == tree.holes) {
        return where + ": " + QuotedExcerpt(key, '"') +
               " is not an answer other than the code found (blacks,whites)";
      }
      const int answer = AnswerNumber((*pins)[0], (*pins)[1], tree.holes);
      // Compared by number and not by the key's text, so "1,0" and "01,0" are the same answer.
      if (tree.Next(node, answer) >= 0) {
        return where + ": the answer " + key + " is given twice";
      }
      const int next = static_cast<int>(tree.nodes.size());
      // Growing the vector may move its nodes, so the parent is looked up by index again
      // afterwards, and no reference to a node is kept across the recursion.
      tree.nodes.emplace_back();
      tree.nodes[node].next.emplace_back(answer, next);
      path.emplace_back(index, answer);
      std::string problem = Add(child, next);
      if (!problem.empty()) return problem;
      path.pop_back();
    }
    // Sorted by answer number, the branches are checked and written in an order that does not
    // depend on the file's.
    std::sort(tree.nodes[node].next.begin(), tree.nodes[node].next.end());
    return "";
  }
};

// `indent` is the column at which the node's "answers" close, and its branches stand two further
// in. A node with no branches gets no "answers", the form that TreeBuilder reads as a leaf.
void WriteNode(const StrategyTree& tree, int node, int indent, std::string& out) {
  const StrategyTree::Node& here = tree.nodes[node];
  out += "{\"guess\": \"" + CodeText(here.guess, tree.holes, tree.colours) + '"';
  if (!here.next.empty()) {
    out += ", \"answers\": {";
    bool first = true;
    for (const auto& [answer, next] : here.next) {
      out += first ? "\n" : ",\n";
      first = false;
      out += std::string(indent + 2, ' ') + '"' + AnswerText(answer, tree.holes) + "\": ";
      WriteNode(tree, next, indent + 2, out);
    }
    out += '\n' + std::string(indent, ' ') + '}';
  }
  out += '}';
}

std::string ErrorText(int error) {
  return std::strerror(error);
}

}  // namespace

// Starts the walk at node 0 with every code as a secret, for 4 holes and 6 colours the indexes 0
// to 1295. The figures are reset first and are complete only when the result is empty.
std::string CheckTree(const StrategyTree& tree, TreeFigures& figures) {
  figures = TreeFigures{};
  if (tree.nodes.empty()) return "the tree has no first guess";
  std::vector<std::int64_t> secrets(CodeCount(tree.holes, tree.colours));
  for (std::size_t i = 0; i < secrets.size(); ++i) secrets[i] = static_cast<std::int64_t>(i);
  figures.secrets = static_cast<std::int64_t>(secrets.size());
  Checker checker{tree, figures, {}};
  return checker.Check(0, secrets, 1);
}

// Needs at least one node, since writing starts at node 0.
std::string TreeJson(const StrategyTree& tree, const TreeFigures& figures) {
  std::string out = "{\"holes\": " + std::to_string(tree.holes) +
                    ", \"colours\": " + std::to_string(tree.colours) +
                    ", \"secrets\": " + std::to_string(figures.secrets) +
                    ", \"total\": " + std::to_string(figures.total) + ",\n\"tree\": ";
  WriteNode(tree, 0, 0, out);
  out += "}\n";
  return out;
}

// The size comes first because the guesses are read against it, and its limit is tested before
// CheckTree lists every code. `tree` is replaced only once the size is accepted; a later problem
// leaves it partly built, so use it only when the result is empty.
std::string ParseTreeJson(std::string_view text, StrategyTree& tree, TreeFigures& figures) {
  Json json;
  if (std::string problem = JsonReader(text).Read(json); !problem.empty()) return problem;
  if (json.kind != Json::Object) return "not a strategy tree: the JSON is not an object";
  for (const std::string& key : json.keys) {
    if (key != "holes" && key != "colours" && key != "secrets" && key != "total" && key != "tree") {
      return "not a strategy tree: an unknown key " + QuotedExcerpt(key, '"');
    }
  }
  // An absent key, a value that is no whole number and one out of range all give nothing, so one
  // message serves them. The range is tested in 64 bits, before the narrowing to int.
  const auto size = [&](std::string_view key, int low, int high) -> std::optional<int> {
    const Json* value = Member(json, key);
    if (!value) return std::nullopt;
    const auto number = WholeNumber(*value);
    if (!number || *number < low || *number > high) return std::nullopt;
    return static_cast<int>(*number);
  };
  const auto holes = size("holes", MinHoles, MaxHoles);
  const auto colours = size("colours", MinColours, MaxColours);
  if (!holes || !colours) {
    return "not a strategy tree: \"holes\" and \"colours\" must be whole numbers from 2 to 10";
  }
  if (CodeCount(*holes, *colours) > MaxTreeCodes) {
    return "not a strategy tree the lab plays: sizes have at most " + std::to_string(MaxTreeCodes) +
           " codes";
  }
  const Json* root = Member(json, "tree");
  if (!root) return "not a strategy tree: there is no \"tree\"";
  tree = StrategyTree{};
  tree.holes = *holes;
  tree.colours = *colours;
  tree.nodes.emplace_back();
  TreeBuilder builder{tree, {}};
  if (std::string problem = builder.Add(*root, 0); !problem.empty()) {
    return "not a valid strategy: " + problem;
  }
  if (std::string problem = CheckTree(tree, figures); !problem.empty()) {
    return "not a valid strategy: " + problem;
  }
  // Both figures may be left out, but one that is given must be a JSON number equal to what
  // CheckTree counted.
  for (const auto& [key, figure] :
       {std::pair<std::string_view, std::int64_t>{"secrets", figures.secrets},
        {"total", figures.total}}) {
    const Json* value = Member(json, key);
    if (!value) continue;
    const auto claimed = WholeNumber(*value);
    if (!claimed || *claimed != figure) {
      return "not a valid strategy: it says \"" + std::string(key) +
             "\": " + QuotedExcerpt(value->text, '"') + " but plays " + std::to_string(figure);
    }
  }
  return "";
}

std::string ReadTreeFile(const std::string& path, StrategyTree& tree, TreeFigures& figures) {
  // A pipe with no writer reads as empty: a tree is never waited for.
  const FileText file = ReadFileText(path, MaxTreeBytes, false);
  if (!file.read) {
    return QuotedExcerpt(path, '\'') + ": " +
           (file.error != 0 ? ErrorText(file.error) : file.problem);
  }
  const std::string problem = ParseTreeJson(file.text, tree, figures);
  return problem.empty() ? "" : QuotedExcerpt(path, '\'') + ": " + problem;
}

std::string WriteFileWhole(const std::string& path, std::string_view text) {
  WholeFile file(path);
  const std::string problem =
      file.Problem().empty() ? file.Write(std::string(text)) : file.Problem();
  return problem.empty() ? "" : QuotedExcerpt(path, '\'') + " not written: " + problem;
}

// `secret` must have the tree's size. `hooks` may be null; otherwise it hears each turn, the
// winning one included, before the tries are returned.
int PlayTree(const StrategyTree& tree, const Code& secret, StrategyHooks* hooks) {
  const int win = AnswerNumber(tree.holes, 0, tree.holes);
  int node = 0;
  for (int tries = 1;; ++tries) {
    const Code guess = CodeOfIndex(tree.nodes[node].guess, tree.holes, tree.colours);
    const Answer answer = ScoreGuess(guess, secret, tree.holes);
    if (hooks) hooks->Turn(tries, guess, answer);
    const int number = AnswerNumber(answer.blacks, answer.whites, tree.holes);
    if (number == win) return tries;
    node = tree.Next(node, number);
    // CheckTree reports any missing branch that a secret can reach, so arriving here means that
    // the caller broke that condition: hence an exception and not a message.
    if (node < 0) throw std::logic_error("a checked strategy tree misses an answer");
  }
}
