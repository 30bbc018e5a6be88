// What the configuration window needs of the video window: its player
// control, its toolbar's pressed buttons and visibility, its layout and its
// window state. The video window implements it.
#pragma once

class Mp;

class VideoControls {
  public:
    virtual ~VideoControls() = default;
    virtual Mp &player() = 0;
    // Toolbar buttons are numbered 1 to 20; only group and check buttons
    // keep a pressed state.
    virtual void setToolbarButtonPressed(int index, bool pressed) = 0;
    virtual bool isToolbarButtonPressed(int index) const = 0;
    virtual void setToolbarVisible(bool visible) = 0;
    virtual bool isToolbarVisible() const = 0;
    // Lays the toolbar and the player out for the toolbar's current state.
    virtual void layoutVertical() = 0;
    // Maximised when true, normal otherwise.
    virtual void setFitToScreen(bool maximized) = 0;
};
