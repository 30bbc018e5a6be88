#include "platform/helppage.h"

#include <QStringDecoder>

namespace {

// A damaged UTF-16 page can leave half of a character pair: each half
// alone becomes the replacement character, as any other bad byte does.
QString withoutLoneSurrogates(QString text)
{
    if (text.isValidUtf16()) return text;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c.isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (c.isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

QString decodeBytes(const QByteArray &bytes)
{
    // Stateless: the bytes are the whole page, and a sequence cut short at
    // its end is an error, not the start of bytes still to come.
    if (QStringConverter::encodingForHtml(bytes) == QStringConverter::Utf8) {
        QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
        const QString text = utf8(bytes);
        if (!utf8.hasError()) return text;
        QStringDecoder windows("windows-1252", QStringConverter::Flag::Stateless);
        return windows.isValid() ? QString(windows(bytes)) : QString::fromLatin1(bytes);
    }
    QStringDecoder found = QStringDecoder::decoderForHtml(bytes);
    if (!found.isValid()) return QString::fromUtf8(bytes);
    // Some of the system's encodings have no name to open them again by:
    // those decode as they were found.
    const char *name = found.name();
    if (!name) return QString(found(bytes));
    QStringDecoder declared(name, QStringConverter::Flag::Stateless);
    return declared.isValid() ? QString(declared(bytes)) : QString(found(bytes));
}

} // namespace

QString decodeHelpPage(const QByteArray &bytes)
{
    return withoutLoneSurrogates(decodeBytes(bytes));
}
