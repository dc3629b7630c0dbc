#include "tools/levelgen/FeaturePlacer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <optional>
#include <vector>

namespace {

using SlotTest = std::function<bool(const LayoutGrid&, int, int)>;

int lowRow(const LayoutGrid& grid, double fraction)
{
    return std::max(1, static_cast<int>(std::floor(grid.rows() * fraction)));
}

int highRow(const LayoutGrid& grid, double fraction)
{
    return std::min(grid.rows() - 1, static_cast<int>(std::ceil(grid.rows() * fraction)));
}

// A plain colour cell that nothing else has claimed.
bool freeColour(const LayoutGrid& grid, int row, int col)
{
    return grid.isColour(row, col) && !grid.reserved(row, col) && !grid.hasOverlays(row, col);
}

// No special kind right next to the slot, so specials do not clump.
bool roomAround(const LayoutGrid& grid, int row, int col)
{
    for (const Slot& s : grid.neighbours(row, col)) {
        const char k = grid.at(s.first, s.second);
        if (k != '0' && !(k >= '1' && k <= '6')) {
            return false;
        }
    }
    return true;
}

// Slots on the left half or the centre line whose mirror image passes too.
std::vector<Slot> leftSlots(const LayoutGrid& grid, int rowLo, int rowHi, const SlotTest& test)
{
    std::vector<Slot> result;
    for (int row = rowLo; row <= rowHi && row < grid.rows(); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            if (!grid.inside(row, col) || LayoutGrid::halfX(row, col) > kColumns) {
                continue;
            }
            const int mirror = LayoutGrid::mirrorColumn(row, col);
            if (test(grid, row, col) && test(grid, row, mirror)) {
                result.push_back({row, col});
            }
        }
    }
    return result;
}

std::optional<Slot> pickSlot(const std::vector<Slot>& slots, LevelRandom& rng)
{
    if (slots.empty()) {
        return std::nullopt;
    }
    return slots[static_cast<std::size_t>(rng.range(0, static_cast<int>(slots.size()) - 1))];
}

// Sets a kind on a slot and its mirror form on the mirror slot; returns the
// number of cells changed (1 on the centre line).
int setMirrored(LayoutGrid& grid, const Slot& slot, char left, char right)
{
    const int mirror = LayoutGrid::mirrorColumn(slot.first, slot.second);
    grid.set(slot.first, slot.second, left);
    if (mirror == slot.second) {
        return 1;
    }
    grid.set(slot.first, mirror, right);
    return 2;
}

int addMirroredOverlay(LayoutGrid& grid, const Slot& slot, const std::string& type)
{
    const int mirror = LayoutGrid::mirrorColumn(slot.first, slot.second);
    grid.overlays(slot.first, slot.second).push_back(type);
    if (mirror == slot.second) {
        return 1;
    }
    grid.overlays(slot.first, mirror).push_back(type);
    return 2;
}

// How many (mirrored) instances a feature gets; more where its page shows it.
int pairsFor(const LevelPlan& plan, Feature feature, int base, double extra)
{
    int n = base + static_cast<int>(std::floor(plan.difficulty * extra));
    if (plan.introduced == feature) {
        n = std::max(n, base + 1);
    }
    return n;
}

// Places up to count mirrored kinds (left, right forms) in a row band.
int scatterKinds(LayoutGrid& grid, LevelRandom& rng, int count, char left, char right, double lo, double hi,
                 bool spaced)
{
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        const SlotTest test = [spaced](const LayoutGrid& g, int r, int c) {
            return freeColour(g, r, c) && (!spaced || roomAround(g, r, c));
        };
        auto slot = pickSlot(leftSlots(grid, lowRow(grid, lo), highRow(grid, hi), test), rng);
        if (!slot) {
            break;
        }
        placed += setMirrored(grid, *slot, left, right);
    }
    return placed;
}

int scatterOverlays(LayoutGrid& grid, LevelRandom& rng, int count, const std::string& type, double lo, double hi)
{
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        auto slot = pickSlot(leftSlots(grid, lowRow(grid, lo), highRow(grid, hi), freeColour), rng);
        if (!slot) {
            break;
        }
        placed += addMirroredOverlay(grid, *slot, type);
    }
    return placed;
}

// Grows small patches: a seed cell and one free neighbour, mirrored.
int patchOverlays(LayoutGrid& grid, LevelRandom& rng, int count, const std::string& type, double lo, double hi)
{
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        auto slot = pickSlot(leftSlots(grid, lowRow(grid, lo), highRow(grid, hi), freeColour), rng);
        if (!slot) {
            break;
        }
        placed += addMirroredOverlay(grid, *slot, type);
        for (const Slot& n : grid.neighbours(slot->first, slot->second)) {
            if (n.first == slot->first && LayoutGrid::halfX(n.first, n.second) <= kColumns &&
                freeColour(grid, n.first, n.second) &&
                freeColour(grid, n.first, LayoutGrid::mirrorColumn(n.first, n.second))) {
                placed += addMirroredOverlay(grid, n, type);
                break;
            }
        }
    }
    return placed;
}

int placeStones(LayoutGrid& grid, const LevelPlan& plan, LevelRandom& rng, double lo)
{
    // Short shelves of two stones, mirrored, never under a bird's ring.
    int placed = 0;
    for (int i = 0; i < pairsFor(plan, Feature::Stone, 1, 3.0); ++i) {
        // The shelf runs inwards from the slot: to the right on the left half,
        // to the left on its mirror image.
        const SlotTest test = [](const LayoutGrid& g, int r, int c) {
            const int x = LayoutGrid::halfX(r, c);
            if (x == kColumns || !freeColour(g, r, c) || !roomAround(g, r, c)) {
                return false;
            }
            const int inner = x < kColumns ? c + 1 : c - 1;
            return freeColour(g, r, inner) && (LayoutGrid::halfX(r, inner) < kColumns) == (x < kColumns);
        };
        auto slot = pickSlot(leftSlots(grid, lowRow(grid, lo), highRow(grid, std::max(lo, 0.8)), test), rng);
        if (!slot) {
            break;
        }
        placed += setMirrored(grid, *slot, 's', 's');
        placed += setMirrored(grid, {slot->first, slot->second + 1}, 's', 's');
    }
    return placed;
}

int placeTurntables(LayoutGrid& grid, const LevelPlan& plan, LevelRandom& rng, double lo)
{
    const SlotTest test = [](const LayoutGrid& g, int r, int c) {
        const int dx = LayoutGrid::centreDistance(r, c);
        // Off the centre line the two rings must not touch each other.
        if (!freeColour(g, r, c) || !turntableRingInside(g, r, c) || (dx != 0 && dx < 5)) {
            return false;
        }
        for (const Slot& s : g.neighbours(r, c)) {
            if (g.reserved(s.first, s.second) || (g.occupied(s.first, s.second) && !g.isColour(s.first, s.second))) {
                return false;
            }
        }
        return true;
    };
    const int count = plan.difficulty > 0.6 ? 2 : 1;
    int placed = 0;
    for (int i = 0; i < count; ++i) {
        auto slot = pickSlot(leftSlots(grid, lowRow(grid, lo), highRow(grid, std::max(lo, 0.85)), test), rng);
        if (!slot) {
            break;
        }
        // The ring turns the cells around it; fill it so the turn shows, and
        // keep other specials out of it.
        const int mirror = LayoutGrid::mirrorColumn(slot->first, slot->second);
        for (int col : {slot->second, mirror}) {
            for (const Slot& s : grid.neighbours(slot->first, col)) {
                grid.reserve(s.first, s.second);
            }
            grid.reserve(slot->first, col);
        }
        placed += setMirrored(grid, *slot, 'R', 'R');
    }
    return placed;
}

int placeClouds(LayoutGrid& grid, LevelRandom& rng, double lo)
{
    // A cloud bank across two rows of the middle of the board.
    const int start = rng.range(lowRow(grid, lo), std::max(lowRow(grid, lo), highRow(grid, std::max(lo, 0.7))));
    int placed = 0;
    for (int row = start; row < std::min(grid.rows(), start + 2); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            if (grid.isColour(row, col) && !grid.hasOverlays(row, col)) {
                grid.overlays(row, col).push_back("cloud");
                ++placed;
            }
        }
    }
    return placed;
}

int placeDoubleLayers(LayoutGrid& grid, const LevelPlan& plan, const std::string& palette, LevelRandom& rng,
                      double lo)
{
    int placed = 0;
    for (int i = 0; i < pairsFor(plan, Feature::DoubleLayer, 3, 5.0); ++i) {
        auto slot = pickSlot(leftSlots(grid, lowRow(grid, lo), highRow(grid, 1.0), freeColour), rng);
        if (!slot) {
            break;
        }
        // The layer shows a second colour of the level, never the cell's own.
        const char own = grid.at(slot->first, slot->second);
        std::string others;
        for (char c : palette) {
            if (c != own) {
                others += c;
            }
        }
        const char layer = others[static_cast<std::size_t>(rng.range(0, static_cast<int>(others.size()) - 1))];
        placed += addMirroredOverlay(grid, *slot, std::string("double") + layer);
    }
    return placed;
}

int placeDirectional(LayoutGrid& grid, const LevelPlan& plan, Feature feature, LevelRandom& rng,
                     const char* lefts, const char* rights, double lo)
{
    int placed = 0;
    for (int i = 0; i < pairsFor(plan, feature, 1, 2.0); ++i) {
        const int which = rng.range(0, 1);
        placed += scatterKinds(grid, rng, 1, lefts[which], rights[which], lo, 1.0, true);
    }
    return placed;
}

} // namespace

static bool touchesBird(const LayoutGrid& grid, int row, int col)
{
    for (const Slot& n : grid.neighbours(row, col)) {
        const char k = grid.at(n.first, n.second);
        if (k >= 'A' && k <= 'F') {
            return true;
        }
    }
    return false;
}

void isolateBirdRings(LayoutGrid& grid, const std::string& palette)
{
    // Decided from a snapshot, so that mirror images decide alike.
    const LayoutGrid before = grid;
    for (int row = 0; row < before.rows(); ++row) {
        for (int col = 0; col < kColumns; ++col) {
            const char bird = before.at(row, col);
            if (bird < 'A' || bird > 'F') {
                continue;
            }
            const char colour = static_cast<char>(bird - 16);
            for (const Slot& ring : before.neighbours(row, col)) {
                if (before.at(ring.first, ring.second) != colour) {
                    continue;
                }
                for (const Slot& outer : before.neighbours(ring.first, ring.second)) {
                    const int r = outer.first;
                    const int c = outer.second;
                    if (before.at(r, c) != colour || touchesBird(before, r, c)) {
                        continue;
                    }
                    bool layered = false;
                    for (const std::string& type : before.overlays(r, c)) {
                        layered = layered || type.rfind("double", 0) == 0;
                    }
                    if (layered) {
                        continue;
                    }
                    // The colour most of its other neighbours have, else the
                    // next colour of the level.
                    std::array<int, 6> votes{};
                    for (const Slot& n : before.neighbours(r, c)) {
                        const char k = before.at(n.first, n.second);
                        if (k >= '1' && k <= '6' && k != colour && !before.reserved(n.first, n.second)) {
                            ++votes[static_cast<std::size_t>(k - '1')];
                        }
                    }
                    const auto best = std::max_element(votes.begin(), votes.end());
                    char other = palette[(palette.find(colour) + 1) % palette.size()];
                    if (*best > 0) {
                        other = static_cast<char>('1' + (best - votes.begin()));
                    }
                    grid.set(r, c, other);
                }
            }
        }
    }
}

bool turntableRingInside(const LayoutGrid& grid, int row, int col)
{
    if (row < 1 || row + 1 >= grid.rows()) {
        return false;
    }
    // Ring order: up-right, right, down-right, down-left, left, up-left.
    std::vector<Slot> ring;
    if (row & 1) {
        ring = {{row - 1, col + 1}, {row, col + 1}, {row + 1, col + 1},
                {row + 1, col}, {row, col - 1}, {row - 1, col}};
    } else {
        ring = {{row - 1, col}, {row, col + 1}, {row + 1, col},
                {row + 1, col - 1}, {row, col - 1}, {row - 1, col - 1}};
    }
    return std::all_of(ring.begin(), ring.end(), [&](const Slot& s) { return grid.inside(s.first, s.second); });
}

int birdCover(const LevelPlan& plan)
{
    return plan.level <= 3 ? 0 : 1 + static_cast<int>(plan.difficulty * 2.5);
}

int placeBirds(LayoutGrid& grid, const LevelPlan& plan, const std::string& palette, LevelRandom& rng)
{
    const int wanted = plan.birds;
    const bool centreBird = wanted % 2 == 1;
    const int groups = wanted / 2 + (centreBird ? 1 : 0);
    const int top = std::max(1, grid.rows() * 2 / 5);
    const int bottom = grid.rows() - 1;
    int placed = 0;
    // strict: the slot the group should have; loose: anywhere a bird and a
    // bit of ring fit, so that no bird level ends up without a bird.
    // From the first lessons on, a bird sits inside the board: its ring lies
    // under a cover of other cells that grows with the level's difficulty,
    // so that freeing it takes digging, not one shot at an open side.
    const int cover = birdCover(plan);
    std::vector<std::vector<int>> depth;
    const auto birdSlot = [&depth, cover](bool centre, bool strict) -> SlotTest {
        return [&depth, cover, centre, strict](const LayoutGrid& gr, int r, int c) {
            if (!gr.isColour(r, c) || gr.reserved(r, c)) {
                return false;
            }
            const int dx = LayoutGrid::centreDistance(r, c);
            // Mirrored birds stay far enough apart that their rings never touch.
            if (centre ? dx != 0 : dx < 4) {
                return false;
            }
            int ring = 0;
            int shallowest = 1 << 20;
            for (const Slot& s : gr.neighbours(r, c)) {
                if (gr.reserved(s.first, s.second)) {
                    return false;
                }
                if (gr.occupied(s.first, s.second)) {
                    ++ring;
                    shallowest = std::min(shallowest, depth[s.first][s.second]);
                }
            }
            if (!strict) {
                return ring >= 2;
            }
            if (cover > 0) {
                return ring == 6 && shallowest >= cover;
            }
            // The first lessons: a bird off the centre line wants an open
            // side, so that it is within reach at once.
            return ring >= 3 && (centre || ring <= 5);
        };
    };
    for (int g = 0; g < groups; ++g) {
        depth = grid.coverDepths();
        const bool centre = centreBird && g == groups - 1;
        // Each group gets its own band of depth, so birds spread through the board.
        const int bandLo = top + (bottom - top + 1) * g / groups;
        const int bandHi = std::max(bandLo, top + (bottom - top + 1) * (g + 1) / groups - 1);
        std::optional<Slot> slot;
        const bool lastChance = g == groups - 1 && placed == 0;
        for (int tries = 0; tries < (lastChance ? 4 : 3) && !slot; ++tries) {
            // In order: the group's band, the whole lower board, a pair in
            // place of a centre bird, and, if still none, anywhere at all.
            const bool asCentre = centre && tries < 2;
            const int lo = tries == 0 ? bandLo : (tries == 3 ? 1 : top);
            const int hi = tries == 0 ? bandHi : bottom;
            slot = pickSlot(leftSlots(grid, lo, hi, birdSlot(asCentre, tries < 3)), rng);
        }
        if (!slot) {
            continue;
        }
        const char colour = palette[static_cast<std::size_t>(g % static_cast<int>(palette.size()))];
        const char bird = static_cast<char>('A' + (colour - '1'));
        const int mirror = LayoutGrid::mirrorColumn(slot->first, slot->second);
        for (int col : {slot->second, mirror}) {
            for (const Slot& s : grid.neighbours(slot->first, col)) {
                if (grid.occupied(s.first, s.second)) {
                    grid.set(s.first, s.second, colour);
                }
                grid.reserve(s.first, s.second);
            }
            grid.reserve(slot->first, col);
        }
        placed += setMirrored(grid, *slot, bird, bird);
    }
    return placed;
}

int placeFeature(LayoutGrid& grid, Feature feature, const LevelPlan& plan, const std::string& palette,
                 LevelRandom& rng)
{
    // On the level whose page shows it, a feature sits in the lower part of
    // the board, on screen and within reach of the first shots.
    const bool showcase = plan.introduced == feature;
    const auto band = [showcase](double lo) { return showcase ? std::max(lo, 0.55) : lo; };
    switch (feature) {
    case Feature::Bomb:
        return scatterKinds(grid, rng, pairsFor(plan, feature, 1, 2.0), 'K', 'K', band(0.25), 0.9, true);
    case Feature::Spirit:
        return scatterOverlays(grid, rng, pairsFor(plan, feature, 2, 3.0), "spirit", band(0.2), 0.95);
    case Feature::Stone:
        return placeStones(grid, plan, rng, band(0.25));
    case Feature::Vine:
        return scatterKinds(grid, rng, plan.difficulty > 0.5 ? 2 : 1, 'T', 'T', band(0.3), 0.95, true);
    case Feature::Nail:
        return scatterOverlays(grid, rng, pairsFor(plan, feature, 1, 3.0), "nail", band(0.2), 0.7);
    case Feature::Missile:
        // 'g' fires right and 'h' up-right from the left half; mirrored they fire left.
        return placeDirectional(grid, plan, feature, rng, "gh", "GH", band(0.4));
    case Feature::Chameleon:
        return scatterKinds(grid, rng, pairsFor(plan, feature, 2, 4.0), 'c', 'c', band(0.2), 1.0, false);
    case Feature::Turntable:
        return placeTurntables(grid, plan, rng, band(0.15));
    case Feature::Pinecone:
        return scatterKinds(grid, rng, pairsFor(plan, feature, 1, 2.0), 'P', 'P', band(0.3), 0.9, true);
    case Feature::Spider:
        return scatterKinds(grid, rng, pairsFor(plan, feature, 1, 2.0), 'S', 'S', band(0.5), 1.0, true);
    case Feature::Cloud:
        return placeClouds(grid, rng, band(0.3));
    case Feature::Transparent:
        return scatterKinds(grid, rng, pairsFor(plan, feature, 2, 3.0), 'N', 'N', band(0.6), 1.0, false);
    case Feature::SpiritHouse:
        return scatterKinds(grid, rng, plan.difficulty > 0.6 ? 2 : 1, 'w', 'w', band(0.3), 0.9, true);
    case Feature::Ice:
        return patchOverlays(grid, rng, pairsFor(plan, feature, 2, 4.0), "ice", band(0.2), 1.0);
    case Feature::Firecracker:
        return scatterKinds(grid, rng, plan.difficulty > 0.6 ? 2 : 1, 'b', 'b', band(0.3), 0.9, true);
    case Feature::Egg:
        return scatterKinds(grid, rng, pairsFor(plan, feature, 1, 3.0), 'e', 'e', band(0.4), 1.0, false);
    case Feature::DoubleLayer:
        return placeDoubleLayers(grid, plan, palette, rng, band(0.2));
    case Feature::Radial:
        // '7' fires right and '8' up-right; their mirror forms 'a' and '9'.
        return placeDirectional(grid, plan, feature, rng, "78", "a9", band(0.3));
    case Feature::Bat:
        return scatterOverlays(grid, rng, pairsFor(plan, feature, 1, 3.0), "bat", band(0.3), 1.0);
    }
    return 0;
}
