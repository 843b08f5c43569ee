/*
 * Writes and reads the login, login reply, seat status, chat and notice frames, each as fixed byte
 * ranges on a zero frame from Frame::make. Names, the key and the address use the single-byte text
 * form; chat and notices use the double-byte aware form. The Login type carries both the client's
 * request and the server's reply in different layouts, so a reader must know which direction a
 * frame came from.
 */
#include "messages.h"

#include "text.h"

#include <algorithm>

namespace protocol {

std::optional<Frame> makeLoginFrame(const QString& account, const QString& key)
{
    Frame f = Frame::make(MessageType::Login);
    // The key follows the name at byte 32, so a longer name would lose its
    // tail to the key.
    if (account.size() > static_cast<qsizetype>(kLoginAccountRoom) || key.size() > static_cast<qsizetype>(kLoginKeyRoom))
        return std::nullopt;
    // A failure in either the length check or the encoding yields nullopt, so a partly written
    // login frame is never returned.
    if (!text::encodeSingleByte(account, f.range(kLoginAccountOffset, kLoginKeyOffset - 1)))
        return std::nullopt;
    // Bytes 32..271 give the key exactly its 240 bytes of room.
    if (!text::encodeSingleByte(key, f.range(kLoginKeyOffset, kFrameSize - 1)))
        return std::nullopt;
    return f;
}

QString loginAccount(const Frame& login)
{
    return text::decodeSingleByte(login.range(kLoginAccountOffset, kLoginKeyOffset - 1));
}

QString loginKey(const Frame& login) { return text::decodeSingleByte(login.range(kLoginKeyOffset, kFrameSize - 1)); }

Frame makeLoginReply(const LoginReply& reply)
{
    Frame f = Frame::make(MessageType::Login);
    f[11] = reply.turnSeconds;
    f[15] = reply.status;
    // An address the single-byte form cannot carry is sent empty.
    if (!text::encodeSingleByte(reply.adUrl.left(100), f.range(16, 115)))
        std::fill_n(f.bytes.begin() + 16, 100, 0);
    return f;
}

LoginReply readLoginReply(const Frame& frame)
{
    return LoginReply{frame[11], frame[15], text::decodeSingleByte(frame.range(16, 115))};
}

Frame makeSeatStatus(std::uint8_t seatMask, std::uint8_t status)
{
    // Unlike the game frames, the seat mask is passed through uncut here.
    Frame f = Frame::make(MessageType::SeatStatus, seatMask);
    f[15] = status;
    return f;
}

void writeChatText(Frame& frame, const QString& line)
{
    auto payload = frame.range(kPayloadOffset, kFrameSize - 1);
    // `used` is the number of bytes the encoder wrote. The fill zeroes everything after it through
    // byte 271, so no earlier frame contents survive.
    std::size_t used = text::encodeDoubleByteAware(line, payload, kChatMaxChars);
    std::fill(payload.begin() + used, payload.end(), 0);
}

Frame makeNotice(const QString& textLine)
{
    Frame f = Frame::make(MessageType::Notice);
    // The frame starts zeroed and the encoder is given only bytes 16..215, so every byte after the
    // text stays 0.
    text::encodeDoubleByteAware(textLine, f.range(16, 215));
    return f;
}

QString readNoticeText(const Frame& frame) { return text::decodeDoubleByteAware(frame.range(16, 215)); }

}  // namespace protocol
