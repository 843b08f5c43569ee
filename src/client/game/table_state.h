// The one in-memory model of the table the client shows.
//
// Everything a player owns is indexed by display position: 0 the local player
// at the bottom, 1 left, 2 top, 3 right. Server seats travel as seat masks and
// are turned into positions with positionOfMask.
#pragma once

#include "protocol/frame.h"
#include "protocol/player_info.h"
#include "rules/cards.h"

#include <QString>

#include <array>
#include <cstdint>

namespace client {

inline constexpr int kPositions = 4;
inline constexpr int kHandSlots = 27;

using protocol::PlayerInfo;

// One card of a position's hand: its CardValue and whether it is raised out
// of the hand row (the selection; the picture stands Height / 5 above the
// hand top exactly while this is set).
using HandEntry = rules::HandCard;

// Picture slots of a hand that shows no pictures.
inline constexpr std::array<std::int16_t, kHandSlots> kNoPictureSlots = [] {
    std::array<std::int16_t, kHandSlots> none{};
    none.fill(-1);
    return none;
}();

struct SeatSlot {
    // A player sits here: set when the player joins, cleared when the seat
    // is vacated or the table left.
    bool taken = false;
    QString account;
    double settlement = 0;
    std::uint8_t seatMask = 0;
    // The hand in display order; the rules arrange and select on these.
    std::array<HandEntry, kHandSlots> cards{};
    // Beside each hand position, the slot of the picture (in the position's
    // card pictures) that shows its card, -1 for none. An arrangement moves
    // the cards and leaves these where they are, so a picture shows whatever
    // card lands on its position.
    std::array<std::int16_t, kHandSlots> pictureSlots = kNoPictureSlots;
    std::int16_t cardCount = 0;
    std::int32_t tablePoints = 0;

    // Takes the raised cards out of the hand: the others close the gap, in
    // their order, each keeping its picture; the freed entries are emptied.
    void removeRaised()
    {
        int kept = 0;
        for (int j = 0; j < cardCount; ++j) {
            if (!cards[j].raised) {
                cards[kept] = cards[j];
                pictureSlots[kept] = pictureSlots[j];
                ++kept;
            }
        }
        for (int j = kept; j < cardCount; ++j) {
            cards[j] = HandEntry{};
            pictureSlots[j] = -1;
        }
        cardCount = static_cast<std::int16_t>(kept);
    }
};

// Entries 0..26: picture slots of a position's last play; entry 27: their number.
struct PlayedRow {
    std::array<std::int16_t, kHandSlots + 1> entries{};
    std::int16_t count() const { return entries[kHandSlots]; }
    void setCount(std::int16_t n) { entries[kHandSlots] = n; }
    void clear() { entries.fill(0); }
};

struct TableState {
    std::array<SeatSlot, kPositions> seats{};
    std::array<PlayerInfo, kPositions> players{};

    // The combination to beat; HandType 0 means a free lead.
    int tableHandType = 0;
    std::int16_t tableCount = 0;
    std::array<std::int32_t, kHandSlots> tableCards{};

    std::array<PlayedRow, kPositions> playedRows{};
    std::array<PlayedRow, kPositions> previousRows{};
    // Whether a position's current row is on the table: set when it is laid
    // down, cleared when a trick ends or the row becomes the previous one.
    // The end of the previous-trick preview brings back only these rows, so
    // the cards of a finished trick do not reappear.
    std::array<bool, kPositions> rowOnTable{};
    std::array<std::int16_t, kPositions> nextFreeSlot{};  // positions 1..3

    std::int16_t finishedCount = 0;
    bool handInProgress = false;
    bool newGamePrepared = false;
    bool startPressed = false;
    // The start/continue button acts only while a game may start: from the
    // local player's own join (or the end of a game) until it is pressed or
    // the next hand is dealt.
    bool startAllowed = false;
    // False until the start button is pressed for the first time; before the
    // first game it chooses the button's hover picture.
    bool startEverPressed = false;
    // The ready marks by position: a ready joiner or a PlayerReady sets one,
    // the start button the local one; a deal or a vacated seat clears them.
    std::array<bool, kPositions> ready{};
    bool previousTrickAvailable = false;
    bool standardArrangement = false;
    std::int16_t completedGames = 0;
    std::int16_t seatedPlayers = 0;

    bool ownTurn = false;
    bool turnFlag = false;
    bool rightClickFlag = false;
    std::int16_t countdown = 0;
    std::int16_t turnTimeLimit = 10;
    bool away = false;
    bool bossKey = false;

    std::int32_t roomStake = 0;
    std::array<double, kPositions> netAmount{};

    std::int16_t bubblePosition = 0;

    std::uint8_t localSeatMask() const { return seats[0].seatMask; }

    bool seatTaken(int position) const { return seats[position].taken; }
    // Every other player is ready: the next game can be prepared.
    bool othersReady() const { return ready[1] && ready[2] && ready[3]; }

    // (seat of (mask and 15) + 4 - local seat) mod 4.
    int positionOfMask(std::uint8_t mask) const
    {
        return (protocol::seatOfMask(mask & 0x0F) + 4 - protocol::seatOfMask(localSeatMask())) % 4;
    }

    // Empties the player shown at a position (texts empty, numbers 0).
    void clearPlayer(int position)
    {
        seats[position].taken = false;
        seats[position].account.clear();
        players[position] = PlayerInfo{};
    }
};

}  // namespace client
