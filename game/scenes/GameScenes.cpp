#include "game/scenes/GameScenes.h"

#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/audio/AudioSource.h"
#include "game/framework/GameResources.h"
#include "game/framework/SoundManager.h"
#include "engine/render/Camera.h"
#include "game/ads/Ads.h"
#include "game/ads/Analytics.h"
#include "game/ads/AttributionComp.h"
#include "game/ads/MetricsComp.h"
#include "game/framework/TesselSounds.h"
#include "game/platform/GameNotificationsManager.h"
#include "game/scenes/Palette.h"
#include "game/scenes/TermsPanelBuilder.h"
#include "game/scenes/UiParts.h"
#include "game/session/GameInst.h"
#include "game/ui/PopupPanel.h"
#include "game/sound/GameSoundBank.h"
#include "game/sound/GameSoundLoader.h"

#include <string>

namespace tessel::game
{
void BuildFirstScene(Scene& scene)
{
    SceneObject& session = scene.CreateObject("GameInst");
    GameInst* inst = session.AddComponent<GameInst>();

    // The sound manager and the bank live on the session's object, so they are kept across
    // loads with it.
    AudioSource* effects = session.AddComponent<AudioSource>();
    SceneObject& musicObject = scene.CreateObject("Music");
    musicObject.GetTransform().SetParent(&session.GetTransform(), false);
    AudioSource* music = musicObject.AddComponent<AudioSource>();
    music->bLoop = true;
    SoundManager* sounds = session.AddComponent<SoundManager>();
    sounds->SFXSource = effects;
    sounds->MusicSource = music;
    TesselSounds* bank = session.AddComponent<TesselSounds>();
    // The clips are rendered off the main thread once they can be heard.
    FillSoundBank(*bank, PendingGameSounds());
    GameSoundLoader* loader = session.AddComponent<GameSoundLoader>();
    loader->Bank = bank;
    loader->Sounds = sounds;
    inst->Sounds = sounds;
    inst->MSounds = bank;
    // On the session's object too: it hears every pause and return of the whole run.
    inst->GameNotificationsManager = session.AddComponent<GameNotificationsManager>();

    // The analytics fan-out with both services beside it, and the ad coordinator, which
    // adds its network adapter at start-up; children of the session, so kept with it.
    SceneObject& analyticsObject = scene.CreateObject("Analytics");
    analyticsObject.GetTransform().SetParent(&session.GetTransform(), false);
    inst->Analytics = analyticsObject.AddComponent<Analytics>();
    analyticsObject.AddComponent<MetricsComp>();
    analyticsObject.AddComponent<AttributionComp>();
    SceneObject& adsObject = scene.CreateObject("Ads");
    adsObject.GetTransform().SetParent(&session.GetTransform(), false);
    inst->Ads = adsObject.AddComponent<Ads>();

    // Not kept: the terms panel and its backdrop go when the game scene replaces this one.
    Camera* camera = scene.CreateObject("Main Camera").AddComponent<Camera>();
    camera->BackgroundColor = BackgroundColorScheme().front();
    inst->TermsPanel = &BuildTermsPanel(scene, BuildCanvas(scene), *inst);
}

void RegisterGameScenes(SceneManager& scenes)
{
    RegisterGameResources();
    scenes.Register(std::string(FirstSceneName), &BuildFirstScene);
    scenes.Register(std::string(GameInst::MainScene), &BuildMainScene);
}
} // namespace tessel::game
