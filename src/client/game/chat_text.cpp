#include "chat_text.h"

#include "protocol/text.h"


namespace client {

const QStringList& chatFilterWords()
{
    // Rows 1-4 are personal names (invented ones) that may not be spoken at
    // the table; the rest are fixed. The order matters: "婊子养的" goes before
    // "婊子" so that no "养的" is left behind.
    static const QStringList words = {
        QStringLiteral("甄有德"), QStringLiteral("贾仁义"), QStringLiteral("卜知名"), QStringLiteral("吴中生"),
        QStringLiteral("法轮功"), QStringLiteral("他妈的"), QStringLiteral("她妈的"), QStringLiteral("它妈的"),
        QStringLiteral("婊子养的"), QStringLiteral("婊子"), QStringLiteral("淫"), QStringLiteral("色情"),
        QStringLiteral("黄色"), QStringLiteral("shit"), QStringLiteral("fuck"),
    };
    return words;
}

QString filterChat(const QString& text)
{
    QString out = text;
    for (const QString& word : chatFilterWords())
        out.remove(word, Qt::CaseSensitive);
    return out;
}

bool isSingleByteChar(char32_t c)
{
    if (c < 0x80)
        return true;
    const auto code = protocol::text::codeOf(c);
    return code && *code <= 0xFF;
}

QStringList wrapLines(const QString& text, int width)
{
    const QList<uint> chars = text.toUcs4();
    const qsizetype nul = chars.indexOf(0u);
    const int n = int(nul < 0 ? chars.size() : nul);
    auto part = [&](int from, int to) {  // characters from..to, counted from 1
        return from > to ? QString()
                         : QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()) + from - 1,
                                             to - from + 1);
    };
    QStringList lines;
    int c = 1;  // first character of the pending line
    int w = 0;  // columns the pending line has taken
    for (int i = 1; i <= n; ++i) {
        if (w >= width || i == n) {
            if (c == 1) {
                lines << part(c, i);
                c = i + 1;
            } else {
                lines << QStringLiteral(" ") + part(c, i == n ? n : i - 1);
                c = i;
            }
            w = 0;
        }
        w += isSingleByteChar(chars[i - 1]) ? 1 : 2;
    }
    return lines;
}

QString firstCharacters(const QString& text, int n)
{
    const QList<uint> chars = text.toUcs4();
    if (chars.size() <= n)
        return text;
    return QString::fromUcs4(reinterpret_cast<const char32_t*>(chars.constData()), n);
}

}  // namespace client
