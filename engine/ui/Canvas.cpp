/*
 * Sizes and scales UI canvases against the play area and puts the root ones in order for drawing
 * and raycasts. GetSize divides GetScreenSize by GetScaleFactor, and both read Screen::PlayArea on
 * each call, so no stored size can go stale. Enabled canvases share one static list: OnEnable adds
 * a handle and a fresh serial, OnDisable takes the handle out, and GetRootCanvasesInDrawOrder
 * filters and sorts what is there.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Screen.h"

#include <algorithm>
#include <cmath>

namespace tessel
{
namespace
{
std::vector<Handle<Canvas>>& LiveCanvases()
{
    static std::vector<Handle<Canvas>> canvases;
    return canvases;
}

unsigned long long NextEnableSerial = 1;
} // namespace

float Canvas::GetScaleFactor() const
{
    // Written as a negated test so that a NaN axis is rejected as well.
    if (!(ReferenceResolution.x > 0.0f && ReferenceResolution.y > 0.0f))
    {
        if (!bReportedBadReference)
        {
            bReportedBadReference = true;
            Log::Error("Canvas: the reference resolution must be positive; using a scale of 1", this);
        }
        return 1.0f;
    }
    const glm::vec2 ratio = GetScreenSize() / ReferenceResolution;
    if (ScaleMode == CanvasScaleMode::FitInside)
    {
        return std::min(ratio.x, ratio.y);
    }
    const float factor = std::clamp(MatchFactor, 0.0f, 1.0f);
    // Blending the logarithms lets opposite ratios cancel: 2 and 0.5 at factor 0.5 give 2^(0.5 -
    // 0.5) = 1, where a plain average would give 1.25.
    return std::exp2(std::log2(ratio.x) * (1.0f - factor) + std::log2(ratio.y) * factor);
}

glm::vec2 Canvas::GetScreenSize() const
{
    // A minimised window reports 0 × 0; the layout divides by the size.
    const PixelRect area = Screen::PlayArea();
    return glm::max(glm::vec2(area.Width, area.Height), glm::vec2(1.0f));
}

glm::vec2 Canvas::GetScreenOrigin() const
{
    const PixelRect area = Screen::PlayArea();
    return {area.X, area.Y};
}

glm::vec2 Canvas::GetSize() const
{
    return GetScreenSize() / GetScaleFactor();
}

bool Canvas::IsRootCanvas() const
{
    for (Transform* parent = GetTransform().GetParent(); parent; parent = parent->GetParent())
    {
        if (parent->GetSceneObject().GetComponent<Canvas>())
        {
            return false;
        }
    }
    return true;
}

void Canvas::OnEnable()
{
    // A canvas that is disabled and enabled again gets a higher serial, so it moves above the
    // others of the same SortOrder.
    EnableSerial = NextEnableSerial++;
    LiveCanvases().emplace_back(this);
}

void Canvas::OnDisable()
{
    std::erase_if(LiveCanvases(), [this](const Handle<Canvas>& canvas) { return !canvas || canvas.Get() == this; });
}

void Canvas::GetRootCanvasesInDrawOrder(std::vector<Canvas*>& out)
{
    // Dead handles must go first: the loop below dereferences each one unchecked.
    std::erase_if(LiveCanvases(), [](const Handle<Canvas>& canvas) { return !canvas; });
    const std::size_t first = out.size();
    for (const Handle<Canvas>& canvas : LiveCanvases())
    {
        if (canvas->IsActiveAndEnabled() && canvas->IsRootCanvas())
        {
            out.push_back(canvas.Get());
        }
    }
    // An insertion sort: a handful of canvases, and std::stable_sort asks the heap for a
    // buffer on every call (this runs for every drawn frame and every raycast).
    const auto before = [](const Canvas* a, const Canvas* b) {
        return a->SortOrder != b->SortOrder ? a->SortOrder < b->SortOrder : a->EnableSerial < b->EnableSerial;
    };
    for (std::size_t i = first + 1; i < out.size(); ++i)
    {
        Canvas* canvas = out[i];
        std::size_t j = i;
        // Stopping at first leaves the entries the caller already had where they were.
        for (; j > first && before(canvas, out[j - 1]); --j)
        {
            out[j] = out[j - 1];
        }
        out[j] = canvas;
    }
}
} // namespace tessel
