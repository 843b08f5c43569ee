/*
 * Writes and reads the game frames. Each make function starts from a zero frame of its type, with
 * the seat mask cut to its low 4 bits, and fills fixed byte offsets; its read counterpart takes
 * the same offsets back into a record. Card values travel as 32-bit little-endian numbers in
 * 4-byte steps, while PlayCards carries one-byte card ids. PlayerJoined reuses the PlayerInfo
 * codec and then overlays the ready flag and the joiner's seat bits, so encodePlayerInfo has to
 * run first.
 */
#include "game_messages.h"

#include "messages.h"
#include "text.h"

#include <algorithm>
#include <cmath>

namespace protocol {
namespace {

constexpr std::size_t kReadyFlag = 208;
constexpr std::size_t kSeatIdLow = 226;
constexpr std::size_t kRosterAccountFrom = 16, kRosterAccountTo = 31;
constexpr std::size_t kCardsOffset = 16;      // NewHand
constexpr std::size_t kPlayCardsOffset = 20;  // TableEvent, PlayCards, HandResult
constexpr std::size_t kTrickPoints = 52;
constexpr std::size_t kChatTextFrom = 16, kChatTextTo = 215;

std::uint32_t cardBits(rules::CardValue v) { return static_cast<std::uint32_t>(v); }
// Pairs with cardBits: the 32-bit value one writes is the value the other reads back.
rules::CardValue cardAt(const Frame& f, std::size_t at) { return static_cast<rules::CardValue>(f.u32(at)); }

rules::HandType typeAt(const Frame& f, std::size_t at) { return rules::handTypeFromCode(f[at]); }

Frame rosterFrame(MessageType type, std::uint8_t seatMask, const QString& account)
{
    Frame f = Frame::make(type, seatMask & 0x0F);
    auto range = f.range(kRosterAccountFrom, kRosterAccountTo);
    // A name the single-byte form cannot carry whole is sent empty rather
    // than half-written.
    if (!text::encodeSingleByte(account, range))
        std::fill(range.begin(), range.end(), 0);
    return f;
}

// Keeps a NaN or infinite settlement read from the wire out of the record; such a bit pattern
// reads as 0.0.
double finiteOrZero(double v) { return std::isfinite(v) ? v : 0.0; }

}  // namespace

Frame makePlayerJoined(const PlayerInfo& info, std::uint8_t recipientSeatMask, std::uint8_t joinerSeatMask,
                       bool ready)
{
    Frame f = Frame::make(MessageType::PlayerJoined, recipientSeatMask & 0x0F);
    // Writes bytes 16..233, including the seat id at 226..233, so the ready flag and joiner bits
    // below must come after this call or the seat id would overwrite them.
    encodePlayerInfo(info, f);
    f[kReadyFlag] = ready ? 1 : 0;
    // Keeps the seat id's high nibble and puts the joiner mask in the low nibble: a low byte of
    // 0x35 and joiner mask 4 give 0x34.
    f[kSeatIdLow] = static_cast<std::uint8_t>((f[kSeatIdLow] & 0xF0) | (joinerSeatMask & 0x0F));
    return f;
}

PlayerJoined readPlayerJoined(const Frame& f)
{
    PlayerJoined j;
    j.recipientSeatMask = f.seatMask();
    // info.seatId below still holds these joiner bits in its low byte, because decodePlayerInfo
    // reads all eight seat id bytes.
    j.joinerSeatMask = f[kSeatIdLow] & 0x0F;
    // Only exactly 1 counts as ready; any other byte value reads as not ready.
    j.ready = f[kReadyFlag] == 1;
    decodePlayerInfo(j.info, f);
    return j;
}

Frame makePlayerLeft(std::uint8_t seatMask, const QString& account)
{
    return rosterFrame(MessageType::PlayerLeft, seatMask, account);
}

Frame makePlayerReady(std::uint8_t seatMask, const QString& account, bool ready)
{
    Frame f = rosterFrame(MessageType::PlayerReady, seatMask, account);
    // rosterFrame leaves byte 15 zero, so a player who is not ready is sent 0.
    f[15] = ready ? 1 : 0;
    return f;
}

QString readRosterAccount(const Frame& f)
{
    return text::decodeSingleByte(f.range(kRosterAccountFrom, kRosterAccountTo));
}

PlayerReady readPlayerReady(const Frame& f) { return {readRosterAccount(f), f[15] == 1}; }

Frame makeNewHand(std::uint8_t seatMask, std::span<const rules::CardValue> cards)
{
    Frame f = Frame::make(MessageType::NewHand, seatMask & 0x0F);
    // Cards past 27 are dropped, and fewer cards leave their slots zero: 20 cards fill bytes
    // 16..95, and bytes 96..123 stay 0.
    const std::size_t n = std::min<std::size_t>(cards.size(), kDealSize);
    for (std::size_t k = 0; k < n; ++k)
        f.setU32(kCardsOffset + 4 * k, cardBits(cards[k]));
    return f;
}

DealtCards readNewHand(const Frame& f)
{
    std::array<rules::CardValue, kDealSize> cards{};
    // Always reads all 27 slots, so a short deal yields trailing values built from zero bytes.
    for (std::size_t k = 0; k < cards.size(); ++k)
        cards[k] = cardAt(f, kCardsOffset + 4 * k);
    return cards;
}

Frame makeTableEvent(const TableEvent& e)
{
    Frame f = Frame::make(MessageType::TableEvent, e.actorMask & 0x0F);
    f[11] = e.nextMask;
    f[15] = e.status;
    // Clamping before writing keeps byte 17 within the eight slots at 20..51, which end just where
    // the trick points start (20 + 4*8 = 52).
    const std::uint8_t n = std::min<std::uint8_t>(e.count, kMaxPlayCards);
    f[17] = n;
    f[18] = static_cast<std::uint8_t>(rules::codeOf(e.type));
    for (std::size_t j = 0; j < n; ++j)
        f.setU32(kPlayCardsOffset + 4 * j, cardBits(e.cards[j]));
    f.setU16(kTrickPoints, e.points);
    return f;
}

TableEvent readTableEvent(const Frame& f)
{
    TableEvent e;
    e.actorMask = f.seatMask();
    e.nextMask = f[11];
    e.status = f[15];
    // Clamped on read as well: a received count of 12 reads as 8, so played() never spans past the
    // array.
    e.count = std::min<std::uint8_t>(f[17], kMaxPlayCards);
    e.type = typeAt(f, 18);
    for (std::size_t j = 0; j < e.count; ++j)
        e.cards[j] = cardAt(f, kPlayCardsOffset + 4 * j);
    e.points = f.u16(kTrickPoints);
    return e;
}

Frame makePlayCards(const PlayCards& p)
{
    // Passes only the first min(count, 8) ids; the overload clamps again for callers that pass a
    // span directly.
    return makePlayCards(p.seatMask, p.type, std::span<const rules::CardCode>(p.cardIds.data(), std::min<std::size_t>(p.count, kMaxPlayCards)));
}

Frame makePlayCards(std::uint8_t seatMask, rules::HandType type, std::span<const rules::CardCode> ids)
{
    Frame f = Frame::make(MessageType::PlayCards, seatMask & 0x0F);
    const std::size_t n = std::min<std::size_t>(ids.size(), kMaxPlayCards);
    // Byte 15 always carries 2 for this frame, and bytes 16 and 19 stay zero from make.
    f[15] = 2;
    f[17] = static_cast<std::uint8_t>(n);
    f[18] = static_cast<std::uint8_t>(rules::codeOf(type));
    for (std::size_t i = 0; i < n; ++i)
        f[kPlayCardsOffset + i] = ids[i];
    return f;
}

std::optional<PlayCards> readPlayCards(const Frame& f)
{
    // Rejects the frame rather than clamping, so a decoded PlayCards always holds 1..8 ids and a
    // count of 0 yields nullopt.
    if (!f.is(MessageType::PlayCards) || f[17] < 1 || f[17] > kMaxPlayCards)
        return std::nullopt;
    PlayCards p;
    p.seatMask = f.seatMask();
    p.count = f[17];
    p.type = typeAt(f, 18);
    for (std::size_t i = 0; i < p.count; ++i)
        p.cardIds[i] = f[kPlayCardsOffset + i];
    return p;
}

Frame makeHandResult(const HandResult& r)
{
    Frame f = Frame::make(MessageType::HandResult, r.revealedSeatMask & 0x0F);
    for (int i = 0; i < 4; ++i)  // the stake travels most significant byte first
        f[8 + i] = static_cast<std::uint8_t>(r.stake >> (8 * (3 - i)));
    f[15] = r.currency;
    // Clamping to 27 keeps the revealed cards within bytes 20..127, ending just before the places
    // at 128.
    const std::uint8_t n = std::min<std::uint8_t>(r.revealedCount, kDealSize);
    f[16] = n;
    for (std::size_t k = 0; k < n; ++k)
        f.setU32(kPlayCardsOffset + 4 * k, cardBits(r.revealed[k]));
    // Each seat's figures sit in parallel blocks at fixed starts: seat 2's score is at 144 + 8 =
    // 152 and its settlement at 180 + 16 = 196.
    for (std::size_t i = 0; i < kSeats; ++i) {
        f[128 + i] = r.places[i];
        f[132 + i] = r.tablePoints[i];
        f[140 + i] = r.unplayedPoints[i];
        // A negative score is written as its two's-complement bit pattern and read back through
        // i32, so -5 round-trips as 0xFFFFFFFB.
        f.setU32(144 + 4 * i, static_cast<std::uint32_t>(r.scores[i]));
        f.setU32(164 + 4 * i, static_cast<std::uint32_t>(r.differences[i]));
        f.setF64(180 + 8 * i, r.settlements[i]);
        f.setF64(212 + 8 * i, r.credited[i]);
        f[244 + i] = r.levels[i];
    }
    return f;
}

HandResult readHandResult(const Frame& f)
{
    HandResult r;
    r.revealedSeatMask = f.seatMask();
    // Assembled most significant byte first to mirror makeHandResult: bytes 00 00 01 F4 give 500.
    r.stake = static_cast<std::uint32_t>(f[8]) << 24 | static_cast<std::uint32_t>(f[9]) << 16 |
              static_cast<std::uint32_t>(f[10]) << 8 | f[11];
    r.currency = f[15];
    r.revealedCount = std::min<std::uint8_t>(f[16], kDealSize);
    for (std::size_t k = 0; k < r.revealedCount; ++k)
        r.revealed[k] = cardAt(f, kPlayCardsOffset + 4 * k);
    for (std::size_t i = 0; i < kSeats; ++i) {
        r.places[i] = f[128 + i];
        r.tablePoints[i] = f[132 + i];
        r.unplayedPoints[i] = f[140 + i];
        r.scores[i] = f.i32(144 + 4 * i);
        r.differences[i] = f.i32(164 + 4 * i);
        r.settlements[i] = finiteOrZero(f.f64(180 + 8 * i));
        r.credited[i] = finiteOrZero(f.f64(212 + 8 * i));
        r.levels[i] = f[244 + i];
    }
    return r;
}

Frame makeChat(std::uint8_t speakerMask, const QString& line)
{
    Frame f = Frame::make(MessageType::Chat, speakerMask & 0x0F);
    // Encodes at most 100 characters and zeroes every later byte through 271.
    writeChatText(f, line);
    return f;
}

ChatLine readChat(const Frame& f)
{
    // Reads only bytes 16..215, whatever the later bytes hold.
    return ChatLine{f.seatMask(), text::decodeDoubleByteAware(f.range(kChatTextFrom, kChatTextTo))};
}

}  // namespace protocol
