#pragma once
// A weak reference to an engine object. It reads as empty once the object is destroyed
// (Get() returns nullptr, the bool test is false), so nothing dangles. Copying is free:
// it is an index and a generation.
#include "engine/core/Object.h"

#include <cstddef>
#include <functional>
#include <type_traits>

namespace tessel
{
template <class T>
class Handle
{
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : Id(object ? static_cast<const Object*>(object)->GetId() : ObjectId{}) {}
    Handle(T& object) : Id(static_cast<const Object&>(object).GetId()) {}
    template <class U>
        requires std::is_convertible_v<U*, T*>
    Handle(const Handle<U>& other) : Id(other.GetId())
    {
    }

    // The object, or nullptr once it has been destroyed.
    T* Get() const
    {
        // Checked here rather than at class scope, so that a handle to a class can be a
        // static member of that class's base (T is incomplete there).
        static_assert(std::is_base_of_v<Object, T>, "Handle needs an engine object type");
        return static_cast<T*>(detail::ObjectTable::Resolve(Id));
    }
    T* operator->() const
    {
        T* object = Get();
        assert(object && "dereferencing an empty handle");
        return object;
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool IsSet() const { return static_cast<bool>(Id); } // refers to an object, live or not
    void Reset() { Id = {}; }
    ObjectId GetId() const { return Id; }

    template <class U>
    friend bool operator==(const Handle& a, const Handle<U>& b)
    {
        return a.Id == b.GetId();
    }
    friend bool operator==(const Handle& a, const T* b) { return a.Get() == b; }
    friend bool operator==(const Handle& a, std::nullptr_t) { return !a; }

private:
    template <class U>
    friend class Handle;
    ObjectId Id;
};

// Casts a handle down or across; empty when the object is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& handle)
{
    return Handle<U>(dynamic_cast<U*>(handle.Get()));
}
} // namespace tessel

template <class T>
struct std::hash<tessel::Handle<T>>
{
    std::size_t operator()(const tessel::Handle<T>& h) const noexcept
    {
        return (static_cast<std::size_t>(h.GetId().Index) << 32) ^ h.GetId().Generation;
    }
};
