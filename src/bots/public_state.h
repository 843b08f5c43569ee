// What every seat of a table can see of a running game: the cards each seat
// still holds, the trick on the table and its points, who played it, who has
// passed, who moves, the points taken and the finishing places. It follows
// the game's turn rules (the server's Game applies the same rules to the real
// hands): turns go counter-clockwise (seat s + 3 mod 4), skipping players who
// have played out; a trick ends when every other player still holding cards
// has passed since the last play, its points go to the last player who
// played, who leads next (or, having played out, the next player holding
// cards); when the third player plays out the game ends, the unfinished
// trick going to that player, and the last holder is fourth.
#pragma once

#include "bots/moves.h"

#include <array>

namespace bots {

inline constexpr int kSeats = 4;
inline constexpr int kDealt = 27;
inline constexpr int kPointsPerPlace = 20;

struct PublicState {
    std::array<int, kSeats> cardsLeft{kDealt, kDealt, kDealt, kDealt};
    std::array<int, kSeats> tablePoints{};
    std::array<int, kSeats> place{};  // 1..4 once out; 0 while holding cards
    std::array<bool, kSeats> passed{};
    TableCombination table;
    int lastPlayer = -1;  // who played last in this trick; -1: the trick is empty
    int trickPoints = 0;
    int toMove = -1;
    int finished = 0;  // players out
    bool over = false;

    void start(int leader);
    bool leading() const { return lastPlayer < 0; }
    // Next seat still holding cards after `seat`, counter-clockwise; -1 if none.
    int nextHolder(int seat) const;
    // Fewest cards held by another seat still playing (kDealt + 1 if none).
    int fewestCardsOfOthers(int seat) const;

    // The player to move plays `move` worth `points`. Returns true when the
    // game is over with it.
    bool play(Move move, int points);
    // The player to move passes (never the leader). Returns true when the
    // trick ended with it.
    bool pass();

    // The seat's settlement figure once the game is over, as the server
    // settles: score (table points, and the fourth's unplayed points for the
    // third) less 20 per place, less the table's mean of that.
    // `unplayedPoints` is what the fourth player still held.
    double settlement(int seat, int unplayedPoints) const;
};

}  // namespace bots
