/*
 * Maps a PlayerInfo record to and from bytes 16..233 of a PlayerJoined frame, using a table of
 * fixed offsets and inclusive ranges. Each text field uses one of three forms: double-byte aware,
 * single-byte or double-byte pairs. The encoder zeroes each range before writing. 64-bit numbers
 * are held as doubles, accumulated from the highest byte on decode and clamped before writing on
 * encode. The four counts are 32-bit on the wire and are clamped to 0..2^32-1 when written.
 */
#include "player_info.h"

#include "text.h"

#include <QList>

#include <algorithm>
#include <cmath>

namespace protocol {
namespace {

// Byte ranges of the PlayerJoined record, first and last byte included.
struct Range {
    // Both ends are included, so {16, 47} spans 32 bytes.
    std::size_t from, to;
};
constexpr Range kNickname{16, 47};
constexpr Range kAvatar{48, 63};
constexpr std::size_t kIsMale = 64;
constexpr Range kLocation{72, 79};
constexpr std::size_t kPoints = 80, kCredit = 88, kCoins = 96, kCounterA = 104;
constexpr Range kLevelTitle{112, 127};
constexpr std::size_t kCounterB = 128, kCounterC = 136, kCounterD = 144;
constexpr std::size_t kLoginCount = 152, kDropCount = 156, kWinCount = 160, kLossCount = 164;
constexpr Range kAccount{168, 183};
constexpr Range kTag{184, 207};
constexpr Range kColour{210, 217};
constexpr Range kExtra2{218, 225};
constexpr std::size_t kSeatId = 226;

// The number built from the highest byte down, one multiply-and-add per
// byte, so that values above 2^53 round the same way on every reader.
double accumulate(const Frame& f, std::size_t at, int width)
{
    double v = 0;
    for (int i = width - 1; i >= 0; --i)
        v = v * 256 + f[at + i];
    return v;
}

// Widening into a signed 64-bit value makes 0xFFFFFFFF read as 4294967295, not -1.
std::int64_t count32(const Frame& f, std::size_t at) { return static_cast<std::int64_t>(f.u32(at)); }

std::uint64_t toU64(double v)
{
    // NaN, infinities, zero and negative values all write as 0.
    if (!std::isfinite(v) || v <= 0)
        return 0;
    // This literal rounds to 2^64 as a double, so any value at or beyond the top of the range
    // saturates instead of going through a conversion that does not fit.
    if (v >= 18446744073709551615.0)
        return UINT64_MAX;
    return static_cast<std::uint64_t>(v);
}

// -3 writes 0, and 5000000000 writes 4294967295.
std::uint32_t toU32(std::int64_t v) { return static_cast<std::uint32_t>(std::clamp<std::int64_t>(v, 0, UINT32_MAX)); }

// One byte per character; a character without a single-byte code becomes
// '?', and the text is cut at the end of the range.
void putSingleByte(const QString& s, std::span<std::uint8_t> range)
{
    std::fill(range.begin(), range.end(), 0);
    std::size_t pos = 0;
    // Iterates by code point, so a surrogate pair counts as one character and takes one byte.
    for (char32_t c : s.toUcs4()) {
        if (pos >= range.size())
            break;
        auto code = text::codeOf(c);
        // A code above 0xFF is treated like a missing code and also becomes '?'.
        range[pos++] = code && *code <= 0xFF ? static_cast<std::uint8_t>(*code) : '?';
    }
}

void putDoubleByteAware(const QString& s, std::span<std::uint8_t> range)
{
    // Zeroed first so that bytes the encoder does not reach are 0 rather than old contents.
    std::fill(range.begin(), range.end(), 0);
    text::encodeDoubleByteAware(s, range);
}

void putPairs(const QString& s, std::span<std::uint8_t> range)
{
    std::fill(range.begin(), range.end(), 0);
    text::encodeDoubleBytePairs(s, range);
}

}  // namespace

void decodePlayerInfo(PlayerInfo& info, const Frame& f)
{
    info.nickname = text::decodeDoubleByteAware(f.range(kNickname.from, kNickname.to));
    info.avatarCode = text::decodeSingleByte(f.range(kAvatar.from, kAvatar.to));
    // An empty avatar code therefore does not round-trip: encoding it and decoding it gives "m1".
    if (info.avatarCode.isEmpty())
        info.avatarCode = QStringLiteral("m1");
    // Copied as the raw byte, so values other than 0 and 1 pass through unchanged.
    info.isMale = f[kIsMale];
    info.location = text::decodeDoubleBytePairs(f.range(kLocation.from, kLocation.to));
    info.points = accumulate(f, kPoints, 8);
    info.credit = accumulate(f, kCredit, 8);
    info.coins = accumulate(f, kCoins, 8);
    info.counterA = accumulate(f, kCounterA, 8);
    info.levelTitle = text::decodeDoubleBytePairs(f.range(kLevelTitle.from, kLevelTitle.to));
    info.counterB = accumulate(f, kCounterB, 8);
    info.counterC = accumulate(f, kCounterC, 8);
    info.counterD = accumulate(f, kCounterD, 8);
    info.loginCount = count32(f, kLoginCount);
    info.dropCount = count32(f, kDropCount);
    info.winCount = count32(f, kWinCount);
    info.lossCount = count32(f, kLossCount);
    info.accountName = text::decodeSingleByte(f.range(kAccount.from, kAccount.to));
    info.tag = text::decodeDoubleBytePairs(f.range(kTag.from, kTag.to));
    info.colourCode = text::decodeSingleByte(f.range(kColour.from, kColour.to));
    info.extraText2 = text::decodeSingleByte(f.range(kExtra2.from, kExtra2.to));
    // This value includes the low nibble of byte 226, which PlayerJoined uses for the joiner's
    // seat mask.
    info.seatId = accumulate(f, kSeatId, 8);
}

void encodePlayerInfo(const PlayerInfo& info, Frame& f)
{
    putDoubleByteAware(info.nickname, f.range(kNickname.from, kNickname.to));
    putSingleByte(info.avatarCode, f.range(kAvatar.from, kAvatar.to));
    // Written as the raw byte, mirroring the decoder.
    f[kIsMale] = info.isMale;
    putPairs(info.location, f.range(kLocation.from, kLocation.to));
    f.setU64(kPoints, toU64(info.points));
    f.setU64(kCredit, toU64(info.credit));
    f.setU64(kCoins, toU64(info.coins));
    f.setU64(kCounterA, toU64(info.counterA));
    putPairs(info.levelTitle, f.range(kLevelTitle.from, kLevelTitle.to));
    f.setU64(kCounterB, toU64(info.counterB));
    f.setU64(kCounterC, toU64(info.counterC));
    f.setU64(kCounterD, toU64(info.counterD));
    f.setU32(kLoginCount, toU32(info.loginCount));
    f.setU32(kDropCount, toU32(info.dropCount));
    f.setU32(kWinCount, toU32(info.winCount));
    f.setU32(kLossCount, toU32(info.lossCount));
    putSingleByte(info.accountName, f.range(kAccount.from, kAccount.to));
    putPairs(info.tag, f.range(kTag.from, kTag.to));
    putSingleByte(info.colourCode, f.range(kColour.from, kColour.to));
    putSingleByte(info.extraText2, f.range(kExtra2.from, kExtra2.to));
    // Written last over bytes 226..233; makePlayerJoined then replaces the low nibble of byte 226.
    f.setU64(kSeatId, toU64(info.seatId));
}

}  // namespace protocol
