// The configuration window: shows the player's options, sends the volume
// and balance to the player while their sliders move, and on
// "&Appliquer..." copies every control into the options, applies them to
// the video window's player and toolbar, and rewrites the options file.
#pragma once

#include "playeroptions.h"

#include <QWidget>

#include <filesystem>
#include <functional>

class CommonDialog;
class VideoControls;

class FrmConf : public QWidget {
    Q_OBJECT
  public:
    // `video` gives the video window (loading it, hidden, when needed).
    FrmConf(kinetrope::PlayerOptions &options, std::function<VideoControls &()> video,
            std::filesystem::path configPath, QWidget *parent = nullptr);
    ~FrmConf() override;

    // "&Appliquer...".
    void Apply();
    // Where the last write of the options file failed, in French; empty
    // after a successful write.
    QString lastWriteError() const { return m_writeError; }
    CommonDialog &commonDialog() { return *m_dialog; }

  private:
    void buildControls();
    void loadFromOptions();

    kinetrope::PlayerOptions &m_options;
    std::function<VideoControls &()> m_video;
    std::filesystem::path m_configPath;
    CommonDialog *m_dialog = nullptr;
    QString m_writeError;
};
