// Callbacks that each belong to an owner: one whose owner is gone is skipped, and an owner
// can take its own back.
#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

class ListenerList {
  public:
    void Add(QObject* owner, std::function<void()> listener) {
        listeners_.push_back({owner, std::move(listener)});
    }
    void Remove(QObject* owner) {
        std::erase_if(listeners_, [owner](const Listener& l) { return l.owner == owner; });
    }
    // Calls each listener whose owner lives, the most recently added first, through `call`
    // (which may guard it). A listener added or removed meanwhile changes this round nothing.
    void NotifyNewestFirst(const std::function<void(const std::function<void()>&)>& call) const {
        const auto listeners = listeners_;
        for (auto it = listeners.rbegin(); it != listeners.rend(); ++it)
            if (it->owner)
                call(it->call);
    }

  private:
    struct Listener {
        QPointer<QObject> owner;
        std::function<void()> call;
    };
    std::vector<Listener> listeners_;
};
