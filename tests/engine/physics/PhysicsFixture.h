#pragma once
// Shared pieces of the physics tests: an engine with a physics world, boxes and floors, a
// listener that records every contact callback, and exact stepping by physics steps.
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/PlaneCollider.h"
#include "engine/physics/Rigidbody.h"

#include <glm/gtx/io.hpp>
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace tessel::testing
{
enum class ContactKind
{
    Begin,
    Stay,
    TriggerEnter
};

struct ContactEvent
{
    ContactKind Kind = ContactKind::Begin;
    std::string Self;  // receiving object
    std::string Other; // object of the other collider
    int Listener = 0;  // which recorder of the receiving object
    std::int64_t Step = 0;
    glm::vec3 SelfVelocity{0.0f};
    glm::vec3 Normal{0.0f};
};

// Records each callback into a journal, then runs the optional hook.
class ContactRecorder : public Component, public IContactListener
{
public:
    ContactRecorder(std::vector<ContactEvent>& journal, int listener = 0) : Journal(&journal), Listener(listener) {}

    std::function<void(ContactRecorder&, Collider& other)> Hook;

    void OnContactBegin(const Contact& contact) override { Note(ContactKind::Begin, *contact.Other, &contact); }
    void OnContactStay(const Contact& contact) override { Note(ContactKind::Stay, *contact.Other, &contact); }
    void OnTriggerEnter(Collider& other) override { Note(ContactKind::TriggerEnter, other, nullptr); }

private:
    void Note(ContactKind kind, Collider& other, const Contact* contact)
    {
        ContactEvent event;
        event.Kind = kind;
        event.Self = GetSceneObject().GetObjectName();
        event.Other = other.GetSceneObject().GetObjectName();
        event.Listener = Listener;
        event.Step = PhysicsWorld::Current()->StepCount();
        if (Rigidbody* body = GetComponent<Rigidbody>())
        {
            event.SelfVelocity = body->GetVelocity();
        }
        if (contact)
        {
            event.Normal = contact->Normal;
        }
        Journal->push_back(event);
        if (Hook)
        {
            Hook(*this, other);
        }
    }

    std::vector<ContactEvent>* Journal;
    int Listener;
};

class PhysicsFixture : public ::testing::Test
{
protected:
    // A dynamic unit box (or `size`) at `position`.
    Rigidbody& MakeBox(const std::string& name, const glm::vec3& position, float mass = 1.0f,
                       const glm::vec3& size = glm::vec3(1.0f))
    {
        SceneObject& object = Game.CreateObject(name);
        object.GetTransform().SetPosition(position);
        Rigidbody& body = *object.AddComponent<Rigidbody>();
        body.SetMass(mass);
        object.AddComponent<BoxCollider>()->Size = size;
        return body;
    }

    // A static box whose top face is at y = 0.
    SceneObject& MakeFloor(const std::string& name = "Floor")
    {
        SceneObject& object = Game.CreateObject(name);
        object.GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
        object.AddComponent<BoxCollider>()->Size = glm::vec3(40.0f, 1.0f, 40.0f);
        return object;
    }

    ContactRecorder& Record(SceneObject& object, int listener = 0)
    {
        return *object.AddComponent<ContactRecorder>(Events, listener);
    }

    // Runs frames until exactly `count` more physics steps have run.
    void Steps(int count)
    {
        const std::int64_t target = World.StepCount() + count;
        while (World.StepCount() < target)
        {
            Game.Step(0.01f);
        }
    }

    int CountEvents(ContactKind kind, const std::string& self, const std::string& other) const
    {
        int count = 0;
        for (const ContactEvent& event : Events)
        {
            count += (event.Kind == kind && event.Self == self && event.Other == other) ? 1 : 0;
        }
        return count;
    }

    Engine Game;
    PhysicsWorld World{Game};
    std::vector<ContactEvent> Events;
};
} // namespace tessel::testing
