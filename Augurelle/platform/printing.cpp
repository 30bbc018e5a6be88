#include "platform/printing.h"

#include "platform/filereason.h"
#include "widgets/prompts.h"

#include <QDir>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>
#include <QSaveFile>
#include <QStandardPaths>

namespace {

// The picture scaled into a page, centred, its proportions kept.
void paintFitted(QPainter &painter, const QRectF &page, const QPixmap &picture)
{
    QSizeF size = picture.size();
    size.scale(page.size(), Qt::KeepAspectRatio);
    const QRectF target(page.left() + (page.width() - size.width()) / 2,
                        page.top() + (page.height() - size.height()) / 2, size.width(), size.height());
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    painter.drawPixmap(target, picture, picture.rect());
}

void saveAsPdf(const QPixmap &picture, Prompts &prompts, const PrintRequest &request)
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
            paintFitted(painter, QRectF(QPointF(0, 0), QSizeF(pdf.width(), pdf.height())), picture);
            done = painter.end();
        }
        done = done && file.commit();
    }
    if (done)
        prompts.inform(request.caption, QStringLiteral("La page est enregistrée dans « %1 ».").arg(*path));
    else
        prompts.inform(request.caption,
                       QStringLiteral("Impossible d'écrire « %1 » : %2").arg(*path, frenchFileError(file)));
}

} // namespace

void PrintWindowPicture(const QPixmap &picture, Prompts &prompts, const PrintRequest &request)
{
    const QPrinterInfo printerInfo = QPrinterInfo::defaultPrinter();
    if (printerInfo.isNull()) {
        saveAsPdf(picture, prompts, request);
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
    const QRect page = printer.pageLayout().paintRectPixels(printer.resolution());
    paintFitted(painter, page.translated(-page.topLeft()), picture);
    if (!painter.end())
        prompts.inform(request.caption,
                       QStringLiteral("L'impression sur « %1 » a échoué.").arg(printerInfo.printerName()));
}

QString proposedDocumentPath(QString name)
{
    name = name.simplified();
    name.replace(QLatin1Char('/'), QLatin1Char('-'));
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    if (folder.isEmpty() || !QDir(folder).exists()) folder = QDir::homePath();
    return QDir(folder).filePath(name);
}
