#pragma once
// A headless engine with input, the pointer event system and a root canvas, plus
// helpers that build UI elements under it.
#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/core/Screen.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel::testing
{
struct UiFixture : ::testing::Test
{
    Engine TestEngine;
    Input TestInput{TestEngine};
    PointerEventSystem Pointer{TestInput};
    Canvas* Root = nullptr;

    UiFixture()
    {
        Screen::SetSize(1080, 1920);
        Root = TestEngine.CreateObject("Canvas").AddComponent<Canvas>();
    }

    // A child rect of `parent` with a point anchor at the parent's bottom-left, its
    // bottom-left corner at `position` and the given size (canvas units).
    RectTransform& AddRect(Component& parent, const std::string& name, glm::vec2 position, glm::vec2 size)
    {
        SceneObject& object = TestEngine.CreateObject(name);
        object.GetTransform().SetParent(&parent.GetTransform(), false);
        RectTransform* rect = object.AddComponent<RectTransform>();
        rect->SetAnchors(glm::vec2(0.0f), glm::vec2(0.0f));
        rect->Pivot = glm::vec2(0.0f);
        rect->AnchoredPosition = position;
        rect->SizeDelta = size;
        return *rect;
    }
    Image& AddImage(Component& parent, const std::string& name, glm::vec2 position, glm::vec2 size)
    {
        return *AddRect(parent, name, position, size).GetSceneObject().AddComponent<Image>();
    }

    void Step() { TestEngine.Step(1.0f / 60.0f); }
    // One frame with `phase` of touch 0 at a point given in canvas units.
    void Touch(TouchPhase phase, glm::vec2 canvasPoint)
    {
        TestInput.InjectTouch(0, phase, Root->CanvasToScreen(canvasPoint));
        Step();
    }
    void Tap(glm::vec2 canvasPoint)
    {
        Touch(TouchPhase::Began, canvasPoint);
        Touch(TouchPhase::Ended, canvasPoint);
    }
};
} // namespace tessel::testing
