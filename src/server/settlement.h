// Settlement of one finished game in coins.
//
//  score      = table points, plus the fourth player's unplayed points for
//               the player in third place;
//  difference = (score - 20 * place) minus the table's mean of that, as whole
//               numbers that sum to 0 (the remainder of the mean is taken
//               back from the best places, one unit each);
//  amount     = difference * stake;
//  credited   = a loser pays its amount but never more than its coins; the
//               winners share what the losers actually pay, in proportion to
//               their amounts (rounded down to whole coins), and 3 % tax is
//               taken from every gain (rounded up, so credited = 97 % rounded
//               down).
#pragma once

#include <array>
#include <cstdint>

namespace server {

struct SettlementInput {
    std::array<int, 4> places{};       // 1..4 per seat
    std::array<int, 4> tablePoints{};  // trick points per seat
    int unplayedPoints = 0;            // points left in the fourth player's hand
    std::uint32_t stake = 0;
    std::array<std::int64_t, 4> coins{};  // before the game
};

struct SettlementResult {
    std::array<std::int32_t, 4> scores{};
    std::array<std::int32_t, 4> differences{};
    std::array<std::int64_t, 4> amounts{};
    std::array<std::int64_t, 4> credited{};
};

SettlementResult settle(const SettlementInput& in);

inline constexpr int kTaxPercent = 3;
inline constexpr int kPointsPerLevel = 500;
inline constexpr int kTopLevel = 40;

// 1 + points / 500, at most 40 (points below 0 count as 0).
int levelOf(std::int64_t points);

}  // namespace server
