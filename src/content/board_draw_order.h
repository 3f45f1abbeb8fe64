#pragma once
// Keeps a flying checker above everything on the board: the point, tray or bar it is flying to
// is moved to the end of the board's children, which are drawn in order.

#include <cstdint>
#include <vector>

#include "platform/scene/component.h"

namespace bg {
class Checker;
}

namespace content {

class BoardDrawOrder : public eng::Component {
 protected:
  void update(float dt) override;

 private:
  // The checkers on the board's holders, holder by holder in child order, found again only
  // when the tree changed shape (a checker changing holders is such a change).
  struct Seat {
    std::size_t holder;  // child index on the board
    const bg::Checker* checker;
  };
  std::vector<Seat> seats_;
  std::uint64_t seatsEpoch_{~0ull};
};

}  // namespace content
