// Listener and Notifier: how controls report events. A notifier broadcasts (event code, data) to
// its listeners, the one added last first; listeners compare the codes they know.
#pragma once

#include <cstdint>

#include "toolkit/widgets/node_list.h"

namespace kel {

class ToolkitApp;

class Listener {
public:
    virtual ~Listener() = default;
    // The result is read by nobody; the base answers 1.
    virtual std::int32_t OnNotify(std::uint16_t code, void* data);
};

class Notifier {
public:
    // The listener list takes its nodes from the app's shared pool.
    explicit Notifier(ToolkitApp& app);
    virtual ~Notifier() = default;
    Notifier(const Notifier&) = delete;
    Notifier& operator=(const Notifier&) = delete;

    // The listener goes to the front of the list, so it hears first.
    virtual void AddListener(Listener* listener);
    bool HasListener(const Listener* listener) const { return listeners_.Contains(listener); }
    void RemoveListener(Listener* listener) { listeners_.Remove(listener); }
    // Every listener in list order; one that a listener removed on the way (it may be gone) is
    // not called.
    void Broadcast(std::uint16_t code, void* data);

    std::uint16_t ListenerCount() const { return listeners_.Count(); }

private:
    NodeList listeners_;
};

}  // namespace kel
