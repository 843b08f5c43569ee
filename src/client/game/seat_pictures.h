// Which portrait and which ready mark a seated player gets.
#pragma once

#include <QString>

namespace client {

inline constexpr int kPortraits = 20;

// The portrait of an avatar code: a sex letter and an avatar number 1..10,
// e.g. "m1", "w3", "m10". Male codes give 0..9, codes starting with "w"
// 10..19. A number above 10 gives the first portrait of its sex; a number of
// 0, a number that is not one, or a code of another length gives portrait 0,
// so the index always names one of the twenty portraits.
int avatarIndex(const QString& avatarCode);

// 2 from 60000 coins, 1 from 20000, else 0: the entry of the ready-marker
// table the player's ready mark shows.
int wealthClass(double coins);

}  // namespace client
