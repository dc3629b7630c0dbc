#pragma once

#include <string>
#include <vector>

class Observer;

/// An ordered list of observers, told of each event in the order they were
/// added. Main thread only.
class Subject {
public:
    virtual ~Subject() = default;

    /// Appends; adding one twice makes it hear every event twice.
    void AddObserver(Observer* observer);
    /// Removes the first entry equal to observer.
    void DelObserver(Observer* observer);
    /// OnNotify on every observer in list order. An observer that removes
    /// itself or another one while being told is safe: removed ones are not
    /// called any more.
    void NotifyObserver(int event, const std::string& text);

    const std::vector<Observer*>& getObservers() const { return observers_; }

private:
    std::vector<Observer*> observers_;
};
