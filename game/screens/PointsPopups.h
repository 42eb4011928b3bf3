#pragma once
// The "+N" that rises from every merge: a few popups taken in turn, each placed over the
// merged cube as the camera shows it, then floating up and fading out in game time (so
// they hold still behind a frozen game).
#include "engine/core/Component.h"
#include "engine/core/Handle.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/TextLabel.h"

#include <glm/glm.hpp>

#include <vector>

namespace tessel::game
{
class PointsPopups : public tessel::Component
{
public:
    struct Popup
    {
        // Inactive until used; its rect is anchored at its parent's lower left.
        tessel::Handle<tessel::CanvasGroup> Group;
        tessel::Handle<tessel::TextLabel> Text;
        tessel::Handle<tessel::TextLabel> Shadow; // the same text, darker, a little lower
    };

    tessel::Handle<tessel::Camera> Cam;
    std::vector<Popup> Popups;

    // Canvas units above the cube where a popup appears, and how far it rises.
    static constexpr float StartLift = 70.0f;
    static constexpr float Rise = 150.0f;
    static constexpr float RiseSeconds = 0.9f;
    static constexpr float FadeDelaySeconds = 0.45f;
    static constexpr float FadeSeconds = 0.45f;

    // Shows "+points" over the world point `world`.
    void Show(int points, const glm::vec3& world);

    // The popups are drawn once, invisibly, so that their labels' prepared glyphs are in
    // the font before play and a new number never renders one mid-game.
    void Start() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::size_t Next = 0;
    int WarmFrames = 0; // frames left before the warm-up popups are put away
};
} // namespace tessel::game
