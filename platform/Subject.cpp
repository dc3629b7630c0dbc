#include "platform/Subject.h"

#include <algorithm>

#include "platform/Observer.h"

void Subject::AddObserver(Observer* observer) { observers_.push_back(observer); }

void Subject::DelObserver(Observer* observer) {
    auto it = std::find(observers_.begin(), observers_.end(), observer);
    if (it != observers_.end()) observers_.erase(it);
}

void Subject::NotifyObserver(int event, const std::string& text) {
    // An observer may change the list while it is told: walk a copy, and
    // skip any entry that has left the live list meanwhile.
    const std::vector<Observer*> snapshot = observers_;
    for (Observer* observer : snapshot) {
        if (!observer) continue;
        if (std::find(observers_.begin(), observers_.end(), observer) == observers_.end()) continue;
        observer->OnNotify(event, text);
    }
}
