/*
 * Advances the public game one play or pass at a time. Both play and pass pick the next mover with
 * nextHolder, which skips seats that have played out.
 */
#include "bots/public_state.h"

#include <algorithm>

namespace bots {

void PublicState::start(int leader)
{
    *this = PublicState{};
    toMove = leader & 3;
}

int PublicState::nextHolder(int seat) const
{
    for (int step = 1; step <= 3; ++step) {
        // Steps of 3 mod 4 go counter-clockwise: from seat 1 it checks 0, then 3, then 2.
        const int s = (seat + 3 * step) % kSeats;
        if (cardsLeft[s] > 0)
            return s;
    }
    return -1;
}

int PublicState::fewestCardsOfOthers(int seat) const
{
    // kDealt + 1 exceeds any hand, so it marks that no other seat is still playing.
    int fewest = kDealt + 1;
    for (int s = 0; s < kSeats; ++s)
        if (s != seat && cardsLeft[s] > 0)
            fewest = std::min(fewest, cardsLeft[s]);
    return fewest;
}

bool PublicState::play(Move move, int points)
{
    const int seat = toMove;
    cardsLeft[seat] -= move.count();
    table = {move.type, move.rank};
    lastPlayer = seat;
    trickPoints += points;
    // A play restarts the count of passes that ends the trick.
    passed.fill(false);
    if (cardsLeft[seat] == 0)
        place[seat] = ++finished;
    if (finished == kSeats - 1) {
        // The last holder is fourth; the unfinished trick goes to the player
        // who has just played out.
        const int fourth = nextHolder(seat);
        place[fourth] = ++finished;
        tablePoints[seat] += trickPoints;
        trickPoints = 0;
        table = {};
        lastPlayer = -1;
        toMove = -1;
        over = true;
        return true;
    }
    toMove = nextHolder(seat);
    return false;
}

bool PublicState::pass()
{
    const int seat = toMove;
    passed[seat] = true;
    for (int s = 0; s < kSeats; ++s)
        if (s != lastPlayer && cardsLeft[s] > 0 && !passed[s]) {
            toMove = nextHolder(seat);
            return false;
        }
    const int winner = lastPlayer;
    tablePoints[winner] += trickPoints;
    // The winner leads next unless it has played out; in that case the next holder after it leads.
    toMove = cardsLeft[winner] > 0 ? winner : nextHolder(winner);
    trickPoints = 0;
    table = {};
    lastPlayer = -1;
    passed.fill(false);
    return true;
}

double PublicState::settlement(int seat, int unplayedPoints) const
{
    std::array<double, kSeats> raw{};
    double mean = 0;
    for (int s = 0; s < kSeats; ++s) {
        // For example, raw figures of 20, 10, -30 and -60 have a mean of -15, so the first seat
        // settles at 35; the four figures always sum to zero.
        raw[s] = tablePoints[s] + (place[s] == 3 ? unplayedPoints : 0) - kPointsPerPlace * place[s];
        mean += raw[s] / kSeats;
    }
    return raw[seat] - mean;
}

}  // namespace bots
