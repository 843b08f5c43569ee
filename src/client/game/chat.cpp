// Chat reception: a line said at the table, into the history and the two
// message rows.
#include "game.h"

#include "chat_text.h"
#include "game_parts.h"

namespace client {

namespace {
constexpr int kHistoryColumns = 44;
constexpr int kRowCharacters = 45;
constexpr int kBlinks = 8;
}  // namespace

void Game::onChat(const protocol::ChatLine& chat)
{
    TableState& table = table_;
    if (chat.speakerMask == 0) {
        // A line without a speaker comes from the server and is shown as it is.
        view_.showInMessageRows(chat.text);
        return;
    }
    const int p = table.positionOfMask(chat.speakerMask);
    QString line = p != 0 ? QStringLiteral("[") + table.players[p].tag + QStringLiteral("]") +
                                table.players[p].nickname + QStringLiteral("说道： ") + chat.text
                          : QStringLiteral("你说道： ") + chat.text;
    line = filterChat(line);

    view_.addToChatHistory(wrapLines(line, kHistoryColumns));
    view_.showInMessageRows(firstCharacters(line, kRowCharacters));
    if (p != 0) {
        startChatBlink(kBlinks);
    }
}

void Game::showInMessageRows(const QString& line) { view_.showInMessageRows(line); }

}  // namespace client
