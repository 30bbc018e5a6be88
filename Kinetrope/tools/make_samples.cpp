// Writes the player's sample files into a folder: a short video
// (YUV4MPEG2, drawn here), a short melody (WAV) and a play list of both.
// Usage: kinetrope-exemples FOLDER
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QSaveFile>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <cstdio>

namespace {

// Both sizes are even, so the 4:2:0 chroma planes are exactly half as wide and half as high.
// frameCount is 5 × 12 = 60 frames, which is five seconds.
constexpr int videoWidth = 320;
constexpr int videoHeight = 240;
constexpr int fps = 12;
constexpr int frameCount = 5 * fps;

// Frame index is drawn at t = index / fps. The reel turns 90° per second, so frame 30 (t = 2.5) is
// at 225°, and the wave's phase moves 5 radians per second. The progress bar spans 320 × (index +
// 1) / 60, so the last frame fills the width.
QImage drawFrame(int index)
{
    const double t = static_cast<double>(index) / fps;
    QImage image(videoWidth, videoHeight, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient sky(0, 0, 0, videoHeight);
    sky.setColorAt(0, QColor(12, 24, 56));
    sky.setColorAt(1, QColor(8, 70, 96));
    p.fillRect(image.rect(), sky);

    // A reel turning in the middle.
    const QPointF centre(videoWidth / 2.0, 108);
    p.save();
    p.translate(centre);
    p.rotate(t * 90);
    QRadialGradient disc(QPointF(0, 0), 62);
    disc.setColorAt(0, QColor(220, 240, 245));
    disc.setColorAt(1, QColor(120, 170, 185));
    p.setBrush(disc);
    p.setPen(QPen(QColor(20, 40, 60), 2));
    p.drawEllipse(QPointF(0, 0), 62, 62);
    p.setBrush(QColor(12, 30, 60));
    // There are six holes 60° apart, centred 36 px out, each with a radius of 13.
    for (int hole = 0; hole < 6; ++hole) {
        const double a = hole * M_PI / 3;
        p.drawEllipse(QPointF(36 * std::cos(a), 36 * std::sin(a)), 13, 13);
    }
    p.drawEllipse(QPointF(0, 0), 7, 7);
    p.restore();

    // A wave running under it.
    QPainterPath wave;
    for (int x = 0; x <= videoWidth; x += 4) {
        const double y = 196 + 10 * std::sin(x / 22.0 - t * 5);
        if (x == 0)
            wave.moveTo(x, y);
        else
            wave.lineTo(x, y);
    }
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(64, 224, 208), 3));
    p.drawPath(wave);

    QFont title(QStringLiteral("DejaVu Sans"));
    title.setPixelSize(20);
    title.setBold(true);
    p.setFont(title);
    p.setPen(QColor(240, 250, 255));
    p.drawText(QRect(0, 4, videoWidth, 30), Qt::AlignHCenter, QStringLiteral("Kinetrope"));
    QFont small(QStringLiteral("DejaVu Sans"));
    small.setPixelSize(12);
    p.setFont(small);
    // index never exceeds 59, so second is 0 to 4 and the single digit after "00:0" always fits.
    const int second = index / fps;
    p.drawText(QRect(0, videoHeight - 22, videoWidth, 18), Qt::AlignHCenter,
               QStringLiteral("Vidéo d'exemple  —  00:0%1").arg(second));

    // Progress along the bottom edge.
    p.fillRect(QRectF(0, videoHeight - 4, videoWidth * (index + 1.0) / frameCount, 4), QColor(255, 196, 0));
    return image;
}

// The header gives the size, fps:1 as the rate, progressive frames, square pixels and 4:2:0
// chroma. Each frame is then "FRAME\n" followed by the full Y plane and the quarter-size U and V
// planes. QSaveFile replaces the target only when commit succeeds.
bool writeVideo(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(QStringLiteral("YUV4MPEG2 W%1 H%2 F%3:1 Ip A1:1 C420jpeg\n")
                   .arg(videoWidth)
                   .arg(videoHeight)
                   .arg(fps)
                   .toLatin1());
    // The planes are reused for every frame, and every byte is overwritten each time.
    QByteArray y(videoWidth * videoHeight, '\0');
    QByteArray u(videoWidth * videoHeight / 4, '\0');
    QByteArray v(videoWidth * videoHeight / 4, '\0');
    for (int f = 0; f < frameCount; ++f) {
        const QImage image = drawFrame(f);
        for (int row = 0; row < videoHeight; ++row) {
            const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(row));
            for (int col = 0; col < videoWidth; ++col) {
                const double r = qRed(line[col]), g = qGreen(line[col]), b = qBlue(line[col]);
                // The luma weights sum to 1, so the result stays within 0 to 255 without clamping.
                y[row * videoWidth + col] = static_cast<char>(std::lround(0.299 * r + 0.587 * g + 0.114 * b));
            }
        }
        // Each chroma sample averages a 2×2 pixel block, with each pixel weighted by a quarter.
        for (int row = 0; row < videoHeight / 2; ++row)
            for (int col = 0; col < videoWidth / 2; ++col) {
                double r = 0, g = 0, b = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx) {
                        const QRgb c = image.pixel(col * 2 + dx, row * 2 + dy);
                        r += qRed(c) / 4.0;
                        g += qGreen(c) / 4.0;
                        b += qBlue(c) / 4.0;
                    }
                const int at = row * (videoWidth / 2) + col;
                // Clamping is needed because pure blue gives 128 + 127.5 = 255.5, which lround
                // makes 256.
                u[at] = static_cast<char>(std::clamp(std::lround(128 - 0.168736 * r - 0.331264 * g + 0.5 * b), 0L, 255L));
                v[at] = static_cast<char>(std::clamp(std::lround(128 + 0.5 * r - 0.418688 * g - 0.081312 * b), 0L, 255L));
            }
        file.write("FRAME\n");
        file.write(y);
        file.write(u);
        file.write(v);
    }
    return file.commit();
}

// put16 keeps the low 16 bits, low byte first, which is the byte order the WAV header and samples
// use.
void put16(QByteArray &out, int value)
{
    out.append(static_cast<char>(value & 0xFF));
    out.append(static_cast<char>((value >> 8) & 0xFF));
}

void put32(QByteArray &out, quint32 value)
{
    for (int i = 0; i < 4; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

// Sound is 22050 Hz, stereo, 16 bit. noteSamples is 22050 × 0.45 = 9922.5, truncated to 9922.
// total is then 9922 × 7 + 22050 = 91504 frames, and each frame takes 4 bytes.
bool writeMelody(const QString &path)
{
    constexpr int rate = 22050;
    constexpr int channels = 2;
    // A rising arpeggio and its closing chord.
    const double notes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 261.63};
    constexpr double noteSeconds = 0.45;
    const int noteSamples = static_cast<int>(rate * noteSeconds);
    const int total = noteSamples * static_cast<int>(std::size(notes)) + rate; // one more second for the chord
    QByteArray samples;
    samples.reserve(total * channels * 2);
    for (int i = 0; i < total; ++i) {
        const int note = i / noteSamples;
        double value = 0;
        if (note < static_cast<int>(std::size(notes))) {
            const double local = static_cast<double>(i % noteSamples) / rate;
            // local restarts with each note, so every note rises over 1/40 s and then decays. The
            // sines use the absolute i.
            const double envelope = std::min(1.0, local * 40) * std::exp(-local * 4);
            value = envelope * (std::sin(2 * M_PI * notes[note] * i / rate) +
                                0.3 * std::sin(4 * M_PI * notes[note] * i / rate));
        } else {
            const double local = static_cast<double>(i - noteSamples * static_cast<int>(std::size(notes))) / rate;
            const double envelope = std::min(1.0, local * 40) * std::exp(-local * 3);
            for (const double f : {261.63, 329.63, 392.00})
                value += envelope * 0.5 * std::sin(2 * M_PI * f * i / rate);
        }
        // Scaling by 0.35 keeps peaks inside full scale: a note reaches 1.3 × 0.35 = 0.455, and
        // the chord 1.5 × 0.35 = 0.525.
        const int sample = static_cast<int>(std::lround(std::clamp(value * 0.35, -1.0, 1.0) * 32767));
        put16(samples, sample);
        put16(samples, sample);
    }
    // This is a 44-byte PCM header. The RIFF size is 36 + the data size, which is the file length
    // minus 8. The fmt chunk is 16 bytes with format 1, and the byte rate is 22050 × 2 × 2 = 88200
    // with a block of 4.
    QByteArray wav("RIFF");
    put32(wav, static_cast<quint32>(36 + samples.size()));
    wav.append("WAVEfmt ");
    put32(wav, 16);
    put16(wav, 1);
    put16(wav, channels);
    put32(wav, rate);
    put32(wav, rate * channels * 2);
    put16(wav, channels * 2);
    put16(wav, 16);
    wav.append("data");
    put32(wav, static_cast<quint32>(samples.size()));
    wav.append(samples);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write(wav);
    return file.commit();
}

// The list names both samples relative to its own folder, with CRLF line ends.
bool writeList(const QString &path)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return false;
    file.write("melodie.wav\r\ndemo.y4m\r\n");
    return file.commit();
}

} // namespace

int main(int argc, char **argv)
{
    // Exit code 2 means wrong usage, and 1 means a folder or file could not be made.
    if (argc != 2) {
        std::fprintf(stderr, "Utilisation : kinetrope-exemples DOSSIER\n");
        return 2;
    }
    // drawText needs a QGuiApplication, and the offscreen platform lets it start without a
    // display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QDir folder(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(folder.path())) {
        std::fprintf(stderr, "kinetrope-exemples : impossible de créer « %s »\n", argv[1]);
        return 1;
    }
    // Already made: leave them (the build runs this each time).
    const qint64 videoBytes = 64 + frameCount * (6 + videoWidth * videoHeight * 3 / 2);
    bool ok = true;
    if (QFileInfo(folder.filePath(QStringLiteral("demo.y4m"))).size() < videoBytes)
        ok = writeVideo(folder.filePath(QStringLiteral("demo.y4m"))) && ok;
    if (!QFileInfo::exists(folder.filePath(QStringLiteral("melodie.wav"))))
        ok = writeMelody(folder.filePath(QStringLiteral("melodie.wav"))) && ok;
    // The list is rewritten on every run, whereas the melody is written only when absent.
    ok = writeList(folder.filePath(QStringLiteral("exemple.m3u"))) && ok;
    if (!ok) {
        std::fprintf(stderr, "kinetrope-exemples : impossible d'écrire les exemples dans « %s »\n", argv[1]);
        return 1;
    }
    return 0;
}
