#include "game/screens/InfoPanel.h"

namespace tessel::game
{
namespace
{
void SetActive(const Handle<SceneObject>& object, bool bActive)
{
    if (SceneObject* target = object.Get())
    {
        target->SetActive(bActive);
    }
}
} // namespace

void InfoPanel::Init(InfoPanelType type)
{
    switch (type)
    {
    case InfoPanelType::NO_ADS:
        SetActive(NoAdsPanel, true);
        SetActive(ErrorPanel, false);
        break;
    case InfoPanelType::ERROR:
        SetActive(ErrorPanel, true);
        SetActive(NoAdsPanel, false);
        break;
    case InfoPanelType::NO_INTERNET:
    case InfoPanelType::COMING_SOON:
    case InfoPanelType::NO_LEVELS:
        break; // the message shown before stays
    }
}

void InfoPanel::SetCallback(std::function<void()> callback)
{
    Button* button = CloseButton.Get();
    if (!button || !callback)
    {
        return;
    }
    // Each callback its own subscription: a second one is added, not put in place of the first.
    button->Clicked.Subscribe(this, ++CallbackCount, std::move(callback));
}

void InfoPanel::RemapReferences(const CloneMap& map)
{
    SmallPopUpPanel::RemapReferences(map);
    map.Remap(ErrorPanel);
    map.Remap(NoAdsPanel);
}
} // namespace tessel::game
