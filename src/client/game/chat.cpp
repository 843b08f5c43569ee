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
    TableWindow& w = window_;
    if (chat.speakerMask == 0) {
        // A line without a speaker comes from the server and is shown as it is.
        showInMessageRows(chat.text);
        return;
    }
    const int p = table.positionOfMask(chat.speakerMask);
    QString line = p != 0 ? QStringLiteral("[") + table.players[p].tag + QStringLiteral("]") +
                                table.players[p].nickname + QStringLiteral("说道： ") + chat.text
                          : QStringLiteral("你说道： ") + chat.text;
    line = filterChat(line);

    QListWidget* history = w.Talk->Text1;
    wrapIntoList(history, line, kHistoryColumns);
    if (history->count() > 0)
        history->scrollToItem(history->item(history->count() - 1), QAbstractItemView::PositionAtTop);

    showInMessageRows(firstCharacters(line, kRowCharacters));
    if (p != 0) {
        startChatBlink(kBlinks);
    }
}

void Game::showInMessageRows(const QString& line)
{
    std::array<QListWidget*, 2>& rows = window_.Sysmsg;
    auto put = [](QListWidget* row, const QString& text) {
        row->clear();
        row->addItem(text);
    };
    if (rows[1]->count() == 0) {
        put(rows[0]->count() == 0 ? rows[0] : rows[1], line);
        return;
    }
    put(rows[0], rows[1]->item(0)->text());
    put(rows[1], line);
}

}  // namespace client
