#pragma once
// The game assembled as the application assembles it, without a window: the engine, the
// physics world, touch input, pointer events and the frame renderer on the null device,
// with the bot of --autoplay playing through the touches and a filler that tops the field
// up with cubes from the pool. Start() seeds the random source and opens the first scene
// for a returning player, so that it goes on to "MyMain" at once.
#include "FieldFiller.h"
#include "ReturningPlayer.h"
#include "app/AutoPlayer.h"
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/render/FrameRenderer.h"
#include "engine/render/NullRenderDevice.h"
#include "engine/ui/PointerEventSystem.h"
#include "game/scenes/FieldLook.h"
#include "game/scenes/GameScenes.h"

#include <cstdint>

namespace tessel::test
{
struct HeadlessGame
{
    // The bot throws as fast as the game takes cubes, so that every frame has play in it.
    HeadlessGame(std::uint64_t botSeed, std::uint64_t fillerSeed, BotSkill skill = BotSkill::Random)
        : Bot{TouchInput, botSeed, skill}, Filler{fillerSeed}
    {
    }
    ~HeadlessGame() { Renderer.ReleaseResources(Device); }
    HeadlessGame(const HeadlessGame&) = delete;
    HeadlessGame& operator=(const HeadlessGame&) = delete;

    void Start(std::uint64_t randomSeed)
    {
        Random::Global().Seed(randomSeed);
        game::ConfigureFieldRenderer(Renderer.GetScene());
        game::RegisterGameScenes(TheEngine.GetScenes());
        SeedReturningPlayer();
        TheEngine.GetScenes().LoadScene(game::FirstSceneName);
    }

    ScopedInMemoryPrefs Prefs;
    NullRenderDevice Device;
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    Input TouchInput{TheEngine};
    PointerEventSystem Pointers{TouchInput};
    FrameRenderer Renderer;
    AutoPlayer Bot;
    FieldFiller Filler;
};
} // namespace tessel::test
