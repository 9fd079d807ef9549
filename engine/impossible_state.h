// The one way the program reports a state its own logic rules out (a broken invariant, never a
// bad input or a failing file): ImpossibleState throws ImpossibleStateError. Nothing returns an
// empty result or a special value for it. The game's RunGame, the lab's main and every program's
// guarded main catch it at their top, so the program still ends through its exit chain with an
// "internal error" line.
#pragma once

#include <stdexcept>
#include <string>

class ImpossibleStateError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Reports the impossible state `what`, a short description in the program's words.
[[noreturn]] inline void ImpossibleState(const std::string& what) {
  throw ImpossibleStateError(what);
}
