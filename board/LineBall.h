#pragma once

#include <array>
#include <vector>

#include "board/AimPath.h"
#include "board/LineFunction.h"
#include "engine/scene/Node.h"

/// The dotted aiming line of one launcher kind: two drawn legs whose dots
/// stream upwards, and the path points of the last aim.
class LineBall : public engine::Node {
public:
    ENGINE_NODE_TYPE(LineBall)
    static LineBall* createWithType(char kind);
    virtual bool initWithType(char kind);

    /// Rebuilds pathPoints and returns the legs; lays out the two drawn legs.
    std::vector<engine::RefPtr<LineFunction>> getLineFunction(double slope, double topLimit, bool vertical);
    /// The same path as plain values (kept from the last getLineFunction).
    const AimPath& getPath() const { return path_; }
    void setLine(float length, float offset, int index);
    void hideLineNode();
    static double getdistance(engine::Vec2 a, engine::Vec2 b) { return aimDistance(a, b); }

    engine::Node* getLegNode(int index) const { return legs_[index]; }

    char kind = '1';
    float length = 0;
    std::vector<engine::Vec2> pathPoints;

private:
    std::array<engine::Node*, 2> legs_{};
    AimPath path_;
};
