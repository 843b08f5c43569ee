/*
 * Builds and updates Holding counts. faceOfCard turns each card into a face code and of() counts a
 * span of them. Every add and remove updates the per-face and per-rank arrays together, so the two
 * stay in step for the colour, point and containment queries.
 */
#include "bots/holding.h"

#include "rules/deck.h"

namespace bots {

int faceOfCard(CardValue card)
{
    const int rank = rules::rankOf(card);
    // Both jokers map to their rank alone, 16 or 17, whatever their suit.
    if (rank == rules::Rank::SmallJoker || rank == rules::Rank::BigJoker)
        return rank;
    return faceOf(rules::suitIndexOf(rules::suitOf(card)), rank) % kFaces;
}

Holding Holding::of(std::span<const CardValue> cards)
{
    Holding h;
    for (CardValue c : cards)
        h.add(faceOfCard(c));
    return h;
}

Holding Holding::fullDeck()
{
    // Built once on first call and copied out each time.
    static const Holding deck = of(rules::freshDeck());
    return deck;
}

void Holding::add(int face, int n)
{
    // Counts are bytes and the cast wraps modulo 256. remove is add with a negative count, which
    // is why the cards must be there.
    byFace[face] = static_cast<std::uint8_t>(byFace[face] + n);
    byRank[rankOfFace(face)] = static_cast<std::uint8_t>(byRank[rankOfFace(face)] + n);
    total += n;
}

void Holding::remove(int face, int n)
{
    add(face, -n);
}

void Holding::add(const Holding& other)
{
    for (int f = 0; f < kFaces; ++f)
        byFace[f] = static_cast<std::uint8_t>(byFace[f] + other.byFace[f]);
    for (int r = 0; r < kRankSlots; ++r)
        byRank[r] = static_cast<std::uint8_t>(byRank[r] + other.byRank[r]);
    total += other.total;
}

void Holding::remove(const Holding& other)
{
    for (int f = 0; f < kFaces; ++f)
        byFace[f] = static_cast<std::uint8_t>(byFace[f] - other.byFace[f]);
    for (int r = 0; r < kRankSlots; ++r)
        byRank[r] = static_cast<std::uint8_t>(byRank[r] - other.byRank[r]);
    total -= other.total;
}

// Suit indices: 0 diamonds, 1 clubs, 2 hearts, 3 spades.
int Holding::red(int rank) const
{
    return rank >= 3 && rank <= rules::Rank::Two ? count(0, rank) + count(2, rank) : 0;
}

int Holding::black(int rank) const
{
    return rank >= 3 && rank <= rules::Rank::Two ? count(1, rank) + count(3, rank) : 0;
}

int Holding::points() const
{
    // Two 5s and one King score 20.
    return 5 * byRank[rules::Rank::Five] + 10 * (byRank[rules::Rank::Ten] + byRank[rules::Rank::King]);
}

bool Holding::contains(const Holding& other) const
{
    // Only faces are compared; rank counts follow from them.
    for (int f = 0; f < kFaces; ++f)
        if (byFace[f] < other.byFace[f])
            return false;
    return true;
}

}  // namespace bots
