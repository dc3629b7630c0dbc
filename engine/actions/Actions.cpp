/*
 * Implements the concrete actions: moves, scaling, turning, fades, curves, call-backs, and the
 * containers and eases that drive other actions. A create() stores the parameters,
 * startWithTarget() reads what the action needs of the node's state at that moment, and update(t)
 * blends from there to the end. Containers hold references to their children and step them;
 * Sequence and the repeats also carry leftover frame time on. Eases call the inner action's
 * update() with a bent t. Stopping clears target_, which the containers check after a child's step
 * because a call-back may have removed the node.
 */
#include "engine/actions/Actions.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Node.h"

namespace engine {

namespace {
// Hands the creator's reference to autorelease, so the caller of a create() does not own the
// result. Whoever keeps it must retain it, as the containers and eases below do.
template <class T>
T* finish(T* action) {
    action->autorelease();
    return action;
}

// Moves that add to the position keep working when something else moves the
// node at the same time: each step applies only the change since the last.
Vec2 stackedPosition(Node* target, Vec2& start, Vec2& previous, Vec2 offset) {
    // With start at x = 0 and previous at 10, a node found at 13 was pushed 3 by something else,
    // so start becomes 3 and an offset of 20 places it at 23. Both must hold the node's position
    // when the action starts.
    Vec2 current = target->getPosition();
    start += current - previous;
    Vec2 next = start + offset;
    previous = next;
    return next;
}

// Since the curve starts at the origin, the term for its first point vanishes and three weights
// remain. At t = 0.5 they are 0.375, 0.375 and 0.125, and at t = 1 the result is p3.
Vec2 cubicBezier(Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    // Relative to a start at the origin.
    float u = 1 - t;
    return p1 * (3 * u * u * t) + p2 * (3 * u * t * t) + p3 * (t * t * t);
}
}  // namespace

// --- moves --------------------------------------------------------------------

MoveTo* MoveTo::create(float duration, const Vec2& to) {
    auto* a = new MoveTo;
    a->initWithDuration(duration);
    a->end_ = to;
    return finish(a);
}
void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}
void MoveTo::update(float t) { target_->setPosition(start_ + (end_ - start_) * t); }
Action* MoveTo::clone() const { return MoveTo::create(duration_, end_); }

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    auto* a = new MoveBy;
    a->initWithDuration(duration);
    a->delta_ = delta;
    return finish(a);
}
void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both must begin at the current position: stackedPosition() takes a gap between the node and
    // previous_ for an outside push.
    start_ = previous_ = target->getPosition();
}
void MoveBy::update(float t) { target_->setPosition(stackedPosition(target_, start_, previous_, delta_ * t)); }
Action* MoveBy::clone() const { return MoveBy::create(duration_, delta_); }

JumpBy* JumpBy::create(float duration, const Vec2& delta, float height, int jumps) {
    auto* a = new JumpBy;
    a->initWithDuration(duration);
    a->delta_ = delta;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return finish(a);
}
void JumpBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void JumpBy::update(float t) {
    float frac = std::fmod(t * jumps_, 1.0f);
    if (t >= 1.0f) frac = 0;  // every hop lands
    // A parabola, 0 at both ends of a hop and height_ in the middle, on top of the straight climb
    // to delta_.y. With two jumps, t = 0.25 gives frac 0.5, the top of the first hop.
    float y = height_ * 4 * frac * (1 - frac) + delta_.y * t;
    target_->setPosition(stackedPosition(target_, start_, previous_, Vec2(delta_.x * t, y)));
}
Action* JumpBy::clone() const { return JumpBy::create(duration_, delta_, height_, jumps_); }

JumpTo* JumpTo::create(float duration, const Vec2& to, float height, int jumps) {
    auto* a = new JumpTo;
    a->initWithDuration(duration);
    a->to_ = to;
    a->height_ = height;
    a->jumps_ = std::max(1, jumps);
    return finish(a);
}
void JumpTo::startWithTarget(Node* target) {
    JumpBy::startWithTarget(target);
    // The distance depends on where the node stands at the start. to_ stays untouched, so a
    // restart from elsewhere still ends at the same point.
    delta_ = to_ - target->getPosition();
}
Action* JumpTo::clone() const { return JumpTo::create(duration_, to_, height_, jumps_); }

// --- scale, rotate -----------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float sx, float sy) {
    auto* a = new ScaleTo;
    a->initWithDuration(duration);
    a->endX_ = sx;
    a->endY_ = sy;
    return finish(a);
}
void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}
void ScaleTo::update(float t) {
    target_->setScaleX(startX_ + (endX_ - startX_) * t);
    target_->setScaleY(startY_ + (endY_ - startY_) * t);
}
Action* ScaleTo::clone() const { return ScaleTo::create(duration_, endX_, endY_); }

ScaleBy* ScaleBy::create(float duration, float sx, float sy) {
    auto* a = new ScaleBy;
    a->initWithDuration(duration);
    a->byX_ = sx;
    a->byY_ = sy;
    return finish(a);
}
void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs the start scale that ScaleTo::startWithTarget() has just read. Restarts compound: a
    // factor of 2 run twice takes a node from 1 to 2 to 4.
    endX_ = startX_ * byX_;
    endY_ = startY_ * byY_;
}
Action* ScaleBy::clone() const { return ScaleBy::create(duration_, byX_, byY_); }

RotateTo* RotateTo::create(float duration, float degrees) {
    auto* a = new RotateTo;
    a->initWithDuration(duration);
    a->end_ = degrees;
    return finish(a);
}
void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Turn the short way round, as a player expects of "rotate to".
    float diff = std::fmod(end_ - start_, 360.0f);
    // fmod keeps the sign and leaves diff between -360 and 360, so one correction is enough. From
    // 350 to 10 the diff is -340, which becomes 20; the node ends at 370, the same direction as
    // 10.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    by_ = diff;
}
void RotateTo::update(float t) { target_->setRotation(start_ + by_ * t); }
Action* RotateTo::clone() const { return RotateTo::create(duration_, end_); }

RotateBy* RotateBy::create(float duration, float degrees) {
    auto* a = new RotateBy;
    a->initWithDuration(duration);
    a->byDegrees_ = degrees;
    return finish(a);
}
void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    by_ = byDegrees_;
}
Action* RotateBy::clone() const { return RotateBy::create(duration_, byDegrees_); }

// --- fades, tint ---------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    auto* a = new FadeTo;
    a->initWithDuration(duration);
    a->to_ = opacity;
    return finish(a);
}
void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}
void FadeTo::update(float t) {
    // Rounds instead of cutting off: halfway from 0 to 255 is 127.5, stored as 128. With t in 0..1
    // the result stays between the two ends and so fits a byte.
    target_->setOpacity(static_cast<uint8_t>(std::lround(from_ + (float(to_) - from_) * t)));
}
Action* FadeTo::clone() const { return FadeTo::create(duration_, to_); }

FadeIn* FadeIn::create(float duration) {
    auto* a = new FadeIn;
    a->initWithDuration(duration);
    a->to_ = 255;
    return finish(a);
}
Action* FadeIn::clone() const { return FadeIn::create(duration_); }

FadeOut* FadeOut::create(float duration) {
    auto* a = new FadeOut;
    a->initWithDuration(duration);
    a->to_ = 0;
    return finish(a);
}
Action* FadeOut::clone() const { return FadeOut::create(duration_); }

TintTo* TintTo::create(float duration, uint8_t r, uint8_t g, uint8_t b) {
    auto* a = new TintTo;
    a->initWithDuration(duration);
    a->to_ = Color3B(r, g, b);
    return finish(a);
}
void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getColor();
}
void TintTo::update(float t) {
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (float(b) - a) * t)); };
    target_->setColor(Color3B(mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)));
}
Action* TintTo::clone() const { return TintTo::create(duration_, to_.r, to_.g, to_.b); }

// --- curves --------------------------------------------------------------------------

BezierBy* BezierBy::create(float duration, const BezierConfig& config) {
    auto* a = new BezierBy;
    a->initWithDuration(duration);
    a->config_ = config;
    return finish(a);
}
void BezierBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = previous_ = target->getPosition();
}
void BezierBy::update(float t) {
    Vec2 offset = cubicBezier(config_.controlPoint_1, config_.controlPoint_2, config_.endPosition, t);
    target_->setPosition(stackedPosition(target_, start_, previous_, offset));
}
Action* BezierBy::clone() const { return BezierBy::create(duration_, config_); }

BezierTo* BezierTo::create(float duration, const BezierConfig& config) {
    auto* a = new BezierTo;
    a->initWithDuration(duration);
    a->absolute_ = config;
    return finish(a);
}
void BezierTo::startWithTarget(Node* target) {
    BezierBy::startWithTarget(target);
    Vec2 p0 = target->getPosition();
    // Turns the absolute points into the offsets BezierBy::update() expects: with the node at (10,
    // 10), an end of (110, 60) becomes (100, 50). absolute_ stays as given, so a restart or a
    // clone can work from it again.
    config_.controlPoint_1 = absolute_.controlPoint_1 - p0;
    config_.controlPoint_2 = absolute_.controlPoint_2 - p0;
    config_.endPosition = absolute_.endPosition - p0;
}
Action* BezierTo::clone() const { return BezierTo::create(duration_, absolute_); }

CardinalSplineTo* CardinalSplineTo::create(float duration, const std::vector<Vec2>& points, float tension) {
    // positionAt() needs at least one point. A Sequence or Spawn skips the null returned here.
    if (points.empty()) return nullptr;
    auto* a = new CardinalSplineTo;
    a->initWithDuration(duration);
    a->points_ = points;
    a->tension_ = tension;
    return finish(a);
}

// Gives the n - 1 segments equal time, whatever their length, and blends the four points around
// the place t falls in. With 5 points, t = 0.6 gives 2.4, which is 0.4 into the segment from
// points[2] to points[3].
Vec2 CardinalSplineTo::positionAt(const std::vector<Vec2>& points, float tension, float t) {
    const size_t n = points.size();
    // One point has no segment, and n - 2 below would wrap around.
    if (n == 1) return points[0];
    const float segments = float(n - 1);
    size_t seg;
    float lt;
    if (t >= 1.0f) {
        // The formula below would give segment n - 1, which has no end point, so the end of the
        // last real segment is used.
        seg = n - 2;
        lt = 1.0f;
    } else {
        seg = static_cast<size_t>(std::floor(std::max(0.0f, t) * segments));
        lt = std::max(0.0f, t) * segments - float(seg);
    }
    // Indices past either end repeat the end point. They are signed because the first segment asks
    // for index -1.
    auto at = [&](long i) { return points[static_cast<size_t>(std::clamp<long>(i, 0, long(n) - 1))]; };
    Vec2 p0 = at(long(seg) - 1), p1 = at(long(seg)), p2 = at(long(seg) + 1), p3 = at(long(seg) + 2);
    // Cardinal spline basis; s scales the tangents (tension 0 gives Catmull-Rom
    // shape at s = 0.5).
    float s = (1 - tension) / 2;
    float t2 = lt * lt, t3 = t2 * lt;
    // The four weights sum to 1. At lt = 0 only b2 is left and at lt = 1 only b3, so the curve
    // passes through the given points and neighbouring segments meet. With tension 1, s is 0 and
    // the path runs straight from point to point.
    float b1 = s * (-t3 + 2 * t2 - lt);
    float b2 = s * (-t3 + t2) + (2 * t3 - 3 * t2 + 1);
    float b3 = s * (t3 - 2 * t2 + lt) + (-2 * t3 + 3 * t2);
    float b4 = s * (t3 - t2);
    return p0 * b1 + p1 * b2 + p2 * b3 + p3 * b4;
}

void CardinalSplineTo::startWithTarget(Node* target) { ActionInterval::startWithTarget(target); }
void CardinalSplineTo::update(float t) { applyPosition(positionAt(points_, tension_, t)); }
void CardinalSplineTo::applyPosition(const Vec2& p) { target_->setPosition(p); }
Action* CardinalSplineTo::clone() const { return CardinalSplineTo::create(duration_, points_, tension_); }

CardinalSplineBy* CardinalSplineBy::create(float duration, const std::vector<Vec2>& points, float tension) {
    if (points.empty()) return nullptr;
    auto* a = new CardinalSplineBy;
    a->initWithDuration(duration);
    a->points_ = points;
    a->tension_ = tension;
    return finish(a);
}
void CardinalSplineBy::startWithTarget(Node* target) {
    CardinalSplineTo::startWithTarget(target);
    start_ = target->getPosition();
}
// The points are offsets from start_ here, so a first point other than (0, 0) shifts the node at
// once.
void CardinalSplineBy::applyPosition(const Vec2& p) { target_->setPosition(start_ + p); }
Action* CardinalSplineBy::clone() const { return CardinalSplineBy::create(duration_, points_, tension_); }

// --- delay and instants ------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    auto* a = new DelayTime;
    a->initWithDuration(duration);
    return finish(a);
}
Action* DelayTime::clone() const { return DelayTime::create(duration_); }

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc;
    a->fn_ = std::move(fn);
    return finish(a);
}
void CallFunc::execute() {
    if (fn_) fn_();
}
Action* CallFunc::clone() const { return CallFunc::create(fn_); }

Show* Show::create() { return finish(new Show); }
void Show::execute() { target_->setVisible(true); }
Action* Show::clone() const { return Show::create(); }

Hide* Hide::create() { return finish(new Hide); }
void Hide::execute() { target_->setVisible(false); }
Action* Hide::clone() const { return Hide::create(); }

RemoveSelf* RemoveSelf::create() { return finish(new RemoveSelf); }
// Removal with cleanup drops the node's actions, so this action and a container running it are
// stopped inside this call. The manager holds on to node and action until the frame's steps end,
// so the step can still return.
void RemoveSelf::execute() { target_->removeFromParentAndCleanup(true); }
Action* RemoveSelf::clone() const { return RemoveSelf::create(); }

// --- composition ---------------------------------------------------------------------

namespace {
// Copies the list without its null entries and takes one reference per remaining entry. The raw
// pointers own those references, so each list built here needs one releaseAll().
std::vector<FiniteTimeAction*> retained(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : in) {
        if (!a) continue;
        a->retain();
        out.push_back(a);
    }
    return out;
}
void releaseAll(std::vector<FiniteTimeAction*>& actions) {
    for (FiniteTimeAction* a : actions) a->release();
    actions.clear();
}
std::vector<FiniteTimeAction*> clones(const std::vector<FiniteTimeAction*>& in) {
    std::vector<FiniteTimeAction*> out;
    for (FiniteTimeAction* a : in) out.push_back(static_cast<FiniteTimeAction*>(a->clone()));
    return out;
}
}  // namespace

Sequence* Sequence::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Sequence;
    a->actions_ = retained(actions);
    float total = 0;
    // Half a second of delay, a call-back and a one-second move give 1.5. An empty list gives 0
    // and a sequence that is done as soon as it starts.
    for (FiniteTimeAction* child : a->actions_) total += child->getDuration();
    a->duration_ = total;
    return finish(a);
}

Sequence::~Sequence() { releaseAll(actions_); }

void Sequence::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    // No child is started here. Each starts when its turn comes, so a move reads the position its
    // predecessor left behind.
    current_ = 0;
    currentStarted_ = false;
    elapsed_ = 0;
}

void Sequence::stop() {
    // Earlier children were stopped when they finished and later ones have not started, so at most
    // one needs stopping. After the last child, current_ equals the size.
    if (current_ < actions_.size() && currentStarted_) actions_[current_]->stop();
    Action::stop();
}

void Sequence::step(float dt) {
    Node* target = target_;
    double left = dt;
    // An action that finishes hands the rest of the frame to the next one, so
    // a delay followed by a call-back fires in the very frame the delay ends.
    while (current_ < actions_.size()) {
        FiniteTimeAction* a = actions_[current_];
        if (!currentStarted_) {
            a->startWithTarget(target);
            currentStarted_ = true;
        }
        // Read before the step, which moves it to the end. If 0.4 s of a 0.5 s delay had passed
        // and the frame lasts 0.25 s, the delay uses 0.1 s and the next child gets 0.15 s. An
        // instant uses nothing and passes the whole rest on.
        double before = a->getElapsedTime();
        a->step(static_cast<float>(left));
        if (!a->isDone()) {
            elapsed_ += left;
            return;
        }
        double used = std::max(0.0, double(a->getDuration()) - before);
        // ActionInterval::step() may end a child a hair early, when it still lacks slightly more
        // than was left; without this limit left would go negative.
        used = std::min(used, left);
        elapsed_ += used;
        left -= used;
        a->stop();
        ++current_;
        currentStarted_ = false;
        // A call-back may have removed the node and stopped this sequence.
        if (target_ == nullptr) return;
    }
}

bool Sequence::isDone() const { return current_ >= actions_.size(); }

Action* Sequence::clone() const {
    auto copies = clones(actions_);
    return Sequence::create(copies);
}

Spawn* Spawn::create(std::initializer_list<FiniteTimeAction*> actions) {
    return create(std::vector<FiniteTimeAction*>(actions));
}

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    auto* a = new Spawn;
    a->actions_ = retained(actions);
    float longest = 0;
    for (FiniteTimeAction* child : a->actions_) longest = std::max(longest, child->getDuration());
    a->duration_ = longest;
    return finish(a);
}

Spawn::~Spawn() { releaseAll(actions_); }

void Spawn::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    for (FiniteTimeAction* a : actions_) a->startWithTarget(target);
}

void Spawn::stop() {
    for (FiniteTimeAction* a : actions_) a->stop();
    Action::stop();
}

void Spawn::step(float dt) {
    elapsed_ = std::min<double>(duration_, elapsed_ + dt);
    for (FiniteTimeAction* a : actions_) {
        if (!a->isDone()) a->step(dt);
        // A child that removed the node has stopped this spawn and its children; stepping the rest
        // would use a null target.
        if (target_ == nullptr) return;
    }
}

bool Spawn::isDone() const {
    for (FiniteTimeAction* a : actions_)
        if (!a->isDone()) return false;
    return true;
}

Action* Spawn::clone() const {
    auto copies = clones(actions_);
    return Spawn::create(copies);
}

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    auto* a = new Repeat;
    action->retain();
    a->inner_ = action;
    a->times_ = std::max(1u, times);
    a->duration_ = action->getDuration() * float(a->times_);
    return finish(a);
}

Repeat::~Repeat() {
    if (inner_) inner_->release();
}

void Repeat::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    count_ = 0;
    done_ = false;
    elapsed_ = 0;
    inner_->startWithTarget(target);
}

void Repeat::stop() {
    inner_->stop();
    Action::stop();
}

void Repeat::step(float dt) {
    Node* target = target_;
    double left = dt;
    // Runs as many rounds as fit in the frame. With three rounds of 0.2 s and a first frame of 0.5
    // s, two finish and the third gets the last 0.1 s.
    while (!done_) {
        double before = inner_->getElapsedTime();
        inner_->step(static_cast<float>(left));
        if (!inner_->isDone()) {
            elapsed_ += left;
            return;
        }
        double used = std::min(left, std::max(0.0, double(inner_->getDuration()) - before));
        elapsed_ += used;
        left -= used;
        if (++count_ >= times_) {
            done_ = true;
            return;
        }
        if (target_ == nullptr) return;
        inner_->startWithTarget(target);
        // A round of zero length runs once per frame rather than spinning.
        if (inner_->getDuration() <= 0 || left <= 0) return;
    }
}

bool Repeat::isDone() const { return done_; }

Action* Repeat::clone() const { return Repeat::create(static_cast<FiniteTimeAction*>(inner_->clone()), times_); }

RepeatForever* RepeatForever::create(FiniteTimeAction* action) {
    if (!action) return nullptr;
    auto* a = new RepeatForever;
    action->retain();
    a->inner_ = action;
    return finish(a);
}

RepeatForever::~RepeatForever() {
    if (inner_) inner_->release();
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    Node* target = target_;
    double left = dt;
    // Ends when a round is unfinished, the action was stopped, the round has no length or the
    // frame is used up. A 0.3 s round in a 0.5 s frame leaves 0.2 s for the next.
    for (;;) {
        double before = inner_->getElapsedTime();
        inner_->step(static_cast<float>(left));
        if (!inner_->isDone()) return;
        double used = std::min(left, std::max(0.0, double(inner_->getDuration()) - before));
        left -= used;
        if (target_ == nullptr) return;
        inner_->startWithTarget(target);
        if (inner_->getDuration() <= 0 || left <= 0) return;
    }
}

Action* RepeatForever::clone() const { return RepeatForever::create(static_cast<FiniteTimeAction*>(inner_->clone())); }

// --- eases ---------------------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* inner) {
    // Makes create() delete the half-made ease, which has not been handed to autorelease yet, and
    // return null.
    if (!inner) return false;
    inner->retain();
    inner_ = inner;
    initWithDuration(inner->getDuration());
    return true;
}

ActionEase::~ActionEase() {
    if (inner_) inner_->release();
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// Bypasses the inner step(), so the inner elapsed time and done flag do not move and the ease's
// own clock decides the end. The inner action must therefore be one that can be set to a given
// progress.
void ActionEase::update(float t) { inner_->update(ease(t)); }

EaseSineIn* EaseSineIn::create(ActionInterval* action) {
    auto* a = new EaseSineIn;
    if (!a->initWithAction(action)) { delete a; return nullptr; }
    return finish(a);
}
// Slow at first, then faster: t = 0.5 gives about 0.29.
float EaseSineIn::ease(float t) const { return 1 - std::cos(t * kPi / 2); }
Action* EaseSineIn::clone() const { return EaseSineIn::create(static_cast<ActionInterval*>(inner_->clone())); }

EaseSineOut* EaseSineOut::create(ActionInterval* action) {
    auto* a = new EaseSineOut;
    if (!a->initWithAction(action)) { delete a; return nullptr; }
    return finish(a);
}
float EaseSineOut::ease(float t) const { return std::sin(t * kPi / 2); }
Action* EaseSineOut::clone() const { return EaseSineOut::create(static_cast<ActionInterval*>(inner_->clone())); }

EaseSineInOut* EaseSineInOut::create(ActionInterval* action) {
    auto* a = new EaseSineInOut;
    if (!a->initWithAction(action)) { delete a; return nullptr; }
    return finish(a);
}
// Slow at both ends: 0.25 gives about 0.15, 0.5 gives 0.5 and 0.75 gives about 0.85.
float EaseSineInOut::ease(float t) const { return -0.5f * (std::cos(kPi * t) - 1); }
Action* EaseSineInOut::clone() const { return EaseSineInOut::create(static_cast<ActionInterval*>(inner_->clone())); }

EaseIn* EaseIn::create(ActionInterval* action, float rate) {
    auto* a = new EaseIn;
    if (!a->initWithAction(action)) { delete a; return nullptr; }
    a->rate_ = rate;
    return finish(a);
}
// A rate above 1 starts slowly: with rate 2, t = 0.5 gives 0.25. Rate 1 leaves the progress even.
float EaseIn::ease(float t) const { return std::pow(t, rate_); }
Action* EaseIn::clone() const { return EaseIn::create(static_cast<ActionInterval*>(inner_->clone()), rate_); }

EaseOut* EaseOut::create(ActionInterval* action, float rate) {
    auto* a = new EaseOut;
    if (!a->initWithAction(action)) { delete a; return nullptr; }
    a->rate_ = rate;
    return finish(a);
}
// The inverse power: with rate 2, t = 0.5 gives about 0.71, so most of the way is done early.
float EaseOut::ease(float t) const { return std::pow(t, 1 / rate_); }
Action* EaseOut::clone() const { return EaseOut::create(static_cast<ActionInterval*>(inner_->clone()), rate_); }

// --- progress --------------------------------------------------------------------------

ProgressTo* ProgressTo::create(float duration, float percent) {
    auto* a = new ProgressTo;
    a->initWithDuration(duration);
    a->to_ = percent;
    return finish(a);
}
void ProgressTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    auto* p = dynamic_cast<PercentageTarget*>(target);
    // A node that is not a PercentageTarget is accepted: the action runs its full time and changes
    // nothing.
    from_ = p ? p->getPercentage() : 0;
}
void ProgressTo::update(float t) {
    if (auto* p = dynamic_cast<PercentageTarget*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}
Action* ProgressTo::clone() const { return ProgressTo::create(duration_, to_); }

ProgressFromTo* ProgressFromTo::create(float duration, float from, float to) {
    auto* a = new ProgressFromTo;
    a->initWithDuration(duration);
    a->from_ = from;
    a->to_ = to;
    return finish(a);
}
void ProgressFromTo::update(float t) {
    // At t = 0.25, a run from 20 to 100 shows 40.
    if (auto* p = dynamic_cast<PercentageTarget*>(target_)) p->setPercentage(from_ + (to_ - from_) * t);
}
Action* ProgressFromTo::clone() const { return ProgressFromTo::create(duration_, from_, to_); }

}  // namespace engine
