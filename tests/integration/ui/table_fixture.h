// Fills a table window with a believable table, without a client: four
// players, their labels and portraits, and optionally a hand in progress with
// cards in hand and on the table. Used by the screenshot tool and by the
// widget tests that look at a populated table.
#pragma once

#include "ui/table_window.h"

#include <QSize>

namespace fixture {

// Lays the window out for a screen, as start-up does.
void layOut(client::TableWindow& w, const QSize& screen);

// Four seated players between games: labels, portraits, ready marks.
void seatPlayers(client::TableWindow& w);

// A hand in progress: the own hand (with two cards raised), each position's
// last play, the opponents' stacks, scores and the turn clock at the own seat.
void playHand(client::TableWindow& w);

// FaceCode of a card: suit index (0 diamonds, 1 clubs, 2 hearts, 3 spades)
// times 16 plus rank (3..15, ace 14, two 15).
constexpr int face(int suit, int rank) { return suit * 16 + rank; }

}  // namespace fixture
