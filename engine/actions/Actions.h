/*
 * Declares the actions that change a node over time: interval actions driven by a progress value,
 * instant ones that act through execute(), and containers that combine others. An interval action
 * is built by create, bound to its node in startWithTarget, and then moved along by update(t).
 * Containers and eases take part in the same start, step and stop calls and run the actions they
 * hold, so actions nest into trees. Start values and progress live inside the action object
 * itself, so one object cannot drive two nodes at once; clone() supplies another for the second
 * node.
 */
#pragma once

#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

// Every factory returns an autoreleased action (nullptr on bad arguments).
// Interval actions read their start state when they start, so a "to" action
// run after another one starts from where that one ended.

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& to);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    Vec2 start_, end_;
};

// Holds an offset, not a destination, so the end depends on where the node is at the start: a
// delta of (100, 0) takes a node from x = 20 to 120, and a second run from there takes it to 220.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    Vec2 start_, delta_, previous_;
};

/// Parabolic hops: `jumps` arcs of the given height on the way.
class JumpBy : public ActionInterval {
public:
    static JumpBy* create(float duration, const Vec2& delta, float height, int jumps);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    Vec2 start_, delta_, previous_;
    float height_ = 0;
    int jumps_ = 1;
};

// Inherits update from JumpBy, which works with an offset. The absolute destination therefore has
// to be turned into delta_ when the action starts, as the node's position is not known at
// creation.
class JumpTo : public JumpBy {
public:
    static JumpTo* create(float duration, const Vec2& to, float height, int jumps);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
private:
    // Kept apart from delta_, so a later start or a clone still has the real destination.
    Vec2 to_;
};

class ScaleTo : public ActionInterval {
public:
    // A uniform scale is the two-axis form with the same factor twice, so argument checks belong
    // in that overload alone.
    static ScaleTo* create(float duration, float s) { return create(duration, s, s); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

// Multiplies the scale found at the start: a factor of 2 takes a node at 1.5 to 3, and a node at 1
// to 2. Update is inherited, so startWithTarget must leave startX_, startY_, endX_ and endY_ ready
// for it.
class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float s) { return create(duration, s, s); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
private:
    // The factors stay separate from endX_ and endY_, which differ with each start scale. 1 is the
    // neutral factor.
    float byX_ = 1, byY_ = 1;
};

/// Clockwise degrees, like Node::setRotation.
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    float start_ = 0, end_ = 0, by_ = 0;
};

// Shares RotateTo's update, so only the start step differs. byDegrees_ keeps the requested turn,
// independent of the angles worked out for one run.
class RotateBy : public RotateTo {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
private:
    float byDegrees_ = 0;
};

class FadeTo : public ActionInterval {
public:
    // Opacity is a byte from 0 to 255, not a fraction. The conversion is silent: 0.5f arrives as 0
    // and 256 wraps round to 0.
    static FadeTo* create(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    uint8_t from_ = 255, to_ = 255;
};

// Adds no start or update of its own, so the fade runs through FadeTo's code and only the values
// set at creation can differ. The clone override is needed because the inherited one would not
// produce a FadeIn.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    Action* clone() const override;
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    Action* clone() const override;
};

// Carries three colour channels and no alpha; to fade at the same time, run a FadeTo beside it in
// a Spawn.
class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, uint8_t r, uint8_t g, uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
private:
    Color3B from_, to_;
};

// The curve's first point is absent because it is the node's position at the start. The class
// using the struct decides how the points are read: an endPosition of (0, 0) brings BezierBy back
// to its start but sends BezierTo to the parent's origin.
struct BezierConfig {
    Vec2 controlPoint_1;
    Vec2 controlPoint_2;
    Vec2 endPosition;
};

/// Cubic Bézier relative to the start position.
class BezierBy : public ActionInterval {
public:
    static BezierBy* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
protected:
    BezierConfig config_;
    Vec2 start_, previous_;
};

/// Cubic Bézier in absolute coordinates.
class BezierTo : public BezierBy {
public:
    static BezierTo* create(float duration, const BezierConfig& config);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
private:
    // The points as given. The inherited update reads config_ as offsets, so those are derived
    // from this copy at each start, once the start position is known.
    BezierConfig absolute_;
};

/// Cardinal spline through the points (absolute), tension 0..1 (0.5 is
/// Catmull-Rom). Each segment takes an equal share of the duration.
class CardinalSplineTo : public ActionInterval {
public:
    // Equal time per segment means uneven speed when the points are unevenly spaced. Five points
    // make four segments, so over 2 s each lasts 0.5 s, and a segment twice as long is crossed
    // twice as fast on average.
    static CardinalSplineTo* create(float duration, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
    /// Position at progress t of the spline through points.
    static Vec2 positionAt(const std::vector<Vec2>& points, float tension, float t);
protected:
    std::vector<Vec2> points_;
    float tension_ = 0.5f;
    // The hook through which a spline position reaches the node. Subclasses change how the point
    // is applied here and leave the curve calculation alone.
    virtual void applyPosition(const Vec2& p);
};

/// Cardinal spline whose points are relative to the start position.
class CardinalSplineBy : public CardinalSplineTo {
public:
    static CardinalSplineBy* create(float duration, const std::vector<Vec2>& points, float tension);
    void startWithTarget(Node* target) override;
    Action* clone() const override;
protected:
    // Places the relative point against start_, which must have been recorded by startWithTarget
    // before the first update.
    void applyPosition(const Vec2& p) override;
private:
    Vec2 start_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    // Nothing to write to the node: the inherited duration alone makes a Sequence wait.
    void update(float t) override {}
    Action* clone() const override;
};

class CallFunc : public ActionInstant {
public:
    // std::function needs a copyable callable, so a lambda that captures a unique_ptr does not
    // compile. Raw pointers it captures are not kept alive by the action and must outlive the
    // call.
    static CallFunc* create(std::function<void()> fn);
    void execute() override;
    Action* clone() const override;
private:
    std::function<void()> fn_;
};

class Show : public ActionInstant {
public:
    static Show* create();
    void execute() override;
    Action* clone() const override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    void execute() override;
    Action* clone() const override;
};

/// Removes the target from its parent (with cleanup).
class RemoveSelf : public ActionInstant {
public:
    // Best placed last in a Sequence, since any later step would work on a node already taken out
    // of its parent.
    static RemoveSelf* create();
    void execute() override;
    Action* clone() const override;
};

/// Runs its actions one after another; time left over by one goes on to the
/// next in the same frame.
class Sequence : public FiniteTimeAction {
public:
    // Leftover time keeps the total exact: a 0.6 s step into a 0.5 s action leaves 0.1 s for the
    // one after it.
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Action* clone() const override;
    double getElapsedTime() const override { return elapsed_; }
    ~Sequence() override;
private:
    std::vector<FiniteTimeAction*> actions_;
    size_t current_ = 0;
    // Whether actions_[current_] has been started yet. Starting each action only when its turn
    // comes lets it read the state its predecessor left behind.
    bool currentStarted_ = false;
    double elapsed_ = 0;
};

/// Runs its actions together; done when the longest is done.
class Spawn : public FiniteTimeAction {
public:
    // All the actions share one target, so two that write the same property would overwrite each
    // other. Actions of 1 s and 3 s finish together as a 3 s whole.
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Action* clone() const override;
    double getElapsedTime() const override { return elapsed_; }
    ~Spawn() override;
private:
    std::vector<FiniteTimeAction*> actions_;
    double elapsed_ = 0;
};

/// Runs an action times times in a row.
class Repeat : public FiniteTimeAction {
public:
    // The same inner object is started again for each round, so a "by" action adds up over the
    // rounds while a "to" action has nowhere left to go after the first.
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override;
    Action* clone() const override;
    double getElapsedTime() const override { return elapsed_; }
    ~Repeat() override;
private:
    FiniteTimeAction* inner_ = nullptr;
    unsigned times_ = 1, count_ = 0;
    bool done_ = false;
    double elapsed_ = 0;
};

// Derives from Action, not FiniteTimeAction, so the compiler refuses it inside Sequence, Spawn or
// Repeat, which need their parts to end. It runs until it is stopped from outside.
class RepeatForever : public Action {
public:
    static RepeatForever* create(FiniteTimeAction* action);
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }
    Action* clone() const override;
    ~RepeatForever() override;
private:
    FiniteTimeAction* inner_ = nullptr;
};

/// Base of the eases: runs an interval action with a remapped progress.
class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    // Whoever runs the ease knows only the wrapper, so starting and stopping have to be passed on
    // to inner_ from here.
    void stop() override;
    void update(float t) override;
    ~ActionEase() override;
    virtual float ease(float t) const = 0;
protected:
    // Takes an ActionInterval because an ease needs update(t) to feed. Sequence, Spawn and Repeat
    // are not of that type, so ease the actions inside them instead.
    bool initWithAction(ActionInterval* inner);
    ActionInterval* inner_ = nullptr;
};

class EaseSineIn : public ActionEase {
public:
    static EaseSineIn* create(ActionInterval* action);
    float ease(float t) const override;
    Action* clone() const override;
};

class EaseSineOut : public ActionEase {
public:
    static EaseSineOut* create(ActionInterval* action);
    float ease(float t) const override;
    Action* clone() const override;
};

class EaseSineInOut : public ActionEase {
public:
    static EaseSineInOut* create(ActionInterval* action);
    float ease(float t) const override;
    Action* clone() const override;
};

/// t^rate.
class EaseIn : public ActionEase {
public:
    // With rate 2, half the time gives 0.5^2 = 0.25 of the way: slow first, then fast. Rate 1
    // changes nothing.
    static EaseIn* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    Action* clone() const override;
private:
    float rate_ = 2;
};

/// t^(1/rate).
class EaseOut : public ActionEase {
public:
    // The inverse curve of EaseIn at the same rate: with rate 2, a quarter of the time already
    // gives 0.25^0.5 = 0.5 of the way.
    static EaseOut* create(ActionInterval* action, float rate);
    float ease(float t) const override;
    Action* clone() const override;
private:
    float rate_ = 2;
};

/// Something with a percentage that ProgressTo can drive (progress timers).
class PercentageTarget {
public:
    // Independent of Node, so a drivable class inherits from both, and an action holding a Node*
    // needs a dynamic_cast to get here.
    virtual ~PercentageTarget() = default;
    virtual void setPercentage(float percent) = 0;
    virtual float getPercentage() const = 0;
};

/// Drives a PercentageTarget node from its current percentage to `to`.
class ProgressTo : public ActionInterval {
public:
    static ProgressTo* create(float duration, float percent);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    Action* clone() const override;
private:
    float from_ = 0, to_ = 0;
};

/// Drives a PercentageTarget from one percentage to another.
class ProgressFromTo : public ActionInterval {
public:
    // Both ends are given, so unlike ProgressTo it has no start step that reads the current
    // percentage.
    static ProgressFromTo* create(float duration, float from, float to);
    void update(float t) override;
    Action* clone() const override;
private:
    float from_ = 0, to_ = 0;
};

}  // namespace engine
