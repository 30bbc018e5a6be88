// Media files written by the tests themselves: a WAV of a steady tone and a
// YUV4MPEG2 video of colour bars.
#pragma once

#include <QString>

// 16-bit PCM; `amplitude` in 0..1 of full scale.
bool writeToneWav(const QString &path, double seconds, int sampleRate, int channels, double amplitude,
                  double frequency);
// Frames of colour bars that move one step per frame.
bool writeColourBarsY4m(const QString &path, int frames, int width, int height, int fps);
// Points the engine at a configuration in `folder` (made when missing) with
// no picture and no sound, played faster than real time: what the player
// tests run on.
bool useNullEngine(const QString &folder);
// Peak absolute sample of each channel of raw interleaved 16-bit samples.
QList<int> channelPeaks(const QByteArray &samples, int channels);
