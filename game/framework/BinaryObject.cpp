#include "game/framework/BinaryObject.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <algorithm>
#include <cassert>

namespace tessel::game
{
namespace
{
constexpr std::uint8_t Mark[4] = {'T', 'S', 'O', 'B'};
constexpr std::size_t HeaderSize = 7;

struct Header
{
    std::string_view TypeName;
    std::span<const std::uint8_t> Payload;
};

std::optional<Header> ReadHeader(std::span<const std::uint8_t> bytes)
{
    if (bytes.size() < HeaderSize || !std::equal(std::begin(Mark), std::end(Mark), bytes.begin()) ||
        bytes[4] != BinaryObject::FormatVersion)
    {
        return std::nullopt;
    }
    const std::size_t nameLength = std::size_t{bytes[5]} | (std::size_t{bytes[6]} << 8);
    if (bytes.size() - HeaderSize < nameLength)
    {
        return std::nullopt;
    }
    return Header{std::string_view(reinterpret_cast<const char*>(bytes.data() + HeaderSize), nameLength),
                  bytes.subspan(HeaderSize + nameLength)};
}
} // namespace

std::vector<std::uint8_t> BinaryObject::WriteJson(std::string_view typeName, const nlohmann::json& value)
{
    assert(typeName.size() <= 0xFFFF);
    // Strings that are not UTF-8 are written with U+FFFD instead of stopping the write.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    // Sized once and filled in place: g++ 12 at -O3 misreads a vector grown by pushes and
    // inserts here as overflowing (-Wstringop-overflow), which breaks the release build.
    const std::size_t nameAt = std::size(Mark) + 3;
    std::vector<std::uint8_t> bytes(nameAt + typeName.size() + text.size());
    std::copy(std::begin(Mark), std::end(Mark), bytes.begin());
    bytes[std::size(Mark)] = FormatVersion;
    bytes[std::size(Mark) + 1] = static_cast<std::uint8_t>(typeName.size() & 0xFF);
    bytes[std::size(Mark) + 2] = static_cast<std::uint8_t>((typeName.size() >> 8) & 0xFF);
    const auto textAt = std::copy(typeName.begin(), typeName.end(), bytes.begin() + static_cast<std::ptrdiff_t>(nameAt));
    std::copy(text.begin(), text.end(), textAt);
    return bytes;
}

std::optional<nlohmann::json> BinaryObject::ReadJson(std::span<const std::uint8_t> bytes, std::string_view typeName)
{
    const std::optional<Header> header = ReadHeader(bytes);
    if (!header || header->TypeName != typeName)
    {
        return std::nullopt;
    }
    // No exceptions: a damaged file is an expected outcome here.
    nlohmann::json value;
    try
    {
        value = nlohmann::json::parse(header->Payload.begin(), header->Payload.end(), nullptr, false);
    }
    catch (const nlohmann::json::exception&)
    {
        value = nlohmann::json(nlohmann::json::value_t::discarded);
    }
    if (value.is_discarded())
    {
        Log::Error(fmt::format("[ERROR] Stored {} is damaged and cannot be read.", typeName));
        return std::nullopt;
    }
    return value;
}

std::optional<std::string> BinaryObject::TypeNameOf(std::span<const std::uint8_t> bytes)
{
    const std::optional<Header> header = ReadHeader(bytes);
    if (!header)
    {
        return std::nullopt;
    }
    return std::string(header->TypeName);
}

void BinaryObject::LogConversionError(std::string_view typeName, const char* what)
{
    Log::Error(fmt::format("[ERROR] Stored data does not make a {}: {}", typeName, what));
}
} // namespace tessel::game
