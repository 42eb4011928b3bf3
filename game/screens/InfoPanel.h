#pragma once
// A short message over the game, chosen by InfoPanelType: the no-video message (NO_ADS)
// or the error message (ERROR); any other kind leaves the message shown last. Touch
// control is off while it is open; its close button closes it.
#include "engine/core/SceneObject.h"
#include "game/screens/InfoPanelType.h"
#include "game/ui/SmallPopUpPanel.h"

#include <functional>

namespace tessel::game
{
class InfoPanel : public SmallPopUpPanel
{
public:
    Handle<SceneObject> ErrorPanel; // the error message
    Handle<SceneObject> NoAdsPanel; // the no-video message

    // Chooses the message; called right after Show.
    void Init(InfoPanelType type);
    // Adds `callback` as a further listener of the close button's clicks.
    void SetCallback(std::function<void()> callback);

    void RemapReferences(const CloneMap& map) override;

private:
    int CallbackCount = 0;
};
} // namespace tessel::game
