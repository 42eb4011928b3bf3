/*
 * Fades a panel in and out through its CanvasGroup's alpha, with the end of each fade driving the
 * next step. OnShowStart and OnCloseStart turn raycasts off, kill any running fade and start a new
 * one, whose completion calls the matching finish hook. Only OnShowFinish turns raycasts on again.
 * Without a group, both go on to the finish hook at once.
 */
#include "game/ui/BigPanel.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiTweens.h"

namespace tessel::game
{
void BigPanel::Start()
{
    if (Button* button = CloseButton.Get())
    {
        button->Clicked.Subscribe(static_cast<Panel*>(this), &Panel::Close);
        bCloseButtonWired = true;
    }
}

void BigPanel::OnDestroy()
{
    // Unsubscribes only if Start got as far as subscribing.
    if (Button* button = CloseButton.Get(); button && bCloseButtonWired)
    {
        button->Clicked.Unsubscribe(static_cast<Panel*>(this), &Panel::Close);
    }
    if (CanvasGroup* group = CGroup.Get())
    {
        Tweens::Kill(*group);
    }
}

void BigPanel::RemapReferences(const CloneMap& map)
{
    map.Remap(CGroup);
    map.Remap(Background);
    map.Remap(CloseButton);
}

// The handle is looked up when the callback runs, so a fade that outlives the panel calls nothing.
std::function<void()> BigPanel::Later(void (BigPanel::*hook)())
{
    return [self = Handle<BigPanel>(this), hook] {
        if (BigPanel* panel = self.Get())
        {
            (panel->*hook)();
        }
    };
}

void BigPanel::OnShowStart()
{
    GetSceneObject().SetActive(true);
    CanvasGroup* group = CGroup.Get();
    if (!group)
    {
        // Nothing to fade: show at once rather than stay in the showing state for good.
        Log::Error("BigPanel: no CGroup to fade", &GetSceneObject());
        OnShowFinish();
        return;
    }
    group->bBlocksRaycasts = false;
    Tweens::Kill(*group);
    group->Alpha = 0.0f;
    UiTweens::FadeTo(*group, 1.0f, FadeSeconds).OnComplete(Later(&BigPanel::OnShowFinish));
    Panel::OnShowStart();
}

void BigPanel::OnShowFinish()
{
    if (CanvasGroup* group = CGroup.Get())
    {
        group->bBlocksRaycasts = true;
    }
    Panel::OnShowFinish();
}

void BigPanel::OnCloseStart()
{
    CanvasGroup* group = CGroup.Get();
    if (!group)
    {
        Log::Error("BigPanel: no CGroup to fade", &GetSceneObject());
        Panel::OnCloseStart();
        OnCloseFinish();
        return;
    }
    group->bBlocksRaycasts = false;
    Tweens::Kill(*group);
    // Alpha is not reset first, so closing halfway through the opening fades from the level
    // reached.
    UiTweens::FadeTo(*group, 0.0f, FadeSeconds).OnComplete(Later(&BigPanel::OnCloseFinish));
    Panel::OnCloseStart();
}
} // namespace tessel::game
