#pragma once
// A callback handed to the ad coordinator: an object and one of its member functions.
// It is identified by that pair, as event subscriptions are (engine/core/Event.h), so a
// callback built again from the same object and operation unsubscribes the one added
// earlier. An empty callback subscribes nothing.
#include "engine/core/Event.h"

#include <functional>

namespace tessel::game
{
template <class... Args>
class AdCallback
{
public:
    AdCallback() = default;
    template <class C>
    AdCallback(C* object, void (C::*member)(Args...))
        : Add([object, member](Event<Args...>& event) { event.Subscribe(object, member); }),
          Remove([object, member](Event<Args...>& event) { event.Unsubscribe(object, member); })
    {
    }

    explicit operator bool() const { return static_cast<bool>(Add); }
    void SubscribeTo(Event<Args...>& event) const
    {
        if (Add)
        {
            Add(event);
        }
    }
    void UnsubscribeFrom(Event<Args...>& event) const
    {
        if (Remove)
        {
            Remove(event);
        }
    }

private:
    std::function<void(Event<Args...>&)> Add;
    std::function<void(Event<Args...>&)> Remove;
};
} // namespace tessel::game
