/*
 * Formats settlement texts: numbers in plain decimal with no exponent, text padded with spaces to
 * a column width, and the Chinese level names for levels 1..40.
 */
#include "result_text.h"

#include <cmath>

namespace client {

QString plainNumber(double value)
{
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral("0");
    if (value == std::trunc(value))
        return QString::number(value, 'f', 0);
    // Fifteen significant digits, as many as a double carries reliably,
    // without trailing zeros.
    const int digits = std::max(0, 14 - int(std::floor(std::log10(std::fabs(value)))));
    // For example, with 3.25 the floor of log10 is 0, so 14 decimals give "3.25000000000000",
    // which is trimmed to "3.25".
    QString text = QString::number(value, 'f', digits);
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    // A dot is left over only when rounding to those digits produced a whole number.
    if (text.endsWith(QLatin1Char('.')))
        text.chop(1);
    return text;
}

QString padRight(const QString& text, int width)
{
    return text.size() >= width ? text : text + QString(width - text.size(), QLatin1Char(' '));
}

QString levelName(int level)
{
    static const char* const kNumbers[] = {"一", "二", "三", "四", "五", "六", "七", "八", "九", "十"};
    if (level < 1 || level > 40)
        return QString();
    // 1..10 "第N级"; 11..19 "第十N级"; 20, 30, 40 "第N十级"; others "第N十M级".
    const int tens = level / 10, ones = level % 10;
    // For example, 23 gives tens 2 and ones 3, so 二 十 三 and "第二十三级"; 10 takes the first branch as
    // 十.
    QString number;
    if (level <= 10)
        number = QString::fromUtf8(kNumbers[level - 1]);
    else {
        if (tens > 1)
            number += QString::fromUtf8(kNumbers[tens - 1]);
        number += QString::fromUtf8(kNumbers[9]);
        if (ones > 0)
            number += QString::fromUtf8(kNumbers[ones - 1]);
    }
    return QStringLiteral("第") + number + QStringLiteral("级");
}

}  // namespace client
