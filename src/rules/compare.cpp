/*
 * Decides whether a classified combination may be laid on the table's. The two HandType codes
 * decide first, and the ranks of each side's first card decide only between equal ordinary groups
 * and between fours.
 */
#include "rules/compare.h"

namespace rules {

bool handBeats(CardValue newCard0, HandType newType, CardValue tableCard0, HandType tableType) {
    const int newCode = codeOf(newType);
    const int tableCode = codeOf(tableType);
    if (newCode < 0 || newCode > 16) return false;
    const int newRank = rankOf(newCard0);
    const int tableRank = rankOf(tableCard0);

    if (tableCode >= 0 && tableCode <= 8) {
        // Ordinary groups only meet groups of their own size; every special type beats them.
        if (newCode == tableCode) return newRank > tableRank;
        return newCode >= 9;
    }
    // Point triples rank by code, with mixed lowest and spades highest, and every four and the
    // four jokers beat any of them.
    if (tableCode >= 9 && tableCode <= 13) return newCode > tableCode;
    if (tableCode == 14) {
        if (newType == HandType::RedFour) return newRank > tableRank;
        // At equal rank a black four beats a red four: black 7s beat red 7s, but red 7s do not.
        if (newType == HandType::BlackFour) return newRank >= tableRank;
        return newType == HandType::FourJokers;
    }
    if (tableCode == 15) {
        if (newType == HandType::RedFour || newType == HandType::BlackFour) return newRank > tableRank;
        return newType == HandType::FourJokers;
    }
    // Four jokers, or a code no combination has: nothing beats it.
    return false;
}

bool handBeats(std::span<const CardValue> newCards, HandType newType,
               std::span<const CardValue> tableCards, HandType tableType) {
    const CardValue newCard0 = newCards.empty() ? 0 : newCards[0];
    const CardValue tableCard0 = tableCards.empty() ? 0 : tableCards[0];
    return handBeats(newCard0, newType, tableCard0, tableType);
}

}  // namespace rules
