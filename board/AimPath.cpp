#include "board/AimPath.h"

#include <algorithm>
#include <cmath>

namespace {

// Far more bounces than the tallest board needs at the flattest aim the cone
// allows; only a degenerate slope reaches it.
constexpr int kMaxBounces = 1000;
constexpr double kInitialBest = 99999.0;

float hitDistance(const GridGeometry& g) { return (g.W / 12.f) * 0.125f * 5.f; }

double lineDistance(const AimLeg& leg, engine::Vec2 p) {
    double a = leg.a, b = leg.b, c = leg.c;
    return std::fabs(a * p.x + b * p.y + c) / std::sqrt(a * a + b * b);
}

/// Columns of a row whose slot centres may lie within reach of the leg's
/// line; a cheap window with a column of slack on each side, the exact
/// distance test follows.
void columnWindow(const GridGeometry& g, const AimLeg& leg, int row, float y, float reach, int& lo, int& hi) {
    lo = 0;
    hi = GridGeometry::kCols - 1;
    double a = leg.a, b = leg.b, c = leg.c;
    if (std::fabs(a) < 1e-9) return;  // a flat line: let the exact test decide
    double n = std::sqrt(a * a + b * b);
    double x1 = (-(b * y + c) - reach * n) / a;
    double x2 = (-(b * y + c) + reach * n) / a;
    if (x1 > x2) std::swap(x1, x2);
    double d = g.D();
    double offset = (row % 2 != 0) ? d : d / 2.0;
    double cLo = std::floor((x1 - offset) / d) - 2;
    double cHi = std::ceil((x2 - offset) / d) + 2;
    if (!(cLo <= cHi)) return;  // NaN: scan the row
    lo = static_cast<int>(std::clamp(cLo, -1.0, 12.0));
    hi = static_cast<int>(std::clamp(cHi, -1.0, 12.0));
    lo = std::max(lo, 0);
    hi = std::min(hi, GridGeometry::kCols - 1);
}

/// Rows whose centres may lie within reach of a sloped leg's line inside the
/// playfield's width (with a cell of slack); all rows for a steep or vertical
/// leg. The exact distance test follows.
void rowWindow(const GridGeometry& g, const AimLeg& leg, float layerY, float reach, int lastRow, int& lo, int& hi) {
    lo = 0;
    hi = lastRow;
    if (leg.b == 0.f || std::fabs(leg.a) < 1e-9f) return;
    double a = leg.a, b = leg.b, c = leg.c;
    double margin = 2.0 * g.D();
    // y on the line at both ends of the widened playfield
    double y1 = -(a * -margin + c) / b;
    double y2 = -(a * (g.W + margin) + c) / b;
    if (y1 > y2) std::swap(y1, y2);
    double slack = reach * std::sqrt(a * a + b * b) / std::fabs(b) + g.D();
    y1 -= slack;
    y2 += slack;
    // rowY(r) + layerY = ceiling - R - pitch * r, falling with r
    double pitch = g.R() * GridGeometry::kSqrt3;
    double top = static_cast<double>(g.ceilingY()) - g.R() + layerY;
    double rFirst = std::floor((top - y2) / pitch) - 1;
    double rLast = std::ceil((top - y1) / pitch) + 1;
    if (!(rFirst <= rLast)) return;  // NaN: scan every row
    lo = static_cast<int>(std::clamp(rFirst, 0.0, static_cast<double>(GridGeometry::kRows)));
    hi = static_cast<int>(std::clamp(rLast, -1.0, static_cast<double>(lastRow)));
}

/// Path lengths to many points along one path. The path's points rise from
/// one bounce to the next, so the steps "below a point" are a prefix of the
/// path and their sum, added in path order, is kept per prefix; a path that
/// does not rise is walked in full each time.
class PathLengths {
public:
    explicit PathLengths(const AimPath& path) : path_(path) {
        const auto& pts = path.points;
        cumulative_.assign(pts.size(), 0.0);
        for (size_t i = 1; i < pts.size(); ++i) {
            cumulative_[i] = cumulative_[i - 1] + aimDistance(pts[i - 1], pts[i]);
            rising_ = rising_ && pts[i].y > pts[i - 1].y;
        }
    }
    double to(engine::Vec2 p) const {
        const auto& pts = path_.points;
        if (!rising_ || pts.empty()) return path_.lengthTo(p);
        // last point index k >= 1 with y < p.y; 0 (the launcher) when none
        size_t lo = 1, hi = pts.size();
        while (lo < hi) {
            size_t mid = (lo + hi) / 2;
            if (pts[mid].y < p.y) lo = mid + 1;
            else hi = mid;
        }
        size_t k = lo - 1;
        return cumulative_[k] + aimDistance(pts[k], p);
    }

private:
    const AimPath& path_;
    std::vector<double> cumulative_;
    bool rising_ = true;
};

}  // namespace

bool aimAccepted(engine::Vec2 touch, engine::Vec2 ball) {
    constexpr double kCone = 1.1780972450961724;  // 3 * pi / 8
    constexpr double kFar = 5.0 * M_PI / 8.0;
    float theta = std::atan((touch.x - ball.x) / (touch.y - ball.y));  // single precision
    double t = theta;
    // Written as the two rejected bands: a NaN angle falls in neither.
    bool rejected = (kCone < t && t < kFar) || (-kFar < t && t < -kCone);
    return !rejected;
}

double aimDistance(engine::Vec2 a, engine::Vec2 b) {
    double dx = static_cast<double>(a.x) - b.x;
    double dy = static_cast<double>(a.y) - b.y;
    return std::sqrt(dx * dx + dy * dy);
}

double AimPath::lengthTo(engine::Vec2 p) const {
    double length = 0;
    engine::Vec2 previous = points.empty() ? engine::Vec2{} : points[0];
    for (size_t i = 1; i < points.size(); ++i) {
        if (points[i].y < p.y) {
            length += aimDistance(previous, points[i]);
            previous = points[i];
        }
    }
    return length + aimDistance(previous, p);
}

AimPath buildAimPath(const GridGeometry& g, double slope, double topLimit, bool vertical) {
    AimPath path;
    engine::Vec2 start = launcherPoint(g);
    path.points.push_back(start);
    if (vertical) {
        path.legs.push_back({1.f, 0.f, -g.W / 2.f});
        return path;
    }
    float k = static_cast<float>(slope);
    AimLeg leg{k, -1.f, 270.f - k * g.W / 2.f};
    path.legs.push_back(leg);
    for (int bounce = 0; bounce < kMaxBounces; ++bounce) {
        float xw = (k > 0) ? g.W - g.R() : g.R();
        float yw = leg.a * xw + leg.c;
        path.points.push_back({xw, yw});
        if (yw > topLimit || !std::isfinite(yw)) break;
        k = -k;
        leg = AimLeg{k, -1.f, yw - xw * k};
        path.legs.push_back(leg);
    }
    return path;
}

AimResult findLanding(const GridGeometry& g, const AimGrid& grid, const AimPath& path, bool forShot) {
    AimResult result;
    const float reach = hitDistance(g);
    const PathLengths lengths(path);

    double best = kInitialBest;
    for (size_t li = 0; li < path.legs.size(); ++li) {
        const AimLeg& leg = path.legs[li];
        int rowLo, rowHi;
        rowWindow(g, leg, grid.layerY, reach, std::min(grid.lastRow, GridGeometry::kRows - 1), rowLo, rowHi);
        for (int r = rowLo; r <= rowHi; ++r) {
            int lo, hi;
            columnWindow(g, leg, r, g.rowY(r) + grid.layerY, reach, lo, hi);
            for (int c = lo; c <= hi; ++c) {
                char kind = grid.kind[r][c];
                if (kind == '\0' || (forShot && kind == 'N')) continue;
                engine::Vec2 p = grid.position[r][c];
                if (!(lineDistance(leg, p) < reach)) continue;
                double length = lengths.to(p);
                if (length <= best) {
                    best = length;
                    result.hasHit = true;
                    result.hit = GridSlot{r, c};
                    result.hitLeg = static_cast<int>(li);
                    result.hitY = p.y;
                }
            }
        }
    }

    std::array<GridSlot, 12> candidates{};
    int candidateCount = 0;
    if (result.hasHit) {
        for (const GridSlot& s : GridGeometry::near6Vec(result.hit.row, result.hit.col)) candidates[candidateCount++] = s;
    } else {
        for (int c = 0; c < GridGeometry::kCols; ++c) candidates[candidateCount++] = GridSlot{0, c};
    }

    best = kInitialBest;
    for (int i = 0; i < candidateCount; ++i) {
        const GridSlot& s = candidates[i];
        if (!s.isValid() || !GridGeometry::inGrid(s.row, s.col) || !isLandableSlot(s.row, s.col)) continue;
        char kind = grid.kind[s.row][s.col];
        if (kind != '\0' && !(forShot && kind == 'N')) continue;
        engine::Vec2 centre = g.slotCentre(s.row, s.col);
        centre.y += grid.layerY;
        for (const AimLeg& leg : path.legs) {
            if (!(lineDistance(leg, centre) < reach)) continue;
            double length = lengths.to(centre);
            if (length <= best) {
                best = length;
                result.landing = s;
            }
        }
    }
    return result;
}
