#include "app/AutoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AllCubes.h"
#include "game/core/CubeCollider.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tessel
{
namespace
{
constexpr int BotTouchId = 7;
// Where the drag begins: the middle of the screen, a fifth of the way up.
constexpr float PressHeight = 0.2f;
constexpr float RandomAimHalfWidth = 3.0f;
// A person's aim is not exact: the drag ends up to this far (field units) off the target.
constexpr float AimJitter = 0.7f;
// Share of throws made without looking, as a hurried player does now and then.
constexpr float CarelessThrows = 0.35f;
// Frames between seeing a cube ready and pressing, so the pop-out is visible in a window.
constexpr int ThinkFrames = 6;
constexpr int TapCooldownFrames = 30;
// Name of the game-over panel's play-again button in the game scene.
constexpr std::string_view PlayAgainButtonName = "PlayAgain";
constexpr std::string_view AcceptTermsButtonName = "AcceptTerms";
} // namespace

AutoPlayer::AutoPlayer(Input& input, std::uint64_t seed) : TheInput(input), Choices(seed ^ 0xb07b07ull), Videos(seed)
{
}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::PlanAim(float& aimX)
{
    game::GameMode* mode = game::GameMode::I();
    const game::CObject* loaded = mode->LoadedCObject.Get();
    const game::AllCubes* registry = mode->AllCubes.Get();
    if (!loaded || !registry)
    {
        return false;
    }
    const glm::vec3 spot = loaded->GetTransform().GetPosition();
    float best = std::numeric_limits<float>::max();
    bool bFound = false;
    if (const auto* cube = dynamic_cast<const game::CubeCollider*>(loaded))
    {
        for (const game::AllCubes::PowList& list : registry->Cubes)
        {
            if (list.Pow != cube->Pow)
            {
                continue;
            }
            for (const Handle<Transform>& entry : list.Transforms)
            {
                const Transform* other = entry.Get();
                if (!other || other == &cube->GetTransform())
                {
                    continue;
                }
                const glm::vec3 local = other->GetLocalPosition();
                if (local.z < 1.0f || local.y < -1.0f)
                {
                    continue;
                }
                const float distance = glm::distance(other->GetPosition(), spot);
                if (distance < best)
                {
                    best = distance;
                    aimX = local.x;
                    bFound = true;
                }
            }
        }
    }
    if (bFound && Choices.Value() >= CarelessThrows)
    {
        aimX += Choices.Range(-AimJitter, AimJitter);
    }
    else
    {
        aimX = Choices.Range(-RandomAimHalfWidth, RandomAimHalfWidth);
    }
    return true;
}

bool AutoPlayer::TryTapButton(std::string_view name)
{
    SceneObject* object = Engine::Current().FindObjectByName(name);
    Button* button = object ? object->GetComponent<Button>() : nullptr;
    const RectTransform* rect = object ? object->GetComponent<RectTransform>() : nullptr;
    if (!button || !rect || !button->IsInteractable() || !CanvasGroup::BlocksRaycasts(*object))
    {
        return false;
    }
    const glm::vec2 centre = rect->GetScreenRect().Center();
    TheInput.InjectTouch(BotTouchId, TouchPhase::Began, centre);
    TheInput.InjectTouch(BotTouchId, TouchPhase::Ended, centre);
    return true;
}

void AutoPlayer::BeforeFrame()
{
    if (TapCooldown > 0)
    {
        --TapCooldown;
    }
    if (Videos.BeforeFrame([this](std::string_view name) { return TryTapButton(name); }))
    {
        return;
    }
    if (!game::GameMode::Exist())
    {
        if (TapCooldown == 0 && TryTapButton(AcceptTermsButtonName))
        {
            TapCooldown = TapCooldownFrames;
        }
        return;
    }
    game::GameMode* mode = game::GameMode::I();
    const game::TouchControl* touch = mode->TouchControl.Get();
    if (mode->bIsGameover)
    {
        Phase = Step::Wait;
        if (TapCooldown == 0 && TryTapButton(PlayAgainButtonName))
        {
            TapCooldown = TapCooldownFrames;
        }
        return;
    }
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    switch (Phase)
    {
    case Step::Wait:
    {
        const game::CObject* loaded = mode->LoadedCObject.Get();
        if (!touch || !touch->CanPlay || !loaded || !loaded->bIsLoaded)
        {
            WaitFrames = 0;
            return;
        }
        if (++WaitFrames < ThinkFrames)
        {
            return;
        }
        float aimX = 0.0f;
        if (!PlanAim(aimX))
        {
            return;
        }
        const float limit = touch->BorderHalf;
        aimX = std::clamp(aimX, -limit, limit);
        From = {width * 0.5f, height * PressHeight};
        // Where a finger at the press's height puts the cube at aimX, in this window.
        To = touch->LaneXToFinger(aimX, From.y);
        TheInput.InjectTouch(BotTouchId, TouchPhase::Began, From);
        Phase = Step::Press;
        return;
    }
    case Step::Press:
        TheInput.InjectTouch(BotTouchId, TouchPhase::Moved, To);
        Phase = Step::Drag;
        return;
    case Step::Drag:
        TheInput.InjectTouch(BotTouchId, TouchPhase::Ended, To);
        Phase = Step::Released;
        return;
    case Step::Released:
        if (!touch || !touch->CanPlay)
        {
            Phase = Step::Wait;
            WaitFrames = 0;
        }
        else if (++WaitFrames > 120)
        {
            Phase = Step::Wait; // the release was not taken (e.g. a panel opened): try again
            WaitFrames = 0;
        }
        return;
    }
}

} // namespace tessel
