#pragma once
// The program's icon: two fanned cards, a heart behind a spade, on a
// gold-framed green table. Drawn at every size desktops ask for rather than
// scaled down from one, so the small ones stay sharp.

#include <QImage>
#include <QString>

namespace art {

// The hicolor sizes desktops look up (16 to 256 pixels).
inline constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256};

QImage drawAppIcon(int size);

// Writes <folder>/<n>x<n>/apps/<name>.png for every size of kIconSizes.
// False, with a message on stderr, when a file cannot be written.
bool writeAppIcons(const QString& folder, const QString& name);

}  // namespace art
