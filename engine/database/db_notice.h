// A notice of the database that several listeners hear: each subscribes once (a second
// subscription of the same listener changes nothing), and every listener is told in the order it
// subscribed. A listener may subscribe or leave while the notice is told.
#pragma once

#include <algorithm>
#include <vector>

template <class... Args>
class DbNotice {
public:
    using Listener = void (*)(Args...);

    void Subscribe(Listener listener)
    {
        if (listener && !Has(listener))
            listeners.push_back(listener);
    }
    void Leave(Listener listener) { std::erase(listeners, listener); }
    bool Has(Listener listener) const
    {
        return std::find(listeners.begin(), listeners.end(), listener) != listeners.end();
    }
    bool Empty() const { return listeners.empty(); }

    void Tell(Args... args) const
    {
        // A copy: a listener may change the list while it is told.
        const std::vector<Listener> told = listeners;
        for (const Listener listener : told)
            listener(args...);
    }

private:
    std::vector<Listener> listeners;
};
