// The picture loader: reads the picture a question names, for the picture
// area. Decoding is bounded, so a huge or hostile file costs neither the
// machine's memory nor its time.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

// Files larger than this are not read at all.
inline constexpr qint64 kMaxPictureFileBytes = 64LL * 1024 * 1024;
// Largest memory one decoded raster picture may take, in megabytes.
inline constexpr int kPictureAllocationLimitMB = 128;

// Reads BMP, PNG, JPEG, GIF (first frame) and the other formats Qt knows,
// and SVG. The picture comes at most as large as `area`, keeping its
// proportions: an SVG drawing is rendered at the largest size that fits the
// area (never at the size it declares), and a raster picture larger than the
// area is scaled down (a smaller one keeps its own size). A null image when
// it cannot be loaded; `error` then says why, in French.
QImage loadPictureFile(const QString &path, QSize area, QString *error = nullptr);
