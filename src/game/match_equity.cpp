#include "game/match_equity.h"

#include <algorithm>
#include <map>
#include <mutex>
#include <tuple>

namespace bg {

namespace {

using Curve = std::vector<double>;
using Key = std::tuple<int, int, int, int, int>;

struct Point {
  double x, y;
};

// > 0 when o, a, b turn left (counter-clockwise).
double cross(const Point& o, const Point& a, const Point& b) { return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x); }

// The upper (concave) or lower (convex) hull of points sorted by x, evaluated on the grid.
Curve hullOnGrid(const std::vector<Point>& pts, bool upper) {
  std::vector<Point> h;
  for (const Point& p : pts) {
    while (h.size() >= 2) {
      const double c = cross(h[h.size() - 2], h.back(), p);
      if (upper ? c >= 0 : c <= 0) h.pop_back();
      else break;
    }
    h.push_back(p);
  }
  Curve out(MatchEquity::kGrid + 1);
  std::size_t k = 0;
  for (int i = 0; i <= MatchEquity::kGrid; ++i) {
    const double x = static_cast<double>(i) / MatchEquity::kGrid;
    while (k + 2 < h.size() && h[k + 1].x <= x) ++k;
    const Point& a = h[k];
    const Point& b = h[std::min(k + 1, h.size() - 1)];
    out[static_cast<std::size_t>(i)] = b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : a.y;
  }
  return out;
}

class Model {
 public:
  // `table`: the model whose match equities the games' results lead to; none for the table's
  // own model (whose games have the table's gammon rate).
  explicit Model(const MatchEquity::Shares& shares = {}, Model* table = nullptr) : shares_(shares), table_(table) {}

  double pre(int a, int b) {
    if (table_) return table_->pre(a, b);
    if (a <= 0) return 1.0;
    if (b <= 0) return 0.0;
    const MatchEquity::Kind kind = a == 1 || b == 1 ? MatchEquity::Kind::Crawford : MatchEquity::Kind::Normal;
    return curve(a, b, kind, 1, -1)[MatchEquity::kGrid / 2];
  }
  double post(int a, int b) {
    if (table_) return table_->post(a, b);
    if (a <= 0) return 1.0;
    if (b <= 0) return 0.0;
    return curve(a, b, MatchEquity::Kind::PostCrawford, 1, -1)[MatchEquity::kGrid / 2];
  }

  // The first side's match winning chance over the grid of p in a game at the score (a, b
  // away) with the cube at c owned by `owner`.
  const Curve& curve(int a, int b, MatchEquity::Kind kind, int c, int owner) {
    const Key key{a, b, static_cast<int>(kind), c, owner};
    if (auto it = memo_.find(key); it != memo_.end()) return it->second;
    Curve made = build(a, b, kind, c, owner);
    return memo_.emplace(key, std::move(made)).first->second;
  }

 private:
  // The match after this game, at (a, b) away: a game that was not yet past the Crawford game
  // leads to the table before it (which makes a side one away play the Crawford game next).
  double next(int a, int b, MatchEquity::Kind kind) {
    return kind == MatchEquity::Kind::Normal ? pre(a, b) : post(a, b);
  }

  Curve build(int a, int b, MatchEquity::Kind kind, int c, int owner) {
    // A game played to its end: a single game, a gammon or a backgammon by the shares.
    const MatchEquity::Shares& s = shares_;
    const double win = (1 - s.winGammon) * next(a - c, b, kind) + (s.winGammon - s.winBackgammon) * next(a - 2 * c, b, kind) +
                       s.winBackgammon * next(a - 3 * c, b, kind);
    const double lose = (1 - s.loseGammon) * next(a, b - c, kind) +
                        (s.loseGammon - s.loseBackgammon) * next(a, b - 2 * c, kind) + s.loseBackgammon * next(a, b - 3 * c, kind);
    const bool cubeUsable = kind != MatchEquity::Kind::Crawford;
    const bool firstMay = cubeUsable && owner != 1 && c < a;
    const bool otherMay = cubeUsable && owner != 0 && c < b;
    const int n = MatchEquity::kGrid;
    auto x = [](int i) { return static_cast<double>(i) / MatchEquity::kGrid; };

    // What a double brings the doubler at each p: the lesser (for the first side doubling) of
    // the take and the pass, or the greater when the other side doubles.
    Curve firstStop, otherStop;
    if (firstMay) {
      const Curve& taken = curve(a, b, kind, 2 * c, 1);
      const double pass = next(a - c, b, kind);
      firstStop.resize(static_cast<std::size_t>(n + 1));
      for (int i = 0; i <= n; ++i) firstStop[static_cast<std::size_t>(i)] = std::min(taken[static_cast<std::size_t>(i)], pass);
    }
    if (otherMay) {
      const Curve& taken = curve(a, b, kind, 2 * c, 0);
      const double pass = next(a, b - c, kind);
      otherStop.resize(static_cast<std::size_t>(n + 1));
      for (int i = 0; i <= n; ++i) otherStop[static_cast<std::size_t>(i)] = std::max(taken[static_cast<std::size_t>(i)], pass);
    }

    // The first side's hull from a left end point to p = 1 over its doubling values, and the
    // other side's from p = 0 to a right end point over its own.
    auto firstHull = [&](Point left) {
      std::vector<Point> pts{left};
      for (int i = 1; i < n; ++i)
        if (x(i) > left.x) pts.push_back({x(i), firstStop[static_cast<std::size_t>(i)]});
      pts.push_back({1.0, win});
      return hullOnGrid(pts, true);
    };
    auto otherHull = [&](Point right) {
      std::vector<Point> pts{{0.0, lose}};
      for (int i = 1; i < n; ++i)
        if (x(i) < right.x) pts.push_back({x(i), otherStop[static_cast<std::size_t>(i)]});
      pts.push_back(right);
      return hullOnGrid(pts, false);
    };

    if (!firstMay && !otherMay) {
      Curve line(static_cast<std::size_t>(n + 1));
      for (int i = 0; i <= n; ++i) line[static_cast<std::size_t>(i)] = lose + (win - lose) * x(i);
      return line;
    }
    if (!otherMay) return firstHull({0.0, lose});
    if (!firstMay) return otherHull({1.0, win});

    // Both may double (the cube in the middle): each side's region depends on where the other
    // starts doubling; a few rounds of each side's best answer to the other settle them.
    // Between the two regions the value is the line joining their edges.
    auto firstEdge = [&](const Curve& hull) {  // lowest p where the first side doubles
      for (int i = 1; i < n; ++i)
        if (hull[static_cast<std::size_t>(i)] <= firstStop[static_cast<std::size_t>(i)] + 1e-12) return i;
      return n;
    };
    auto otherEdge = [&](const Curve& hull) {  // highest p where the other side doubles
      for (int i = n - 1; i > 0; --i)
        if (hull[static_cast<std::size_t>(i)] >= otherStop[static_cast<std::size_t>(i)] - 1e-12) return i;
      return 0;
    };
    int lo = 0, hi = n;
    Curve fh, oh;
    for (int round = 0; round < 8; ++round) {
      const Point left{x(lo), lo == 0 ? lose : otherStop[static_cast<std::size_t>(lo)]};
      fh = firstHull(left);
      hi = std::max(firstEdge(fh), lo + 1);
      const Point right{x(hi), hi == n ? win : firstStop[static_cast<std::size_t>(hi)]};
      oh = otherHull(right);
      const int newLo = std::min(otherEdge(oh), hi - 1);
      if (newLo == lo && round > 0) break;
      lo = newLo;
    }
    Curve out(static_cast<std::size_t>(n + 1));
    for (int i = 0; i <= n; ++i)
      out[static_cast<std::size_t>(i)] = i <= lo ? oh[static_cast<std::size_t>(i)]
                                       : i >= hi ? fh[static_cast<std::size_t>(i)]
                                                 : oh[static_cast<std::size_t>(lo)] +
                                                       (fh[static_cast<std::size_t>(hi)] - oh[static_cast<std::size_t>(lo)]) *
                                                           (i - lo) / static_cast<double>(hi - lo);
    return out;
  }

  MatchEquity::Shares shares_;
  Model* table_;
  std::map<Key, Curve> memo_;
};

std::recursive_mutex& lock() {
  static std::recursive_mutex m;
  return m;
}

Model& model() {
  static Model m;
  return m;
}

}  // namespace

double MatchEquity::Pre(int away, int otherAway) {
  const std::lock_guard<std::recursive_mutex> hold(lock());
  return model().pre(away, otherAway);
}

double MatchEquity::Post(int away, int otherAway) {
  const std::lock_guard<std::recursive_mutex> hold(lock());
  return model().post(away, otherAway);
}

double MatchEquity::At(int away, int otherAway, bool crawfordPlayed) {
  return crawfordPlayed ? Post(away, otherAway) : Pre(away, otherAway);
}

MatchEquity::Kind MatchEquity::KindOf(int away, int otherAway, bool crawfordPlayed, bool crawfordGame) {
  if (crawfordGame) return Kind::Crawford;
  if (crawfordPlayed && (away == 1 || otherAway == 1)) return Kind::PostCrawford;
  if (!crawfordPlayed && (away == 1) != (otherAway == 1)) return Kind::Crawford;
  return Kind::Normal;
}

const std::vector<double>& MatchEquity::GameCurve(int away, int otherAway, Kind kind, int cube, int owner) {
  const std::lock_guard<std::recursive_mutex> hold(lock());
  return model().curve(std::max(away, 1), std::max(otherAway, 1), kind, std::max(cube, 1), owner);
}

namespace {
double onCurve(const std::vector<double>& c, double p) {
  const double at = std::clamp(p, 0.0, 1.0) * MatchEquity::kGrid;
  const int i = std::min(static_cast<int>(at), MatchEquity::kGrid - 1);
  const double f = at - i;
  return c[static_cast<std::size_t>(i)] * (1 - f) + c[static_cast<std::size_t>(i + 1)] * f;
}
}  // namespace

double MatchEquity::Game(int away, int otherAway, Kind kind, int cube, int owner, double p) {
  if (away <= 0) return 1.0;
  if (otherAway <= 0) return 0.0;
  return onCurve(GameCurve(away, otherAway, kind, cube, owner), p);
}

double MatchEquity::Game(int away, int otherAway, Kind kind, int cube, int owner, const Shares& shares, double p) {
  if (away <= 0) return 1.0;
  if (otherAway <= 0) return 0.0;
  const std::lock_guard<std::recursive_mutex> hold(lock());
  Model game(shares, &model());
  return onCurve(game.curve(away, otherAway, kind, std::max(cube, 1), owner), p);
}

}  // namespace bg
