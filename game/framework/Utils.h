#pragma once
// Small services: a printable list, a random pick, opening links (through the sdk link
// service, which only passes on http, https and market links), and a reversible character
// scrambler.
#include "engine/core/Random.h"

#include <fmt/format.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace tessel::game
{
class Utils
{
public:
    // "" for a missing or empty list; otherwise "( ", each present element's text followed
    // by a tab, then " )". Null pointers and empty optionals are missing elements.
    template <class T>
    static std::string ListToString(const std::vector<T>* list)
    {
        if (list == nullptr || list->empty())
        {
            return {};
        }
        std::string text = "( ";
        for (const T& element : *list)
        {
            if (IsPresent(element))
            {
                text += ElementText(element);
                text += '\t';
            }
        }
        text += " )";
        return text;
    }
    template <class T>
    static std::string ListToString(const std::vector<T>& list)
    {
        return ListToString(&list);
    }

    // A uniformly random element (Random::Global()); nothing for a missing or empty list.
    template <class T>
    static std::optional<T> GetRandomFromList(const std::vector<T>* list)
    {
        if (list == nullptr || list->empty())
        {
            return std::nullopt;
        }
        const int index = Random::Global().Range(0, static_cast<int>(list->size()));
        return (*list)[static_cast<std::size_t>(index)];
    }
    template <class T>
    static std::optional<T> GetRandomFromList(const std::vector<T>& list)
    {
        return GetRandomFromList(&list);
    }

    // Opens the link with the platform; the page title is not used.
    static void OpenURL(std::string_view link, std::string_view pageTitle = {});
    // "market://details?id=" + the application identifier (build setting ApplicationId).
    static void OpenGameStoreUrl();
    // "https://" + the maker's site host (build setting MakerSiteHost) + "/policy.html".
    static void OpenTermsAndPrivacyUrl();
    // The maker's social-media page (build setting SocialPageUrl).
    static void OpenSocialPageUrl();

    // Each UTF-16 code unit c becomes c XOR (key's low 16 bits); nothing for an empty text.
    // Applying it twice with one key gives the text back.
    static std::optional<std::u16string> XorEncryption(std::u16string_view encryptMe, std::int32_t key);
    // The same on UTF-8 text: decoded to UTF-16 (a malformed sequence reads as U+FFFD),
    // scrambled, and encoded back. Scrambled units may be lone surrogates, which are written
    // in the generalised 3-byte form so that the text still comes back when applied again.
    static std::optional<std::string> XorEncryption(std::string_view encryptMe, std::int32_t key);

private:
    template <class T>
    static bool IsPresent(const T& element)
    {
        if constexpr (std::is_pointer_v<T>)
        {
            return element != nullptr;
        }
        else if constexpr (requires { element.has_value(); })
        {
            return element.has_value();
        }
        else if constexpr (requires { element.get(); static_cast<bool>(element); })
        {
            return static_cast<bool>(element);
        }
        else
        {
            return true;
        }
    }

    template <class T>
    static std::string ElementText(const T& element)
    {
        if constexpr (std::is_pointer_v<T> && !std::is_convertible_v<T, std::string_view>)
        {
            return ElementText(*element);
        }
        else if constexpr (requires { element.has_value(); *element; })
        {
            return ElementText(*element);
        }
        else if constexpr (requires { element.get(); *element; })
        {
            return ElementText(*element);
        }
        else if constexpr (std::is_convertible_v<const T&, std::string_view>)
        {
            return std::string(std::string_view(element));
        }
        else if constexpr (fmt::is_formattable<T>::value)
        {
            return fmt::format("{}", element);
        }
        else
        {
            std::ostringstream out;
            out << element;
            return out.str();
        }
    }
};
} // namespace tessel::game
