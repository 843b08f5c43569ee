/*
 * Builds the sound and table-colour settings window, whose row buttons take effect as soon as they
 * are pressed. pressRow flips a row through flipRow and toggles its changed flag; closeWith hides
 * the window and, on cancel, flips each flagged row back. Sound rows read and write the attached
 * sound module, or ownSwitches_ without one; the colour row goes through the table window. load
 * places the buttons and shows each row's current state.
 */
#include "settings_window.h"

#include "table_window.h"
#include "ui/sound.h"

#include "pictures/picture_store.h"

namespace client {

namespace {

// Entries of the dialog button table.
constexpr int kConfirm = 0, kCancel = 2, kSwitchOffLabel = 4, kSwitchOnLabel = 5, kBlueTable = 6, kGreenTable = 7;

// The rows in design pixels: a caption picture, its switch button 20 pixels
// to the right of it.
QRect captionRect(int row) { return QRect(18, 50 + 50 * row, 120, 36); }
// Starts 20 pixels past the caption's right edge: row 0's caption spans x 18..137, so its switch
// sits at x 158, y 53.
QRect switchRect(int row) { return QRect(captionRect(row).right() + 1 + 20, captionRect(row).y() + 3, 65, 30); }

}  // namespace

SoundSettings::SoundSettings(QWidget* owner)
    : FloatingWindow(owner, QStringLiteral("音效设置"), QSize(260, 310), QStringLiteral("VosSet"))
{
    for (int i = 0; i < 4; ++i) {
        Image1[i] = new PictureLabel(this);
        Image1[i]->setGeometry(captionRect(i));
        Image1[i]->setBackgroundPicture(QStringLiteral("VosSet_Image1_%1").arg(i));
        Command2[i] = new PictureBox(this);
        Command2[i]->setCursor(Qt::PointingHandCursor);
        // Only a left-button click flips a row; other buttons are ignored.
        connect(Command2[i], &PictureBox::clicked, this, [this, i](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                pressRow(i);
        });
    }
    for (int k = 0; k < 2; ++k) {
        Command1[k] = new PictureBox(this);
        Command1[k]->setCursor(Qt::PointingHandCursor);
        connect(Command1[k], &PictureBox::clicked, this, [this, k](Qt::MouseButton b) {
            if (b == Qt::LeftButton)
                closeWith(k);
        });
    }
}

int SoundSettings::dialogPicture(int entry) const
{
    if (TableWindow* t = table())
        return t->pictureTables.dialogButton[entry];
    // Without a table window the large set's dialog-button numbering is used directly, e.g. entry
    // 2 gives 172.
    return 170 + entry;
}

void SoundSettings::load()
{
    placeDesigned(Command1[0], 28, 264, 65, 30);
    // The cancel button sits 1.4 button widths right of confirm: 28 + 91 = 119.
    placeDesigned(Command1[1], 28 + int(1.4 * 65), 264, 65, 30);
    Command1[0]->setPictureNumber(dialogPicture(kConfirm));
    Command1[1]->setPictureNumber(dialogPicture(kCancel));
    for (int i = 0; i < 4; ++i) {
        changed[i] = false;
        const QRect r = switchRect(i);
        placeDesigned(Command2[i], r.x(), r.y(), r.width(), r.height());
        // Each button shows what the row holds now, also when the window is
        // opened again after the switches were changed.
        showRowPicture(i);
    }
}

bool SoundSettings::rowOn(int row) const
{
    if (row == RowTableColour) {
        TableWindow* t = table();
        return t && t->alternateCloth();
    }
    if (row < 0 || row > RowTableColour)
        return false;
    if (!sound_)
        return ownSwitches_[row];
    switch (row) {
    case RowMusic:
        return sound_->backgroundMusic();
    case RowSystemSounds:
        return sound_->systemSounds();
    default:
        return sound_->functionSounds();
    }
}

void SoundSettings::setSwitch(int row, bool on)
{
    if (!sound_) {
        ownSwitches_[row] = on;
        return;
    }
    switch (row) {
    case RowMusic:
        // Off stops the current sound; on starts the tune from its beginning.
        sound_->setBackgroundMusic(on);
        break;
    case RowSystemSounds:
        sound_->setSystemSounds(on);
        break;
    default:
        sound_->setFunctionSounds(on);
        break;
    }
}

void SoundSettings::showRowPicture(int row)
{
    if (row == RowTableColour) {
        Command2[row]->setPictureNumber(dialogPicture(rowOn(row) ? kGreenTable : kBlueTable));
        return;
    }
    Command2[row]->setPictureNumber(dialogPicture(rowOn(row) ? kSwitchOffLabel : kSwitchOnLabel));
}

void SoundSettings::flipRow(int row)
{
    if (row == RowTableColour) {
        TableWindow* t = table();
        // Without a table, or on the small surface, the colour cannot change and the button keeps
        // its picture.
        if (!t || t->smallSurface())
            return;
        t->toggleCloth();
    } else {
        setSwitch(row, !rowOn(row));
    }
    showRowPicture(row);
}

void SoundSettings::pressRow(int row)
{
    if (row < 0 || row > RowTableColour)
        return;
    // The flag flips before the row does, so an even number of presses leaves nothing for cancel
    // to undo.
    changed[row] = !changed[row];
    flipRow(row);
}

void SoundSettings::closeWith(int button)
{
    hide();
    if (button == 1) {
        // Flipping a row again undoes it, so each row pressed an odd number of times returns to
        // its state at opening.
        for (int row = 0; row < 4; ++row)
            if (changed[row])
                flipRow(row);
    }
    changed.fill(false);
}

}  // namespace client
