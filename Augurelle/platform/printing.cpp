#include "platform/printing.h"

#include "platform/filereason.h"
#include "widgets/prompts.h"
#include "widgets/windowfont.h"

#include <QAbstractTextDocumentLayout>
#include <QDir>
#include <QPageLayout>
#include <QPaintEngine>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QScrollBar>
#include <QStandardPaths>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// The smallest size the texts after the window are printed at; a box's
// larger font keeps its size.
constexpr double kReadablePoints = 11;
// The margins of the pages of text, at the least.
constexpr double kTextMarginMillimetres = 15;

QFont pageFont()
{
    return windowFont(QStringLiteral("Arial"), 9);
}

QString pageNumber(int number, int count)
{
    return QStringLiteral("Page %1 / %2").arg(number).arg(count);
}

// The texts after the window, as one document laid out for pages of text:
// each text from a new page, no line ever split between two pages.
struct TextPages {
    QPageLayout layout; // the pages' layout, set just before the first of them
    bool newLayout = false;
    QRectF title;  // the title's line, in the page's device pixels
    QRectF body;   // the text of each page
    QRectF footer; // the page number's line
    std::unique_ptr<QTextDocument> document;
    int count = 0;
};

// Portrait pages when the device can change its pages' layout while
// printing (a PDF, or a printer fed through one); otherwise the window's
// own landscape pages.
QPageLayout textPageLayout(QPagedPaintDevice &device, bool &newLayout)
{
    QPageLayout layout = device.pageLayout();
    newLayout = device.paintEngine() && device.paintEngine()->type() == QPaintEngine::Pdf;
    if (!newLayout) return layout;
    layout.setUnits(QPageLayout::Millimeter);
    layout.setOrientation(QPageLayout::Portrait);
    const QMarginsF old = layout.margins();
    layout.setMargins(QMarginsF(
        std::max(old.left(), kTextMarginMillimetres), std::max(old.top(), kTextMarginMillimetres),
        std::max(old.right(), kTextMarginMillimetres), std::max(old.bottom(), kTextMarginMillimetres)));
    return layout;
}

TextPages layOutTexts(QPagedPaintDevice &device, const std::vector<ContinuedText> &texts)
{
    TextPages pages;
    if (texts.empty()) return pages;
    pages.layout = textPageLayout(device, pages.newLayout);
    const QSizeF page = pages.layout.paintRectPixels(device.logicalDpiX()).size();
    const QFontMetricsF metrics(pageFont(), &device);
    const double line = metrics.lineSpacing();
    pages.title = QRectF(0, 0, page.width(), line);
    pages.footer = QRectF(0, page.height() - line, page.width(), line);
    pages.body = QRectF(0, 2 * line, page.width(), page.height() - 4 * line);

    pages.document = std::make_unique<QTextDocument>();
    QTextDocument &document = *pages.document;
    document.documentLayout()->setPaintDevice(&device);
    document.setDocumentMargin(0);
    document.setTextWidth(pages.body.width());
    document.setPageSize(pages.body.size());
    QTextCursor cursor(&document);
    bool first = true;
    for (const ContinuedText &text : texts) {
        QFont font = text.font;
        font.setPointSizeF(std::max(font.pointSizeF(), kReadablePoints));
        QTextCharFormat characters;
        characters.setFont(font);
        QTextBlockFormat block;
        block.setAlignment(text.alignment);
        QTextBlockFormat opening = block;
        opening.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        const QStringList lines = text.text.split(QLatin1Char('\n'));
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (first) {
                cursor.setBlockFormat(block);
                cursor.setBlockCharFormat(characters);
                first = false;
            } else {
                cursor.insertBlock(i == 0 ? opening : block, characters);
            }
            cursor.insertText(lines[i], characters);
        }
    }
    pages.count = document.pageCount();
    return pages;
}

// The window, painted through a recording so that its texts stay texts and
// its drawing lines, scaled into `area` and centred, its proportions kept.
void paintWindow(QPainter &painter, const QPaintDevice &device, const QRectF &area,
                 const PrintedWindow &window)
{
    if (window.size.isEmpty()) return;
    QPicture picture;
    {
        QPainter recorder(&picture);
        window.paint(recorder);
    }
    picture.setBoundingRect(QRect(QPoint(0, 0), window.size));
    const double scale = std::min(area.width() / window.size.width(), area.height() / window.size.height());
    const QSizeF size = QSizeF(window.size) * scale;
    const QRectF target(area.left() + (area.width() - size.width()) / 2,
                        area.top() + (area.height() - size.height()) / 2, size.width(), size.height());
    painter.save();
    painter.setClipRect(target);
    painter.translate(target.topLeft());
    // A recording is played at the device's resolution against its own:
    // the scale is given in the recording's pixels.
    painter.scale(scale * picture.logicalDpiX() / device.logicalDpiX(),
                  scale * picture.logicalDpiY() / device.logicalDpiY());
    painter.drawPicture(0, 0, picture);
    painter.restore();
}

void paintLine(QPainter &painter, const QRectF &place, Qt::Alignment alignment, const QString &text)
{
    painter.setFont(pageFont());
    painter.setPen(Qt::black);
    painter.drawText(place, int(alignment | Qt::AlignVCenter), text);
}

// Every page on a device already begun: the window first, then the pages of
// text. False when a new page could not be started in its layout.
bool paintPages(QPainter &painter, QPagedPaintDevice &device, const PrintedWindow &window,
                const PrintRequest &request)
{
    TextPages texts = layOutTexts(device, window.continued);
    const int count = 1 + texts.count;

    const QRectF page(0, 0, device.width(), device.height());
    if (count == 1) {
        paintWindow(painter, device, page, window);
        return true;
    }
    const double lineHeight = QFontMetricsF(pageFont(), &device).lineSpacing();
    const QRectF footer(0, page.height() - lineHeight, page.width(), lineHeight);
    paintWindow(painter, device, page.adjusted(0, 0, 0, -2 * lineHeight), window);
    paintLine(painter, footer, Qt::AlignHCenter, pageNumber(1, count));

    QString title = request.documentName;
    if (!request.subject.trimmed().isEmpty()) title += QStringLiteral(" — ") + request.subject.trimmed();
    // Each line of text on the page its top lies on, drawn once: the
    // document lays its lines out whole within a page.
    const double height = texts.body.height();
    std::vector<std::vector<std::pair<QTextLine, QPointF>>> lines(std::size_t(texts.count));
    for (QTextBlock block = texts.document->begin(); block.isValid(); block = block.next()) {
        const QTextLayout *layout = block.layout();
        for (int n = 0; n < layout->lineCount(); ++n) {
            const QTextLine line = layout->lineAt(n);
            const double top = layout->position().y() + line.y();
            const int onPage = std::clamp(int(std::floor((top + 0.5) / height)), 0, texts.count - 1);
            lines[std::size_t(onPage)].emplace_back(
                line, QPointF(texts.body.left() + layout->position().x(),
                              texts.body.top() + layout->position().y() - onPage * height));
        }
    }
    for (int i = 0; i < texts.count; ++i) {
        // Laid out for portrait pages, the text is never put on others.
        if (i == 0 && texts.newLayout && !device.setPageLayout(texts.layout)) return false;
        if (!device.newPage()) return false;
        paintLine(painter, texts.title, Qt::AlignLeft, title);
        painter.setPen(Qt::black);
        for (const auto &[line, at] : lines[std::size_t(i)])
            line.draw(&painter, at);
        paintLine(painter, texts.footer, Qt::AlignHCenter, pageNumber(i + 2, count));
    }
    return true;
}

void saveAsPdf(const PrintedWindow &window, Prompts &prompts, const PrintRequest &request)
{
    const auto path = prompts.askSaveFile(request.pdfDialogTitle, request.proposedPdfPath,
                                          QStringLiteral("Document PDF (*.pdf)"));
    if (!path) return;
    QSaveFile file(*path);
    bool done = file.open(QIODevice::WriteOnly);
    if (done) {
        QPdfWriter pdf(&file);
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Landscape,
                                      QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter));
        pdf.setTitle(request.documentName);
        pdf.setCreator(QStringLiteral("Augurelle"));
        QPainter painter;
        done = painter.begin(&pdf);
        if (done) {
            done = paintPages(painter, pdf, window, request);
            done = painter.end() && done;
        }
        done = done && file.commit();
    }
    if (done)
        prompts.inform(request.caption, QStringLiteral("La page est enregistrée dans « %1 ».").arg(*path));
    else
        prompts.inform(request.caption,
                       QStringLiteral("Impossible d'écrire « %1 » : %2").arg(*path, frenchFileError(file)));
}

void paintChildren(QPainter &painter, QWidget &window, QWidget &parent)
{
    auto *area = qobject_cast<QAbstractScrollArea *>(&parent);
    for (QObject *object : parent.children()) {
        auto *child = qobject_cast<QWidget *>(object);
        if (!child || child->isWindow() || !child->isVisibleTo(&window)) continue;
        // Of a scrolled box, its text as far as it shows; the scroll bars'
        // strips take the text's background.
        if (area && child != area->viewport()) continue;
        const QPoint at = child->mapTo(&window, QPoint(0, 0));
        if (area) {
            const QRect inside = area->contentsRect().translated(area->mapTo(&window, QPoint(0, 0)));
            painter.fillRect(inside, child->palette().color(child->backgroundRole()));
        }
        child->render(&painter, at, QRegion(), QWidget::DrawWindowBackground);
        paintChildren(painter, window, *child);
    }
}

} // namespace

void PrintWindowAsShown(const PrintedWindow &window, Prompts &prompts, const PrintRequest &request)
{
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        saveAsPdf(window, prompts, request);
        return;
    }
    QPrinter printer(printerInfo, QPrinter::HighResolution);
    printer.setPageOrientation(QPageLayout::Landscape);
    printer.setDocName(request.documentName);
    QPainter painter;
    if (!painter.begin(&printer)) {
        prompts.inform(
            request.caption,
            QStringLiteral("L'impression sur « %1 » n'a pas pu commencer.").arg(printerInfo.printerName()));
        return;
    }
    const bool painted = paintPages(painter, printer, window, request);
    if (!painter.end() || !painted)
        prompts.inform(request.caption,
                       QStringLiteral("L'impression sur « %1 » a échoué.").arg(printerInfo.printerName()));
}

void paintChildWidgets(QPainter &painter, QWidget &window)
{
    paintChildren(painter, window, window);
}

std::optional<ContinuedText> textBeyondBox(const QTextEdit &box)
{
    if (!box.isVisibleTo(box.window()) || box.document()->isEmpty()) return std::nullopt;
    // The whole text laid out, not only the part on the screen.
    const QSizeF whole = box.document()->size();
    const QSize shown = box.viewport()->size();
    const bool scrolled = box.verticalScrollBar()->value() > 0 || box.horizontalScrollBar()->value() > 0;
    if (!scrolled && whole.height() <= shown.height() + 0.5 && whole.width() <= shown.width() + 0.5)
        return std::nullopt;
    // The text as the box holds it, its no-break spaces kept.
    QString text = box.document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return ContinuedText{text, box.document()->defaultFont(),
                         box.document()->defaultTextOption().alignment()};
}

QString proposedDocumentPath(QString name)
{
    name = name.simplified();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(name);
}
