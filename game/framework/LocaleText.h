#pragma once
// Localises the text label on its object: before its first frame, when a Locale instance
// exists, it takes the label's text as its SID and shows the translation. A UI label
// (TextLabel) is remembered and re-read at every language change; a 3D label
// (TextLabel3D) is translated once. With IsCheckForNewline, the two characters "\N"
// (backslash, capital N) become a line feed. On an object with neither label it logs
// "[ERROR] LocaleText on <object> must be on an object with a text label".
#include "engine/core/Component.h"
#include "engine/ui/TextLabel.h"

#include <string>

namespace tessel::game
{
class Locale;

class LocaleText : public Component
{
public:
    std::string Sid;
    Handle<TextLabel> Label; // the UI label found on the object, else empty
    bool IsInitialised = false;  // set by SetText: the label is not localised on start
    bool IsCheckForNewline = false; // scene setting

    // Re-reads the remembered UI label's text for `loc`'s language.
    void UpdateText(const Locale& loc);
    // Shows `newText` as it is (with the "\N" replacement when enabled) and keeps `sid`.
    void SetText(std::string newText, std::string sid);

    void Start() override;
    void RemapReferences(const CloneMap& map) override;

private:
    std::string WithNewlines(std::string text) const;
};
} // namespace tessel::game
