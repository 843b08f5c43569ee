#include "settlement.h"

#include <algorithm>
#include <numeric>

namespace server {

SettlementResult settle(const SettlementInput& in)
{
    SettlementResult r;
    std::array<std::int64_t, 4> raw{};
    for (int i = 0; i < 4; ++i) {
        r.scores[i] = in.tablePoints[i] + (in.places[i] == 3 ? in.unplayedPoints : 0);
        raw[i] = r.scores[i] - 20LL * in.places[i];
    }

    // Mean rounded down; the remainder is taken back one unit at a time from
    // the best places, so the differences sum to exactly 0.
    const std::int64_t sum = std::accumulate(raw.begin(), raw.end(), std::int64_t{0});
    std::int64_t base = sum / 4;
    if (sum % 4 < 0)
        --base;
    std::int64_t remainder = sum - 4 * base;
    std::array<int, 4> byPlace{0, 1, 2, 3};
    std::stable_sort(byPlace.begin(), byPlace.end(), [&](int a, int b) { return in.places[a] < in.places[b]; });
    std::array<std::int64_t, 4> diff{};
    for (int i = 0; i < 4; ++i)
        diff[i] = raw[i] - base;
    for (int k = 0; k < 4 && remainder > 0; ++k, --remainder)
        --diff[byPlace[k]];

    std::int64_t paid = 0, owed = 0;
    for (int i = 0; i < 4; ++i) {
        r.differences[i] = static_cast<std::int32_t>(diff[i]);
        r.amounts[i] = diff[i] * static_cast<std::int64_t>(in.stake);
        if (r.amounts[i] < 0) {
            const std::int64_t pay = std::min(-r.amounts[i], std::max<std::int64_t>(in.coins[i], 0));
            r.credited[i] = -pay;
            paid += pay;
        } else {
            owed += r.amounts[i];
        }
    }
    for (int i = 0; i < 4; ++i) {
        if (r.amounts[i] <= 0)
            continue;
        // owed >= paid because the amounts sum to 0, so a gain never grows.
        const auto gain = static_cast<std::int64_t>(static_cast<__int128>(r.amounts[i]) * paid / owed);
        r.credited[i] = gain * (100 - kTaxPercent) / 100;
    }
    return r;
}

int levelOf(std::int64_t points)
{
    if (points < 0)
        points = 0;
    return static_cast<int>(std::min<std::int64_t>(kTopLevel, 1 + points / kPointsPerLevel));
}

}  // namespace server
