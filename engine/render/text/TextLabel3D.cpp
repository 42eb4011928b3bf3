#include "engine/render/text/TextLabel3D.h"

#include <algorithm>

namespace tessel
{
namespace
{
std::vector<Handle<TextLabel3D>>& LiveLabels()
{
    static std::vector<Handle<TextLabel3D>> labels;
    return labels;
}
} // namespace

TextLabel3D::TextLabel3D(const TextLabel3D& other)
    : Component(other), Text(other.Text), Size(other.Size), Color(other.Color), Alignment(other.Alignment),
      FontName(other.FontName), FitSize(other.FitSize),
      MinWidthScale(other.MinWidthScale), bTwoSided(other.bTwoSided)
{
    Quads.reserve(ReservedGlyphs);
}

void TextLabel3D::OnEnable()
{
    LiveSlot = LiveLabels().size();
    LiveLabels().emplace_back(this);
}

void TextLabel3D::OnDisable()
{
    // Emptied in place, in constant time (a merge takes a cube's six labels away while
    // hundreds are live); the next walk closes the gaps, keeping the order.
    std::vector<Handle<TextLabel3D>>& labels = LiveLabels();
    if (LiveSlot < labels.size() && labels[LiveSlot].Get() == this)
    {
        labels[LiveSlot] = Handle<TextLabel3D>();
    }
    LiveSlot = NoSlot;
}

void TextLabel3D::GetLiveLabels(std::vector<TextLabel3D*>& out)
{
    std::vector<Handle<TextLabel3D>>& labels = LiveLabels();
    std::size_t kept = 0;
    for (const Handle<TextLabel3D>& handle : labels)
    {
        TextLabel3D* label = handle.Get();
        if (!label)
        {
            continue; // disabled, or destroyed with its engine
        }
        label->LiveSlot = kept;
        labels[kept++] = handle;
        if (label->IsActiveAndEnabled())
        {
            out.push_back(label);
        }
    }
    labels.resize(kept);
}
} // namespace tessel
