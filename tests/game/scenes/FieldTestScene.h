#pragma once
// Shared set-up of the field tests: the field and the object templates built into the
// engine's active scene, and copies of the templates placed on the field the way the game
// places them (under the cube parent, at the resting scale, coloured and numbered).
#include "engine/core/Engine.h"
#include "engine/core/Scene.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/text/TextLabel3D.h"
#include "game/scenes/CubeLook.h"
#include "game/scenes/EffectLook.h"
#include "game/scenes/FieldLook.h"
#include "game/scenes/Palette.h"

#include <gtest/gtest.h>

#include <string>

namespace fieldtest
{
using namespace tessel;
using namespace tessel::game;

struct FieldScene
{
    explicit FieldScene(Engine& engine)
        : TheEngine(engine), TheScene(engine.GetScenes().GetActiveScene()), Parts(BuildField(TheScene)),
          CubeTemplate(BuildCubeTemplate(TheScene)), BombTemplate(BuildBombTemplate(TheScene)),
          DoublerTemplate(BuildDoublerTemplate(TheScene))
    {
    }

    // A copy of `prefab` resting at `local` (field coordinates) under the cube parent.
    SceneObject& Place(const SceneObject& prefab, const glm::vec3& local)
    {
        SceneObject* copy = TheEngine.Instantiate(prefab, &Parts.CubeParent->GetTransform());
        EXPECT_NE(copy, nullptr);
        copy->GetTransform().SetLocalPosition(local);
        copy->GetTransform().SetLocalScale(glm::vec3(FieldLayout::CubeScale));
        return *copy;
    }

    // A number cube of power `pow`, coloured and labelled as the game does it.
    SceneObject& PlaceCube(const glm::vec3& local, int pow)
    {
        SceneObject& cube = Place(CubeTemplate, local);
        cube.GetComponent<MeshRenderer>()->GetMaterial().SetColor("_MainColor", ColorOf(pow));
        const std::string text = std::to_string(1 << pow);
        Transform* texts = cube.GetTransform().Find(CubeLook::TextsName);
        EXPECT_NE(texts, nullptr);
        for (Transform* face : texts->GetChildren())
        {
            TextLabel3D* label = face->GetSceneObject().GetComponent<TextLabel3D>();
            label->Text = text;
        }
        return cube;
    }

    static glm::vec4 ColorOf(int pow)
    {
        const auto colors = CubeColorScheme();
        return colors[static_cast<std::size_t>(pow - 1) % colors.size()];
    }

    // Hangs the aim line under `loaded` with the game mode's placement and shows it.
    void ShowAimLine(SceneObject& loaded)
    {
        Transform& aim = Parts.AimLine->GetTransform();
        aim.SetParent(&loaded.GetTransform(), false);
        aim.SetLocalPosition(FieldLayout::AimLinePosition);
        aim.SetLocalEulerAngles(FieldLayout::AimLineEuler);
        aim.SetLocalScale(FieldLayout::AimLineScale);
        Parts.AimLine->SetActive(true);
    }

    static glm::vec3 World(const glm::vec3& field) { return field + FieldLayout::CubeParentPosition; }

    Engine& TheEngine;
    Scene& TheScene;
    FieldParts Parts;
    SceneObject& CubeTemplate;
    SceneObject& BombTemplate;
    SceneObject& DoublerTemplate;
};
} // namespace fieldtest
