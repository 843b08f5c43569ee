/*
 * Maps a player's avatar code to one of twenty portraits, and a coin total to a wealth class of 0,
 * 1 or 2.
 */
#include "seat_pictures.h"

namespace client {

int avatarIndex(const QString& code)
{
    if (code.size() != 2 && code.size() != 3)
        return 0;
    bool ok = false;
    const int number = code.mid(1).toInt(&ok);
    // Besides parsing as a number, every character after the first must be an ASCII digit.
    for (QChar c : code.mid(1))
        ok = ok && c >= QLatin1Char('0') && c <= QLatin1Char('9');
    if (!ok || number < 1)
        return 0;
    int index = number - 1;
    if (index >= 10)
        index = 0;
    if (code.startsWith(QLatin1Char('w')))
        index += 10;
    return index;
}

int wealthClass(double coins)
{
    if (coins >= 60000)
        return 2;
    if (coins >= 20000)
        return 1;
    return 0;
}

}  // namespace client
