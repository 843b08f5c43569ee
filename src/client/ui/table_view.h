// What the game flow asks of the table window, in the game's own terms:
// intents such as "show the turn clock at position p with n seconds" or
// "mark p ready", never widgets. The table window implements it; the game
// flow holds it, so its logic can be driven against a fake view.
#pragma once

namespace client {

class TableView {
public:
    // --- Seats, ready marks, clocks, turn buttons, boards, message rows ---
    virtual void showReady(int position, bool ready) = 0;

    // --- Cards: the hands, the played rows, the stacks, the badges --------

protected:
    ~TableView() = default;
};

}  // namespace client
