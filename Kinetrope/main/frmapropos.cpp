#include "frmapropos.h"

// Being written.
FrmApropos::FrmApropos(std::function<void()> showHelp, QWidget *parent) : QWidget(parent), m_showHelp(std::move(showHelp)) {}
