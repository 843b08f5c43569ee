// Texts of the settlement: numbers in plain decimal, padded columns and the
// names of the forty levels.
#pragma once

#include <QString>

namespace client {

// A number as the boards show it: whole values without a decimal point,
// negative values with a leading "-", never an exponent. A value that is not
// a finite number is shown as 0.
QString plainNumber(double value);

// text followed by width - length spaces; unchanged when already that long.
QString padRight(const QString& text, int width);

// "第一级" .. "第四十级" for levels 1..40; empty for any other level.
QString levelName(int level);

}  // namespace client
