// Layouts of the game frames, shared by the client (which reads what the
// server sends) and the reference server (which writes it): one definition
// of each frame. Every count read from a frame is clamped to the array it
// fills, so a decoded record can be indexed without further checks.
#pragma once

#include "frame.h"
#include "player_info.h"

// Only the card types (header-only) are used here.
#include "rules/cards.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace protocol {

inline constexpr int kDealSize = 27;          // cards per seat
inline constexpr int kMaxPlayCards = 8;       // cards in one combination
inline constexpr int kSeats = 4;

// ---- PlayerJoined (type 20) -------------------------------------------
// Byte 6: the recipient's own seat mask. Bytes 16..233: the PlayerInfo
// record (player_info.h). Byte 208: 1 when the player is already ready.
// The low 4 bits of byte 226 (the seat id's lowest byte) carry the joining
// player's seat mask; the higher bits of the seat id are kept.
struct PlayerJoined {
    std::uint8_t recipientSeatMask = 0;
    std::uint8_t joinerSeatMask = 0;
    bool ready = false;
    PlayerInfo info;
};
Frame makePlayerJoined(const PlayerInfo& info, std::uint8_t recipientSeatMask, std::uint8_t joinerSeatMask,
                       bool ready);
PlayerJoined readPlayerJoined(const Frame& frame);

// ---- PlayerLeft (type 21) and PlayerReady (type 23) -------------------
// Bytes 16..31: the account name, one character per byte. Byte 6 carries
// the seat mask of the player concerned (not read by the client). For
// PlayerReady byte 15 = 1 marks the player ready.
Frame makePlayerLeft(std::uint8_t seatMask, const QString& account);
Frame makePlayerReady(std::uint8_t seatMask, const QString& account, bool ready = true);
QString readRosterAccount(const Frame& frame);
struct PlayerReady {
    QString account;
    bool ready = false;
};
PlayerReady readPlayerReady(const Frame& frame);

// ---- NewHand (type 1) -------------------------------------------------
// Byte 6: the recipient's seat mask. Bytes 16..123: 27 CardValues, least
// significant byte first. Missing cards are sent as 0.
Frame makeNewHand(std::uint8_t seatMask, std::span<const rules::CardValue> cards);
using DealtCards = std::array<rules::CardValue, kDealSize>;
DealtCards readNewHand(const Frame& frame);

// ---- TableEvent (type 6) ----------------------------------------------
// Byte 6 the actor, byte 11 the player to move (for status 1 also the
// taker), byte 15 the status, byte 17 the number of cards, byte 18 their
// HandType, bytes 20 + 4j.. card j as a CardValue, bytes 52..53 the
// trick's points (16-bit, least significant byte first).
enum TableEventStatus : std::uint8_t {
    EventTurn = 0,          // a play, a pass or a turn; buttons may appear
    EventTrickToNext = 1,   // the trick ends; its points go to the byte-11 player
    EventTrickToActor = 9,  // the trick ends; its points go to the actor
    EventTrickEnded = 10,   // as 9, and nothing more to show
};
struct TableEvent {
    std::uint8_t actorMask = 0;
    std::uint8_t nextMask = 0;
    std::uint8_t status = EventTurn;
    rules::HandType type = rules::HandType::Invalid;
    std::uint8_t count = 0;  // 0..8; 0 = no play
    std::array<rules::CardValue, kMaxPlayCards> cards{};
    std::uint16_t points = 0;

    std::span<const rules::CardValue> played() const { return {cards.data(), count}; }
    bool operator==(const TableEvent&) const = default;
};
Frame makeTableEvent(const TableEvent& event);  // cards beyond 8 are not written
TableEvent readTableEvent(const Frame& frame);  // count clamped to 8

// ---- PlayCards (type 7, client to server) -----------------------------
// Byte 6 the player's seat mask, byte 15 = 2, byte 16 = 0, byte 17 the
// number of cards n, byte 18 the HandType, byte 19 = 0, bytes 20..20+n-1
// the card ids (CardCode) in the order of the play.
struct PlayCards {
    std::uint8_t seatMask = 0;
    rules::HandType type = rules::HandType::Invalid;
    std::uint8_t count = 0;  // 1..8
    std::array<rules::CardCode, kMaxPlayCards> cardIds{};

    std::span<const rules::CardCode> ids() const { return {cardIds.data(), count}; }
    bool operator==(const PlayCards&) const = default;
};
Frame makePlayCards(const PlayCards& play);
Frame makePlayCards(std::uint8_t seatMask, rules::HandType type, std::span<const rules::CardCode> ids);
// nullopt when the frame is not a PlayCards frame or its count is not 1..8.
std::optional<PlayCards> readPlayCards(const Frame& frame);

// ---- HandResult (type 9) ----------------------------------------------
// Every figure of one finished game, indexed by server seat 0..3.
struct HandResult {
    std::uint8_t revealedSeatMask = 0;  // byte 6: whose remaining hand is shown
    std::uint32_t stake = 0;            // bytes 8..11, most significant byte first
    std::uint8_t currency = 1;          // byte 15: 1 coins, other gold bars
    std::uint8_t revealedCount = 0;     // byte 16, 0..27
    std::array<rules::CardValue, kDealSize> revealed{};  // bytes 20 + 4k
    std::array<std::uint8_t, kSeats> places{};           // 128 + i, 1..4
    std::array<std::uint8_t, kSeats> tablePoints{};      // 132 + i
    std::array<std::uint8_t, kSeats> unplayedPoints{};   // 140 + i
    std::array<std::int32_t, kSeats> scores{};           // 144 + 4i
    std::array<std::int32_t, kSeats> differences{};      // 164 + 4i
    std::array<double, kSeats> settlements{};            // 180 + 8i
    std::array<double, kSeats> credited{};               // 212 + 8i
    std::array<std::uint8_t, kSeats> levels{};           // 244 + i, 1..40

    std::span<const rules::CardValue> revealedCards() const { return {revealed.data(), revealedCount}; }
    bool operator==(const HandResult&) const = default;
};
Frame makeHandResult(const HandResult& result);  // revealed count clamped to 27
// Counts clamped to their arrays; an amount that is not a finite number
// reads as 0.
HandResult readHandResult(const Frame& frame);

// ---- Chat (type 19) ---------------------------------------------------
// Byte 6 the speaker's seat mask (0 = a line without a speaker), bytes
// 16..215 the text, double-byte aware, at most 100 characters. The same
// text layout is what a client's Chat frame carries.
struct ChatLine {
    std::uint8_t speakerMask = 0;
    QString text;
};
Frame makeChat(std::uint8_t speakerMask, const QString& text);
ChatLine readChat(const Frame& frame);

}  // namespace protocol
