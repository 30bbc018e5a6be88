/*
 * Loads a picture file into an image no larger than a given area. Missing, unreadable or oversized
 * files are refused before any decoding. SVG is rendered straight at the fitting size; other
 * formats go through QImageReader under an allocation cap and are shrunk after reading. Each
 * failure returns a null image through failure, which fills the optional error text.
 */
#include "platform/pictureloader.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QPainter>
#include <QSvgRenderer>

namespace {

QImage failure(QString *error, const QString &why)
{
    if (error) *error = why;
    return {};
}

QImage renderSvg(const QString &path, QSize area, QString *error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return failure(error, QStringLiteral("fichier illisible"));
    QSvgRenderer svg(file.readAll());
    if (!svg.isValid()) return failure(error, QStringLiteral("dessin SVG illisible"));
    // Without a declared size the view box is used; a drawing with neither cannot be scaled and is
    // refused.
    QSizeF declared = svg.defaultSize();
    if (declared.isEmpty()) declared = svg.viewBoxF().size();
    if (declared.isEmpty()) return failure(error, QStringLiteral("dessin SVG sans dimensions"));
    // A vector drawing costs only the pixels it is drawn on: the area's.
    const QSize size = declared.scaled(QSizeF(area), Qt::KeepAspectRatio).toSize().expandedTo(QSize(1, 1));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) return failure(error, QStringLiteral("mémoire insuffisante pour ce dessin"));
    // A fresh QImage holds uninitialised pixels, so it is cleared to transparent before drawing.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QImage readRaster(const QString &path, QSize area, QString *error)
{
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setAllocationLimit(kPictureAllocationLimitMB);
    const QSize full = reader.size();
    // An invalid size (unreadable header) skips this block and leaves the verdict to read(). Take
    // a 4000 × 3000 picture in a 552 × 316 area: a reader with ScaledSize decodes at 421 × 316.
    // Otherwise 4000*3000*4 bytes, about 46 MB, is under the cap, so the picture is decoded whole.
    // The product is taken in qint64 so it cannot overflow int.
    if (full.isValid() && (full.width() > area.width() || full.height() > area.height())) {
        // Formats that can decode at a smaller size (JPEG) do so; the others
        // are decoded whole, within the allocation limit, and scaled after.
        if (reader.supportsOption(QImageIOHandler::ScaledSize))
            reader.setScaledSize(full.scaled(area, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
        else if (qint64(full.width()) * full.height() * 4 > qint64(kPictureAllocationLimitMB) * 1024 * 1024)
            return failure(
                error,
                QStringLiteral("image trop grande (%1 × %2 pixels)").arg(full.width()).arg(full.height()));
    }
    QImage image = reader.read();
    if (image.isNull()) return failure(error, QStringLiteral("image illisible ou d'un format inconnu"));
    if (image.width() > area.width() || image.height() > area.height())
        image = image.scaled(area, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    return image;
}

} // namespace

QImage loadPictureFile(const QString &path, QSize area, QString *error)
{
    const QFileInfo info(path);
    if (!info.exists()) return failure(error, QStringLiteral("fichier introuvable"));
    if (!info.isFile() || !info.isReadable()) return failure(error, QStringLiteral("fichier illisible"));
    if (info.size() > kMaxPictureFileBytes) return failure(error, QStringLiteral("fichier trop volumineux"));
    // An empty area becomes 1 × 1 so scaling never gets a zero target.
    if (area.isEmpty()) area = QSize(1, 1);
    // The branch is chosen by suffix alone, case-insensitive: "a.SVG" is rendered as a drawing.
    if (info.suffix().compare(QLatin1String("svg"), Qt::CaseInsensitive) == 0)
        return renderSvg(path, area, error);
    return readRaster(path, area, error);
}
