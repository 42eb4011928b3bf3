#pragma once
// A list of callbacks. Raising calls every subscriber present when the raise began, in
// subscription order, even one that unsubscribes during the raise; a subscriber added
// during a raise is first called by the next raise. A callback is identified by its
// object and member function (or by the free function), so subscribing the same pair
// twice adds it twice and unsubscribing removes one entry of that identity, whatever
// closure was built for it. Subscribers that are engine objects are skipped once they
// are destroyed. Copying an event gives an empty one: subscriptions are run-time state.
#include "engine/core/Handle.h"

#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

namespace tessel
{
template <class... Args>
class Event
{
public:
    Event() = default;
    Event(const Event&) {}
    Event& operator=(const Event&) { return *this; }

    template <class C, class R, class... Params>
    void Subscribe(C* object, R (C::*member)(Params...))
    {
        Add(Key(object, member), [object, member](Args... args) { (object->*member)(args...); }, LivenessOf(object));
    }
    template <class C, class R, class... Params>
    void Subscribe(const C* object, R (C::*member)(Params...) const)
    {
        Add(Key(object, member), [object, member](Args... args) { (object->*member)(args...); }, LivenessOf(object));
    }
    void Subscribe(void (*function)(Args...))
    {
        Add(Key(nullptr, function), [function](Args... args) { function(args...); }, ObjectId{});
    }
    // A closure identified by `owner` and `tag`; unsubscribe it with the same pair.
    void Subscribe(const void* owner, int tag, std::function<void(Args...)> callback)
    {
        Add(Key(owner, tag), std::move(callback), ObjectId{});
    }

    template <class C, class R, class... Params>
    void Unsubscribe(C* object, R (C::*member)(Params...))
    {
        Remove(Key(object, member));
    }
    template <class C, class R, class... Params>
    void Unsubscribe(const C* object, R (C::*member)(Params...) const)
    {
        Remove(Key(object, member));
    }
    void Unsubscribe(void (*function)(Args...)) { Remove(Key(nullptr, function)); }
    void Unsubscribe(const void* owner, int tag) { Remove(Key(owner, tag)); }
    // Removes every subscription whose object is `owner`.
    void UnsubscribeAll(const void* owner)
    {
        for (auto& entry : Entries)
        {
            if (entry->Identity.Object == owner && !entry->bRemoved)
            {
                MarkRemoved(*entry);
            }
        }
        Compact();
    }

    void Raise(Args... args)
    {
        const std::size_t count = Entries.size();
        const std::uint64_t stamp = ++Stamp;
        ++RaiseDepth;
        for (std::size_t i = 0; i < count; ++i)
        {
            // Entries are heap nodes: a subscription made inside a callback may grow the
            // vector without moving the callback that is running.
            Entry* entry = Entries[i].get();
            if (entry->bRemoved && entry->RemovedAt <= stamp)
            {
                continue;
            }
            if (entry->Liveness && !detail::ObjectTable::Resolve(entry->Liveness))
            {
                continue;
            }
            entry->Callback(args...);
        }
        --RaiseDepth;
        Compact();
    }

    bool HasSubscribers() const
    {
        for (const auto& entry : Entries)
        {
            if (!entry->bRemoved)
            {
                return true;
            }
        }
        return false;
    }
    int SubscriberCount() const
    {
        int n = 0;
        for (const auto& entry : Entries)
        {
            n += entry->bRemoved ? 0 : 1;
        }
        return n;
    }
    void Clear()
    {
        for (auto& entry : Entries)
        {
            MarkRemoved(*entry);
        }
        Compact();
    }

private:
    struct SubscriberKey
    {
        const void* Object = nullptr;
        unsigned char Function[2 * sizeof(void*)] = {};
        bool operator==(const SubscriberKey& other) const
        {
            return Object == other.Object && std::memcmp(Function, other.Function, sizeof(Function)) == 0;
        }
    };
    struct Entry
    {
        SubscriberKey Identity;
        std::function<void(Args...)> Callback;
        ObjectId Liveness;
        bool bRemoved = false;
        std::uint64_t RemovedAt = 0;
    };

    template <class F>
    static SubscriberKey Key(const void* object, F function)
    {
        static_assert(sizeof(F) <= sizeof(SubscriberKey::Function));
        SubscriberKey id;
        id.Object = object;
        std::memcpy(id.Function, &function, sizeof(F));
        return id;
    }
    template <class C>
    static ObjectId LivenessOf(const C* object)
    {
        if constexpr (std::is_base_of_v<tessel::Object, C>)
        {
            return object->GetId();
        }
        else
        {
            return ObjectId{};
        }
    }

    void Add(const SubscriberKey& id, std::function<void(Args...)> callback, ObjectId liveness)
    {
        auto entry = std::make_unique<Entry>();
        entry->Identity = id;
        entry->Callback = std::move(callback);
        entry->Liveness = liveness;
        Entries.push_back(std::move(entry));
    }
    void Remove(const SubscriberKey& id)
    {
        for (auto& entry : Entries)
        {
            if (!entry->bRemoved && entry->Identity == id)
            {
                MarkRemoved(*entry);
                break;
            }
        }
        Compact();
    }
    void MarkRemoved(Entry& entry)
    {
        entry.bRemoved = true;
        // A raise that began before this stamp still calls the entry.
        entry.RemovedAt = Stamp + 1;
    }
    void Compact()
    {
        if (RaiseDepth > 0)
        {
            return;
        }
        std::erase_if(Entries, [](const std::unique_ptr<Entry>& e) { return e->bRemoved; });
    }

    std::vector<std::unique_ptr<Entry>> Entries;
    std::uint64_t Stamp = 0;
    int RaiseDepth = 0;
};
} // namespace tessel
