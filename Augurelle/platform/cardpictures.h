// The pictures of the tarot cards, drawn by code so that they stay sharp at any size.
#pragma once

#include <QImage>
#include <QRectF>
#include <QSize>

class QPainter;

// True for the card numbers that have a picture: 1–22 and 51–106.
bool HasCardPicture(int card);

// Paints the picture of `card` into `frame` (designed for the proportions 85 × 159; any size works).
void PaintCardPicture(QPainter &painter, const QRectF &frame, int card);

// The picture at `size` (85 × 159 by default): painted at four times the size, then scaled down smoothly.
// A null image for a number without a card.
QImage CardPicture(int card, QSize size = QSize(85, 159));
