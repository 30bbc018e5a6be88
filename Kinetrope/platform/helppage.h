// The bytes of a help page as text, read without any window: the help
// viewer shows every local page through it.
#pragma once

#include <QByteArray>
#include <QString>

// The byte-order mark or the charset the page declares; without either,
// UTF-8, or Windows-1252 when the bytes are not UTF-8 (pages written on
// Windows seldom declare theirs). A half of a UTF-16 character pair left
// alone by damaged bytes shows as the replacement character.
QString decodeHelpPage(const QByteArray &bytes);
