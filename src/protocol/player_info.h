// The player record a PlayerJoined frame carries.
#pragma once

#include "frame.h"

#include <QString>

#include <cstdint>

namespace protocol {

struct PlayerInfo {
    QString nickname;
    QString avatarCode;
    std::uint8_t isMale = 0;
    QString location;
    double points = 0;
    double credit = 0;
    double coins = 0;
    double counterA = 0;
    QString levelTitle;
    double counterB = 0;
    double counterC = 0;
    double counterD = 0;
    // Signed 32-bit on the wire; held wider so a count of 2^31 or more reads
    // as the unsigned number it is.
    std::int64_t loginCount = 0;
    std::int64_t dropCount = 0;
    std::int64_t winCount = 0;
    std::int64_t lossCount = 0;
    QString accountName;
    QString tag;
    QString colourCode;
    QString extraText2;
    double seatId = 0;
};

// Fills every field of `info` from a PlayerJoined frame (bytes 16..233).
// The avatar code reads "m1" when the frame leaves it empty; the 64-bit
// numbers are accumulated into doubles from the highest byte down; the
// four counts are read as unsigned 32-bit numbers.
void decodePlayerInfo(PlayerInfo& info, const Frame& frame);

// Writes the record into bytes 16..233 of a PlayerJoined frame: the
// fields decodePlayerInfo reads, in the same forms. Texts are cut to their
// byte ranges; a character a form cannot carry becomes '?'. Numbers are
// clamped to what their fields hold (negative or non-finite values as 0).
// Byte 208 (ready flag) is left alone.
void encodePlayerInfo(const PlayerInfo& info, Frame& frame);

}  // namespace protocol
