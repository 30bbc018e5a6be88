// Printing a window as the user sees it, for every window that prints: its
// picture scaled into a landscape page of the default printer, without a
// dialog. With no printer, the same page can be kept as a PDF instead of
// the print failing silently.
#pragma once

#include <QPixmap>
#include <QString>

class Prompts;

struct PrintRequest {
    QString caption;      // title of the messages ("Astrologie", "Numérologie")
    QString documentName; // the print job's and the PDF's title
    QString pdfDialogTitle;
    QString proposedPdfPath;
};

// Prints `picture`; every failure, and where a PDF went, is said through `prompts`.
void PrintWindowPicture(const QPixmap &picture, Prompts &prompts, const PrintRequest &request);

// Where a window proposes to keep a document: the user's documents folder
// (the home folder when there is none), under `name` with its unsafe
// characters replaced.
QString proposedDocumentPath(QString name);
