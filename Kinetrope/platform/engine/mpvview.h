// The video picture: libmpv's render API drawing into an OpenGL widget,
// the way mpv's authors recommend embedding it (it also works on Wayland).
#pragma once

#include <QOpenGLWidget>

struct mpv_render_context;
class MpvHandle;

class MpvView : public QOpenGLWidget {
    Q_OBJECT
  public:
    MpvView(MpvHandle &player, QWidget *parent = nullptr);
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
