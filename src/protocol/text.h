// Text on the wire: the double-byte Chinese code page (GBK, code page 936).
//
// Frames carry text in three forms, each ending at its first zero byte or at
// the end of its byte range:
//  - one character per byte: each byte is the code of one character;
//  - double-byte pairs: the bytes are taken two at a time, lead byte first;
//  - double-byte aware: a byte with its high bit set starts a two-byte
//    character (when one more byte of the range follows), any other byte is
//    one character.
// Inside the program text is a QString; conversion happens only here.
#pragma once

#include <QString>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

namespace protocol::text {

// The code of one character in the code page: below 256 for a single-byte
// character, otherwise lead byte * 256 + trail byte. nullopt when the code page
// has no such character.
std::optional<std::uint16_t> codeOf(char32_t c);

// The character of a single-byte code or of a double-byte code; U+FFFD when
// the code names no character.
QString characterOf(std::uint16_t code);

QString decodeSingleByte(std::span<const std::uint8_t> range);
QString decodeDoubleBytePairs(std::span<const std::uint8_t> range);
QString decodeDoubleByteAware(std::span<const std::uint8_t> range);

// Writes each character as one byte. Fails (and the range is left in an
// unspecified state) when a character has no single-byte code or the text
// does not fit. Bytes after the text are left as they were.
bool encodeSingleByte(const QString& text, std::span<std::uint8_t> range);

// Writes single-byte characters as one byte and double-byte characters as
// two, lead byte first; a character the code page lacks is written as '?'.
// Stops before a character that would not fit, and after maxChars characters.
// Returns the number of bytes written; bytes after them are left as they were.
std::size_t encodeDoubleByteAware(const QString& text, std::span<std::uint8_t> range,
                                  std::size_t maxChars = SIZE_MAX);

// Writes every character as a lead-first pair. Printable ASCII becomes its
// full-width form so that it, too, takes a pair. Stops before a character that
// would not fit. Returns the number of bytes written.
std::size_t encodeDoubleBytePairs(const QString& text, std::span<std::uint8_t> range);

}  // namespace protocol::text
