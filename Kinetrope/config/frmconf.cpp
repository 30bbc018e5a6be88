/*
 * Builds the configuration window: it keeps the options it edits, the function that gives the
 * video window and the options file's path, and creates its CommonDialog as a child.
 */
#include "frmconf.h"

#include "commondialog.h"

// Being written: the window's controls and rules.
FrmConf::FrmConf(kinetrope::PlayerOptions &options, std::function<VideoControls &()> video,
                 std::filesystem::path configPath, QWidget *parent)
    : QWidget(parent), m_options(options), m_video(std::move(video)), m_configPath(std::move(configPath)),
      m_dialog(new CommonDialog(this))
{
}
FrmConf::~FrmConf() = default;
void FrmConf::Apply() {}
void FrmConf::buildControls() {}
void FrmConf::loadFromOptions() {}
