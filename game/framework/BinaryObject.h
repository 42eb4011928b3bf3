#pragma once
// The binary object form of SaveLoadData (ToByteArray / FromByteArray). Any type with
// nlohmann JSON conversions (to_json / from_json) can be stored. Layout, little-endian:
//
//   offset 0   4 bytes  "TSOB"
//   offset 4   1 byte   format version, 1
//   offset 5   2 bytes  N, the length of the type name
//   offset 7   N bytes  the type name (UTF-8)
//   offset 7+N          the object's JSON value as compact UTF-8 JSON text, to the end
//
// The type name is T::BinaryTypeName when the type declares one (a static string_view;
// declare it to keep stored bytes readable across compilers and renames), otherwise the
// compiler's fully qualified name of T. Reading checks the mark, the version and the type
// name before it decodes anything, so bytes are only ever turned into the type they were
// made from. The payload is read with the non-recursive JSON text reader, so no content
// (deep nesting, huge counts) can exhaust the stack or reserve memory up front.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tessel::game
{
namespace detail
{
template <class T>
constexpr std::string_view QualifiedTypeName()
{
    std::string_view name = __PRETTY_FUNCTION__;
    // g++ and clang spell it "... [with T = ns::Type; ...]" / "[T = ns::Type]".
    const std::size_t start = name.find("T = ") + 4;
    std::size_t end = name.find(';', start);
    if (end == std::string_view::npos)
    {
        end = name.rfind(']');
    }
    return name.substr(start, end - start);
}
} // namespace detail

template <class T>
constexpr std::string_view BinaryTypeName()
{
    if constexpr (requires { std::string_view(T::BinaryTypeName); })
    {
        return T::BinaryTypeName;
    }
    else
    {
        return detail::QualifiedTypeName<T>();
    }
}

class BinaryObject
{
public:
    static constexpr std::uint8_t FormatVersion = 1;

    template <class T>
    static std::vector<std::uint8_t> Write(const T& object)
    {
        return WriteJson(BinaryTypeName<T>(), nlohmann::json(object));
    }

    // Nothing for empty bytes, bytes of another form or another type, and bytes whose
    // content does not convert into a T (those two are logged as errors).
    template <class T>
    static std::optional<T> Read(std::span<const std::uint8_t> bytes)
    {
        std::optional<nlohmann::json> json = ReadJson(bytes, BinaryTypeName<T>());
        if (!json)
        {
            return std::nullopt;
        }
        try
        {
            return json->template get<T>();
        }
        catch (const nlohmann::json::exception& error)
        {
            LogConversionError(BinaryTypeName<T>(), error.what());
            return std::nullopt;
        }
    }

    static std::vector<std::uint8_t> WriteJson(std::string_view typeName, const nlohmann::json& value);
    // The JSON value when `bytes` hold an object of `typeName`; nothing otherwise.
    static std::optional<nlohmann::json> ReadJson(std::span<const std::uint8_t> bytes, std::string_view typeName);
    // The type name recorded in `bytes`; nothing when they are not of this form.
    static std::optional<std::string> TypeNameOf(std::span<const std::uint8_t> bytes);

private:
    static void LogConversionError(std::string_view typeName, const char* what);
};
} // namespace tessel::game
