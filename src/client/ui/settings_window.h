// The settings window `VosSet` ("音效设置"): background music, system sounds,
// function sounds and the table colour. Every row's button acts at once; the
// confirm button keeps the changes, the cancel button undoes exactly the rows
// pressed an odd number of times since the window was opened.
//
// The three sound switches are the sound module's. Until a module is
// attached the window keeps them itself, so it still behaves the same.
#pragma once

#include "dialogs.h"

#include <array>

namespace brisvane {
class SoundModule;
}

namespace client {

class SoundSettings : public FloatingWindow {  // `VosSet`
    Q_OBJECT
public:
    enum Row { RowMusic = 0, RowSystemSounds, RowFunctionSounds, RowTableColour };

    explicit SoundSettings(QWidget* owner);

    void setSoundModule(brisvane::SoundModule* sound) { sound_ = sound; }

    // `Command2` click: one row's button.
    void pressRow(int row);
    // `Command1` click: 0 confirm, 1 cancel.
    void closeWith(int button);

    // The switch a row stands for (rows 0..2), or the table colour (row 3).
    bool rowOn(int row) const;

    std::array<PictureLabel*, 4> Image1{};        // row captions
    std::array<PictureBox*, 4> Command2{};  // row buttons
    std::array<PictureBox*, 2> Command1{};  // confirm, cancel
    std::array<bool, 4> changed{};          // rows pressed an odd number of times

protected:
    void load() override;

private:
    // Flips one row and shows its new picture.
    void flipRow(int row);
    void showRowPicture(int row);
    void setSwitch(int row, bool on);
    int dialogPicture(int entry) const;

    brisvane::SoundModule* sound_ = nullptr;
    std::array<bool, 3> ownSwitches_{true, true, true};  // used while no module is attached
};

}  // namespace client
