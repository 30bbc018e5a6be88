/*
 * Draws libmpv's video into a Qt OpenGL window and hands any input that reaches the window on to a
 * widget underneath it. initializeGL creates the render context once Qt has made the window's GL
 * context current, and registers an update callback that queues frameReady on the view's thread.
 * frameReady asks libmpv whether a new frame exists and only then schedules a repaint; paintGL
 * renders into the window's default framebuffer, and each frameSwapped is reported back to libmpv.
 * The view owns the render context and frees it with its GL context current; the MpvHandle is held
 * by reference, so it must outlive the view.
 */
#include "platform/engine/mpvview.h"

#include "platform/engine/mpvhandle.h"

#include <QCoreApplication>
#include <QDropEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QOpenGLContext>
#include <QWheelEvent>

#include <mpv/client.h>
#include <mpv/render_gl.h>

#include <memory>
#include <vector>

namespace {

// libmpv resolves OpenGL function names through this, using whichever Qt context is current; Qt
// makes the window's own current before initializeGL and paintGL. With no current context it
// returns null.
void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

} // namespace

// NoPartialUpdate: every paint redraws the whole framebuffer, which matches paintGL rendering one
// full frame each time.
MpvView::MpvView(MpvHandle &player) : QOpenGLWindow(QOpenGLWindow::NoPartialUpdate), m_player(player)
{
    // Clicks, the wheel, keys and drops belong to the control under the
    // picture: where the platform can, they pass through the window; what
    // still reaches it is handed on (event()).
    setFlag(Qt::WindowTransparentForInput, true);
    // Keyboard focus stays with the widgets; keys that still arrive are forwarded in event().
    setFlag(Qt::WindowDoesNotAcceptFocus, true);
    // libmpv is told each time a frame has been presented; swaps that happen before the render
    // context exists are skipped.
    connect(this, &QOpenGLWindow::frameSwapped, this, [this] {
        if (m_context) mpv_render_context_report_swap(m_context);
    });
}

MpvView::~MpvView()
{
    // Nothing to free when initializeGL never succeeded. The context's GL resources belong to this
    // window's GL context, so that context is made current around the free.
    if (!m_context) return;
    makeCurrent();
    mpv_render_context_free(m_context);
    doneCurrent();
}

bool MpvView::event(QEvent *event)
{
    QWidget *target = m_inputTarget;
    // With no target, or once the target widget is gone (QPointer turns null), events are handled
    // as usual.
    if (!target) return QOpenGLWindow::event(event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // The original position is relative to this window, so it is rebuilt from the global
        // position mapped into the target.
        QMouseEvent copy(mouse->type(), target->mapFromGlobal(mouse->globalPosition()), mouse->globalPosition(),
                         mouse->button(), mouse->buttons(), mouse->modifiers());
        QCoreApplication::sendEvent(target, &copy);
        // Returning true means this window does nothing further with the event.
        return true;
    }
    case QEvent::Wheel: {
        const auto *wheel = static_cast<QWheelEvent *>(event);
        QWheelEvent copy(target->mapFromGlobal(wheel->globalPosition()), wheel->globalPosition(),
                         wheel->pixelDelta(), wheel->angleDelta(), wheel->buttons(), wheel->modifiers(),
                         wheel->phase(), wheel->inverted());
        QCoreApplication::sendEvent(target, &copy);
        return true;
    }
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        QCoreApplication::sendEvent(target, event);
        return true;
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop: {
        auto *drop = static_cast<QDropEvent *>(event);
        // Drop positions are local to this window: mapped to global, then into the target.
        const QPointF at = target->mapFromGlobal(mapToGlobal(drop->position()));
        std::unique_ptr<QDropEvent> copy;
        if (event->type() == QEvent::DragEnter)
            copy = std::make_unique<QDragEnterEvent>(at.toPoint(), drop->possibleActions(), drop->mimeData(),
                                                     drop->buttons(), drop->modifiers());
        else if (event->type() == QEvent::DragMove)
            copy = std::make_unique<QDragMoveEvent>(at.toPoint(), drop->possibleActions(), drop->mimeData(),
                                                    drop->buttons(), drop->modifiers());
        else
            copy = std::make_unique<QDropEvent>(at, drop->possibleActions(), drop->mimeData(), drop->buttons(),
                                                drop->modifiers());
        // The copy starts unaccepted, so whether it is accepted afterwards is the target's answer;
        // its action and acceptance are copied back so the drag source sees that answer.
        copy->setAccepted(false);
        QCoreApplication::sendEvent(target, copy.get());
        drop->setDropAction(copy->dropAction());
        drop->setAccepted(copy->isAccepted());
        return true;
    }
    case QEvent::DragLeave: {
        // A leave carries no position, so a fresh one is enough.
        QDragLeaveEvent copy;
        QCoreApplication::sendEvent(target, &copy);
        return true;
    }
    default:
        return QOpenGLWindow::event(event);
    }
}

void MpvView::initializeGL()
{
    // Runs its setup at most once per successful context, and not at all when the player has no
    // handle.
    if (m_context || !m_player.isValid()) return;
    mpv_opengl_init_params gl{procAddress, nullptr};
    int advanced = 0;
    std::vector<mpv_render_param> params = {
        {MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
        {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
        {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
    };
    // Hardware decoding hands its frames over through the display server.
    if (auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>())
        if (Display *display = x11->display()) params.push_back({MPV_RENDER_PARAM_X11_DISPLAY, display});
    // libmpv reads the list up to this INVALID entry, so it must come last.
    params.push_back({MPV_RENDER_PARAM_INVALID, nullptr});
    if (mpv_render_context_create(&m_context, m_player.get(), params.data()) < 0) {
        // Left null, so isReady stays false and frameReady and paintGL do nothing.
        m_context = nullptr;
        return;
    }
    // The callback may come from a libmpv thread; the queued invoke moves the work to the view's
    // thread.
    mpv_render_context_set_update_callback(
        m_context,
        [](void *self) {
            QMetaObject::invokeMethod(static_cast<MpvView *>(self), &MpvView::frameReady, Qt::QueuedConnection);
        },
        this);
    emit ready();
}

void MpvView::frameReady()
{
    // Only a new frame schedules a repaint; other update flags are read and dropped.
    if (m_context && (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME)) update();
}

void MpvView::paintGL()
{
    if (!m_context) return;
    // The framebuffer is sized in device pixels: an 800×600 window at ratio 1.5 gives 1200×900.
    const qreal ratio = devicePixelRatio();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                       static_cast<int>(height() * ratio), 0};
    // Set because libmpv is drawing into the window's default framebuffer, whose rows run
    // bottom-up in OpenGL.
    int flip = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(m_context, params);
}
