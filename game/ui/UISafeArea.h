#pragma once
// Keeps a UI rectangle inside the screen's safe area: checked when created and once per
// frame, and when the area changed, the rect's anchors are set to cover exactly the safe
// area. In development builds the safe areas of two phones can be simulated (Sim).
#include "engine/core/Component.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

#include <array>

namespace tessel::game
{
class UISafeArea : public Component
{
public:
    enum class SimDevice
    {
        None = 0,
        iPhoneX = 1,
        iPhoneXsMax = 2
    };
    // The simulated device; only development builds honour it.
    static inline SimDevice Sim = SimDevice::None;

    // Normalised safe areas (x, y, width, height; y from the bottom): portrait, landscape.
    std::array<PixelRect, 2> NSA_iPhoneX{PixelRect{0.0f, 0.04187192f, 1.0f, 0.9039409f},
                                         PixelRect{0.054187194f, 0.056f, 0.89162564f, 0.944f}};
    std::array<PixelRect, 2> NSA_iPhoneXsMax{PixelRect{0.0f, 0.03794643f, 1.0f, 0.9129464f},
                                             PixelRect{0.04910714f, 0.050724637f, 0.90178573f, 0.9492754f}};
    Handle<RectTransform> Panel;
    PixelRect LastSafeArea;
    bool ConformX = true;
    bool ConformY = true;

    // Screen height minus the safe area's top edge, in pixels.
    float TopCutoutArea() const { return TopCutout; }

    void Awake() override;
    void Update() override;
    void RemapReferences(const CloneMap& map) override { map.Remap(Panel); }

    // Parses a device name for the command line ("iPhoneX", "iPhoneXsMax", "None").
    static bool ParseSimDevice(std::string_view name, SimDevice& device);

private:
    void Refresh();
    PixelRect GetSafeArea() const;
    void ApplySafeArea(PixelRect area);

    float TopCutout = 0.0f;
};
} // namespace tessel::game
