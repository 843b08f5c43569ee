// Card encoding shared by the client, the game server and its bots.
//
// A card is a CardValue, a 32-bit signed integer of four bytes, least significant first:
//   byte 0  suit bit: 1 diamonds, 2 clubs, 4 hearts, 8 spades, 0 for a joker
//   byte 1  rank: 3..10, 11 J, 12 Q, 13 K, 14 A, 15 the 2, 16 small joker, 17 big joker
//   byte 2  arrangement key: carried over from the server, never read by the rules; the hand
//           arrangements borrow its low four bits while they sort and clear them again
//   byte 3  card id 0..127 given by the server; the CardCode, the only card form the client sends
// The rules read the rank as byte 1 and the suit as the value's low four bits, so the
// arrangement key and the card id never change a classification or a comparison.
// FaceCode is the card face picture index: suit index * 16 + rank (jokers 16 and 17).
// HandType is the kind of a combination (0 none, 1..8 groups of one rank, 9..13 point
// triples, 14/15 red/black four, 16 four jokers); a PlayRecord holds one classified combination.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace rules {

using CardValue = std::int32_t;
using CardCode = std::uint8_t;
using FaceCode = int;

// A hand holds at most 27 cards (108 cards dealt to four seats); a combination at most 8.
inline constexpr int kHandCapacity = 27;
inline constexpr int kMaxCombination = 8;
// Face pictures are indexed 0..63; 18 is the card back.
inline constexpr int kFaceCount = 64;
inline constexpr FaceCode kCardBackFace = 18;

namespace Suit {
inline constexpr int None = 0;  // jokers
inline constexpr int Diamonds = 1;
inline constexpr int Clubs = 2;
inline constexpr int Hearts = 4;
inline constexpr int Spades = 8;
}  // namespace Suit

namespace Rank {
inline constexpr int Five = 5;
inline constexpr int Ten = 10;
inline constexpr int Jack = 11;
inline constexpr int Queen = 12;
inline constexpr int King = 13;
inline constexpr int Ace = 14;
inline constexpr int Two = 15;
inline constexpr int SmallJoker = 16;
inline constexpr int BigJoker = 17;
}  // namespace Rank

constexpr CardValue makeCard(int suitBit, int rank, int cardId = 0, int arrangementKey = 0) {
    const std::uint32_t v = (static_cast<std::uint32_t>(suitBit) & 0xFFu) |
                            ((static_cast<std::uint32_t>(rank) & 0xFFu) << 8) |
                            ((static_cast<std::uint32_t>(arrangementKey) & 0xFFu) << 16) |
                            ((static_cast<std::uint32_t>(cardId) & 0xFFu) << 24);
    return static_cast<CardValue>(v);
}

// Read as unsigned so that a stray card id of 128 or more (negative value) still yields the
// same byte fields instead of a negative remainder.
constexpr int rankOf(CardValue v) { return static_cast<int>((static_cast<std::uint32_t>(v) >> 8) & 0xFFu); }
constexpr int suitOf(CardValue v) { return static_cast<int>(static_cast<std::uint32_t>(v) & 0x0Fu); }
constexpr int arrangementKeyOf(CardValue v) {
    return static_cast<int>((static_cast<std::uint32_t>(v) >> 16) & 0xFFu);
}
constexpr CardCode cardCodeOf(CardValue v) { return static_cast<CardCode>(static_cast<std::uint32_t>(v) >> 24); }

// The form a played card takes on the table: rank * 256 + suit bit, key and id dropped.
constexpr CardValue tableCardOf(CardValue v) { return v & 0xFFFF; }

constexpr bool isJoker(CardValue v) { return rankOf(v) == Rank::SmallJoker || rankOf(v) == Rank::BigJoker; }
constexpr bool isPointCard(CardValue v) {
    const int r = rankOf(v);
    return r == Rank::Five || r == Rank::Ten || r == Rank::King;
}
constexpr bool isRedSuit(int suitBit) { return suitBit == Suit::Hearts || suitBit == Suit::Diamonds; }
constexpr bool isBlackSuit(int suitBit) { return suitBit == Suit::Spades || suitBit == Suit::Clubs; }

// Base-2 logarithm of a suit bit (0..3 for real suits; 0 for a joker's suit 0): the value is
// halved while it is greater than 1 and the halvings are counted.
int suitIndexOf(int suitBit);

// suitIndexOf(suit) * 16 + rank. In 3..63 (jokers 16, 17) for every real card; callers that
// index the 64 face pictures must check the result against kFaceCount for untrusted cards.
FaceCode faceCodeOf(CardValue v);

// True when fewer than two cards are given or every card has the rank of card 0.
bool allSameRank(std::span<const CardValue> cards);

enum class HandType : std::int16_t {
    Invalid = 0,
    Single = 1,
    Pair = 2,
    Triple = 3,
    FourOfAKind = 4,
    FiveOfAKind = 5,
    SixOfAKind = 6,
    SevenOfAKind = 7,
    EightOfAKind = 8,
    MixedPointTriple = 9,
    PureDiamonds = 10,
    PureClubs = 11,
    PureHearts = 12,
    PureSpades = 13,
    RedFour = 14,
    BlackFour = 15,
    FourJokers = 16,
};

constexpr int codeOf(HandType t) { return static_cast<int>(t); }
// A code from a frame or a record; anything outside 0..16 is Invalid.
constexpr HandType handTypeFromCode(int code) {
    return code >= 0 && code <= 16 ? static_cast<HandType>(code) : HandType::Invalid;
}
constexpr bool isOrdinary(HandType t) { return codeOf(t) >= 1 && codeOf(t) <= 8; }
constexpr bool isPointTriple(HandType t) { return codeOf(t) >= 9 && codeOf(t) <= 13; }
// Cards in a combination of this type: the code for 1..8, 3 for point triples, 4 for the
// fours and the four jokers, 0 for Invalid or an unknown code.
constexpr int cardCountOf(HandType t) {
    const int c = codeOf(t);
    if (c >= 1 && c <= 8) return c;
    if (c >= 9 && c <= 13) return 3;
    if (c >= 14 && c <= 16) return 4;
    return 0;
}

// 32 entries: entry 0 a HandType code, entries 5 onward the combination's cards.
struct PlayRecord {
    static constexpr int kSize = 32;
    static constexpr int kFirstCard = 5;

    std::array<std::int32_t, kSize> entries{};

    HandType type() const { return handTypeFromCode(entries[0]); }
    int cardCount() const { return cardCountOf(type()); }
    std::span<const CardValue> cards() const {
        return {entries.data() + kFirstCard, static_cast<std::size_t>(cardCount())};
    }
};

// One card of a seat's hand: the card and whether it is raised, i.e. chosen for the next play.
// Both belong to the card and move with it when the hand is rearranged.
struct HandCard {
    CardValue value = 0;
    bool raised = false;
};

// The number of entries a rules routine works on: count clamped to 0..min(size, 27).
constexpr int usableCount(std::size_t size, int count) {
    const int cap = size < static_cast<std::size_t>(kHandCapacity) ? static_cast<int>(size) : kHandCapacity;
    return count < 0 ? 0 : (count > cap ? cap : count);
}

}  // namespace rules
