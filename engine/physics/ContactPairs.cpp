// The physics world's contact pairs: collected from Bullet's manifolds after each step,
// kept in key order, and reported to the listeners of both sides (see PhysicsWorld.h).
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ContactListener.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cassert>

// The manifold offsets below are those of this version (PhysicsWorld.cpp checks it too).
static_assert(BT_BULLET_VERSION == 324, "engine/physics is written against Bullet 3.24");

namespace tessel
{
using bullet::ToGlm;

namespace
{
// How many pairs ahead the dispatch fetches what a report reads.
constexpr std::size_t PrefetchAhead = 4;
constexpr std::size_t CacheLine = 64;
// Where in Bullet 3.24's manifolds the collection reads first: the two bodies and the point
// count. Only prefetched: an offset that is off costs a wasted fetch, never a wrong read.
constexpr std::size_t ManifoldBodiesAt = 840;
constexpr std::size_t ManifoldBodiesEnd = 864;
// How many manifolds ahead the collection fetches those fields.
constexpr int ManifoldsAhead = 8;

// btCollisionObject::isActive with one load and no branch: a pair of which neither side is
// awake is passed over by Bullet's step. Activation states are Bullet's small constants.
bool IsAwake(const btCollisionObject& object)
{
    constexpr unsigned asleep = (1u << ISLAND_SLEEPING) | (1u << DISABLE_SIMULATION) | (1u << FIXED_BASE_MULTI_BODY);
    const auto state = static_cast<unsigned>(object.getActivationState());
    return state >= 32 || ((1u << state) & asleep) == 0;
}
static_assert(ISLAND_SLEEPING < 32 && DISABLE_SIMULATION < 32 && FIXED_BASE_MULTI_BODY < 32);

// Whether the collider, or its object or an ancestor, waits for a deferred destroy.
bool IsGoingAway(const Collider& collider)
{
    if (collider.IsDestroyQueued())
    {
        return true;
    }
    for (const Transform* t = &collider.GetTransform(); t; t = t->GetParent())
    {
        if (t->GetSceneObject().IsDestroyQueued())
        {
            return true;
        }
    }
    return false;
}

bool CanReceive(const Engine& engine, const Collider* collider)
{
    // The walk up the hierarchy is only needed while something waits to be destroyed.
    return collider && collider->IsActiveAndEnabled() && (!engine.HasQueuedDestroys() || !IsGoingAway(*collider));
}

Collider* Resolve(ObjectId id) { return static_cast<Collider*>(detail::ObjectTable::Resolve(id)); }

} // namespace

std::uint32_t PhysicsWorld::NewRecord()
{
    if (!FreeRecords.empty())
    {
        const std::uint32_t record = FreeRecords.back();
        FreeRecords.pop_back();
        return record;
    }
    Records.emplace_back();
    return static_cast<std::uint32_t>(Records.size() - 1);
}

void PhysicsWorld::FreeRecord(std::uint32_t record) { FreeRecords.push_back(record); }

void PhysicsWorld::CollectPairs()
{
    ++Collections;
    Marks.swap(PreviousMarks);
    NewPairs.clear();
    std::size_t inPlace = 0;
    // Colliders in Bullet's world are live: until something goes live or dormant, or a
    // destroy is queued, the pairs' colliders need no checks before their callbacks.
    CollectedVersion = Owner.GetLiveVersion();
    // Unless a component that hears contacts came or went, the objects hear what they did.
    const bool bHearersAsBefore = Owner.GetContactHearersVersion() == CollectedHearersVersion;
    CollectedHearersVersion = Owner.GetContactHearersVersion();
    // Nor did anything change what Bullet's objects tell of their colliders (see below).
    const bool bAllAsBefore = bHearersAsBefore && ObjectsVersion == CollectedObjectsVersion;
    CollectedObjectsVersion = ObjectsVersion;
    btDispatcher& dispatcher = *DynamicsWorld->getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    Marks.resize(static_cast<std::size_t>(manifolds));
    // Through plain pointers: the stores below would make the vectors' own be loaded again
    // at every use (the records' only after NewRecord, which may move them).
    ManifoldMark* const marks = Marks.data();
    const ManifoldMark* const previousMarks = PreviousMarks.data();
    const std::size_t previousCount = PreviousMarks.size();
    // The places where a pair may still rest as it was (none when anything changed).
    const std::size_t restingCount = bAllAsBefore ? previousCount : 0;
    Pair* records = Records.data();
    for (int i = 0; i < manifolds; ++i)
    {
        // The manifolds were pushed out of the cache by the simulation (and a large field's
        // do not fit in it): the fields read first are asked for ahead of their use. The
        // bodies are few and shared by many manifolds, so mostly still in the cache.
        const auto* ahead = reinterpret_cast<const char*>(all[std::min(i + ManifoldsAhead, manifolds - 1)]);
        __builtin_prefetch(ahead + ManifoldBodiesAt);
        __builtin_prefetch(ahead + ManifoldBodiesEnd);
        const btPersistentManifold& manifold = *all[i];
        const auto place = static_cast<std::size_t>(i);
        ManifoldMark& mark = marks[place];
        // Most pairs rest, in the same place as last step: when nothing changed the objects'
        // flags, colliders, entries or hearers since, the same manifold of the same two Bullet
        // objects holds the same pair, which Bullet left alone (neither side awake at the last
        // collection nor now), so its record and mark stand without looking further.
        if (place < restingCount && previousMarks[place].bResting && previousMarks[place].Manifold == &manifold)
        {
            const ManifoldMark& previous = previousMarks[place];
            const btCollisionObject* objectA = manifold.getBody0();
            const btCollisionObject* objectB = manifold.getBody1();
            Pair& pair = records[previous.Record];
            if (pair.Body0 == objectA && pair.Body1 == objectB && !IsAwake(*objectA) && !IsAwake(*objectB))
            {
                mark = previous;
                ++inPlace;
                pair.CollectedIn = Collections;
                pair.bBegan = false;
                pair.Heard = Heard(pair);
                continue;
            }
        }
        mark.Manifold = &manifold;
        mark.Key = 0;
        mark.bResting = false;
        if (manifold.getNumContacts() == 0)
        {
            continue;
        }
        const btCollisionObject* objectA = manifold.getBody0();
        const btCollisionObject* objectB = manifold.getBody1();
        auto* a = static_cast<Collider*>(objectA->getUserPointer());
        auto* b = static_cast<Collider*>(objectB->getUserPointer());
        if (!a || !b || a == b)
        {
            continue;
        }
        const bool bTrigger = (objectA->getUserIndex2() | objectB->getUserIndex2()) != 0;
        if (!bTrigger && objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject())
        {
            continue; // neither side moves by itself: no solid contact to report
        }
        // The entry serial and the trigger flag ride on the Bullet objects (user indices).
        auto serialA = static_cast<std::uint32_t>(objectA->getUserIndex());
        auto serialB = static_cast<std::uint32_t>(objectB->getUserIndex());
        const bool bSwapped = serialB < serialA;
        if (bSwapped)
        {
            std::swap(a, b);
            std::swap(serialA, serialB);
        }
        // Pairs are known by the entry serials of their sides: a collider that left the world
        // comes back with a new serial, so its pairs begin again.
        mark.Key = (static_cast<std::uint64_t>(serialA) << 32) | serialB;
        // Bullet's own test for passing a pair over in its step.
        const bool bResting = !IsAwake(*objectA) && !IsAwake(*objectB);
        // The same manifold in the same place with the same key holds the same two entries,
        // so the same colliders: the pair keeps its record and its place in the key order.
        const ManifoldMark* previous = place < previousCount ? &previousMarks[place] : nullptr;
        const bool bInPlace = previous && previous->Manifold == &manifold && previous->Key == mark.Key;
        std::uint32_t record = 0;
        bool bFill = true;
        if (bInPlace)
        {
            record = previous->Record;
            ++inPlace;
            // Resting at the last collection and now, neither side was awake in the step
            // between, so Bullet left the manifold as it was: the record stands, with only what
            // code may have changed since read again (the trigger flag below). The objects'
            // hearers are read from the objects, all over memory, only when any changed.
            Pair& pair = records[record];
            bFill = !(bResting && pair.bResting);
            if (!bHearersAsBefore)
            {
                pair.HearersA = pair.ObjectA->GetContactHearers();
                pair.HearersB = pair.ObjectB->GetContactHearers();
            }
        }
        else
        {
            record = NewRecord();
            records = Records.data();
            NewPairs.push_back({mark.Key, record});
            // Filled in place: a record built aside and copied in stalls on its partial writes.
            Pair& pair = records[record];
            pair.Key = mark.Key;
            pair.A = a->GetId();
            pair.B = b->GetId();
            pair.ColliderA = a;
            pair.ColliderB = b;
            // Read here, where the loads of successive pairs overlap, rather than in the
            // dispatch, where each waits behind the callbacks before it.
            pair.ObjectA = &a->GetSceneObject();
            pair.ObjectB = &b->GetSceneObject();
            pair.HearersA = pair.ObjectA->GetContactHearers();
            pair.HearersB = pair.ObjectB->GetContactHearers();
            pair.Body0 = manifold.getBody0();
            pair.Body1 = manifold.getBody1();
        }
        mark.Record = record;
        Pair& pair = records[record];
        if (bFill)
        {
            const btManifoldPoint& point = manifold.getContactPoint(0);
            const glm::vec3 normalOnB = ToGlm(point.m_normalWorldOnB);
            pair.Point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            pair.NormalOnA = bSwapped ? -normalOnB : normalOnB;
            pair.bResting = bResting;
        }
        mark.bResting = pair.bResting;
        pair.CollectedIn = Collections;
        pair.Manifold = static_cast<std::uint32_t>(i);
        pair.bTrigger = bTrigger;
        pair.bBegan = false; // until OrderPairs finds it new
        pair.Heard = Heard(pair);
    }
    OrderPairs(inPlace);
}

void PhysicsWorld::OrderPairs(std::size_t inPlace)
{
    // Pairs come in Bullet's order and go out by key. Most of them were there last step, in
    // the same place of Bullet's list of manifolds (which changes only as manifolds come and
    // go): those keep their place in last step's order, which is by key already. Only the
    // others are sorted and merged in (pairs that began, and pairs whose manifold moved in
    // the list as others were released), so a steady step neither sorts, searches nor moves
    // anything.
    if (NewPairs.empty() && inPlace == PairOrder.size())
    {
        return;
    }
    const auto byKey = [](const PairRef& x, const PairRef& y) { return x.Key < y.Key; };
    std::sort(NewPairs.begin(), NewPairs.end(), byKey);
    for (const PairRef& ref : NewPairs)
    {
        // Touching last step, in another place, or new.
        Pair& pair = Records[ref.Record];
        pair.bBegan = !std::binary_search(PairOrder.begin(), PairOrder.end(), ref, byKey);
        pair.Heard = Heard(pair);
    }
    // Merged by key. Last step's pairs that were not found in place have ended (or come back
    // in another place, as a new record): their records are given back. A second manifold of
    // a pair (a key met twice) is dropped, the one in place kept; its mark goes too, so that
    // no later step takes up its record.
    MergedPairs.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < PairOrder.size() || j < NewPairs.size())
    {
        if (i < PairOrder.size() && Records[PairOrder[i].Record].CollectedIn != Collections)
        {
            FreeRecord(PairOrder[i++].Record);
            continue;
        }
        const bool bTakeOld = j == NewPairs.size() || (i < PairOrder.size() && PairOrder[i].Key <= NewPairs[j].Key);
        const PairRef next = bTakeOld ? PairOrder[i++] : NewPairs[j++];
        if (MergedPairs.empty() || MergedPairs.back().Key != next.Key)
        {
            MergedPairs.push_back(next);
        }
        else
        {
            ManifoldMark& dropped = Marks[Records[next.Record].Manifold];
            dropped.Key = 0;
            dropped.bResting = false;
            FreeRecord(next.Record);
        }
    }
    PairOrder.swap(MergedPairs);
}

void PhysicsWorld::PrefetchPair(std::size_t order) const
{
    // Every report reads both objects and calls their listeners, which lie all over memory
    // and were pushed out of the cache by the simulation: the objects of a pair a few places
    // ahead are fetched, and the listeners of a nearer one (whose objects came in by then).
    // Only while the collected colliders are known to be live.
    if (Owner.GetLiveVersion() != CollectedVersion || Owner.HasQueuedDestroys())
    {
        return;
    }
    // Objects that hear nothing are not looked at, and so not fetched.
    const auto forHearingSides = [](const Pair& pair, auto&& visit) {
        if (pair.HearersA != 0)
        {
            visit(*pair.ObjectA);
        }
        if (pair.HearersB != 0)
        {
            visit(*pair.ObjectB);
        }
    };
    if (order + PrefetchAhead < PairOrder.size())
    {
        forHearingSides(Records[PairOrder[order + PrefetchAhead].Record], [](const SceneObject& object) {
            const auto* bytes = reinterpret_cast<const char*>(&object);
            for (std::size_t offset = 0; offset < sizeof(SceneObject); offset += CacheLine)
            {
                __builtin_prefetch(bytes + offset);
            }
        });
    }
    if (order + PrefetchAhead / 2 < PairOrder.size())
    {
        forHearingSides(Records[PairOrder[order + PrefetchAhead / 2].Record], [](const SceneObject& object) {
            for (int i = 0; i < object.GetContactListenerCount(); ++i)
            {
                __builtin_prefetch(object.GetContactListener(i).Listener);
            }
        });
    }
}

void PhysicsWorld::DispatchPairs()
{
    bDispatching = true;
    // Only a callback can change what is live: it is looked at again after each report.
    bool bUnchanged = IsUnchangedSinceCollect();
    for (std::size_t order = 0; order < PairOrder.size(); ++order)
    {
        const Pair& pair = Records[PairOrder[order].Record];
        const std::uint32_t heard = pair.Heard;
        // Until something changes, the hearers collected with the pair are the objects':
        // a pair that neither side hears (resting cubes, the floor, the walls) is passed
        // over here, which is most of them.
        if (bUnchanged ? !((pair.HearersA | pair.HearersB) & heard) : heard == 0)
        {
            continue;
        }
        PrefetchPair(order);
        for (const bool bSideA : {true, false})
        {
            if (!IsUnchangedSinceCollect())
            {
                DeliverChecked(pair, bSideA, heard, 0);
            }
            else if ((bSideA ? pair.HearersA : pair.HearersB) & heard)
            {
                Deliver(pair, bSideA, heard);
            }
        }
        bUnchanged = IsUnchangedSinceCollect();
    }
    bDispatching = false;
}

std::uint32_t PhysicsWorld::Heard(const Pair& pair)
{
    if (pair.bTrigger)
    {
        return pair.bBegan ? std::uint32_t{HearsTriggerEnter} : 0; // triggers get no stay reports
    }
    if (pair.bBegan)
    {
        return HearsContactBegin;
    }
    return pair.bResting ? HearsRestingStay : HearsContactStay;
}

bool PhysicsWorld::IsUnchangedSinceCollect() const
{
    return Owner.GetLiveVersion() == CollectedVersion && !Owner.HasQueuedDestroys();
}

Contact PhysicsWorld::MakeContact(const Pair& pair, bool bSideA)
{
    Contact contact;
    contact.Point = pair.Point;
    contact.Normal = bSideA ? pair.NormalOnA : -pair.NormalOnA;
    contact.This = bSideA ? pair.ColliderA : pair.ColliderB;
    contact.Other = bSideA ? pair.ColliderB : pair.ColliderA;
    return contact;
}

void PhysicsWorld::Deliver(const Pair& pair, bool bSideA, std::uint32_t heard)
{
    const SceneObject& receiver = bSideA ? *pair.ObjectA : *pair.ObjectB;
    const int listeners = receiver.GetContactListenerCount();
    if (listeners < 0)
    {
        DeliverChecked(pair, bSideA, heard, 0); // more listeners than the object keeps a list of
        return;
    }
    const Contact contact = MakeContact(pair, bSideA);
    // Nothing changed since the pairs were collected: the object's list of its live
    // listeners is exact, and is walked until a callback changes what is live.
    for (int k = 0; k < listeners; ++k)
    {
        const SceneObject::ContactListenerEntry entry = receiver.GetContactListener(k);
        if (!(entry.Callbacks & heard))
        {
            continue;
        }
        // Components' types name this interface as their ContactListenerTag.
        Call(*static_cast<IContactListener*>(entry.Listener), pair, contact);
        if (!IsUnchangedSinceCollect())
        {
            // From here on with every check, after the component that was called.
            DeliverChecked(pair, bSideA, heard, entry.Index + 1);
            return;
        }
    }
}

void PhysicsWorld::DeliverChecked(const Pair& pair, bool bSideA, std::uint32_t heard, int first)
{
    const ObjectId selfId = bSideA ? pair.A : pair.B;
    const ObjectId otherId = bSideA ? pair.B : pair.A;
    // As collected; the objects of a destroy that is queued stay in memory until the
    // frame's end.
    Contact contact = MakeContact(pair, bSideA);
    Collider* self = contact.This;
    Collider* other = contact.Other;
    SceneObject* receiver = bSideA ? pair.ObjectA : pair.ObjectB;
    // After a callback of this report (first > 0) everything is looked at again before the
    // next component is called; from the start, both sides are checked here.
    bool bChecked = first == 0;
    if (bChecked)
    {
        self = Resolve(selfId);
        if (!self || !(self->GetSceneObject().GetContactHearers() & heard))
        {
            return;
        }
        other = Resolve(otherId);
        if (!CanReceive(Owner, self) || !CanReceive(Owner, other))
        {
            return;
        }
        receiver = &self->GetSceneObject();
    }
    const Handle<SceneObject> object(receiver);
    for (int i = first;; ++i)
    {
        if (!bChecked && !IsUnchangedSinceCollect())
        {
            // A callback ran and changed what is live: it may have destroyed the receiver.
            receiver = object.Get();
        }
        if (!receiver || i >= receiver->GetComponentCount())
        {
            return;
        }
        // The object keeps its live listeners in component order (unless it has more than
        // its list holds): the components between are passed over in one go.
        if (const int listeners = receiver->GetContactListenerCount(); listeners >= 0)
        {
            int next = -1;
            for (int k = 0; k < listeners; ++k)
            {
                const SceneObject::ContactListenerEntry& entry = receiver->GetContactListener(k);
                if (entry.Index >= i && (entry.Callbacks & heard))
                {
                    next = entry.Index;
                    break;
                }
            }
            if (next < 0)
            {
                return;
            }
            i = next;
        }
        if (!(receiver->GetComponentTypeAt(i).Callbacks & heard))
        {
            continue;
        }
        Component& component = receiver->GetComponentAt(i);
        if (!component.IsActiveAndEnabled() || component.IsDestroyQueued())
        {
            continue;
        }
        auto* listener = detail::CastComponent<IContactListener>(component);
        if (!listener)
        {
            continue;
        }
        if (!bChecked && !IsUnchangedSinceCollect())
        {
            // An earlier callback may have destroyed, deactivated or moved either side.
            self = Resolve(selfId);
            other = Resolve(otherId);
            if (!CanReceive(Owner, self) || !CanReceive(Owner, other) || &self->GetSceneObject() != receiver)
            {
                return;
            }
        }
        bChecked = false;
        contact.This = self;
        contact.Other = other;
        Call(*listener, pair, contact);
    }
}

void PhysicsWorld::Call(IContactListener& listener, const Pair& pair, const Contact& contact)
{
    if (pair.bTrigger)
    {
        listener.OnTriggerEnter(*contact.Other);
    }
    else if (pair.bBegan)
    {
        listener.OnContactBegin(contact);
    }
    else
    {
        listener.OnContactStay(contact);
    }
}
} // namespace tessel
