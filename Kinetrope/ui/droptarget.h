// Files, folders and play lists dropped on any window of the player: one
// handler for them all. Installed on a window (and on any of its parts that
// takes drops of its own, such as a list's viewport), it accepts drags that
// hold files or web addresses and hands those over.
#pragma once

#include <QList>
#include <QObject>
#include <QUrl>

#include <functional>

class QMimeData;
class QWidget;

class DropTarget final : public QObject {
  public:
    using Handler = std::function<void(const QList<QUrl> &)>;
    // `widget` (and `alsoOn`, when given) now take drops for `handler`.
    static void install(QWidget *widget, Handler handler, QWidget *alsoOn = nullptr);
    // What of a drag the player takes: local files and folders, http and
    // https addresses.
    static QList<QUrl> playableUrls(const QMimeData *data);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    explicit DropTarget(Handler handler, QObject *parent);
    Handler m_handler;
};
