/*
 * Swaps a label's text for its translation, using the text found at start as the lookup key. Start
 * keeps that key and, for a UI label, the handle through which UpdateText and SetText write; while
 * the handle is empty, neither changes a shown text.
 */
#include "game/framework/LocaleText.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/text/TextLabel3D.h"
#include "game/framework/Locale.h"

#include <utility>

namespace tessel::game
{
std::string LocaleText::WithNewlines(std::string text) const
{
    if (!IsCheckForNewline)
    {
        return text;
    }
    // Locale upper-cases translations, so a backslash and small n in a language file arrive here
    // with a capital N.
    for (std::size_t at = text.find("\\N"); at != std::string::npos; at = text.find("\\N", at + 1))
    {
        text.replace(at, 2, "\n");
    }
    return text;
}

void LocaleText::Start()
{
    if (IsInitialised || !Locale::I())
    {
        return;
    }
    SceneObject& object = GetSceneObject();
    if (TextLabel* label = object.GetComponent<TextLabel>())
    {
        Label = label;
        // Must be saved before the next line overwrites it, since UpdateText needs the key and not
        // the translation.
        Sid = label->Text;
        label->Text = WithNewlines(Locale::GetText(Sid));
        return;
    }
    if (TextLabel3D* label = object.GetComponent<TextLabel3D>())
    {
        Sid = label->Text;
        label->Text = WithNewlines(Locale::GetText(Sid));
        return;
    }
    Log::Error("[ERROR] LocaleText on " + std::string(object.GetName()) + " must be on an object with a text label",
               &object);
}

void LocaleText::UpdateText(const Locale& loc)
{
    if (TextLabel* label = Label.Get())
    {
        label->Text = WithNewlines(loc.Get(Sid));
    }
}

void LocaleText::SetText(std::string newText, std::string sid)
{
    Sid = std::move(sid);
    IsInitialised = true;
    if (TextLabel* label = Label.Get())
    {
        label->Text = WithNewlines(std::move(newText));
    }
}

void LocaleText::RemapReferences(const CloneMap& map) { map.Remap(Label); }
} // namespace tessel::game
