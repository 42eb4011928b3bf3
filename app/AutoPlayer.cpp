#include "app/AutoPlayer.h"

#include "engine/core/Engine.h"
#include "engine/core/Screen.h"
#include "engine/input/Input.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AllCubes.h"
#include "game/core/CubeCollider.h"
#include "game/core/GameMode.h"
#include "game/core/TouchControl.h"
#include "game/scenes/FieldLook.h"
#include "game/ui/Panel.h"

#include <glm/gtc/constants.hpp>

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
constexpr float CubeWidth = game::FieldLayout::CubeScale;
// A throw along lane x meets a resting cube whose x is nearer than this (the two cubes'
// half widths, and a little for a cube turned on the floor).
constexpr float HitReach = CubeWidth + 0.05f;
// Only cubes lying on the floor stop a throw; one resting on another is passed under.
constexpr float OnFloorBelowY = 0.6f;
constexpr float LaunchLineZ = 1.0f;

// The casual player: a normally distributed aim error of a third of a cube's width, a
// share of throws without aiming, and a pause before each throw.
constexpr float CasualAimError = CubeWidth / 3.0f;
constexpr float CasualCarelessThrows = 0.15f;
constexpr float CasualThinkMinSeconds = 0.4f;
constexpr float CasualThinkMaxSeconds = 1.5f;

// The expert: the aims it weighs across the lane, its small aim error, and how long it
// waits at most for the field to come to rest.
constexpr int ExpertAims = 33;
constexpr float ExpertAimError = 0.05f;
constexpr int ExpertSettleFramesMax = 60;
constexpr float SettledSpeed = 0.5f;
// A merged cube hops toward a cube of its new power this near; farther ones it misses.
constexpr float ChainReach = 2.6f;
constexpr int ChainLengthMax = 6;

// Frames between seeing a cube ready and pressing, so the pop-out is visible in a window.
constexpr int ThinkFrames = 6;
constexpr int TapCooldownFrames = 30;
// Name of the game-over panel's play-again button in the game scene.
constexpr std::string_view PlayAgainButtonName = "PlayAgain";
constexpr std::string_view AcceptTermsButtonName = "AcceptTerms";
constexpr std::string_view SettingsButtonName = "Settings";
// The casual player looks at the settings now and then: before this share of its throws,
// for about a second (the dialog opens, then the bot closes it).
constexpr float CasualSettingsVisits = 0.04f;
constexpr int SettingsLookFrames = 50;
// Room for a crowded field, so that planning never allocates.
constexpr std::size_t FieldCapacity = 128;

float Gaussian(Random& random)
{
    // Box-Muller: one normally distributed value from two uniform draws.
    const float u = std::max(random.Value(), 1e-7f);
    const float v = random.Value();
    return std::sqrt(-2.0f * std::log(u)) * std::cos(2.0f * glm::pi<float>() * v);
}
} // namespace

AutoPlayer::AutoPlayer(Input& input, std::uint64_t seed, BotSkill skill)
    : TheInput(input), Skill(skill), Choices(seed ^ 0xb07b07ull), Visits(seed ^ 0x5e771ull), Videos(seed)
{
    Field.reserve(FieldCapacity);
}

AutoPlayer::~AutoPlayer() = default;

bool AutoPlayer::GatherField()
{
    Field.clear();
    const game::GameMode* mode = game::GameMode::I();
    const game::CObject* loaded = mode->LoadedCObject.Get();
    const game::AllCubes* registry = mode->AllCubes.Get();
    if (!loaded || !registry)
    {
        return false;
    }
    const auto* loadedCube = dynamic_cast<const game::CubeCollider*>(loaded);
    LoadedPow = loadedCube ? loadedCube->Pow : 0;
    AimLimit = mode->TouchControl ? mode->TouchControl->BorderHalf : game::FieldLayout::LaneHalfWidth;
    for (const game::AllCubes::PowList& list : registry->Cubes)
    {
        for (const Handle<Transform>& entry : list.Transforms)
        {
            const Transform* cube = entry.Get();
            if (!cube || cube == &loaded->GetTransform())
            {
                continue;
            }
            const glm::vec3 local = cube->GetLocalPosition();
            if (local.z >= LaunchLineZ && local.y < OnFloorBelowY && local.y > -CubeWidth &&
                Field.size() < Field.capacity())
            {
                Field.push_back({local, list.Pow});
            }
        }
    }
    return true;
}

int AutoPlayer::FirstHit(float x) const
{
    int first = -1;
    float nearest = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < Field.size(); ++i)
    {
        const glm::vec3& at = Field[i].Local;
        if (std::abs(at.x - x) < HitReach && at.z < nearest)
        {
            nearest = at.z;
            first = static_cast<int>(i);
        }
    }
    return first;
}

int AutoPlayer::NearestReachable(int pow) const
{
    int best = -1;
    float bestDistance = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < Field.size(); ++i)
    {
        const FieldCube& cube = Field[i];
        if (cube.Pow != pow || FirstHit(cube.Local.x) != static_cast<int>(i))
        {
            continue;
        }
        const float distance = glm::length(cube.Local);
        if (distance < bestDistance)
        {
            bestDistance = distance;
            best = static_cast<int>(i);
        }
    }
    return best;
}

int AutoPlayer::ChainLength(int pow, const glm::vec3& at) const
{
    int length = 0;
    glm::vec3 from = at;
    for (int next = pow; length < ChainLengthMax; ++next)
    {
        int target = -1;
        float nearest = ChainReach;
        for (std::size_t i = 0; i < Field.size(); ++i)
        {
            const float distance = glm::distance(Field[i].Local, from);
            if (Field[i].Pow == next && distance > 0.01f && distance < nearest)
            {
                nearest = distance;
                target = static_cast<int>(i);
            }
        }
        if (target < 0)
        {
            break;
        }
        ++length;
        from = Field[static_cast<std::size_t>(target)].Local;
    }
    return length;
}

float AutoPlayer::ScoreThrow(float x) const
{
    const int hit = FirstHit(x);
    if (hit < 0)
    {
        // An open column: the cube slides to the far wall, the safest place for it.
        return 2.0f;
    }
    const FieldCube& first = Field[static_cast<std::size_t>(hit)];
    if (LoadedPow > 0 && first.Pow == LoadedPow)
    {
        // A merge, the better the more it chains and the squarer the hit.
        return 100.0f + 20.0f * static_cast<float>(ChainLength(LoadedPow + 1, first.Local)) -
               10.0f * std::abs(x - first.Local.x);
    }
    // No merge: the cube comes to rest just in front of the one it meets.
    const glm::vec3 rest{x, 0.0f, first.Local.z - CubeWidth};
    float score = rest.z;
    for (const FieldCube& cube : Field)
    {
        // Arriving beside an equal cube merges with it.
        if (LoadedPow > 0 && cube.Pow == LoadedPow && std::abs(cube.Local.x - rest.x) < HitReach + 0.1f &&
            std::abs(cube.Local.z - rest.z) < HitReach + 0.1f)
        {
            score += 60.0f;
        }
    }
    // Burying a small cube hides a likely partner of a later throw; burying a large one costs nothing.
    if (first.Pow < game::GameMode::BigPowMin)
    {
        score -= 3.0f;
    }
    // Next to the cube one power up, a later merge here chains into it.
    if (first.Pow == LoadedPow + 1)
    {
        score += 4.0f;
    }
    return score;
}

float AutoPlayer::RoomiestAim() const
{
    float best = 0.0f;
    float farthest = -std::numeric_limits<float>::max();
    for (int i = 0; i < ExpertAims; ++i)
    {
        const float x = -AimLimit + 2.0f * AimLimit * static_cast<float>(i) / static_cast<float>(ExpertAims - 1);
        const int hit = FirstHit(x);
        const float rest = hit < 0 ? game::FieldLayout::FarWallZ : Field[static_cast<std::size_t>(hit)].Local.z;
        // Ties go to the aim nearest the middle, as a person would throw.
        if (rest > farthest + 0.01f || (std::abs(rest - farthest) <= 0.01f && std::abs(x) < std::abs(best)))
        {
            farthest = rest;
            best = x;
        }
    }
    return best;
}

bool AutoPlayer::PlanAim(float& aimX)
{
    if (!GatherField())
    {
        return false;
    }
    switch (Skill)
    {
    case BotSkill::Random:
        break;
    case BotSkill::Casual:
        if (Choices.Value() >= CasualCarelessThrows)
        {
            const int target = LoadedPow > 0 ? NearestReachable(LoadedPow) : -1;
            // With no match in reach, where there is the most room.
            aimX = target >= 0 ? Field[static_cast<std::size_t>(target)].Local.x : RoomiestAim();
            aimX += CasualAimError * Gaussian(Choices);
            return true;
        }
        break;
    case BotSkill::Expert:
    {
        float best = -std::numeric_limits<float>::max();
        const auto consider = [&](float x) {
            x = std::clamp(x, -AimLimit, AimLimit);
            const float score = ScoreThrow(x);
            if (score > best)
            {
                best = score;
                aimX = x;
            }
        };
        for (int i = 0; i < ExpertAims; ++i)
        {
            consider(-AimLimit + 2.0f * AimLimit * static_cast<float>(i) / static_cast<float>(ExpertAims - 1));
        }
        for (const FieldCube& cube : Field)
        {
            consider(cube.Local.x);
        }
        aimX += ExpertAimError * Gaussian(Choices);
        return true;
    }
    }
    aimX = Choices.Range(-AimLimit, AimLimit);
    return true;
}

bool AutoPlayer::IsFieldSettled() const
{
    const game::AllCubes* registry = game::GameMode::I()->AllCubes.Get();
    if (!registry)
    {
        return true;
    }
    for (const game::AllCubes::PowList& list : registry->Cubes)
    {
        for (const Handle<Transform>& entry : list.Transforms)
        {
            const Transform* cube = entry.Get();
            const auto* collider = cube ? cube->GetSceneObject().GetComponent<game::CubeCollider>() : nullptr;
            const Rigidbody* body = collider ? collider->RB.Get() : nullptr;
            if (body && !body->IsKinematic() && glm::length(body->GetVelocity()) > SettledSpeed)
            {
                return false;
            }
        }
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
    TapCentre(rect);
    return true;
}

void AutoPlayer::TapCentre(const RectTransform* rect)
{
    if (!rect)
    {
        return;
    }
    const glm::vec2 centre = rect->GetScreenRect().Center();
    TheInput.InjectTouch(BotTouchId, TouchPhase::Began, centre);
    TheInput.InjectTouch(BotTouchId, TouchPhase::Ended, centre);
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
    // A panel over the game that nothing above took care of: the bot leaves it by its close
    // control as soon as that can be pressed. Only looked for while touch is off, as every
    // such panel keeps it.
    if (!touch || !touch->CanPlay)
    {
        if (game::Panel* top = game::Panel::FindTop(Engine::Current()))
        {
            Phase = Step::Wait;
            if (TapCooldown == 0)
            {
                if (const Button* control = top->UsableCloseControl())
                {
                    TapCentre(control->GetComponent<RectTransform>());
                    TapCooldown = TapCooldownFrames;
                }
            }
            return;
        }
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
            ThrowAt = -1.0;
            return;
        }
        if (++WaitFrames < ThinkFrames)
        {
            return;
        }
        const double now = Engine::Current().GetClock().GameTime;
        if (ThrowAt < 0.0)
        {
            ThrowAt = now + (Skill == BotSkill::Casual ? Choices.Range(CasualThinkMinSeconds, CasualThinkMaxSeconds)
                                                       : 0.0f);
        }
        if (now < ThrowAt ||
            (Skill == BotSkill::Expert && WaitFrames < ExpertSettleFramesMax && !IsFieldSettled()))
        {
            return;
        }
        ThrowAt = -1.0;
        if (Skill == BotSkill::Casual && Visits.Value() < CasualSettingsVisits && TryTapButton(SettingsButtonName))
        {
            TapCooldown = SettingsLookFrames; // then the dialog's close, as for any panel
            WaitFrames = 0;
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
