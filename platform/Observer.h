#pragma once

#include <string>

/// Receives the notifications of a Subject.
class Observer {
public:
    virtual ~Observer() = default;
    virtual void OnNotify(int event, const std::string& text) = 0;
};
