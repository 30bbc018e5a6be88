/*
 * Builds the frameless main window and the widgets on its skin. The constructor sizes the window
 * from its design size in twips, places it, builds the controls and the popup menu, then clips the
 * window to the skin's rounded outline. Each HotSpot emits clicked, which FrmMain either forwards
 * as one of its own signals or handles itself (mode changes, tray, play list). The play list
 * window is reached only through the callback set with setPlayList, and DockPlayList puts it back
 * under the window after presses, releases, moves, activations and restores. Presses on the skin
 * picture drag the window through the event filter.
 */
#include "ui/frmmain.h"

#include "ui/droptarget.h"

#include "ui/skinresources.h"
#include "widgets/windowfont.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QSvgRenderer>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWindow>

namespace {

// An SVG picture at the given size, or nothing when it cannot be read.
QPixmap svgPixmap(const QString &resource, QSize size)
{
    QSvgRenderer renderer(resource);
    if (!renderer.isValid()) return {};
    // With no application object the ratio falls back to 1, so the picture is drawn at exactly the
    // requested size.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    // The pixmap holds size × ratio device pixels but reports the logical size: a 100×50 request
    // at ratio 2 gives 200×100 pixels that stay sharp on dense screens.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return pixmap;
}

// The file's name over the skin: its text stays the full path, and what
// does not fit is left out in the middle.
class CaptionLabel final : public QLabel {
  public:
    using QLabel::QLabel;
    // How wide the second line (the folder) may run: the time display
    // shares its row in the expanded skin.
    void setFolderWidth(int width)
    {
        m_folderWidth = width;
        update();
    }
    // Two lines of their own (a title, then where it plays from); an empty
    // first line goes back to splitting the text into name and folder.
    void setLines(const QString &first, const QString &second)
    {
        m_first = first;
        m_second = second;
        update();
    }
    // Where the folder line is drawn, in the label's coordinates.
    QRect folderRect() const
    {
        // The same 4-pixel side and 2-pixel top and bottom inset as paintEvent, so this rectangle
        // is exactly where the folder line is drawn: one font height below the top, and no wider
        // than m_folderWidth.
        const QRect area = contentsRect().adjusted(4, 2, -4, -2);
        const int line = QFontMetrics(font()).height();
        return QRect(area.left(), area.top() + line, std::min(area.width(), m_folderWidth), line);
    }

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setPen(palette().color(QPalette::WindowText));
        painter.setFont(font());
        const QRect area = contentsRect().adjusted(4, 2, -4, -2);
        const QFontMetrics metrics(font());
        const QString full = text();
        // Two lines: the file's name, then its folder; or a title, then its place.
        const int slash = full.lastIndexOf(QLatin1Char('/'));
        // Once setLines has given a first line, text() is ignored for drawing, although it still
        // decides what caption() returns.
        const bool titled = !m_first.isEmpty();
        const QString name = titled ? m_first : slash >= 0 ? full.mid(slash + 1) : full;
        const QString folder = titled ? m_second : slash > 0 ? full.left(slash) : QString();
        const int line = metrics.height();
        // The name is cut at its end and the folder in its middle, so both the drive or root and
        // the last folder stay readable.
        painter.drawText(QRect(area.left(), area.top(), area.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                         metrics.elidedText(name, Qt::ElideRight, area.width()));
        if (!folder.isEmpty()) {
            QColor dim = palette().color(QPalette::WindowText);
            // About two thirds opacity sets the folder line apart from the name above it.
            dim.setAlpha(170);
            painter.setPen(dim);
            const QRect place = folderRect();
            painter.drawText(place, Qt::AlignLeft | Qt::AlignVCenter,
                             metrics.elidedText(folder, Qt::ElideMiddle, place.width()));
        }
    }

  private:
    // Large enough that std::min in folderRect keeps the full area width until setFolderWidth
    // narrows it.
    int m_folderWidth = 1 << 20;
    QString m_first, m_second;
};

} // namespace

HotSpot::HotSpot(const QString &name, QRect place, const QString &toolTip, QWidget *parent) : QWidget(parent)
{
    setObjectName(name);
    setGeometry(place);
    setToolTip(toolTip);
    setCursor(Qt::PointingHandCursor);
}

void HotSpot::setPicture(const QString &resource)
{
    m_picture = resource;
    update();
}

void HotSpot::mousePressEvent(QMouseEvent *event)
{
    // Only a left press arms the click. Any other button clears the flag, so a later left release
    // does not count as a click.
    m_pressed = event->button() == Qt::LeftButton;
    update();
    // Accepting keeps the press from reaching the window behind the spot.
    event->accept();
}

void HotSpot::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs a left press on this spot and a left release still inside it, so dragging off
    // the spot before letting go cancels it.
    const bool click =
        m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    update();
    event->accept();
    // Emitted last, once the pressed look has been cleared.
    if (click) emit clicked();
}

void HotSpot::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (!m_picture.isEmpty()) {
        // The SVG is rendered again on each paint, stretched to the spot. An unreadable picture
        // draws nothing, which leaves the spot transparent over the button the skin draws.
        QSvgRenderer renderer(m_picture);
        if (renderer.isValid()) renderer.render(&painter, QRectF(rect()));
    }
    // A pressed button darkens a little, as a real one would.
    if (m_pressed) painter.fillRect(rect(), QColor(0, 0, 0, 70));
}

FrmMain::FrmMain(QWidget *parent) : QWidget(parent, Qt::Window | Qt::FramelessWindowHint)
{
    registerSkinResources();
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(QStringLiteral("Kinetrope"));
    setWindowIcon(QIcon(QStringLiteral(":/skin/kinetrope.svg")));
    // The size is fixed, so the mask built below always matches the window.
    setFixedSize(twips(designWidth), twips(designHeight));
    // The design place: centred, in the upper part of the screen.
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        // Horizontally centred, with the top edge one fifth of the way down the available area.
        // For an area of 1920×1080 at (0,0) and a 350-pixel-wide window, the window goes to (785,
        // 216).
        move(area.left() + (area.width() - width()) / 2, area.top() + area.height() / 5);
    }
    // The controls are built before the menu and the mask. setSkin, called from buildControls,
    // renders the picture at the size of m_imgMain.
    buildControls();
    buildMenu();
    // The skin's body has rounded corners: the window takes its shape.
    QPainterPath outline;
    outline.addRoundedRect(QRectF(0, 0, width(), height()), 9, 9);
    // Rounded corners with a 9-pixel radius, turned into a polygon. Pixels outside the corners are
    // no longer part of the window and receive no clicks.
    setMask(QRegion(outline.toFillPolygon().toPolygon()));

    // Both timers are only created and given a one-second interval here. The header hands them out
    // through timeTimer and sliderTimer.
    m_tCount = new QTimer(this);
    m_tCount->setObjectName(QStringLiteral("TCount"));
    m_tCount->setInterval(1000);
    m_tSlider = new QTimer(this);
    m_tSlider->setObjectName(QStringLiteral("TSlider"));
    m_tSlider->setInterval(1000);
}

FrmMain::~FrmMain() = default;

void FrmMain::buildControls()
{
    m_imgMain = new QLabel(this);
    m_imgMain->setObjectName(QStringLiteral("imgMain"));
    m_imgMain->setGeometry(twipsRect(0, 0, 5295, 1575));
    // Presses on the skin picture go through eventFilter, which drags the window and docks the
    // play list.
    m_imgMain->installEventFilter(this);
    // Called after setGeometry, because the skin picture is rendered at the label's size.
    setSkin(Skin::Design);

    m_lblCaption = new CaptionLabel(QStringLiteral("Kinetrope"), this);
    m_lblCaption->setObjectName(QStringLiteral("lblCaption"));
    m_lblCaption->setGeometry(twipsRect(600, 480, 3795, 555));
    QFont captionFont(QStringLiteral("DejaVu Sans"));
    captionFont.setPixelSize(11);
    captionFont.setBold(true);
    m_lblCaption->setFont(captionFont);
    QPalette captionColours = m_lblCaption->palette();
    captionColours.setColor(QPalette::WindowText, QColor(150, 230, 240));
    m_lblCaption->setPalette(captionColours);
    // Clicks pass through the caption to the skin picture beneath it, so the window can be dragged
    // by its text as well.
    m_lblCaption->setAttribute(Qt::WA_TransparentForMouseEvents);

    m_lblTime = new QLabel(QStringLiteral("00:00"), this);
    m_lblTime->setObjectName(QStringLiteral("lblTime"));
    m_lblTime->setGeometry(twipsRect(2280, 840, 525, 195));
    QFont timeFont(QStringLiteral("DejaVu Sans Mono"));
    timeFont.setPixelSize(10);
    m_lblTime->setFont(timeFont);
    QPalette timeColours = m_lblTime->palette();
    timeColours.setColor(QPalette::WindowText, QColor(255, 255, 0));
    m_lblTime->setPalette(timeColours);
    // "01:23 / 04:05" is wider than the label's design box: let it run on
    // to the right over the dark display, never cut.
    m_lblTime->setMinimumWidth(m_lblTime->width());
    // The width of "000:00 / 000:00" plus 2 pixels, so the widest time text fits on one line
    // without being cut.
    m_lblTime->resize(QFontMetrics(timeFont).horizontalAdvance(QStringLiteral("000:00 / 000:00")) + 2,
                      m_lblTime->height());
    m_lblTime->setAttribute(Qt::WA_TransparentForMouseEvents);
    // The folder line stops short of the time display beside it.
    static_cast<CaptionLabel *>(m_lblCaption)->setFolderWidth(m_lblTime->x() - m_lblCaption->x() - 4 - 6);

    m_imgSlider = new QLabel(this);
    m_imgSlider->setObjectName(QStringLiteral("imgSlider"));
    m_imgSlider->setGeometry(twipsRect(1320, 1200, 375, 255));
    m_imgSlider->setPixmap(svgPixmap(QStringLiteral(":/skin/slider.svg"), m_imgSlider->size()));
    m_imgSlider->setAttribute(Qt::WA_TransparentForMouseEvents);

    // spot is a reference to the member pointer itself, so the loop below assigns m_imgConf and
    // the other members directly.
    struct Spot {
        HotSpot *&spot;
        const char *name;
        QRect place;
        const char *toolTip;
    };
    const Spot spots[] = {
        {m_imgConf, "ImgConf", twipsRect(120, 360, 255, 735), "Configuration du lecteur"},
        {m_imgLock, "imgLock", twipsRect(120, 120, 255, 255), "Fermer le lecteur"},
        {m_imgUnLock, "imgUnLock", twipsRect(2040, 120, 615, 375), "Ouvrir le lecteur"},
        {m_imgMini, "imgMini", twipsRect(4660, 220, 155, 135), "Réduire"},
        {m_imgExit, "imgExit", twipsRect(4900, 220, 150, 150), "Quitter"},
        {m_imgInfo, "ImgInfo", twipsRect(4680, 1000, 345, 345), "A propos"},
        {m_imgPause, "ImgPause", twipsRect(960, 1200, 255, 255), "Pause"},
        {m_imgOpen, "imgOpen", twipsRect(240, 1200, 255, 255), "Ouvrir un fichier"},
        {m_imgPlay, "imgPlay", twipsRect(480, 1200, 255, 255), "Lecture"},
        {m_imgStop, "imgStop", twipsRect(720, 1200, 255, 255), "Arrêt"},
        {m_imgList, "imgList", twipsRect(4680, 480, 375, 495), "Afficher/Cacher la liste"},
    };
    for (const Spot &s : spots)
        s.spot = new HotSpot(QLatin1String(s.name), s.place, QString::fromUtf8(s.toolTip), this);
    // Only the info spot draws a picture of its own. The other spots stay transparent over buttons
    // the skin already draws.
    m_imgInfo->setPicture(QStringLiteral(":/skin/info.svg"));

    // Some spots only forward their click as a FrmMain signal. Lock, unlock, minimise and list
    // change the window here.
    connect(m_imgConf, &HotSpot::clicked, this, &FrmMain::configurationRequested);
    connect(m_imgLock, &HotSpot::clicked, this, &FrmMain::goCompact);
    connect(m_imgUnLock, &HotSpot::clicked, this, &FrmMain::goExpanded);
    connect(m_imgMini, &HotSpot::clicked, this, &FrmMain::hideToTray);
    connect(m_imgExit, &HotSpot::clicked, this, &FrmMain::quitRequested);
    connect(m_imgInfo, &HotSpot::clicked, this, &FrmMain::aboutRequested);
    connect(m_imgPause, &HotSpot::clicked, this, &FrmMain::pauseRequested);
    connect(m_imgOpen, &HotSpot::clicked, this, &FrmMain::openRequested);
    connect(m_imgPlay, &HotSpot::clicked, this, &FrmMain::playRequested);
    connect(m_imgStop, &HotSpot::clicked, this, &FrmMain::stopRequested);
    connect(m_imgList, &HotSpot::clicked, this, &FrmMain::togglePlayList);
}

void FrmMain::buildMenu()
{
    m_menu = new QMenu(QStringLiteral("&Fichier"), this);
    m_menu->setObjectName(QStringLiteral("Mnu_Fichier"));
    struct Item {
        const char *name;
        const char *caption;
        std::function<void()> action;
    };
    // An entry with no action becomes a separator, which still gets the entry's name as its object
    // name.
    const Item items[] = {
        {"Mnu_Afficher", "Afficher", [this] { restore(); }},
        {"Mnu_Masquer", "Masquer", [this] { hideWindows(); }},
        {"sep3", "-", {}},
        {"Mnu_Ouvrir", "Ouvrir", [this] { emit openRequested(); }},
        {"Mnu_OuvrirAdresse", "Ouvrir une adresse...", [this] { emit openAddressRequested(); }},
        {"sep4", "-", {}},
        {"Mnu_Lecture", "Lecture", [this] { emit playRequested(); }},
        {"Mnu_Pause", "Pause", [this] { emit pauseRequested(); }},
        {"Mnu_Stop", "Stop", [this] { emit stopRequested(); }},
        {"Mnu_Precedent", "Précédent", [this] { emit previousRequested(); }},
        {"Mnu_Suivant", "Suivant", [this] { emit nextRequested(); }},
        {"sep2", "-", {}},
        {"Mnu_Aide", "Aide", [this] { emit helpRequested(); }},
        {"Mnu_Config", "Configuration",
         [this] {
             // The window is brought back first, so the configuration can open over a window that
             // was hidden or minimised.
             restore();
             emit configurationRequested();
         }},
        {"Mnu_Apropos", "A Propos", [this] { emit aboutRequested(); }},
        {"sep", "-", {}},
        {"Mnu_Quitter", "Quitter", [this] { emit quitNowRequested(); }},
    };
    for (const Item &item : items) {
        QAction *action = nullptr;
        if (!item.action) {
            action = m_menu->addSeparator();
        } else {
            action = m_menu->addAction(QString::fromUtf8(item.caption));
            connect(action, &QAction::triggered, this, item.action);
        }
        action->setObjectName(QLatin1String(item.name));
    }
}

void FrmMain::setSkin(Skin skin)
{
    m_skin = skin;
    // Indexed by the enum's order (Design, Compact, Expanded), so reordering Skin changes which
    // picture each value loads.
    static const char *const names[] = {"main-design", "main-compact", "main-expanded"};
    const QString resource =
        QStringLiteral(":/skin/%1.svg").arg(QLatin1String(names[static_cast<int>(skin)]));
    QPixmap picture = svgPixmap(resource, m_imgMain->size());
    if (picture.isNull()) {
        // Without its pictures the window still shows a plain dark strip.
        picture = QPixmap(m_imgMain->size());
        picture.fill(QColor(28, 32, 38));
    }
    m_imgMain->setPixmap(picture);
}

void FrmMain::hideExpandedControls()
{
    for (QWidget *w : {static_cast<QWidget *>(m_imgOpen), static_cast<QWidget *>(m_imgPlay),
                       static_cast<QWidget *>(m_imgStop), static_cast<QWidget *>(m_imgLock),
                       static_cast<QWidget *>(m_lblCaption), static_cast<QWidget *>(m_lblTime),
                       static_cast<QWidget *>(m_imgList), static_cast<QWidget *>(m_imgSlider)})
        w->hide();
    // The skin picture and the unlock spot are left as they are; goCompact sets both.
    m_expanded = false;
}

void FrmMain::goExpanded()
{
    setSkin(Skin::Expanded);
    for (QWidget *w : {static_cast<QWidget *>(m_imgOpen), static_cast<QWidget *>(m_imgPlay),
                       static_cast<QWidget *>(m_imgStop), static_cast<QWidget *>(m_imgLock)})
        w->show();
    m_imgUnLock->hide();
    for (QWidget *w : {static_cast<QWidget *>(m_lblCaption), static_cast<QWidget *>(m_lblTime),
                       static_cast<QWidget *>(m_imgList), static_cast<QWidget *>(m_imgSlider)})
        w->show();
    m_expanded = true;
    // Turning expanded also shows the play list, docked under the window.
    setPlayListVisible(true);
}

void FrmMain::goCompact()
{
    setSkin(Skin::Compact);
    hideExpandedControls();
    m_imgUnLock->show();
    // Compact mode hides the play list along with the expanded controls.
    setPlayListVisible(false);
}

QWidget *FrmMain::playList() const
{
    // The callback may create the list on first use. Without a callback there is no list and
    // callers do nothing.
    return m_playList ? m_playList() : nullptr;
}

void FrmMain::setPlayListVisible(bool visible)
{
    if (QWidget *list = playList()) {
        // Docked before it is shown, so the list appears directly in place under the window.
        if (visible) DockPlayList();
        list->setVisible(visible);
    }
}

void FrmMain::togglePlayList()
{
    if (QWidget *list = playList()) setPlayListVisible(!list->isVisible());
}

void FrmMain::hideOrMinimise()
{
    // Hiding is chosen only when a tray icon was installed and the desktop offers a tray.
    if (hasTray())
        hide();
    else
        showMinimized(); // nothing would bring a hidden window back
}

void FrmMain::hideToTray()
{
    setPlayListVisible(false);
    hideOrMinimise();
}

void FrmMain::restore()
{
    // Only the minimised bit is cleared; any other window state is kept.
    setWindowState(windowState() & ~Qt::WindowMinimized);
    show();
    raise();
    activateWindow();
    DockPlayList();
}

void FrmMain::hideWindows()
{
    hideOrMinimise();
    setPlayListVisible(false);
}

void FrmMain::DockPlayList()
{
    // The list's top-left corner goes to the window's bottom-left corner: a window at (100,200)
    // that is 103 pixels high puts the list at (100,303).
    if (QWidget *list = playList()) list->move(x(), y() + height());
}

void FrmMain::setCaption(const QString &text)
{
    // Clearing the title lines makes paintEvent split the text back into a name and a folder.
    static_cast<CaptionLabel *>(m_lblCaption)->setLines({}, {});
    m_lblCaption->setText(text);
    m_lblCaption->setToolTip(text);
}

void FrmMain::setTitledCaption(const QString &title, const QString &location)
{
    if (title.isEmpty()) {
        setCaption(location);
        return;
    }
    static_cast<CaptionLabel *>(m_lblCaption)->setLines(title, location);
    // The label's text becomes the title, so caption() returns the title rather than the location.
    m_lblCaption->setText(title);
    m_lblCaption->setToolTip(title + QLatin1Char('\n') + location);
}

QRect FrmMain::captionFolderRect() const
{
    const QRect inLabel = static_cast<const CaptionLabel *>(m_lblCaption)->folderRect();
    // Moved by the label's position to go from the label's coordinates to the window's.
    return inLabel.translated(m_lblCaption->pos());
}

QString FrmMain::caption() const
{
    return m_lblCaption->text();
}

void FrmMain::setTimeText(const QString &text)
{
    m_lblTime->setText(text);
}

QString FrmMain::timeText() const
{
    return m_lblTime->text();
}

void FrmMain::setSliderLeft(int left)
{
    // The twips value is kept as given, so sliderLeft returns exactly what was set rather than a
    // value worked back from pixels. Only x moves; y stays as laid out.
    m_sliderTwips = left;
    m_imgSlider->move(twips(left), m_imgSlider->y());
}

int FrmMain::sliderLeft() const
{
    return m_sliderTwips;
}

void FrmMain::installTrayIcon(const QString &toolTip)
{
    // The icon is created once. Later calls only change its tooltip and show it again.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(windowIcon(), this);
        m_tray->setObjectName(QStringLiteral("TrayIcon"));
        connect(m_tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            onTrayActivated(static_cast<int>(reason));
        });
    }
    m_tray->setToolTip(toolTip);
    m_tray->show();
}

bool FrmMain::hasTray() const
{
    return m_tray && QSystemTrayIcon::isSystemTrayAvailable();
}

void FrmMain::onTrayActivated(int reason)
{
    switch (static_cast<QSystemTrayIcon::ActivationReason>(reason)) {
    case QSystemTrayIcon::Trigger:
    case QSystemTrayIcon::DoubleClick:
        restore();
        break;
    case QSystemTrayIcon::Context:
        // The window is activated before the menu pops up.
        activateWindow();
        m_menu->popup(QCursor::pos());
        break;
    default:
        break;
    }
    // Every activation, whatever its reason, ends by putting the play list back under the window.
    DockPlayList();
}

bool FrmMain::eventFilter(QObject *watched, QEvent *event)
{
    // Only the skin picture is handled here; every other watched object goes straight to the base
    // class.
    if (watched != m_imgMain) return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        DockPlayList();
        // Any other button falls through to the base handling, which leaves the right button free
        // for the context menu.
        if (press->button() != Qt::LeftButton) break;
        // The window manager moves the window; without one, follow the
        // mouse by hand.
        if (windowHandle() && windowHandle()->startSystemMove()) return true;
        m_dragging = true;
        // The press keeps the cursor's offset from the window's corner. A press at (500,300) on a
        // window at (400,250) gives (100,50); the cursor moving to (520,310) then puts the window
        // at (420,260).
        m_dragOffset = press->globalPosition().toPoint() - pos();
        return true;
    }
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        // Moves count only while a manual drag is under way and the left button is still held
        // down.
        if (m_dragging && (move->buttons() & Qt::LeftButton)) {
            this->move(move->globalPosition().toPoint() - m_dragOffset);
            return true;
        }
        break;
    }
    case QEvent::MouseButtonRelease:
        m_dragging = false;
        DockPlayList();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

bool FrmMain::event(QEvent *event)
{
    // Docking happens before the base handling of activation.
    if (event->type() == QEvent::WindowActivate) DockPlayList();
    return QWidget::event(event);
}

void FrmMain::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The list follows the window wherever it goes.
    DockPlayList();
}

void FrmMain::closeEvent(QCloseEvent *event)
{
    // No unloading signal is sent once setQuitting has been called, so a close from the menu's
    // "Quitter" saves nothing.
    if (!m_quitting) emit unloading();
    QWidget::closeEvent(event);
}

void FrmMain::contextMenuEvent(QContextMenuEvent *event)
{
    // The tray icon's menu, also on the skin: on a desktop without a
    // notification area it is the way to the player's commands.
    m_menu->popup(event->globalPos());
}

void FrmMain::setDropHandler(std::function<void(const QList<QUrl> &)> onDrop)
{
    // The callback is handed to DropTarget, installed on this window.
    DropTarget::install(this, std::move(onDrop));
}
