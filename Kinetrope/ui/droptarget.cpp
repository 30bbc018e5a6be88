/*
 * Accepts drags that carry local files or http/https addresses on one or two widgets and passes
 * the accepted URLs to a single handler. `install` makes one filter, owned by `widget`, and puts
 * it on both widgets. `eventFilter` then uses `playableUrls` to decide both whether to accept a
 * drag while it moves and what the handler receives when it is dropped.
 */
#include "ui/droptarget.h"

#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

DropTarget::DropTarget(Handler handler, QObject *parent) : QObject(parent), m_handler(std::move(handler)) {}

void DropTarget::install(QWidget *widget, Handler handler, QWidget *alsoOn)
{
    // Parented to `widget`, the filter is deleted with it; `alsoOn` shares the same instance and
    // handler.
    auto *target = new DropTarget(std::move(handler), widget);
    for (QWidget *w : {widget, alsoOn}) {
        if (!w) continue;
        w->setAcceptDrops(true);
        w->installEventFilter(target);
    }
}

QList<QUrl> DropTarget::playableUrls(const QMimeData *data)
{
    QList<QUrl> urls;
    // A null or URL-less payload yields an empty list, which the filter treats as a refusal.
    if (!data || !data->hasUrls()) return urls;
    for (const QUrl &url : data->urls()) {
        // Lowercased so "HTTP" or "Https" addresses also pass; `file:` URLs pass through
        // `isLocalFile`.
        const QString scheme = url.scheme().toLower();
        if (url.isLocalFile() || scheme == QLatin1String("http") || scheme == QLatin1String("https"))
            urls << url;
    }
    return urls;
}

bool DropTarget::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto *drag = static_cast<QDropEvent *>(event);
        // Items dragged inside a list, or addresses the player never
        // opens, are not taken.
        if (playableUrls(drag->mimeData()).isEmpty())
            drag->ignore();
        else
            drag->acceptProposedAction();
        // Drag events are consumed here whether accepted or ignored, so the watched widget's own
        // drag handling never sees them.
        return true;
    }
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        const QList<QUrl> urls = playableUrls(drop->mimeData());
        if (urls.isEmpty()) {
            drop->ignore();
            return true;
        }
        drop->acceptProposedAction();
        // Reached only with at least one URL; an empty handler accepts the drop but does nothing
        // with it.
        if (m_handler) m_handler(urls);
        return true;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}
