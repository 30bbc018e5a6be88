// Pictures come at most as large as the area they are shown in, and no file
// makes the loader take more than a bounded amount of memory.
#include "platform/pictureloader.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The area every load in this file is fitted into; each expected size below is derived from its
// 552 × 316 pixels.
const QSize kArea(552, 316);

// Computes the CRC-32 that ends each PNG chunk, one bit at a time: the state starts with every bit
// set, each byte is folded in low bit first, and the result is inverted.
quint32 crc32(const QByteArray &bytes)
{
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<quint8>(c);
        // 0u - (crc & 1u) is all ones when the bit about to be shifted out is set and zero
        // otherwise, so the polynomial is XORed in only then, with no branch.
        for (int k = 0; k < 8; ++k)
            crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

// Appends the four bytes of value most significant first, the order PNG uses for its lengths,
// sizes and CRCs.
void appendBigEndian(QByteArray &bytes, quint32 value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes += static_cast<char>((value >> shift) & 0xFF);
}

// Writes one PNG chunk as its data length, then type and data, then a CRC taken over type and data
// but not over the length.
void appendChunk(QByteArray &png, const QByteArray &type, const QByteArray &data)
{
    appendBigEndian(png, static_cast<quint32>(data.size()));
    png += type + data;
    appendBigEndian(png, crc32(type + data));
}

// A PNG file that announces a picture of the given size and holds no pixel data.
QByteArray pngHeader(quint32 width, quint32 height)
{
    QByteArray header;
    appendBigEndian(header, width);
    appendBigEndian(header, height);
    header += QByteArray("\x08\x06\x00\x00\x00", 5); // 8 bits, RGBA
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    appendChunk(png, "IHDR", header);
    // An empty IDAT leaves the decoder no pixels at all, so the 40000 × 40000 announced by IHDR
    // can never be filled.
    appendChunk(png, "IDAT", QByteArray());
    appendChunk(png, "IEND", QByteArray());
    return png;
}

// Appends the low size bytes of value, least significant first, as GIF stores its numbers.
void appendLittleEndian(QByteArray &bytes, quint32 value, int size)
{
    for (int k = 0; k < size; ++k)
        bytes += static_cast<char>((value >> (8 * k)) & 0xFF);
}

// A GIF file that announces a picture of the given size, with one pixel of data.
QByteArray gifHeader(quint16 width, quint16 height)
{
    QByteArray gif("GIF89a");
    appendLittleEndian(gif, width, 2);
    appendLittleEndian(gif, height, 2);
    gif += QByteArray("\x00\x00\x00,", 4); // no colour table; an image follows
    // Four zero bytes give the image's left and top positions, two bytes each, before its own
    // width and height.
    appendLittleEndian(gif, 0, 4);
    appendLittleEndian(gif, width, 2);
    appendLittleEndian(gif, height, 2);
    gif += QByteArray("\x00\x02\x02\x44\x01\x00;", 7);
    return gif;
}

} // namespace

class PictureLoaderTest : public QObject {
    Q_OBJECT

  private:
    QTemporaryDir m_dir;

    // Writes bytes under name in the shared temporary folder, replacing any earlier file, and
    // returns the full path for loadPictureFile; a failed open ends the whole run through qFatal.
    QString write(const QString &name, const QByteArray &bytes)
    {
        QFile file(m_dir.filePath(name));
        if (!file.open(QIODevice::WriteOnly)) qFatal("cannot write %s", qPrintable(name));
        file.write(bytes);
        return file.fileName();
    }

  private slots:
    // Each drawing keeps its proportions at the largest size that fits 552 × 316. 7999 × 7999 is
    // bound by the height, giving 316 × 316. 54 × 30 grows until the width is full: 30·552/54 ≈
    // 306.7, rounded to 307. A 100 × 200 view box is bound by the height: 316·100/200 = 158.
    void svgIsDrawnAtTheAreaSizeNotItsDeclaredSize_data()
    {
        QTest::addColumn<QByteArray>("svg");
        QTest::addColumn<QSize>("expected");
        QTest::newRow("huge square")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='7999' height='7999'>"
                          "<rect width='7999' height='7999' fill='#00f'/></svg>")
            << QSize(316, 316);
        QTest::newRow("small and wide")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' width='54' height='30'>"
                          "<rect width='54' height='30' fill='#00f'/></svg>")
            << QSize(552, 307);
        QTest::newRow("view box only")
            << QByteArray("<svg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 100 200'>"
                          "<rect width='100' height='200' fill='#00f'/></svg>")
            << QSize(158, 316);
    }
    void svgIsDrawnAtTheAreaSizeNotItsDeclaredSize()
    {
        QFETCH(QByteArray, svg);
        QFETCH(QSize, expected);
        QString why;
        const QImage image = loadPictureFile(write(QStringLiteral("dessin.svg"), svg), kArea, &why);
        QVERIFY2(!image.isNull(), qPrintable(why));
        QCOMPARE(image.size(), expected);
        QCOMPARE(image.pixelColor(image.width() / 2, image.height() / 2), QColor(0, 0, 255));
    }

    // Raster pictures are only ever reduced. 3000 × 2000 is bound by the height: the factor is
    // 316/2000 = 0.158, and 3000·0.158 = 474. 40 × 30 already fits, so it keeps its size.
    void rasterPicturesLargerThanTheAreaAreScaledDown()
    {
        for (const char *format : {"png", "jpg"}) {
            QImage big(3000, 2000, QImage::Format_RGB32);
            big.fill(QColor(200, 0, 0));
            const QString name = m_dir.filePath(QStringLiteral("grande.") + QLatin1String(format));
            QVERIFY(big.save(name));
            const QImage shown = loadPictureFile(name, kArea);
            QCOMPARE(shown.size(), QSize(474, 316));
        }
        QImage small(40, 30, QImage::Format_RGB32);
        small.fill(Qt::blue);
        QVERIFY(small.save(m_dir.filePath(QStringLiteral("petite.bmp"))));
        QCOMPARE(loadPictureFile(m_dir.filePath(QStringLiteral("petite.bmp")), kArea).size(), QSize(40, 30));
    }

    void unreadableFilesSayWhy_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing") << QStringLiteral("absente.png") << QStringLiteral("fichier introuvable");
        QTest::newRow("folder") << QStringLiteral("dossier.png") << QStringLiteral("fichier illisible");
        QTest::newRow("not a picture")
            << QStringLiteral("texte.png") << QStringLiteral("image illisible ou d'un format inconnu");
        QTest::newRow("broken drawing")
            << QStringLiteral("casse.svg") << QStringLiteral("dessin SVG illisible");
        // Decoded row by row and scaled on the way: no memory for 40000 × 40000.
        QTest::newRow("announces a huge picture, no data")
            << QStringLiteral("immense.png") << QStringLiteral("image illisible ou d'un format inconnu");
        // A format decoded whole: refused before any pixel is read.
        QTest::newRow("announces a huge picture")
            << QStringLiteral("immense.gif") << QStringLiteral("image trop grande (40000 × 40000 pixels)");
        QTest::newRow("file too large")
            << QStringLiteral("enorme.bmp") << QStringLiteral("fichier trop volumineux");
    }
    // Each row runs this slot afresh, so every fixture is written again each time; only the row's
    // own file is loaded, and its reason must match word for word.
    void unreadableFilesSayWhy()
    {
        QFETCH(QString, name);
        QFETCH(QString, reason);
        QDir(m_dir.path()).mkdir(QStringLiteral("dossier.png"));
        write(QStringLiteral("texte.png"), "Ceci n'est pas une image.");
        write(QStringLiteral("casse.svg"), "<svg xmlns='http://www.w3.org/2000/svg'><rect");
        write(QStringLiteral("immense.png"), pngHeader(40000, 40000));
        write(QStringLiteral("immense.gif"), gifHeader(40000, 40000));
        QFile huge(m_dir.filePath(QStringLiteral("enorme.bmp")));
        // A file one byte over kMaxPictureFileBytes, made without writing those bytes, so its size
        // alone must bring the refusal.
        QVERIFY(huge.open(QIODevice::WriteOnly) && huge.resize(kMaxPictureFileBytes + 1)); // sparse
        huge.close();

        QString why;
        QVERIFY(loadPictureFile(m_dir.filePath(name), kArea, &why).isNull());
        QCOMPARE(why, reason);
    }

    // Damaged, cut or misnamed pictures: never a crash; what can be read is shown.
    void damagedPicturesAreRefusedOrShownAsRead_data()
    {
        // One good 120 × 80 picture is encoded in memory twice, as PNG and as JPEG; the damaged
        // and misnamed rows are cut or altered from these bytes.
        QImage picture(120, 80, QImage::Format_RGB32);
        picture.fill(QColor(0, 160, 0));
        QByteArray png, jpeg;
        {
            QBuffer buffer(&png);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "PNG"));
        }
        {
            QBuffer buffer(&jpeg);
            QVERIFY(buffer.open(QIODevice::WriteOnly) && picture.save(&buffer, "JPEG"));
        }
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("reason"); // empty: the picture is shown
        const QString unreadable = QStringLiteral("image illisible ou d'un format inconnu");
        QTest::newRow("empty PNG") << QStringLiteral("vide.png") << QByteArray() << unreadable;
        QTest::newRow("empty SVG") << QStringLiteral("vide.svg") << QByteArray()
                                   << QStringLiteral("dessin SVG illisible");
        // Forty bytes keep the 8-byte signature and the 25-byte IHDR chunk, 33 bytes in all, plus
        // the start of the next chunk: the size is known, but no picture follows.
        QTest::newRow("PNG cut after its header")
            << QStringLiteral("coupee.png") << png.left(40) << unreadable;
        // The eight bytes starting halfway through the encoded file are set to 0xFF; the row
        // expects a refusal as unreadable rather than a partial picture.
        QTest::newRow("PNG with a damaged chunk")
            << QStringLiteral("abimee.png")
            << QByteArray(png).replace(png.size() / 2, 8, "\xFF\xFF\xFF\xFF\xFF\xFF\xFF\xFF") << unreadable;
        // The format is taken from the bytes, not from the name, so both misnamed rows must load
        // with no reason.
        QTest::newRow("JPEG named .png") << QStringLiteral("jpeg.png") << jpeg << QString();
        QTest::newRow("PNG named .bmp") << QStringLiteral("png.bmp") << png << QString();
        // A byte-order mark followed by the literal's 64 UTF-16 units, without its terminator; the
        // units are copied in the machine's byte order.
        QTest::newRow("SVG in UTF-16")
            << QStringLiteral("utf16.svg")
            << QByteArray("\xFF\xFE") +
                   QByteArray(reinterpret_cast<const char *>(
                                  u"<svg xmlns='http://www.w3.org/2000/svg' width='10' height='10'/>"),
                              2 * 64)
            << QString();
    }
    void damagedPicturesAreRefusedOrShownAsRead()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, reason);
        QString why;
        const QImage image = loadPictureFile(write(name, bytes), kArea, &why);
        QCOMPARE(why, reason);
        // A reason and a null image always go together: a picture that is shown comes with no
        // reason, and a refusal comes with one.
        QCOMPARE(image.isNull(), !reason.isEmpty());
    }
};

QTEST_MAIN(PictureLoaderTest)
#include "test_pictureloader.moc"
