#pragma once
// Shared pieces of the tween tests: an engine with objects to animate, and printing of glm
// values in assertion messages.
#include "engine/core/Engine.h"
#include "engine/core/Time.h"
#include "engine/tween/Tweens.h"

#include <glm/gtx/io.hpp>
#include <gtest/gtest.h>

namespace tessel::testing
{
class TweenFixture : public ::testing::Test
{
protected:
    Transform& MakeTransform(const char* name = "Box") { return Game.CreateObject(name).GetTransform(); }

    Engine Game;
};
} // namespace tessel::testing
