// The board for the benchmarks: the game's own DrawBoard on a host that takes no input and keeps
// no trace, so that only the drawing is measured.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/graphics.h"
#include "platform/headless/headless_host.h"
#include "platform/runtime.h"
#include "screens/board.h"

namespace board_fixture {

// DrawBoard confines the mouse pointer, so a host must be there; texts go to no listener.
class QuietHost {
 public:
  QuietHost() : host_(std::make_unique<HeadlessHost>(TimeOfDay{12, 0, 0, 0}, 1, nullptr)) {
    SetHost(host_.get());
    SetTextListener(nullptr);
  }
  ~QuietHost() { SetHost(nullptr); }
  QuietHost(const QuietHost&) = delete;
  QuietHost& operator=(const QuietHost&) = delete;

 private:
  std::unique_ptr<HeadlessHost> host_;
};

inline void DrawBoard(int holes, int colours) {
  ::DrawBoard(Session{}, static_cast<std::uint8_t>(holes), static_cast<std::uint8_t>(colours));
}

}  // namespace board_fixture
