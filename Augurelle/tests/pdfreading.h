// A printed PDF read back as a user's tools read it: its text page by page
// (pdftotext) and the pictures it holds (pdfimages), from poppler-utils.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

#include <vector>

struct PdfReading {
    QStringList pages; // the text of each page, in order
    QString error;     // why the file could not be read
};

// What `tool` writes on its standard output for `arguments`, or why it failed.
inline QString runPdfTool(const QString &tool, const QStringList &arguments, QByteArray &output)
{
    QProcess process;
    process.start(tool, arguments);
    if (!process.waitForStarted())
        return QStringLiteral("%1 cannot start: poppler-utils is needed (scripts/setup installs it)")
            .arg(tool);
    process.waitForFinished(60000);
    output = process.readAllStandardOutput();
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return QStringLiteral("%1 failed: %2").arg(tool, QString::fromUtf8(process.readAllStandardError()));
    return {};
}

inline PdfReading readPdfText(const QString &path)
{
    PdfReading reading;
    QByteArray output;
    // In the order the page was drawn, a hyphen ending a line kept.
    reading.error = runPdfTool(
        QStringLiteral("pdftotext"),
        {QStringLiteral("-raw"), QStringLiteral("-enc"), QStringLiteral("UTF-8"), path, QStringLiteral("-")},
        output);
    if (!reading.error.isEmpty()) return reading;
    // Each page ends with a form feed.
    reading.pages = QString::fromUtf8(output).split(QLatin1Char('\f'));
    if (!reading.pages.isEmpty() && reading.pages.last().trimmed().isEmpty()) reading.pages.removeLast();
    return reading;
}

struct PdfImage {
    int page = 0;
    int width = 0, height = 0;
};

// The pictures the file holds, with their pages and sizes in pixels (their
// masks left out); nothing and `error` set when it cannot be read.
inline std::vector<PdfImage> readPdfImages(const QString &path, QString &error)
{
    std::vector<PdfImage> images;
    QByteArray output;
    error = runPdfTool(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path}, output);
    // page num type width height ...; two heading lines first.
    const QStringList lines = QString::fromUtf8(output).split(QLatin1Char('\n'));
    for (qsizetype i = 2; i < lines.size(); ++i) {
        const QStringList fields = lines[i].simplified().split(QLatin1Char(' '));
        if (fields.size() < 5 || fields[2] != QLatin1String("image")) continue;
        images.push_back({fields[0].toInt(), fields[3].toInt(), fields[4].toInt()});
    }
    return images;
}

// A text as it reads, compared letter by letter: pdftotext guesses the
// spaces between words from the gaps between letters (a spaced title reads
// as one word, "1 , 4" as "1,4"), and breaks lines where the page does;
// ligatures ("ﬁ") are spelt out.
inline QString readable(const QString &text)
{
    QString letters = text.normalized(QString::NormalizationForm_KC);
    letters.removeIf([](QChar c) { return c.isSpace(); });
    return letters;
}
