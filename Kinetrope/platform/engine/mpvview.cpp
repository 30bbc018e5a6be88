#include "platform/engine/mpvview.h"

#include "platform/engine/mpvhandle.h"

#include <QOpenGLContext>

#include <mpv/client.h>
#include <mpv/render_gl.h>

namespace {

void *procAddress(void *, const char *name)
{
    QOpenGLContext *context = QOpenGLContext::currentContext();
    return context ? reinterpret_cast<void *>(context->getProcAddress(QByteArray(name))) : nullptr;
}

} // namespace

MpvView::MpvView(MpvHandle &player, QWidget *parent) : QOpenGLWidget(parent), m_player(player)
{
    setAttribute(Qt::WA_TransparentForMouseEvents); // clicks belong to the control
}

MpvView::~MpvView()
{
    if (!m_context) return;
    makeCurrent();
    mpv_render_context_free(m_context);
    doneCurrent();
}

void MpvView::initializeGL()
{
    if (m_context || !m_player.isValid()) return;
    mpv_opengl_init_params gl{procAddress, nullptr};
    int advanced = 0;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_API_TYPE, const_cast<char *>(MPV_RENDER_API_TYPE_OPENGL)},
                                 {MPV_RENDER_PARAM_OPENGL_INIT_PARAMS, &gl},
                                 {MPV_RENDER_PARAM_ADVANCED_CONTROL, &advanced},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    if (mpv_render_context_create(&m_context, m_player.get(), params) < 0) {
        m_context = nullptr;
        return;
    }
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
    if (m_context && (mpv_render_context_update(m_context) & MPV_RENDER_UPDATE_FRAME)) update();
}

void MpvView::paintGL()
{
    if (!m_context) return;
    const qreal ratio = devicePixelRatioF();
    mpv_opengl_fbo fbo{static_cast<int>(defaultFramebufferObject()), static_cast<int>(width() * ratio),
                       static_cast<int>(height() * ratio), 0};
    int flip = 1;
    mpv_render_param params[] = {{MPV_RENDER_PARAM_OPENGL_FBO, &fbo},
                                 {MPV_RENDER_PARAM_FLIP_Y, &flip},
                                 {MPV_RENDER_PARAM_INVALID, nullptr}};
    mpv_render_context_render(m_context, params);
}
