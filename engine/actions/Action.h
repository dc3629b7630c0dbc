#pragma once

#include "engine/base/Ref.h"

namespace engine {

class ActionManager;
class Node;
struct ActionEntry;

/// Something a node does over time. Actions are run through
/// Node::runAction(); the ActionManager steps them once per frame. An action
/// started during a frame gets its first time step in the next frame, so an
/// action of duration d ends in the first frame at which d seconds have
/// passed since it was started.
class Action : public Ref {
public:
    virtual void startWithTarget(Node* target);
    virtual void stop();
    /// Advances by dt seconds of frame time.
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    /// A fresh, unstarted copy (for repeats and reuse).
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

protected:
    Node* target_ = nullptr;
    int tag_ = -1;

private:
    friend class ActionManager;
    ActionEntry* runEntry_ = nullptr;  // while the manager runs it
};

/// An action with a duration; update(t) receives progress 0..1.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    void setDuration(float d) { duration_ = d; }
    /// Time this action has consumed since it started (at most its duration);
    /// containers use it to hand the rest of a frame to the next action.
    virtual double getElapsedTime() const = 0;

protected:
    float duration_ = 0;
};

class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    /// Sets the state at progress t (0 at start, 1 at the end).
    virtual void update(float t) = 0;
    double getElapsedTime() const override { return elapsed_ < duration_ ? elapsed_ : duration_; }

protected:
    bool initWithDuration(float d);
    double elapsed_ = 0;
    bool done_ = false;
};

/// An action that happens at once (duration 0).
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsedTime() const override { return 0; }
    virtual void execute() = 0;

protected:
    bool done_ = false;
};

}  // namespace engine
