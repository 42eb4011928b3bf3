/*
 * Packs a JSON value and its type name into one byte block and reads it back. The block holds the
 * mark, a version byte, the name's length, the name, and JSON text up to the end. ReadHeader
 * checks the block for both readers, and ReadJson also requires the expected type name. Failures
 * to read give an empty optional; only damaged JSON text is logged.
 */
#include "game/framework/BinaryObject.h"

#include "engine/core/Log.h"

#include <fmt/format.h>

#include <cassert>

namespace tessel::game
{
namespace
{
constexpr std::uint8_t Mark[4] = {'T', 'S', 'O', 'B'};
// Four mark bytes, one version byte and two length bytes.
constexpr std::size_t HeaderSize = 7;

struct Header
{
    std::string_view TypeName;
    std::span<const std::uint8_t> Payload;
};

std::optional<Header> ReadHeader(std::span<const std::uint8_t> bytes)
{
    // The size is tested first, so the fixed fields are not read past the end of a short block.
    if (bytes.size() < HeaderSize || !std::equal(std::begin(Mark), std::end(Mark), bytes.begin()) ||
        bytes[4] != BinaryObject::FormatVersion)
    {
        return std::nullopt;
    }
    // Low byte first, as WriteJson stores it: 0x2C, 0x01 gives 44 + 256 = 300.
    const std::size_t nameLength = std::size_t{bytes[5]} | (std::size_t{bytes[6]} << 8);
    // The subtraction cannot wrap, because the size is at least HeaderSize here.
    if (bytes.size() - HeaderSize < nameLength)
    {
        return std::nullopt;
    }
    // Both members are views into the caller's bytes and must not outlive them.
    return Header{std::string_view(reinterpret_cast<const char*>(bytes.data() + HeaderSize), nameLength),
                  bytes.subspan(HeaderSize + nameLength)};
}
} // namespace

std::vector<std::uint8_t> BinaryObject::WriteJson(std::string_view typeName, const nlohmann::json& value)
{
    // The length field has 16 bits, so it can describe at most 65535 bytes.
    assert(typeName.size() <= 0xFFFF);
    std::vector<std::uint8_t> bytes(std::begin(Mark), std::end(Mark));
    bytes.push_back(FormatVersion);
    bytes.push_back(static_cast<std::uint8_t>(typeName.size() & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>((typeName.size() >> 8) & 0xFF));
    bytes.insert(bytes.end(), typeName.begin(), typeName.end());
    // Strings that are not UTF-8 are written with U+FFFD instead of stopping the write.
    const std::string text = value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    bytes.insert(bytes.end(), text.begin(), text.end());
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
        // The last argument turns parse errors into a discarded value; the catch yields the same,
        // so one check below covers both.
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
    // Copied, so the result stays valid after the bytes are gone.
    return std::string(header->TypeName);
}

void BinaryObject::LogConversionError(std::string_view typeName, const char* what)
{
    Log::Error(fmt::format("[ERROR] Stored data does not make a {}: {}", typeName, what));
}
} // namespace tessel::game
