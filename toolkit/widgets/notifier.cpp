#include "toolkit/widgets/notifier.h"

#include <vector>

#include "toolkit/toolkit_app.h"

namespace kel {

std::int32_t Listener::OnNotify(std::uint16_t /*code*/, void* /*data*/) { return 1; }

Notifier::Notifier(ToolkitApp& app) : listeners_(&app.SharedNodePool()) {}

void Notifier::AddListener(Listener* listener) { listeners_.PushFront(listener); }

void Notifier::Broadcast(std::uint16_t code, void* data) {
    // The listeners as they are now: one may remove itself, or another, while it is told.
    std::vector<Listener*> listeners;
    listeners.reserve(listeners_.Count());
    for (std::uint16_t i = 0; i < listeners_.Count(); ++i) {
        void* value = nullptr;
        listeners_.GetAt(i, value);
        listeners.push_back(static_cast<Listener*>(value));
    }
    for (Listener* listener : listeners) {
        if (listeners_.Contains(listener)) {
            listener->OnNotify(code, data);
        }
    }
}

}  // namespace kel
