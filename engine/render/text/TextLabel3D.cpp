#include "engine/render/text/TextLabel3D.h"

#include <algorithm>

namespace tessel
{
namespace
{
// The live labels in the order they were enabled, with gaps where labels were disabled
// since the list was last closed up.
struct LiveList
{
    std::vector<Handle<TextLabel3D>> Labels;
    std::size_t Gaps = 0;
};

LiveList& LiveLabels()
{
    static LiveList list;
    return list;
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
    LiveList& list = LiveLabels();
    // Closed up here too once gaps are half the list, so that it stays bounded where
    // nothing draws the labels (headless runs), at a constant cost a label on average.
    if (list.Gaps > 0 && list.Gaps * 2 >= list.Labels.size())
    {
        CloseGaps(nullptr);
    }
    LiveSlot = list.Labels.size();
    list.Labels.emplace_back(this);
}

void TextLabel3D::OnDisable()
{
    // Emptied in place, in constant time (a merge takes a cube's six labels away while
    // hundreds are live); the gap is closed later, keeping the order.
    LiveList& list = LiveLabels();
    if (LiveSlot < list.Labels.size() && list.Labels[LiveSlot].Get() == this)
    {
        list.Labels[LiveSlot] = Handle<TextLabel3D>();
        ++list.Gaps;
    }
    LiveSlot = NoSlot;
}

void TextLabel3D::GetLiveLabels(std::vector<TextLabel3D*>& out) { CloseGaps(&out); }

void TextLabel3D::CloseGaps(std::vector<TextLabel3D*>* out)
{
    LiveList& list = LiveLabels();
    std::size_t kept = 0;
    for (const Handle<TextLabel3D>& handle : list.Labels)
    {
        TextLabel3D* label = handle.Get();
        if (!label)
        {
            continue; // disabled, or destroyed with its engine
        }
        label->LiveSlot = kept;
        list.Labels[kept++] = handle;
        if (out && label->IsActiveAndEnabled())
        {
            out->push_back(label);
        }
    }
    list.Labels.resize(kept);
    list.Gaps = 0;
}
} // namespace tessel
