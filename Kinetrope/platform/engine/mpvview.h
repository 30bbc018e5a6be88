// The video picture: libmpv's render API drawing straight into a native
// OpenGL window, which the player control holds in a window container. The
// engine's frames reach the screen without a pass through Qt's compositing
// of the widgets, and a frame is drawn only when the engine has a new one.
// The window lets every click, wheel turn and drop through to the control
// under it. It works on X11 and on Wayland (a sub-surface there).
#pragma once

#include <QOpenGLWindow>

struct mpv_render_context;
class MpvHandle;

class MpvView : public QOpenGLWindow {
    Q_OBJECT
  public:
    explicit MpvView(MpvHandle &player);
    ~MpvView() override;
    // True once the render context exists and frames can be drawn.
    bool isReady() const { return m_context != nullptr; }

  signals:
    void ready();

  protected:
    void initializeGL() override;
    void paintGL() override;

  private:
    void frameReady();
    MpvHandle &m_player;
    mpv_render_context *m_context = nullptr;
};
