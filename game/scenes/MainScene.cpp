// The game scene "MyMain": the field and its look, the launchable and effect templates
// with their pools, the colour scheme, the game mode with its touch control, registry and
// start layouts, and the header with its panels. Every value the game's components leave
// to the scene is set here (or in the look files it calls).
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/scene/TrailRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "game/core/AllCubes.h"
#include "game/core/Configs.h"
#include "game/core/ContactStayChecker.h"
#include "game/core/CubeCollider.h"
#include "game/core/DeadEndTrigger.h"
#include "game/core/GameMode.h"
#include "game/core/NewStartAnimation.h"
#include "game/core/Perk.h"
#include "game/core/TouchControl.h"
#include "game/framework/PoolObject.h"
#include "game/framework/TheObjectPool.h"
#include "game/scenes/CubeLook.h"
#include "game/scenes/EffectLook.h"
#include "game/scenes/FieldLook.h"
#include "game/scenes/GameScenes.h"
#include "game/scenes/GameUiBuilder.h"
#include "game/scenes/LaneFeel.h"
#include "game/scenes/LeaderboardPanelBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/scenes/Palette.h"
#include "game/scenes/StartLayouts.h"
#include "game/screens/GameUI.h"

namespace tessel::game
{
namespace
{
// The lane holds about forty cubes at the most; the pool grows should a game ever need more.
constexpr int CubePoolSize = 48;
// Applies to the bomb pool and the doubler pool separately.
constexpr int PerkPoolSize = 3;
// Applies to each of the three effect pools. Unlike the launchables' pools, these are set to
// REUSE, not GROW.
constexpr int EffectPoolSize = 8;

// The drop easing as keyed curve: the designed function sampled, with its slopes.
AnimationCurve DropCurve()
{
    // 24 steps make 25 keys, because the loop includes both ends, t = 0 and t = 1.
    constexpr int Samples = 24;
    constexpr float Step = 1.0f / Samples;
    std::vector<CurveKey> keys;
    for (int i = 0; i <= Samples; ++i)
    {
        const float t = static_cast<float>(i) * Step;
        // The slope at a key is measured half a step to either side: for t = 0.5 between 23/48 and
        // 25/48. At the ends the clamp keeps the function's argument in [0, 1] and the measure
        // becomes one-sided: for t = 0 between 0 and 1/48.
        const float before = StartDropCurve(std::max(0.0f, t - Step * 0.5f));
        const float after = StartDropCurve(std::min(1.0f, t + Step * 0.5f));
        // Divides by the clamped distance, not by Step: at both ends it is only 1/48, and dividing
        // by 1/24 there would halve the slope.
        const float slope = (after - before) / (std::min(1.0f, t + Step * 0.5f) - std::max(0.0f, t - Step * 0.5f));
        // The same slope goes in on both sides of the key, so the curve passes through it without
        // a corner.
        keys.push_back({t, StartDropCurve(t), slope, slope});
    }
    return AnimationCurve(std::move(keys));
}

// Registers one template under a tag. The tag is plain text repeated elsewhere, as in the VFXName
// values below, so a renamed tag has to change in both places.
void AddPool(TheObjectPool& pool, const char* tag, SceneObject& prefab, int size, ResizePolicy resize)
{
    pool.Pools.push_back(Pool{tag, MakePrefabList({&prefab}), size, resize});
}

// The setup that cubes and perks share. The template must already carry its Rigidbody, because
// nothing here adds one; a PoolObject is added only if the template came without it, so there are
// never two from this step.
void GiveLaunchableParts(CObject& object, SceneObject& prefab)
{
    // The aim line hangs under whichever copy waits at the launch spot: room for it in
    // every copy's child list, so that loading a copy for the first time allocates nothing.
    prefab.GetTransform().ReserveChildren(prefab.GetTransform().GetChildCount() + 1);
    object.RB = prefab.GetComponent<Rigidbody>();
    if (!prefab.GetComponent<PoolObject>())
    {
        prefab.AddComponent<PoolObject>();
    }
}

// Gives null when `parent` has no child of that name, so a caller has to test the result or store
// it as an optional part.
SceneObject* FindChild(SceneObject& parent, const char* name)
{
    Transform* child = parent.GetTransform().Find(name);
    return child ? &child->GetSceneObject() : nullptr;
}

// Turns the bare cube template into the game's cube: adds the merge component, points it at the
// template's own parts and gives it the hop forces of LaneFeel.
SceneObject& MakeCubePrefab(Scene& scene)
{
    SceneObject& prefab = BuildCubeTemplate(scene);
    CubeCollider* cube = prefab.AddComponent<CubeCollider>();
    GiveLaunchableParts(*cube, prefab);
    cube->Type = CType::CUBE;
    // Has to equal the tag of the merge effect's pool in BuildPools.
    cube->VFXName = "MergeVFX";
    cube->Trail = FindChild(prefab, CubeLook::TrailName);
    if (SceneObject* texts = FindChild(prefab, CubeLook::TextsName))
    {
        cube->TextsParent = &texts->GetTransform();
    }
    cube->MeshRenderer = prefab.GetComponent<MeshRenderer>();
    cube->RandomForceMin = LaneFeel::RandomForceMin;
    cube->RandomForceMax = LaneFeel::RandomForceMax;
    cube->ZMinVelocity = LaneFeel::ZMinVelocity;
    // The checker and the cube each hold a pointer to the other, so both components must exist
    // before the two links are set.
    ContactStayChecker* checker = prefab.AddComponent<ContactStayChecker>();
    checker->CubeCollider = cube;
    cube->ContactStayChecker = checker;
    return prefab;
}

// One flag picks the template, the type and the effect, and the three must agree: true gives the
// bomb template, CType::BOMB and "BombVFX". GameMode::OnPerkClick reads its flag the same way.
SceneObject& MakePerkPrefab(Scene& scene, bool bBomb)
{
    SceneObject& prefab = bBomb ? BuildBombTemplate(scene) : BuildDoublerTemplate(scene);
    Perk* perk = prefab.AddComponent<Perk>();
    GiveLaunchableParts(*perk, prefab);
    perk->Type = bBomb ? CType::BOMB : CType::DOUBLER;
    perk->VFXName = bBomb ? "BombVFX" : "DoublerVFX";
    perk->Trail = FindChild(prefab, CubeLook::TrailName);
    return prefab;
}

// Sets the lifetime on the template's PoolObject and reuses one that is already there, so the
// value does not end up on a second component.
SceneObject& MakeEffectPrefab(SceneObject& prefab, float lifetime)
{
    PoolObject* pooled = prefab.GetComponent<PoolObject>();
    if (!pooled)
    {
        pooled = prefab.AddComponent<PoolObject>();
    }
    pooled->Lifetime = lifetime;
    return prefab;
}

// Needs a finished field, whose camera the pool takes. Each template is built while its pool is
// being added, so the pool list ends up in the order of these calls.
void BuildPools(Scene& scene, const FieldParts& field)
{
    SceneObject& holder = scene.CreateObject("ObjectPool");
    TheObjectPool* pool = holder.AddComponent<TheObjectPool>();
    pool->Cam = field.Camera->GetComponent<Camera>();
    AddPool(*pool, "CubePrefab", MakeCubePrefab(scene), CubePoolSize, ResizePolicy::GROW);
    AddPool(*pool, "BombPrefab", MakePerkPrefab(scene, true), PerkPoolSize, ResizePolicy::GROW);
    AddPool(*pool, "DoublerPrefab", MakePerkPrefab(scene, false), PerkPoolSize, ResizePolicy::GROW);
    AddPool(*pool, "MergeVFX", MakeEffectPrefab(BuildMergeEffectTemplate(scene), EffectLook::MergeBurstLifetime),
            EffectPoolSize, ResizePolicy::REUSE);
    AddPool(*pool, "BombVFX", MakeEffectPrefab(BuildBombEffectTemplate(scene), EffectLook::BombBlastLifetime),
            EffectPoolSize, ResizePolicy::REUSE);
    AddPool(*pool, "DoublerVFX",
            MakeEffectPrefab(BuildDoublerEffectTemplate(scene), EffectLook::DoublerSparkleLifetime), EffectPoolSize,
            ResizePolicy::REUSE);
}

// Converts the designed layouts into the list type of NewStartAnimation, one entry per layout and
// one position and power per cube, with the order kept.
std::vector<StartCubesList> Layouts()
{
    std::vector<StartCubesList> layouts;
    for (const std::vector<StartCubeSpot>& spots : StartLayouts())
    {
        StartCubesList& layout = layouts.emplace_back();
        for (const StartCubeSpot& spot : spots)
        {
            layout.CubesList.push_back({spot.Pos, spot.Pow});
        }
    }
    return layouts;
}
} // namespace

// The order follows the pointers: the field comes first, since the pools, the registry, the aim
// line and the touch control use its parts; the mode comes before the components that point back
// to it; the header comes before the leaderboard, which hangs in its popups container.
void BuildMainScene(Scene& scene)
{
    const FieldParts field = BuildField(scene);
    field.DeadEnd->AddComponent<DeadEndTrigger>();

    scene.CreateObject("Configs").AddComponent<Configs>()->ColorScheme = CubeColorScheme();
    BuildPools(scene, field);

    AllCubes* registry = field.CubeParent->AddComponent<AllCubes>();

    SceneObject& modeObject = scene.CreateObject("GameMode");
    GameMode* mode = modeObject.AddComponent<GameMode>();
    mode->AllCubes = registry;
    mode->StartForce = LaneFeel::StartForce;
    mode->AimLine = field.AimLine;

    // Mode and touch control refer to each other and share one object, so the link back can be set
    // only after both have been added.
    TouchControl* touch = modeObject.AddComponent<TouchControl>();
    touch->Cam = field.Camera->GetComponent<Camera>();
    touch->GameMode = mode;
    touch->BorderHalf = LaneFeel::AimLimit;
    mode->TouchControl = touch;

    NewStartAnimation* start = modeObject.AddComponent<NewStartAnimation>();
    start->PositionsList = Layouts();
    start->Curve = DropCurve();
    start->FallTime = StartDrop::FallTime;
    start->Duration = StartDrop::Duration;
    start->Delay = StartDrop::Delay;
    mode->NewStartAnimation = start;

    const GameUiParts ui = BuildGameUi(scene, BuildCanvas(scene));
    BuildLeaderboardPanel(scene, *ui.Popups);
    mode->GameUI = ui.Ui;
    // The score popups are optional here: without them the camera link is skipped and the rest of
    // the wiring goes on.
    if (PointsPopups* popups = ui.Ui->PointsPopups.Get())
    {
        popups->Cam = field.Camera->GetComponent<Camera>();
    }
    // Both handlers have the mode as their owner and differ in the number, 1 and 2. The lambda
    // captures a plain pointer, so it must not be called once the mode is gone.
    ui.BombButton->Clicked.Subscribe(mode, 1, [mode] { mode->OnPerkClick(true); });
    ui.DoublerButton->Clicked.Subscribe(mode, 2, [mode] { mode->OnPerkClick(false); });
}
} // namespace tessel::game
