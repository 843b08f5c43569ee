/*
 * Tests the two hand arrangers, arrangePlain and arrangeStandard, which reorder the first count
 * cards of a span in place. Each returns an ArrangeResult whose changedMask marks the positions
 * that now hold a different card. The HandCard form carries a raised flag that moves with its
 * card, and it must give the same order and mask as the bare CardValue form. arrangeStandard first
 * pulls some groups to the front in the order met, such as four jokers or four same-colour cards
 * of one rank, and then sorts the rest.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "card_notation.h"
#include "rules/arrange.h"

namespace rules {
namespace {

using testcards::cards;
using testcards::hand;
using testcards::names;
using testcards::valuesOf;

using Arrange = ArrangeResult (*)(std::span<HandCard>, int);

// Arranges the whole hand with the given arranger and returns the card names, without ids, in
// their new order.
std::string arranged(Arrange arrange, const char* text) {
    std::vector<HandCard> h = hand(text);
    arrange(h, static_cast<int>(h.size()));
    return names(valuesOf(h));
}

// Each row pins the exact order arrangePlain produces; the second and third rows show equal ranks
// coming out as spades, hearts, clubs, diamonds.
TEST(ArrangePlain, Orders) {
    const struct { const char* hand; const char* expected; } rows[] = {
        {"K♦ 3♠ 5♥ 10♣ A♠", "K♦ 10♣ 5♥ A♠ 3♠"},
        {"7♥ 7♠", "7♠ 7♥"},
        {"7♦ 7♣ 7♥ 7♠", "7♠ 7♥ 7♣ 7♦"},
        {"2♠ BJ 5♥ SJ K♠ 3♦ 10♦ 5♠", "K♠ 10♦ 5♠ 5♥ BJ SJ 2♠ 3♦"},
        // Fours and jokers get no special place here.
        {"3♠ SJ 9♥ BJ 9♦ SJ 9♥ BJ 9♦ K♣", "K♣ BJ BJ SJ SJ 9♥ 9♥ 9♦ 9♦ 3♠"},
        {"5♠ 10♠ K♠", "K♠ 10♠ 5♠"},
    };
    for (const auto& r : rows) EXPECT_EQ(arranged(arrangePlain, r.hand), r.expected) << r.hand;
}

TEST(ArrangePlain, ReportsThePositionsThatChangedCard) {
    std::vector<HandCard> h = hand("K♦ 3♠ 5♥ 10♣ A♠");
    const ArrangeResult result = arrangePlain(h, 5);  // K♦ 10♣ 5♥ A♠ 3♠
    // Positions 1, 3 and 4 now hold other cards (3♠ to 10♣, 10♣ to A♠, A♠ to 3♠), so the mask is
    // 0b11010. changed() answers false for positions outside the mask, such as -1 and 40.
    EXPECT_EQ(result.changedMask, 0b11010u);
    EXPECT_FALSE(result.changed(0));
    EXPECT_TRUE(result.changed(1));
    EXPECT_FALSE(result.changed(2));
    EXPECT_FALSE(result.changed(-1));
    EXPECT_FALSE(result.changed(40));
    EXPECT_EQ(arrangePlain(h, 5).changedMask, 0u) << "an arranged hand stays as it is";
}

TEST(ArrangePlain, RaisedStateFollowsTheCard) {
    std::vector<HandCard> h = hand("K♦ 3♠ 5♥ 10♣ A♠");
    h[1].raised = true;  // 3♠
    h[3].raised = true;  // 10♣
    // The raised flags travel with 3♠ to position 4 and with 10♣ to position 1.
    arrangePlain(h, 5);
    ASSERT_EQ(names(valuesOf(h)), "K♦ 10♣ 5♥ A♠ 3♠");
    const bool raised[] = {false, true, false, false, true};
    for (int i = 0; i < 5; ++i) EXPECT_EQ(h[i].raised, raised[i]) << "position " << i;
}

TEST(ArrangePlain, IdenticalCardsFollowTheExchangeSort) {
    // Two 7♠ of the two decks: the exchange sort puts the later one first here.
    std::vector<HandCard> h = hand("7♠ 7♠ 8♠");  // ids 1, 2, 3
    // Both 7♠ share rank and suit, so only ids 1 and 2 tell them apart; after arranging, the
    // later-written one (id 2) stands before id 1.
    arrangePlain(h, 3);
    EXPECT_EQ(cardCodeOf(h[0].value), 3);
    EXPECT_EQ(cardCodeOf(h[1].value), 2);
    EXPECT_EQ(cardCodeOf(h[2].value), 1);
}

TEST(Arrangements, ClearTheBorrowedKeyBitsAndKeepEverythingElse) {
    // Each arranger gets the same checks; Arrange is a plain function pointer to the HandCard
    // overload.
    for (Arrange arrange : {Arrange{arrangePlain}, Arrange{arrangeStandard}}) {
        std::vector<HandCard> h = hand("5♦ 3♠ K♥ 10♠ K♠ K♣ K♠ K♣ 5♥ 10♥");
        h[2].value = makeCard(Suit::Hearts, Rank::King, 40, 0x70);  // server bits above the low four
        std::vector<CardValue> before = valuesOf(h);
        arrange(h, static_cast<int>(h.size()));
        // The low four key bits are zero after arranging, and the sorted value lists show that
        // nothing else changed, including the 0x70 bits above them.
        for (const HandCard& c : h) EXPECT_EQ(arrangementKeyOf(c.value) & 0x0F, 0) << testcards::cardName(c.value);
        std::vector<CardValue> after = valuesOf(h);
        std::sort(before.begin(), before.end());
        std::sort(after.begin(), after.end());
        EXPECT_EQ(after, before) << "the same cards, ids and server key bits";
    }
}

TEST(Arrangements, CountIsClampedAndTheRestLeftAlone) {
    for (Arrange arrange : {Arrange{arrangePlain}, Arrange{arrangeStandard}}) {
        std::vector<HandCard> h = hand("3♠ 4♠ 5♠ 6♠");
        // Only the first two cards are arranged; a negative count changes nothing, and 99 is cut
        // to the four cards present.
        arrange(h, 2);
        EXPECT_EQ(names(valuesOf(h)), "4♠ 3♠ 5♠ 6♠");
        arrange(h, -5);
        EXPECT_EQ(names(valuesOf(h)), "4♠ 3♠ 5♠ 6♠");
        arrange(h, 99);
        EXPECT_EQ(names(valuesOf(h)), "5♠ 6♠ 4♠ 3♠");

        // A 40-card span holds one ace at index 30, beyond the 27 cards a hand can have.
        std::vector<HandCard> big(40, HandCard{makeCard(Suit::Spades, 3), false});
        big[30].value = makeCard(Suit::Spades, Rank::Ace);
        arrange(big, 40);  // only the 27 of a hand
        // The ace stays at index 30, so only the first 27 cards were considered.
        EXPECT_EQ(rankOf(big[0].value), 3);
        EXPECT_EQ(rankOf(big[30].value), Rank::Ace);
    }
}

TEST(Arrangements, ValueFormMatchesHandForm) {
    const char* text = "9♠ 9♥ K♣ 9♥ 9♦ 3♣ 9♦ A♥ 10♦ 9♣ 5♠ SJ BJ SJ BJ 2♠ 2♣ 2♠ 2♣";
    for (Arrange arrange : {Arrange{arrangePlain}, Arrange{arrangeStandard}}) {
        std::vector<HandCard> h = hand(text);
        std::vector<CardValue> v = cards(text);
        const ArrangeResult a = arrange(h, static_cast<int>(h.size()));
        // The CardValue overload is picked to match whichever HandCard arranger this pass tests.
        const ArrangeResult b = arrange == Arrange{arrangePlain} ? arrangePlain(std::span<CardValue>(v), static_cast<int>(v.size()))
                                                                 : arrangeStandard(std::span<CardValue>(v), static_cast<int>(v.size()));
        // Both forms give the same order and the same changed mask.
        EXPECT_EQ(valuesOf(h), v);
        EXPECT_EQ(a.changedMask, b.changedMask);
    }
}

TEST(ArrangeStandard, Orders) {
    // Rows pin the standard order: four jokers are pulled to the front, and two same-colour pairs
    // of one rank (9♥ 9♥ 9♦ 9♦, or the black kings) form a four. With eight nines, the black four
    // comes first.
    const struct { const char* hand; const char* expected; } rows[] = {
        {"3♠ SJ K♦ BJ 2♥ SJ BJ", "SJ BJ SJ BJ K♦ 2♥ 3♠"},
        {"3♠ SJ K♦ BJ 5♥ SJ", "K♦ 5♥ BJ SJ SJ 3♠"},  // three jokers stay in the sorted part
        {"9♠ 9♥ K♣ 9♥ 9♦ 3♣ 9♦ A♥ 10♦ 9♣ 5♠", "9♥ 9♥ 9♦ 9♦ K♣ 10♦ 5♠ A♥ 9♠ 9♣ 3♣"},
        {"10♥ K♠ K♣ 5♦ K♠ K♣ K♥", "K♠ K♣ K♠ K♣ K♥ 10♥ 5♦"},
        {"9♠ 9♥ 9♠ 9♥ 9♣ 9♦ 9♣ 9♦ 3♠", "9♠ 9♠ 9♣ 9♣ 9♥ 9♦ 9♥ 9♦ 3♠"},  // black first, each as met
        // Two black and two red 4s are no four of one colour.
        {"4♠ 4♥ 4♠ 4♥ 3♠", "4♠ 4♠ 4♥ 4♥ 3♠"},
        {"K♦ 3♠ 5♥ 10♣ A♠", "K♦ 10♣ 5♥ A♠ 3♠"},
    };
    for (const auto& r : rows) EXPECT_EQ(arranged(arrangeStandard, r.hand), r.expected) << r.hand;
}

TEST(ArrangeStandard, BlackTwosThenRedTwosThenBlackEights) {
    // Each black and red 2 appears twice, once from each deck, so the hand holds a black four and
    // a red four of 2s and a black four of 8s, plus K♥ and 3♦.
    std::vector<HandCard> h = hand("8♠ 2♥ 3♦ 2♠ 8♣ 2♦ 2♣ 8♠ 2♥ 2♠ 2♦ 8♣ 2♣ K♥");
    arrangeStandard(h, static_cast<int>(h.size()));
    auto group = [&](int from, int rank, bool black) {
        for (int i = from; i < from + 4; ++i) {
            EXPECT_EQ(rankOf(h[i].value), rank) << "position " << i;
            EXPECT_EQ(isBlackSuit(suitOf(h[i].value)), black) << "position " << i;
        }
    };
    // The groups fill positions 0–3, 4–7 and 8–11 in that order, leaving the sorted K♥ and 3♦ at
    // 12 and 13.
    group(0, Rank::Two, true);
    group(4, Rank::Two, false);
    group(8, 8, true);
    EXPECT_EQ(names(std::vector<CardValue>{h[12].value, h[13].value}), "K♥ 3♦");
}

TEST(ArrangeStandard, PulledCardsComeInTheOrderMet) {
    std::vector<HandCard> h = hand("3♠ SJ K♦ BJ 2♥ SJ BJ");  // jokers have ids 2, 4, 6, 7
    arrangeStandard(h, 7);
    // The pulled jokers keep the order they were met in, ids 2, 4, 6 and 7, whichever joker each
    // is.
    EXPECT_EQ(cardCodeOf(h[0].value), 2);
    EXPECT_EQ(cardCodeOf(h[1].value), 4);
    EXPECT_EQ(cardCodeOf(h[2].value), 6);
    EXPECT_EQ(cardCodeOf(h[3].value), 7);
}

TEST(ArrangeStandard, RaisedStateFollowsPulledAndSortedCards) {
    std::vector<HandCard> h = hand("9♠ 9♥ K♣ 9♥ 9♦ 3♣ 9♦ A♥ 10♦ 9♣ 5♠");
    h[4].raised = true;   // 9♦, pulled into the red four
    h[10].raised = true;  // 5♠
    const ArrangeResult result = arrangeStandard(h, 11);
    ASSERT_EQ(names(valuesOf(h)), "9♥ 9♥ 9♦ 9♦ K♣ 10♦ 5♠ A♥ 9♠ 9♣ 3♣");
    // The two raised cards end at positions 2 and 6.
    for (int i = 0; i < 11; ++i) EXPECT_EQ(h[i].raised, i == 2 || i == 6) << "position " << i;
    // Only the A♥ and the 9♣ are back where they were; a 9♥ of the other deck at position 1
    // is a different card too.
    EXPECT_EQ(result.changedMask, 0b11111111111u & ~((1u << 7) | (1u << 9)));
}

TEST(ArrangeStandard, UnexpectedRanksDoNotUpsetTheCounts) {
    std::vector<HandCard> h = hand("9♠ 9♣ 9♠");
    // Ranks 200 and 0 are outside the ranks the notation can write.
    h.push_back(HandCard{makeCard(Suit::Spades, 200, 50), false});
    h.push_back(HandCard{makeCard(Suit::None, 9, 51), false});
    h.push_back(HandCard{makeCard(Suit::Hearts, 0, 52), false});
    arrangeStandard(h, 6);
    // The suitless 9 counts as black, so the black 9s are pulled (it is not: its suit is
    // neither spades nor clubs); the rank beyond the jokers is only sorted, uncounted.
    std::vector<int> ranks;
    for (const HandCard& c : h) ranks.push_back(rankOf(c.value));
    // The three written 9s stay first, the suitless 9 (still suit None, checked below) follows the
    // rank-200 card at position 4, and rank 0 comes last.
    EXPECT_EQ(ranks, (std::vector<int>{9, 9, 9, 200, 9, 0}));
    EXPECT_EQ(suitOf(h[4].value), Suit::None);
}

}  // namespace
}  // namespace rules
