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
    LiveLabels().emplace_back(this);
}

void TextLabel3D::OnDisable()
{
    std::erase_if(LiveLabels(), [this](const Handle<TextLabel3D>& label) { return !label || label.Get() == this; });
}

void TextLabel3D::GetLiveLabels(std::vector<TextLabel3D*>& out)
{
    for (const Handle<TextLabel3D>& handle : LiveLabels())
    {
        TextLabel3D* label = handle.Get();
        if (label && label->IsActiveAndEnabled())
        {
            out.push_back(label);
        }
    }
}
} // namespace tessel
