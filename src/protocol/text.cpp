/*
 * Converts between Unicode and the CP936 code page through iconv, for single character codes and
 * for the three wire forms of the header. Each thread opens one encoder and one decoder on first
 * use, and every conversion passes one character through Converter::convert. Decoding builds a
 * code from one byte or a lead-first pair and turns it into a QString character, or U+FFFD when
 * the code names nothing; encoding looks up each code point's code and writes its bytes.
 */
#include "text.h"

#include <QList>

#include <iconv.h>

#include <array>
#include <cerrno>

namespace protocol::text {
namespace {

constexpr char kCodePage[] = "CP936";

// One conversion descriptor per direction, opened once per thread.
class Converter {
public:
    // When iconv_open fails, cd_ holds (iconv_t)-1; both the destructor and convert test for it,
    // and convert then always returns -1.
    Converter(const char* to, const char* from) : cd_(iconv_open(to, from)) {}
    ~Converter()
    {
        if (cd_ != reinterpret_cast<iconv_t>(-1))
            iconv_close(cd_);
    }
    Converter(const Converter&) = delete;
    Converter& operator=(const Converter&) = delete;

    // Converts in -> out; returns the number of output bytes, or -1 when the
    // input is not a whole valid sequence.
    int convert(const char* in, std::size_t inLen, char* out, std::size_t outLen)
    {
        if (cd_ == reinterpret_cast<iconv_t>(-1))
            return -1;
        // Resets the conversion state so that nothing left by an earlier call carries into this
        // one.
        iconv(cd_, nullptr, nullptr, nullptr, nullptr);
        char* inPtr = const_cast<char*>(in);
        char* outPtr = out;
        std::size_t inLeft = inLen, outLeft = outLen;
        if (iconv(cd_, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<std::size_t>(-1) || inLeft != 0)
            return -1;
        return static_cast<int>(outLen - outLeft);
    }

private:
    iconv_t cd_;
};

Converter& encoder()
{
    // Each thread gets its own descriptor, opened on that thread's first call here and closed when
    // the thread ends.
    thread_local Converter c(kCodePage, "UTF-32LE");
    return c;
}

Converter& decoder()
{
    thread_local Converter c("UTF-32LE", kCodePage);
    return c;
}

constexpr char32_t kReplacement = 0xFFFD;

char32_t charOfCode(std::uint16_t code)
{
    if (code < 0x80)
        return code;
    std::array<char, 2> in{};
    std::size_t len = 0;
    if (code < 0x100) {
        in[len++] = static_cast<char>(code);
    } else {
        in[len++] = static_cast<char>(code >> 8);
        in[len++] = static_cast<char>(code & 0xFF);
    }
    char32_t out[2] = {};
    int n = decoder().convert(in.data(), len, reinterpret_cast<char*>(out), sizeof out);
    // UTF-32LE gives four bytes per code point, so only n == 4, exactly one character, is
    // accepted.
    return n == 4 ? out[0] : kReplacement;
}

void appendChar(QString& s, char32_t c)
{
    if (c > 0xFFFF) {
        s.append(QChar::highSurrogate(c));
        s.append(QChar::lowSurrogate(c));
    } else {
        s.append(QChar(static_cast<char16_t>(c)));
    }
}

void appendPair(QString& s, std::uint8_t lead, std::uint8_t trail)
{
    appendChar(s, charOfCode(static_cast<std::uint16_t>(lead << 8 | trail)));
}

// Full-width forms take a pair in the code page where their ASCII
// originals take a single byte.
char32_t fullWidth(char32_t c)
{
    // Space becomes U+3000; the other printable ASCII moves by a fixed offset, '!' (0x21) to
    // U+FF01 and '~' (0x7E) to U+FF5E.
    if (c == U' ')
        return 0x3000;
    if (c > 0x20 && c < 0x7F)
        return c - 0x21 + 0xFF01;
    return c;
}

}  // namespace

std::optional<std::uint16_t> codeOf(char32_t c)
{
    // Zero gets no code, so every encoder treats it as a missing character.
    if (c == 0)
        return std::nullopt;
    if (c < 0x80)
        return static_cast<std::uint16_t>(c);
    unsigned char out[4] = {};
    int n = encoder().convert(reinterpret_cast<const char*>(&c), 4, reinterpret_cast<char*>(out), sizeof out);
    if (n == 1)
        return out[0];
    if (n == 2)
        return static_cast<std::uint16_t>(out[0] << 8 | out[1]);
    return std::nullopt;
}

QString characterOf(std::uint16_t code)
{
    QString s;
    appendChar(s, charOfCode(code));
    return s;
}

QString decodeSingleByte(std::span<const std::uint8_t> range)
{
    QString s;
    for (std::uint8_t b : range) {
        if (b == 0)
            break;
        appendChar(s, charOfCode(b));
    }
    return s;
}

QString decodeDoubleBytePairs(std::span<const std::uint8_t> range)
{
    QString s;
    for (std::size_t i = 0; i < range.size(); i += 2) {
        std::uint8_t lead = range[i];
        if (lead == 0)
            break;
        std::uint8_t trail = i + 1 < range.size() ? range[i + 1] : 0;
        // Example: 0x41 0x42 fails the lead test and yields 'A' then 'B'; in an odd-length range
        // the last byte gets a trail of 0.
        if (lead >= 0x81 && trail != 0) {
            appendPair(s, lead, trail);
            continue;
        }
        // A pair that is no double-byte code: read it as two single bytes.
        appendChar(s, charOfCode(lead));
        if (trail == 0)
            break;
        appendChar(s, charOfCode(trail));
    }
    return s;
}

QString decodeDoubleByteAware(std::span<const std::uint8_t> range)
{
    QString s;
    for (std::size_t i = 0; i < range.size();) {
        std::uint8_t b = range[i];
        if (b == 0)
            break;
        // A high-bit byte in the range's last position has no trail and is decoded alone.
        if ((b & 0x80) && i + 1 < range.size()) {
            std::uint8_t trail = range[i + 1];
            if (trail == 0) {  // the text ends inside the character
                appendChar(s, charOfCode(b));
                break;
            }
            appendPair(s, b, trail);
            // Example: 0x41 0xB0 0xA1 0x00 yields 'A', then one character from the pair, then
            // stops at the zero.
            i += 2;
        } else {
            appendChar(s, charOfCode(b));
            i += 1;
        }
    }
    return s;
}

bool encodeSingleByte(const QString& text, std::span<std::uint8_t> range)
{
    std::size_t pos = 0;
    for (char32_t c : text.toUcs4()) {
        auto code = codeOf(c);
        // A double-byte code also fails; text that exactly fills the range succeeds with no zero
        // after it.
        if (!code || *code > 0xFF || pos >= range.size())
            return false;
        range[pos++] = static_cast<std::uint8_t>(*code);
    }
    return true;
}

std::size_t encodeDoubleByteAware(const QString& text, std::span<std::uint8_t> range, std::size_t maxChars)
{
    std::size_t pos = 0, chars = 0;
    for (char32_t c : text.toUcs4()) {
        if (chars++ >= maxChars)
            break;
        // Anything without a code, U+0000 included, becomes the single byte '?'.
        std::uint16_t code = codeOf(c).value_or('?');
        if (code > 0xFF) {
            // A pair that would not fit ends the text instead of being split.
            if (pos + 2 > range.size())
                break;
            range[pos++] = static_cast<std::uint8_t>(code >> 8);
            range[pos++] = static_cast<std::uint8_t>(code & 0xFF);
        } else {
            if (pos + 1 > range.size())
                break;
            range[pos++] = static_cast<std::uint8_t>(code);
        }
    }
    return pos;
}

std::size_t encodeDoubleBytePairs(const QString& text, std::span<std::uint8_t> range)
{
    // Computed once: the code of the full-width question mark U+FF1F, or a fixed pair when none
    // comes back; it replaces every character without a double-byte code.
    static const std::uint16_t kQuestion = codeOf(0xFF1F).value_or(0xA3BF);
    std::size_t pos = 0;
    for (char32_t c : text.toUcs4()) {
        // 'A' (0x41) becomes U+FF21 and so a pair; a tab keeps its single-byte code and becomes
        // the question-mark pair.
        auto code = codeOf(fullWidth(c));
        std::uint16_t pair = code && *code > 0xFF ? *code : kQuestion;
        if (pos + 2 > range.size())
            break;
        range[pos++] = static_cast<std::uint8_t>(pair >> 8);
        range[pos++] = static_cast<std::uint8_t>(pair & 0xFF);
    }
    return pos;
}

}  // namespace protocol::text
