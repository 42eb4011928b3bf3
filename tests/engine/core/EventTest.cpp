/*
 * Pins down whom an Event calls, in which order, and what happens when its list changes during a
 * raise or an engine object dies. The listeners write their name and the value into a shared list,
 * so one comparison shows both the calls and their order.
 */
#include "engine/core/Engine.h"
#include "engine/core/Event.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace tessel;

namespace
{
struct Listener
{
    std::vector<std::string>* Out = nullptr;
    std::string Name;
    Event<int>* Source = nullptr;
    void OnValue(int v) { Out->push_back(Name + std::to_string(v)); }
    void UnsubscribeSelf(int v)
    {
        Out->push_back(Name + "-leaves" + std::to_string(v));
        Source->Unsubscribe(this, &Listener::UnsubscribeSelf);
    }
};
} // namespace

TEST(Event, IdentityIsObjectAndMember)
{
    std::vector<std::string> out;
    Event<int> event;
    Listener a{&out, "a"}, b{&out, "b"};
    event.Subscribe(&a, &Listener::OnValue);
    event.Subscribe(&b, &Listener::OnValue);
    event.Subscribe(&a, &Listener::OnValue); // twice: called twice
    event.Raise(1);
    // The earlier of the two entries goes, which is why b comes before a in the next raise.
    event.Unsubscribe(&a, &Listener::OnValue); // removes one entry of that identity
    event.Raise(2);
    event.Unsubscribe(&b, &Listener::UnsubscribeSelf); // never subscribed: nothing
    event.Raise(3);
    EXPECT_EQ(out, (std::vector<std::string>{"a1", "b1", "a1", "b2", "a2", "b3", "a3"}));
}

TEST(Event, RaiseCallsTheSnapshotEvenOnesUnsubscribedDuringIt)
{
    std::vector<std::string> out;
    Event<int> event;
    Listener a{&out, "a", &event}, b{&out, "b", &event}, late{&out, "late", &event};
    event.Subscribe(&a, &Listener::UnsubscribeSelf);
    // Unsubscribes b (not yet reached) and adds late (not called this raise).
    event.Subscribe(&out, 7, [&](int) {
        event.Unsubscribe(&b, &Listener::OnValue);
        event.Subscribe(&late, &Listener::OnValue);
    });
    event.Subscribe(&b, &Listener::OnValue);
    event.Raise(1);
    EXPECT_EQ(out, (std::vector<std::string>{"a-leaves1", "b1"}));
    out.clear();
    // A lambda cannot be compared, so the address and number given to Subscribe serve to find it
    // again.
    event.Unsubscribe(&out, 7);
    event.Raise(2);
    EXPECT_EQ(out, (std::vector<std::string>{"late2"}));
    // a left by itself, and b and the lambda were removed, so late alone remains.
    EXPECT_EQ(event.SubscriberCount(), 1);
}

TEST(Event, DestroyedEngineObjectsAreSkippedAndCopiesAreEmpty)
{
    struct Target : Component
    {
        int Calls = 0;
        void OnRaise() { ++Calls; }
    };
    Engine engine;
    Event<> event;
    Target* target = engine.CreateObject("T").AddComponent<Target>();
    event.Subscribe(target, &Target::OnRaise);
    event.Raise();
    EXPECT_EQ(target->Calls, 1);
    // The copy takes no subscriptions along, while the original keeps its own.
    Event<> copy = event;
    EXPECT_FALSE(copy.HasSubscribers());
    engine.DestroyImmediate(target->GetSceneObject());
    event.Raise(); // the object's memory is still held until the frame ends; it must not be called
    engine.Step(0.02f);
    // The frame has ended by now, so the raise must pass over the target without touching its
    // memory.
    event.Raise();
}
