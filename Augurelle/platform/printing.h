// Printing a window as the user sees it, for every window that prints: its
// first page is the window, painted at the printer's resolution (texts as
// texts, drawings as lines) and scaled into a landscape page of the default
// printer, without a dialog; a text the window shows only in part (a box
// with a scroll bar) follows whole on the pages after it, numbered. With no
// printer, the same pages can be kept as a PDF instead of the print failing
// silently.
#pragma once

#include <QFont>
#include <QSize>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

class Prompts;
class QPainter;
class QTextEdit;
class QWidget;

struct PrintRequest {
    QString caption;      // title of the messages ("Astrologie", "Numérologie")
    QString documentName; // the print job's and the PDF's title
    QString pdfDialogTitle;
    QString proposedPdfPath;
    QString subject; // whose study it is: atop the pages of text, after the title
};

// A text printed whole after the window, in its box's font (made readable)
// and alignment.
struct ContinuedText {
    QString text; // line breaks as '\n'
    QFont font;
    Qt::Alignment alignment = Qt::AlignLeft;
};

// What a window prints.
struct PrintedWindow {
    QSize size; // the window's size, in its own pixels
    // Paints the window as shown, in its own pixels: it is painted through
    // a recording and scaled onto the page, never as a picture of pixels.
    std::function<void(QPainter &)> paint;
    // The texts that follow, in order; each starts on a page of its own.
    std::vector<ContinuedText> continued;
};

// Prints `window` on the default printer; every failure, and where a PDF
// went, is said through `prompts`.
void PrintWindowAsShown(const PrintedWindow &window, Prompts &prompts, const PrintRequest &request);

// Paints the shown children of `window` (buttons, text boxes...) onto
// `painter` at their places in `window`, each through its own painting, so
// that their texts stay texts. Scroll bars are left out: their place takes
// the box's background, the text as far as it shows on the screen.
void paintChildWidgets(QPainter &painter, QWidget &window);

// The whole text of `box`, when the box is shown and shows only part of it
// (it scrolls); nothing when the box is hidden, empty or shows it all.
std::optional<ContinuedText> textBeyondBox(const QTextEdit &box);

// Where a window proposes to keep a document: the user's documents folder
// (the home folder when there is none), under `name` with its unsafe
// characters replaced.
QString proposedDocumentPath(QString name);
