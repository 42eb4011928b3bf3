/*
 * Compares the safe area with the last one applied and, on a change, turns its pixels into
 * anchors, which are fractions of the screen size. Awake finds the rect and runs the first pass,
 * and Update repeats the check; without a rect, Refresh does nothing.
 */
#include "game/ui/UISafeArea.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace tessel::game
{
namespace
{
#ifdef NDEBUG
constexpr bool IsDevelopmentBuild = false;
#else
constexpr bool IsDevelopmentBuild = true;
#endif
} // namespace

bool UISafeArea::ParseSimDevice(std::string_view name, SimDevice& device)
{
    if (name == "None")
    {
        device = SimDevice::None;
    }
    else if (name == "iPhoneX")
    {
        device = SimDevice::iPhoneX;
    }
    else if (name == "iPhoneXsMax")
    {
        device = SimDevice::iPhoneXsMax;
    }
    else
    {
        return false;
    }
    return true;
}

void UISafeArea::Awake()
{
    Panel = GetComponent<RectTransform>();
    if (!Panel)
    {
        Log::Error("Cannot apply the safe area: '" + GetSceneObject().GetObjectName() + "' has no RectTransform",
                   &GetSceneObject());
        GetSceneObject().GetEngine().Destroy(GetSceneObject());
        return;
    }
    Refresh();
}

void UISafeArea::Update() { Refresh(); }

void UISafeArea::Refresh()
{
    if (!Panel)
    {
        return;
    }
    const PixelRect area = GetSafeArea();
    if (area != LastSafeArea)
    {
        ApplySafeArea(area);
        // The pixels above the safe area, as Y counts from the bottom: a screen height of 2436
        // with Y 102 and area height 2202 gives 2436 - 2202 - 102 = 132.
        TopCutout = static_cast<float>(Screen::Height()) - area.Height - area.Y;
    }
}

PixelRect UISafeArea::GetSafeArea() const
{
    PixelRect area = Screen::SafeArea();
    if (IsDevelopmentBuild && Sim != SimDevice::None)
    {
        const float width = static_cast<float>(Screen::Width());
        const float height = static_cast<float>(Screen::Height());
        const std::array<PixelRect, 2>& table = Sim == SimDevice::iPhoneX ? NSA_iPhoneX : NSA_iPhoneXsMax;
        // Index 0 is the portrait entry, index 1 the landscape one, which a square screen takes
        // too.
        const PixelRect& normalised = table[height > width ? 0 : 1];
        area = PixelRect{normalised.X * width, normalised.Y * height, normalised.Width * width, normalised.Height * height};
    }
    return area;
}

void UISafeArea::ApplySafeArea(PixelRect area)
{
    // Stored before ConformX and ConformY alter the parameter, since Refresh compares it with the
    // unaltered area; storing the altered one could make each frame look like a change.
    LastSafeArea = area;
    const float width = static_cast<float>(Screen::Width());
    const float height = static_cast<float>(Screen::Height());
    if (width <= 0.0f || height <= 0.0f)
    {
        return; // a minimised window: nothing to fit until it has a size again
    }
    if (!ConformX)
    {
        area.X = 0.0f;
        area.Width = width;
    }
    if (!ConformY)
    {
        area.Y = 0.0f;
        area.Height = height;
    }
    Panel->AnchorMin = glm::vec2(area.X / width, area.Y / height);
    Panel->AnchorMax = glm::vec2((area.X + area.Width) / width, (area.Y + area.Height) / height);
}
} // namespace tessel::game
