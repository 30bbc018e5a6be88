// The video picture: libmpv's render API drawing straight into a native
// OpenGL window, which the player control holds in a window container. The
// engine's frames reach the screen without a pass through Qt's compositing
// of the widgets, and a frame is drawn only when the engine has a new one.
// The window takes no focus, and whatever input reaches it (clicks, the
// wheel, keys, drops) goes on to the widget it covers, as if the picture
// were not there. It works on X11 and on Wayland (a sub-surface there).
#pragma once

#include <QOpenGLWindow>
#include <QPointer>
#include <QWidget>

struct mpv_render_context;
class MpvHandle;

class MpvView : public QOpenGLWindow {
    Q_OBJECT
  public:
    explicit MpvView(MpvHandle &player);
    ~MpvView() override;
    // True once the render context exists and frames can be drawn.
    bool isReady() const { return m_context != nullptr; }
    // The widget under the picture, which takes its input.
    void setInputTarget(QWidget *target) { m_inputTarget = target; }

  signals:
    void ready();

  protected:
    bool event(QEvent *event) override;
    void initializeGL() override;
    void paintGL() override;

  private:
    void frameReady();
    MpvHandle &m_player;
    QPointer<QWidget> m_inputTarget;
    mpv_render_context *m_context = nullptr;
};
