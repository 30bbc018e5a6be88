/*
 * Shows the start window: a fixed-size frame with an SVG title picture stretched over its whole
 * area on each paint. A left click emits clicked, and closing emits closing before the close is
 * accepted.
 */
#include "ui/form5.h"

#include "widgets/windowfont.h"

#include <QCloseEvent>
#include <QIcon>
#include <QMouseEvent>
#include <QPainter>
#include <QSvgRenderer>

// The pictures are compiled into the program's library, which must say so
// once before they are read.
static void loadPictures()
{
    // The function-local static runs its lambda only on the first call, so the resources are
    // registered once however many start windows are made.
    static const bool loaded = [] {
        Q_INIT_RESOURCE(augurelle);
        return true;
    }();
    (void)loaded;
}

// The comma expression in m_picture's initialiser calls loadPictures first, so the resource path
// is registered before the renderer reads it.
Form5::Form5(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowSystemMenuHint |
                          Qt::MSWindowsFixedSizeDialogHint),
      m_picture((loadPictures(), new QSvgRenderer(QStringLiteral(":/augurelle/splash.svg"), this)))
{
    setObjectName(QStringLiteral("Form5"));
    setWindowTitle(QStringLiteral("          * * *    A U G U R E L L E    * * *"));
    setWindowIcon(QIcon(QStringLiteral(":/augurelle/augurelle.svg")));
    setFixedSize(twips(7305), twips(5055));
    setCursor(Qt::PointingHandCursor);
}

bool Form5::hasPicture() const
{
    return m_picture->isValid();
}

void Form5::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    m_picture->render(&painter, QRectF(rect()));
}

void Form5::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) emit clicked();
}

void Form5::closeEvent(QCloseEvent *event)
{
    emit closing();
    event->accept();
}
