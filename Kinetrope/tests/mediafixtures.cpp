/*
 * Writes the media files the player tests play and measures what they hear. It makes a RIFF WAVE
 * file of one sine tone, a YUV4MPEG2 file of moving colour bars, and an engine configuration with
 * no picture or sound, and it finds per-channel peaks of raw samples. Each writer builds the whole
 * file in memory and reports success only when every byte was written.
 */
#include "mediafixtures.h"

#include <QDir>
#include <QFile>
#include <QList>

#include <cmath>
#include <cstdint>

namespace {

// Appends the low `bytes` bytes of value, least significant first: 0x1234 with two bytes gives
// 0x34, then 0x12.
void putLe(QByteArray &out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

} // namespace

bool useNullEngine(const QString &folder)
{
    if (!QDir().mkpath(folder)) return false;
    QFile conf(folder + QStringLiteral("/mpv.conf"));
    if (!conf.open(QIODevice::WriteOnly)) return false;
    conf.write("vo=null\nao=null\nao-null-untimed=yes\nterminal=no\n");
    conf.close();
    return qputenv("MPV_HOME", folder.toUtf8());
}

bool writeToneWav(const QString &path, double seconds, int sampleRate, int channels, double amplitude,
                  double frequency)
{
    // Example: 1 s at 48000 Hz in stereo gives 48000 frames, 192000 data bytes and a RIFF size of
    // 192036, where 36 covers the rest of the header.
    const int frames = static_cast<int>(seconds * sampleRate);
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(frames * channels * 2);
    QByteArray wav("RIFF");
    putLe(wav, 36 + dataBytes, 4);
    wav.append("WAVEfmt ");
    putLe(wav, 16, 4);
    putLe(wav, 1, 2); // PCM
    putLe(wav, static_cast<std::uint32_t>(channels), 2);
    putLe(wav, static_cast<std::uint32_t>(sampleRate), 4);
    // Byte rate and block align follow from 2 bytes a sample: 48000 Hz stereo gives 192000 bytes a
    // second and 4 bytes a frame.
    putLe(wav, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    putLe(wav, static_cast<std::uint32_t>(channels * 2), 2);
    putLe(wav, 16, 2);
    wav.append("data");
    putLe(wav, dataBytes, 4);
    for (int i = 0; i < frames; ++i) {
        // Amplitude 1 peaks at 32767, and each frame repeats one sample on every channel.
        const double s = amplitude * 32767.0 * std::sin(2 * M_PI * frequency * i / sampleRate);
        const auto sample = static_cast<std::int16_t>(std::lround(s));
        for (int c = 0; c < channels; ++c)
            putLe(wav, static_cast<std::uint16_t>(sample), 2);
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(wav) == wav.size();
}

bool writeColourBarsY4m(const QString &path, int frames, int width, int height, int fps)
{
    // Eight bars in full-range BT.601 YUV: white, yellow, cyan, green,
    // magenta, red, blue, black.
    static const int bars[8][3] = {{235, 128, 128}, {210, 16, 146}, {170, 166, 16}, {145, 54, 34},
                                   {106, 202, 222}, {81, 90, 240},  {41, 240, 110}, {16, 128, 128}};
    QByteArray video = QStringLiteral("YUV4MPEG2 W%1 H%2 F%3:1 Ip A1:1 C420jpeg\n")
                           .arg(width)
                           .arg(height)
                           .arg(fps)
                           .toLatin1();
    for (int f = 0; f < frames; ++f) {
        video.append("FRAME\n");
        // With width 320, x = 40 is bar 1 at frame 0 and bar 2 at frame 1, so the bars shift one
        // place a frame and wrap after eight.
        auto barAt = [&](int x) { return ((x * 8 / width) + f) % 8; };
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                video.append(static_cast<char>(bars[barAt(x)][0]));
        // The U plane and then the V plane, each at half width and half height, where each sample
        // takes the bar of luma column x * 2.
        for (int plane = 1; plane <= 2; ++plane)
            for (int y = 0; y < height / 2; ++y)
                for (int x = 0; x < width / 2; ++x)
                    video.append(static_cast<char>(bars[barAt(x * 2)][plane]));
    }
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(video) == video.size();
}

QList<int> channelPeaks(const QByteArray &samples, int channels)
{
    // Sample i belongs to channel i % channels; an odd trailing byte is dropped by the division by
    // 2.
    QList<int> peaks(channels, 0);
    const auto *data = reinterpret_cast<const std::int16_t *>(samples.constData());
    const qsizetype count = samples.size() / 2;
    for (qsizetype i = 0; i < count; ++i) {
        int &peak = peaks[static_cast<int>(i % channels)];
        peak = std::max(peak, std::abs(static_cast<int>(data[i])));
    }
    return peaks;
}
