/*
 * Resolves a font name and pixel size to an opened face. GetFont looks among the open faces, then
 * among the registered files, and only then searches the disk and opens the file. It records the
 * path found or the failure in the file's entry, so later sizes skip the search until SetFontFile
 * resets that entry. Files holds one entry per name, Fonts one face per name and size. SDL_ttf has
 * to outlive the faces, which fixes the order of teardown.
 */
#include "engine/render/text/FontLibrary.h"

#include "engine/core/Log.h"

#include <SDL2/SDL_ttf.h>
#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#ifndef TESSEL_TEXT_FONT_PATH
// As a bare file name this is tried against the working directory first and then in the font
// folders.
#define TESSEL_TEXT_FONT_PATH "DejaVuSans-Bold.ttf"
#endif
#ifndef TESSEL_ICON_FONT_PATH
#define TESSEL_ICON_FONT_PATH "fontawesome-webfont.ttf"
#endif

namespace tessel
{
namespace
{
namespace fs = std::filesystem;

// A path CMake could not resolve reads "<VARIABLE>-NOTFOUND"; its file name is still the
// one to search for.
std::string ConfiguredOrDefault(std::string_view configured, std::string_view fileName)
{
    if (configured.empty() || configured.ends_with("-NOTFOUND"))
    {
        return std::string(fileName);
    }
    return std::string(configured);
}

bool IsFile(const fs::path& path)
{
    // The error_code overload returns false instead of throwing, so a path that cannot be examined
    // counts as no file.
    std::error_code error;
    return fs::is_regular_file(path, error);
}

std::string SearchFolder(const fs::path& folder, const fs::path& fileName)
{
    std::error_code error;
    if (!fs::is_directory(folder, error))
    {
        return {};
    }
    // Trying the folder itself first spares the recursive walk when the file lies directly in it.
    if (IsFile(folder / fileName))
    {
        return (folder / fileName).string();
    }
    auto it = fs::recursive_directory_iterator(folder, fs::directory_options::skip_permission_denied, error);
    // Stepping with increment(error) rather than ++ keeps a folder that fails during the walk from
    // throwing; the error ends the search of this tree and the caller moves on to the next.
    for (; !error && it != fs::recursive_directory_iterator(); it.increment(error))
    {
        if (it->path().filename() == fileName && IsFile(it->path()))
        {
            return it->path().string();
        }
    }
    return {};
}
} // namespace

FontLibrary::FontLibrary()
{
    if (TTF_Init() != 0)
    {
        Log::Error(fmt::format("FontLibrary: SDL_ttf cannot start ({}); no text is drawn", TTF_GetError()));
    }
    else
    {
        bTtfReady = true;
    }
    Files.push_back({std::string(TextFont), ConfiguredOrDefault(TESSEL_TEXT_FONT_PATH, "DejaVuSans-Bold.ttf")});
    Files.push_back({std::string(IconFont), ConfiguredOrDefault(TESSEL_ICON_FONT_PATH, "fontawesome-webfont.ttf")});
}

FontLibrary::~FontLibrary()
{
    // Each Font closes its face in its destructor, and that must happen before TTF_Quit. Left to
    // normal member destruction, it would come after this body has run.
    Fonts.clear();
    if (bTtfReady)
    {
        TTF_Quit();
    }
}

void FontLibrary::SetFontFile(std::string name, std::string path)
{
    if (FontFile* file = FindFile(name))
    {
        file->Path = std::move(path);
        // Forgets what became of the old path, so the next size that is not open yet is searched
        // for and opened from the new one, even after an earlier failure.
        file->FoundPath.clear();
        file->bFailed = false;
        return;
    }
    Files.push_back({std::move(name), std::move(path)});
}

FontLibrary::FontFile* FontLibrary::FindFile(std::string_view name)
{
    auto it = std::find_if(Files.begin(), Files.end(), [name](const FontFile& file) { return file.Name == name; });
    // Points into Files, so the result holds only until an entry is added.
    return it == Files.end() ? nullptr : &*it;
}

std::string FontLibrary::FindFontFile(std::string_view configuredPath)
{
    const fs::path configured(configuredPath);
    if (IsFile(configured))
    {
        return configured.string();
    }
    const fs::path fileName = configured.filename();
    // A path that ends in a separator, or an empty one, leaves no file name to search for.
    if (fileName.empty())
    {
        return {};
    }
    // The first folder with a match wins, so fonts in the user's home come before the shared ones.
    std::vector<fs::path> folders;
    if (const char* home = std::getenv("HOME"))
    {
        folders.push_back(fs::path(home) / ".local/share/fonts");
        folders.push_back(fs::path(home) / ".fonts");
    }
    folders.push_back("/usr/local/share/fonts");
    folders.push_back("/usr/share/fonts");
    folders.push_back("/usr/share/fonts-font-awesome");
    folders.push_back("/Library/Fonts");
    folders.push_back("C:/Windows/Fonts");
    for (const fs::path& folder : folders)
    {
        std::string found = SearchFolder(folder, fileName);
        if (!found.empty())
        {
            return found;
        }
    }
    return {};
}

Font* FontLibrary::GetFont(std::string_view name, int pixelSize)
{
    if (name.empty())
    {
        name = TextFont;
    }
    // Clamping before the lookup lets requests for 2 px and 4 px share one face instead of opening
    // two.
    pixelSize = std::clamp(pixelSize, 4, 512);
    for (const auto& font : Fonts)
    {
        if (font->GetPixelSize() == pixelSize && font->GetName() == name)
        {
            return font.get();
        }
    }
    FontFile* file = FindFile(name);
    if (!file)
    {
        if (std::find(ReportedUnknownNames.begin(), ReportedUnknownNames.end(), name) == ReportedUnknownNames.end())
        {
            ReportedUnknownNames.emplace_back(name);
            Log::Error(fmt::format("FontLibrary: no font is named '{}'; drawing it with '{}'", name, TextFont));
        }
        // Goes one level deep at most: the constructor registers TextFont and entries are not
        // removed.
        return GetFont(TextFont, pixelSize);
    }
    // Failure belongs to the file, not to the size. Once one size has failed to open, other new
    // sizes are refused without a disk search, while faces already open were returned above.
    if (file->bFailed || !bTtfReady)
    {
        return nullptr;
    }
    const std::string path = file->FoundPath.empty() ? FindFontFile(file->Path) : file->FoundPath;
    _TTF_Font* face = path.empty() ? nullptr : TTF_OpenFont(path.c_str(), pixelSize);
    if (!face)
    {
        file->bFailed = true;
        if (path.empty())
        {
            Log::Error(fmt::format("FontLibrary: font '{}' not found (looked for {} and for its file name in the "
                                   "system font folders); text in it is not drawn",
                                   name, file->Path));
        }
        else
        {
            Log::Error(fmt::format("FontLibrary: font '{}' cannot be opened from {} ({}); text in it is not drawn",
                                   name, path, TTF_GetError()));
        }
        return nullptr;
    }
    file->FoundPath = path;
    Fonts.push_back(std::make_unique<Font>(face, file->Name, pixelSize));
    return Fonts.back().get();
}

std::uint64_t FontLibrary::GetRevision() const
{
    // Counting the faces makes a newly opened one change the sum although its atlas starts at
    // revision 0: two faces at revisions 0 and 3 give 5.
    std::uint64_t revision = Fonts.size();
    for (const auto& font : Fonts)
    {
        revision += font->GetAtlas().GetRevision();
    }
    return revision;
}

void FontLibrary::ReleaseTextures()
{
    for (const auto& font : Fonts)
    {
        font->GetAtlas().ReleaseTexture();
    }
}
} // namespace tessel
