#pragma once
// The fonts text is drawn with, by name and pixel size. Two names are known from the
// start: "text" (DejaVu Sans Bold) and "icons" (the icon font; its glyphs are code points
// in the private-use area, such as U+F1E2 bomb or U+F091 trophy). A font file is looked
// for at the path found when the build was configured, then by its file name in the
// usual system font folders. A font that cannot be found or opened is logged once, as
// an error, and GetFont answers nullptr for it from then on: callers draw nothing.
//
// The library holds SDL_ttf open while it lives (SDL_ttf counts its users) and closes
// every face first. Textures live on the device they were first drawn with, which must
// outlive the library (or see ReleaseTextures()).
#include "engine/render/text/Font.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tessel
{
class FontLibrary
{
public:
    static constexpr std::string_view TextFont = "text";
    static constexpr std::string_view IconFont = "icons";

    FontLibrary();
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // Names (or renames) a font file; faces already opened under `name` are kept.
    void SetFontFile(std::string name, std::string path);
    // The face `name` at `pixelSize` (clamped to [4, 512]). An empty name means "text";
    // a name never registered is an error logged once, answered with the "text" face.
    Font* GetFont(std::string_view name, int pixelSize);

    // Sum of the atlas revisions of every face: changes whenever texture coordinates
    // handed out earlier may have become wrong.
    std::uint64_t GetRevision() const;
    void ReleaseTextures();

    // `configuredPath` when that file exists, else the first file with its file name in
    // the system font folders; empty when there is none.
    static std::string FindFontFile(std::string_view configuredPath);

private:
    struct FontFile
    {
        std::string Name;
        std::string Path;
        std::string FoundPath; // where Path led, once a face was opened
        bool bFailed = false;
    };
    FontFile* FindFile(std::string_view name);

    bool bTtfReady = false;
    std::vector<FontFile> Files;
    std::vector<std::unique_ptr<Font>> Fonts;
    std::vector<std::string> ReportedUnknownNames;
};
} // namespace tessel
