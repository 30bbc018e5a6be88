/*
 * Hosts the player control in a resizable window, with a 20-slot toolbar above it built from
 * kButtons. Each activation runs Activate, which resizes the window to the last kept size and
 * pushes the options in m_state into the player and into the pressed state of the buttons. Toolbar
 * clicks go through onToolbarButton to calls on the player, to a few option fields, or to signals.
 * When the player enters or leaves full screen, the toolbar and the player's geometry follow.
 * Closing stops the player, keeps the window size in twips in m_state, and destroys the window.
 */
#include "ui/frmmovie.h"

#include "ui/droptarget.h"

#include "platform/engine/mp.h"
#include "ui/skinresources.h"
#include "widgets/windowfont.h"

#include <QAction>
#include <QActionGroup>
#include <QCloseEvent>
#include <QIcon>
#include <QPalette>
#include <QStyle>
#include <QToolBar>

namespace {

// The toolbar's height in twips; layoutVertical converts it for each layout.
constexpr int toolbarTwips = 420;

struct ButtonRow {
    // The button's number, from 1 to 20: its slot in m_buttons, the suffix of its object name, and
    // the case it reaches in onToolbarButton.
    int index;
    enum Style { Plain, Separator, Group, Check } style;
    const char *toolTip;
    const char *themeIcon;
    const char *skinIcon;
};

// The group rows 5 to 9 stand for display sizes 0 to 4, because onToolbarButton uses index - 5.
constexpr ButtonRow kButtons[] = {
    {1, ButtonRow::Plain, "Lecture", "media-playback-start", "tb-play"},
    {2, ButtonRow::Plain, "Pause", "media-playback-pause", "tb-pause"},
    {3, ButtonRow::Plain, "Fermer", "media-playback-stop", "tb-close"},
    {4, ButtonRow::Separator, "", "", ""},
    {5, ButtonRow::Group, "Echelle 100%", "zoom-original", "tb-scale100"},
    {6, ButtonRow::Group, "Echelle 50%", "zoom-out", "tb-scale50"},
    {7, ButtonRow::Group, "Echelle 200%", "zoom-in", "tb-scale200"},
    {8, ButtonRow::Group, "Plein ecran", "view-fullscreen", "tb-fullscreen"},
    {9, ButtonRow::Group, "Echelle personalisée", "zoom-fit-best", "tb-scalecustom"},
    {10, ButtonRow::Separator, "", "", ""},
    {11, ButtonRow::Check, "Boutons de commande", "", "tb-controls"},
    {12, ButtonRow::Check, "Contrôle du son", "audio-volume-high", "tb-sound"},
    {13, ButtonRow::Check, "Afficher la barre de défilement", "", "tb-tracker"},
    {14, ButtonRow::Check, "Fenêtre de Titres", "", "tb-titles"},
    {15, ButtonRow::Check, "Barre d'état", "", "tb-statusbar"},
    {16, ButtonRow::Separator, "", "", ""},
    {17, ButtonRow::Plain, "Configuration du lecteur", "preferences-system", "tb-config"},
    {18, ButtonRow::Plain, "Fermer et quitter Kinetrope", "application-exit", "tb-quit"},
    {19, ButtonRow::Plain, "A propos", "help-about", "tb-about"},
    {20, ButtonRow::Plain, "Aide", "help-contents", "tb-help"},
};

// The desktop's icon when its theme has one, else the player's own.
QIcon buttonIcon(const ButtonRow &row)
{
    const QIcon own(QStringLiteral(":/skin/%1.svg").arg(QLatin1String(row.skinIcon)));
    // An empty theme name means the player's own icon. Otherwise the theme's icon is used, with
    // the player's own as the fallback.
    if (*row.themeIcon) return QIcon::fromTheme(QLatin1String(row.themeIcon), own);
    return own;
}

} // namespace

FrmMovie::FrmMovie(VideoWindowState state, QWidget *parent) : QWidget(parent, Qt::Window), m_state(state)
{
    registerSkinResources();
    setObjectName(QStringLiteral("frmMovie"));
    // Closing destroys the window, and the player control with it, since the player is its child.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Kinetrope"));
    setWindowIcon(QIcon(QStringLiteral(":/skin/kinetrope.svg")));
    QPalette dark = palette();
    dark.setColor(QPalette::Window, QColor(16, 18, 22));
    dark.setColor(QPalette::WindowText, QColor(200, 210, 215));
    setPalette(dark);
    setAutoFillBackground(true);
    resize(twips(designWidth), twips(designHeight));

    m_player = new Mp(this);
    m_player->setObjectName(QStringLiteral("Mp"));
    connect(m_player, &Mp::EndOfStream, this, &FrmMovie::EndOfStream);
    // Connected before buildToolbar runs, so any change of full screen reaches
    // onFullScreenChanged.
    connect(m_player, &Mp::fullScreenChanged, this, &FrmMovie::onFullScreenChanged);
    buildToolbar();

    // The load step.
    m_toolbar->setVisible(m_state.options.showToolbar != 0);
    layoutVertical();
    setFitToScreen(m_state.options.fitToScreen != 0);
}

FrmMovie::~FrmMovie() = default;

void FrmMovie::buildToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("Toolbar1"));
    m_toolbar->setIconSize(QSize(16, 16));
    m_toolbar->setMovable(false);
    m_toolbar->setFloatable(false);
    m_toolbar->setAutoFillBackground(true);
    // The standard palette keeps the toolbar from inheriting the window's dark one.
    m_toolbar->setPalette(QWidget::style()->standardPalette());
    m_sizes = new QActionGroup(this);
    // An exclusive group: checking one size unchecks the other four.
    m_sizes->setExclusive(true);
    for (const ButtonRow &row : kButtons) {
        QAction *action = nullptr;
        if (row.style == ButtonRow::Separator) {
            action = m_toolbar->addSeparator();
        } else {
            action = m_toolbar->addAction(buttonIcon(row), QString::fromUtf8(row.toolTip));
            action->setToolTip(QString::fromUtf8(row.toolTip));
            if (row.style == ButtonRow::Group) {
                action->setCheckable(true);
                m_sizes->addAction(action);
            } else if (row.style == ButtonRow::Check) {
                action->setCheckable(true);
                action->setChecked(true); // pressed in the design
            }
            const int index = row.index;
            // The index is captured by value, so each action reports its own number.
            connect(action, &QAction::triggered, this, [this, index] { onToolbarButton(index); });
        }
        action->setObjectName(QStringLiteral("Button%1").arg(row.index));
        // Separators are stored too, so every slot from 1 to 20 holds an action.
        m_buttons[row.index] = action;
    }
}

QAction *FrmMovie::toolbarButton(int index) const
{
    // Any index outside 1 to 20 gives null, which every caller checks.
    return index >= 1 && index <= 20 ? m_buttons[index] : nullptr;
}

void FrmMovie::setToolbarButtonPressed(int index, bool pressed)
{
    // Plain buttons and separators are not checkable, so this call leaves them alone.
    if (QAction *action = toolbarButton(index); action && action->isCheckable()) action->setChecked(pressed);
}

bool FrmMovie::isToolbarButtonPressed(int index) const
{
    const QAction *action = toolbarButton(index);
    return action && action->isChecked();
}

void FrmMovie::setToolbarVisible(bool visible)
{
    // While in full screen the toolbar stays hidden, whatever is asked.
    m_toolbar->setVisible(visible && !m_fullScreen);
}

bool FrmMovie::isToolbarVisible() const
{
    // isHidden reports the toolbar's own hidden flag, so the answer is already right before the
    // window itself is shown; layoutVertical tests it the same way.
    return !m_toolbar->isHidden();
}

void FrmMovie::layoutVertical()
{
    if (m_fullScreen) {
        m_player->setGeometry(rect());
        return;
    }
    // The toolbar on top when shown, 420 twips high; the control fills the
    // rest of the client area, edge to edge (the window's frame is not in
    // its size here, so nothing is taken off for it).
    int top = 0;
    if (!m_toolbar->isHidden()) {
        m_toolbar->setGeometry(0, 0, width(), twips(toolbarTwips));
        top = m_toolbar->height();
    } else {
        m_toolbar->setGeometry(0, 0, width(), 0);
    }
    // The std::max keeps the player's height at zero, never negative, when the window is shorter
    // than the toolbar.
    m_player->setGeometry(0, top, width(), std::max(height() - top, 0));
}

void FrmMovie::setFitToScreen(bool maximized)
{
    const Qt::WindowStates state = windowState();
    // Only the maximised bit is toggled; the other state bits are kept.
    setWindowState(maximized ? (state | Qt::WindowMaximized) : (state & ~Qt::WindowMaximized));
}

void FrmMovie::Activate()
{
    const kinetrope::PlayerOptions &o = m_state.options;
    // The kept size is applied only to a normal window, and only when both of its dimensions are
    // positive. Both are in twips.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen)) && m_state.videoWidth > 0 &&
        m_state.videoHeight > 0)
        resize(twips(m_state.videoWidth), twips(m_state.videoHeight));
    setToolbarVisible(o.showToolbar != 0);
    layoutVertical();
    m_player->setDisplaySize(o.displaySize);
    // Sizes 0 to 4 map to buttons 5 to 9. Size 2, for example, presses Button7 ("Echelle 200%"),
    // and the group releases the other sizes.
    setToolbarButtonPressed(o.displaySize + 5, true);
    m_player->setShowControls(o.showControls != 0);
    setToolbarButtonPressed(11, o.showControls != 0);
    m_player->setShowAudioControls(o.showVolume != 0);
    setToolbarButtonPressed(12, o.showVolume != 0);
    m_player->setShowTracker(o.showTracker != 0);
    setToolbarButtonPressed(13, o.showTracker != 0);
    m_player->setShowDisplay(o.showTitles != 0);
    setToolbarButtonPressed(14, o.showTitles != 0);
    m_player->setShowStatusBar(o.showStatusBar != 0);
    setToolbarButtonPressed(15, o.showStatusBar != 0);
    m_player->setEnableFullScreenControls(o.fullScreenControls != 0);
    m_player->setAutoRewind(o.autoRewind != 0);
    m_player->setAutoStart(o.autoStart != 0);
    m_player->setMute(o.muteAtStart != 0);
    m_player->setPlayCount(o.playCount);
    m_player->setVideoBorderColor(o.borderColour);
    m_player->setVideoBorderWidth(o.borderSize);
    m_player->setVolume(o.volume);
    // A session mute or volume, when one is given and holds a value, overrides the option applied
    // just above.
    if (m_state.sessionMute && *m_state.sessionMute) m_player->setMute(**m_state.sessionMute);
    if (m_state.sessionVolume && *m_state.sessionVolume) m_player->setVolume(**m_state.sessionVolume);
    m_player->setBalance(o.balance);
    setFitToScreen(o.fitToScreen != 0);
}

void FrmMovie::clickToolbarButton(int index)
{
    // trigger() also flips a checkable action before it fires, so a click made in code acts
    // exactly like a real one.
    if (QAction *action = toolbarButton(index); action && !action->isSeparator()) action->trigger();
}

void FrmMovie::onToolbarButton(int index)
{
    kinetrope::PlayerOptions &o = m_state.options;
    switch (index) {
    case 1:
        m_player->Play();
        break;
    case 2:
        m_player->Pause();
        break;
    case 3:
        m_player->Stop();
        // Because of WA_DeleteOnClose, this close also destroys the window.
        close();
        break;
    case 5:
    case 6:
    case 7:
    case 8:
    case 9:
        // The chosen size goes into the options as well, so the next activation restores it.
        o.displaySize = static_cast<std::int16_t>(index - 5);
        m_player->setDisplaySize(index - 5);
        break;
    case 11:
        // Buttons 11 to 14 flip only the player's current setting. Button 15 also flips
        // showStatusBar in the options.
        m_player->setShowControls(!m_player->ShowControls());
        break;
    case 12:
        m_player->setShowAudioControls(!m_player->ShowAudioControls());
        break;
    case 13:
        m_player->setShowTracker(!m_player->ShowTracker());
        break;
    case 14:
        m_player->setShowDisplay(!m_player->ShowDisplay());
        break;
    case 15:
        m_player->setShowStatusBar(!m_player->ShowStatusBar());
        o.showStatusBar = o.showStatusBar ? 0 : 1;
        break;
    case 17:
        emit configurationRequested();
        break;
    case 18:
        emit quitRequested();
        break;
    case 19:
        emit aboutRequested();
        break;
    case 20:
        emit helpRequested();
        break;
    default:
        break;
    }
}

void FrmMovie::onFullScreenChanged(bool fullScreen)
{
    m_fullScreen = fullScreen;
    if (fullScreen) {
        // The player covers the whole window while in full screen; layoutVertical gives it the
        // full rectangle.
        m_toolbar->hide();
    } else {
        // Left with Escape or a double click: the size the control went
        // back to is the one kept, or the next activation would go full
        // screen again.
        m_state.options.displaySize = static_cast<std::int16_t>(m_player->DisplaySize());
        setToolbarButtonPressed(m_player->DisplaySize() + 5, true);
        // On the way out, the toolbar comes back only if the options ask for it.
        m_toolbar->setVisible(m_state.options.showToolbar != 0);
    }
    layoutVertical();
}

void FrmMovie::setDropHandler(std::function<void(const QList<QUrl> &)> onDrop)
{
    DropTarget::install(this, std::move(onDrop));
}

bool FrmMovie::event(QEvent *event)
{
    // The options are applied again on each activation, so changes made while the window was
    // inactive take effect when it comes back to the front.
    if (event->type() == QEvent::WindowActivate) Activate();
    return QWidget::event(event);
}

void FrmMovie::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutVertical();
}

void FrmMovie::closeEvent(QCloseEvent *event)
{
    m_player->Stop();
    // A maximised or full-screen size is not kept; the size of a normal window is stored in twips
    // for the next Activate.
    if (!(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        m_state.videoWidth = pixelsToTwips(width());
        m_state.videoHeight = pixelsToTwips(height());
    }
    QWidget::closeEvent(event);
}
