// The text side of chat reception: the word filter, the column count of a
// character, and the wrapping of a line into the chat history.
#pragma once

#include <QString>
#include <QStringList>

namespace client {

// The words filterChat removes, in the order it removes them: four personal
// names, then the rude and forbidden words.
const QStringList& chatFilterWords();

// The text with every occurrence of every listed word removed, word by word
// in list order, compared exactly (case-sensitive).
QString filterChat(const QString& text);

// True when the character's code in the double-byte code page fits in one
// byte (one column); a double-byte character takes two.
bool isSingleByteChar(char32_t c);

// The lines a text takes in the chat history: the first line runs up to and
// including the character at which `width` columns are reached; each further
// line starts with one space and breaks before that character; the last line
// ends with the text's last character. The text ends at its first NUL.
QStringList wrapLines(const QString& text, int width);

// The first n characters (code points) of a text.
QString firstCharacters(const QString& text, int n);

}  // namespace client
