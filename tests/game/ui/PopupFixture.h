#pragma once
// A headless engine with input, the pointer event system and a 1080 x 1920 canvas, and a
// popup laid out the way the scenes lay them out: a full-screen background, a content
// rect with a canvas group and a button inside it. Frames are 0.02 s of real time. The
// game mode and session that the screens reach read preferences and haptics: both are
// stand-ins for the test's life.
#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/PopupPanel.h"
#include "sdk/haptics/RecordingHaptics.h"

#include <gtest/gtest.h>

#include <string>

namespace tessel::game::testing
{
struct PopupParts
{
    bool bContentRect = true;
    bool bContentGroup = true;
    bool bBackground = true;
    bool bCloseButton = true;
};

struct PopupFixture : ::testing::Test
{
    static constexpr float Frame = 0.02f;

    ScopedInMemoryPrefs Prefs;
    sdk::ScopedRecordingHaptics Haptics;
    Engine TestEngine;
    Input TestInput{TestEngine};
    PointerEventSystem Pointer{TestInput};
    Canvas* Root = nullptr;

    PopupFixture()
    {
        Screen::SetSize(1080, 1920);
        Root = TestEngine.CreateObject("Canvas").AddComponent<Canvas>();
    }
    ~PopupFixture() override { Screen::ResetToDefault(); }

    RectTransform& AddRect(Transform& parent, const std::string& name)
    {
        SceneObject& object = TestEngine.CreateObject(name);
        object.GetTransform().SetParent(&parent, false);
        return *object.AddComponent<RectTransform>();
    }

    // An inactive panel of type T with the chosen parts, its fields set as a scene sets them.
    template <class T>
    T& MakePopup(const std::string& name, PopupParts parts = {})
    {
        RectTransform& root = AddRect(Root->GetTransform(), name);
        root.FillParent();
        root.GetSceneObject().SetActive(false);
        T* panel = root.GetSceneObject().AddComponent<T>();
        if (parts.bBackground)
        {
            RectTransform& back = AddRect(root.GetTransform(), name + ".Background");
            back.FillParent();
            Image* image = back.GetSceneObject().AddComponent<Image>();
            image->Color = {0.0f, 0.0f, 0.0f, 0.5f};
            panel->Background = image;
        }
        RectTransform& content = AddRect(root.GetTransform(), name + ".Content");
        content.SizeDelta = {800.0f, 800.0f};
        content.GetSceneObject().AddComponent<Image>();
        if (parts.bContentRect)
        {
            panel->ScalableRect = &content;
        }
        if (parts.bContentGroup)
        {
            panel->InnerCGroup = content.GetSceneObject().AddComponent<CanvasGroup>();
        }
        RectTransform& buttonRect = AddRect(content.GetTransform(), name + ".Button");
        buttonRect.SizeDelta = {200.0f, 200.0f};
        buttonRect.GetSceneObject().AddComponent<Image>();
        Button* button = buttonRect.GetSceneObject().AddComponent<Button>();
        if (parts.bCloseButton)
        {
            panel->CloseButton = button;
        }
        return *panel;
    }

    static Transform& ContentTransform(const PopupPanel& panel) { return panel.ScalableRect->GetTransform(); }
    static float BackgroundAlpha(const PopupPanel& panel) { return panel.Background->Color.a; }

    // Frames of Frame real seconds until `seconds` more of real time have passed.
    void RunReal(double seconds)
    {
        const double target = TestEngine.GetClock().RealTime + seconds;
        TestEngine.RunUntilRealTime(target - 1e-6, Frame);
    }
    // A press and a release at the canvas centre, one frame each.
    void TapCentre()
    {
        const glm::vec2 centre = Root->CanvasToScreen(Root->GetSize() * 0.5f);
        TestInput.InjectTouch(1, TouchPhase::Began, centre);
        TestEngine.Step(Frame);
        TestInput.InjectTouch(1, TouchPhase::Ended, centre);
        TestEngine.Step(Frame);
    }
};
} // namespace tessel::game::testing
