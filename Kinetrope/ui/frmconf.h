// The configuration window: shows the player's options, sends the volume
// and balance to the player while their sliders move, and on
// "&Appliquer..." copies every control into the options, applies them to
// the video window's player and toolbar, and rewrites the options file.
//
// The window is modeless and deletes itself when closed; the next opening
// builds it again from the options then in force.
#pragma once

#include "options/playeroptions.h"

#include <QWidget>

#include <array>
#include <filesystem>
#include <functional>

class CommonDialog;
class QCheckBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QSlider;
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

    // Where a failed write of the options file is reported (a French
    // sentence). By default a warning box over this window.
    void setReportError(std::function<void(const QString &)> report) { m_reportError = std::move(report); }
    // Told when the window sets the volume and mute (its volume slider,
    // "&Appliquer..."): what the keys set during the run gives way.
    void setLevelChosen(std::function<void()> chosen) { m_levelChosen = std::move(chosen); }
    // "Reprendre la lecture au démarrage": read when the window opens,
    // written by "&Appliquer..." (a setting of the player, not an option of
    // its file).
    void setResumeSetting(std::function<bool()> read, std::function<void(bool)> write);

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

  private:
    void buildControls();
    // Fills the controls, then runs their handlers once with those values.
    void loadFromOptions();
    void connectControls();

    // Handlers of the controls.
    void onDisplaySize(int index);
    void onBorderSize(int pixels);
    void onVolume(int value);
    void onBalance(int value);
    void centreBalance();
    void updateQuitAtEnd();
    void chooseBorderColour();
    void reportError(const QString &reason);

    int borderColourShown() const;
    void showBorderColour(int colour);
    // The play count Text1 holds (0 … 32767).
    int typedPlayCount() const;
    // The video window, or none when the window was given no way to reach it.
    VideoControls *video() const;

    kinetrope::PlayerOptions &m_options;
    std::function<VideoControls &()> m_video;
    std::filesystem::path m_configPath;
    CommonDialog *m_dialog = nullptr;
    QString m_writeError;
    std::function<void(const QString &)> m_reportError;
    std::function<void()> m_levelChosen;
    std::function<void(bool)> m_writeResume;
    QCheckBox *m_resume = nullptr;

    QGroupBox *m_frame1 = nullptr;
    std::array<QRadioButton *, 5> m_optionVideo{};
    QGroupBox *m_frame2 = nullptr;
    // Check1 … Check13, at index n - 1.
    std::array<QCheckBox *, 13> m_check{};
    QGroupBox *m_frame3 = nullptr;
    QPushButton *m_command1 = nullptr;
    QFrame *m_picture1 = nullptr;
    QLabel *m_label1 = nullptr;
    QScrollBar *m_hScroll1 = nullptr;
    QLabel *m_label2 = nullptr;
    QGroupBox *m_frame6 = nullptr;
    QRadioButton *m_optionRepet = nullptr;
    QRadioButton *m_optionLire = nullptr;
    QLineEdit *m_text1 = nullptr;
    QLabel *m_label3 = nullptr;
    QLabel *m_label4 = nullptr;
    QLabel *m_label5 = nullptr;
    QLabel *m_label6 = nullptr;
    QSlider *m_slider1 = nullptr;
    QSlider *m_slider2 = nullptr;
    QGroupBox *m_frame4 = nullptr;
    QPushButton *m_command2 = nullptr;
    QPushButton *m_command3 = nullptr;
};
