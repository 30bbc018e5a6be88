/*
 * The play-list window: a frameless, fixed-size panel with a skinned or hand-drawn title strip, a
 * list of entries and six buttons laid out at fixed coordinates. Each list item keeps its entry in
 * item data roles, except untitled entries, whose item text is their location. Opening a list
 * reads it through kinetrope::LireListe and replaces the items only when it holds a playable
 * entry, then hides this window and the main window and calls the play callback. Dragging the
 * title strip moves the window, by the platform's system move where it starts, and DockMainWindow
 * keeps the main window sitting on its top edge. Messages go to the report callback when set, else
 * to a warning box.
 */
#include "ui/frmplaylist.h"

#include "ui/droptarget.h"

#include "platform/commondialog.h"
#include "playlist/entries.h"
#include "playlist/playlistfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLinearGradient>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QWindow>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Height of the title strip; the frame starts 2 pixels below it, and the grip lines in drawnTitle
// run from y 6 to titleHeight - 7.
constexpr int titleHeight = 22;
constexpr int iconSide = 24;
// Side of each square button; the button row's top is buttonSide + 4 above the window's bottom
// edge.
constexpr int buttonSide = 28;

// The skin's colours.
const QColor panelTop(0x2c, 0x33, 0x42);
const QColor panelBottom(0x12, 0x15, 0x1c);
const QColor panelEdge(0x55, 0x60, 0x75);
const QColor panelText(0xc9, 0xd3, 0xe0);
const QColor listText(0, 255, 0);
const QColor listSelection(0, 100, 0);

std::filesystem::path fsPath(const QString &path)
{
    // Goes through Qt's local 8-bit file-name encoding, so the std::filesystem path holds the
    // bytes Qt itself would use for the file.
    return std::filesystem::path(QFile::encodeName(path).toStdString());
}

// Whether the list shows a title for the entry: a title of blanks would
// show as an empty line.
bool hasTitle(const kinetrope::PlayListEntry &entry)
{
    // Only spaces and tabs count as blank: "  " has no title, while any other character, even a
    // lone dot, makes one.
    return entry.title.find_first_not_of(" \t") != std::string::npos;
}

// The item of an entry. An entry without a title is an item of its location
// alone, as items were before lists had titles.
QListWidgetItem *makeItem(const kinetrope::PlayListEntry &entry)
{
    const QString location = QString::fromStdString(entry.location);
    // An untitled item sets no roles, so locationOf falls back to its text and entryOf yields an
    // empty title and length.
    if (!hasTitle(entry)) return new QListWidgetItem(location);
    const QString title = QString::fromStdString(entry.title);
    auto *item = new QListWidgetItem(title);
    item->setToolTip(location);
    // LocationRole is set only on titled items, whose text is the title rather than the location.
    item->setData(FrmPlayList::LocationRole, location);
    item->setData(FrmPlayList::TitleRole, title);
    item->setData(FrmPlayList::LengthRole, QString::fromStdString(entry.length));
    return item;
}

QString locationOf(const QListWidgetItem *item)
{
    const QVariant location = item->data(FrmPlayList::LocationRole);
    return location.isValid() ? location.toString() : item->text();
}

kinetrope::PlayListEntry entryOf(const QListWidgetItem *item)
{
    // Untitled items hold no TitleRole or LengthRole, so the invalid variants convert to empty
    // strings.
    return {locationOf(item).toStdString(), item->data(FrmPlayList::TitleRole).toString().toStdString(),
            item->data(FrmPlayList::LengthRole).toString().toStdString()};
}

// An SVG of the skin drawn at exactly `size` device-independent pixels, or a
// null pixmap when the skin has no such picture.
QPixmap skinPicture(const QString &resource, QSize size, qreal ratio)
{
    // The existence check keeps a missing resource from reaching the image reader; the caller then
    // draws its own picture.
    if (!QFile::exists(resource)) return {};
    QImageReader reader(resource);
    // The read is scaled to device pixels and the pixmap marked with the ratio: a 100×22 picture
    // at ratio 2 is read as 200×44 and still drawn at 100×22.
    reader.setScaledSize(size * ratio);
    const QImage image = reader.read();
    if (image.isNull()) return {};
    QPixmap pixmap = QPixmap::fromImage(image);
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

// The title bar drawn by hand: a dark bar with the window's name.
QPixmap drawnTitle(QSize size, qreal ratio)
{
    // Same scheme as skinPicture: the pixmap has device pixels, and the painter draws in
    // device-independent units.
    QPixmap pixmap(size * ratio);
    pixmap.setDevicePixelRatio(ratio);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect bar(QPoint(0, 0), size);
    QLinearGradient shade(0, 0, 0, size.height());
    shade.setColorAt(0, QColor(0x4a, 0x55, 0x6c));
    shade.setColorAt(0.5, QColor(0x2a, 0x31, 0x40));
    shade.setColorAt(1, QColor(0x16, 0x1a, 0x22));
    painter.fillRect(bar, shade);
    painter.setPen(QColor(0x7d, 0x8a, 0xa3));
    painter.drawLine(0, 0, size.width() - 1, 0);
    painter.setPen(Qt::black);
    painter.drawLine(0, size.height() - 1, size.width() - 1, size.height() - 1);

    // Grip lines at both ends show where the window is taken.
    painter.setPen(QColor(0x5d, 0x69, 0x80));
    // Three lines near each end at x 6, 9, 12 and width - 13, width - 10, width - 7; with a
    // 22-pixel strip they run from y 6 to 15.
    for (int x : {6, 9, 12, size.width() - 13, size.width() - 10, size.width() - 7})
        painter.drawLine(x, 6, x, size.height() - 7);

    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(12);
    painter.setFont(font);
    painter.setPen(QColor(0xdf, 0xe8, 0xf5));
    // The 22-pixel inset on each side keeps the name clear of the grip lines, whose outermost are
    // 12 pixels from either edge.
    painter.drawText(bar.adjusted(22, 0, -22, -1), Qt::AlignCenter, QStringLiteral("Liste de lecture"));
    return pixmap;
}

enum class Glyph { Open, Save, Up, Down, Delete, Close };

// The picture of a button when neither the skin nor the desktop theme has
// one, drawn on a 24-unit square.
QPixmap drawnIcon(Glyph glyph, int side)
{
    QPixmap pixmap(side, side);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    // Glyph coordinates are written for a 24-unit square; for side 48 this scale doubles each of
    // them.
    painter.scale(side / 24.0, side / 24.0);
    const QColor outline(0x0b, 0x0d, 0x12);
    painter.setPen(QPen(outline, 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));

    switch (glyph) {
    case Glyph::Open: {
        QPainterPath back;
        back.moveTo(2.5, 5);
        back.lineTo(9, 5);
        back.lineTo(11, 7.5);
        back.lineTo(20.5, 7.5);
        back.lineTo(20.5, 19.5);
        back.lineTo(2.5, 19.5);
        back.closeSubpath();
        painter.setBrush(QColor(0xc9, 0x9a, 0x2e));
        painter.drawPath(back);
        QPainterPath front;
        front.moveTo(5, 10.5);
        front.lineTo(22.5, 10.5);
        front.lineTo(20.5, 19.5);
        front.lineTo(2.5, 19.5);
        front.closeSubpath();
        painter.setBrush(QColor(0xf2, 0xc9, 0x5c));
        painter.drawPath(front);
        break;
    }
    case Glyph::Save:
        painter.setBrush(QColor(0x5b, 0x8d, 0xd6));
        painter.drawRoundedRect(QRectF(3.5, 3.5, 17, 17), 2, 2);
        painter.setBrush(QColor(0xe8, 0xee, 0xf6));
        painter.drawRect(QRectF(7, 3.5, 10, 6.5));
        painter.setBrush(QColor(0x2b, 0x3f, 0x63));
        painter.drawRect(QRectF(13, 4.8, 2.4, 4));
        painter.setBrush(QColor(0xe8, 0xee, 0xf6));
        painter.drawRect(QRectF(6.5, 13, 11, 7.5));
        break;
    case Glyph::Up:
    case Glyph::Down: {
        const bool up = glyph == Glyph::Up;
        // Down mirrors up: the up arrow has its tip at 4, barbs at 13 and tail at 20, the down
        // arrow tip 20, barbs 11, tail 4, so both span y 4 to 20.
        const qreal tip = up ? 4 : 20;
        const qreal base = up ? 13 : 11;
        const qreal tail = up ? 20 : 4;
        QPainterPath arrow;
        arrow.moveTo(12, tip);
        arrow.lineTo(20, base);
        arrow.lineTo(15.5, base);
        arrow.lineTo(15.5, tail);
        arrow.lineTo(8.5, tail);
        arrow.lineTo(8.5, base);
        arrow.lineTo(4, base);
        arrow.closeSubpath();
        painter.setBrush(QColor(0x4c, 0xd1, 0x5a));
        painter.drawPath(arrow);
        break;
    }
    case Glyph::Delete:
        painter.setBrush(QColor(0xe0, 0x5a, 0x4f));
        painter.drawRoundedRect(QRectF(9, 2.5, 6, 3), 1, 1);
        painter.drawRoundedRect(QRectF(4, 5, 16, 3), 1, 1);
        painter.drawRoundedRect(QRectF(6, 8, 12, 13.5), 1.5, 1.5);
        painter.setPen(QPen(QColor(0x7a, 0x22, 0x1c), 1.4, Qt::SolidLine, Qt::RoundCap));
        for (qreal x : {9.5, 12.0, 14.5})
            painter.drawLine(QPointF(x, 11), QPointF(x, 18.5));
        break;
    case Glyph::Close:
        // Wide dark strokes first, then narrower light strokes over the same lines, so the cross
        // shows a dark outline.
        painter.setPen(QPen(outline, 5, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        painter.setPen(QPen(QColor(0xdd, 0xe3, 0xea), 3, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(6, 6), QPointF(18, 18));
        painter.drawLine(QPointF(18, 6), QPointF(6, 18));
        break;
    }
    return pixmap;
}

// A button picture from the skin, else from the desktop theme, else drawn.
// A disabled button keeps the same picture: it only ignores clicks.
QIcon buttonIcon(const QString &resource, const char *themeName, Glyph glyph)
{
    QIcon source;
    // A resource path is used only when its file exists; a theme without the name leaves the icon
    // null and the drawn glyph takes over.
    if (QFile::exists(resource)) source = QIcon(resource);
    if (source.isNull()) source = QIcon::fromTheme(QLatin1String(themeName));
    QIcon icon;
    // Pixmaps at 24 and 48 pixels, each with its own fallback, so a source lacking one size still
    // gives both. The same pixmap goes in the Disabled mode, so Qt does not grey it.
    for (int side : {iconSide, 2 * iconSide}) {
        QPixmap pixmap = source.isNull() ? QPixmap() : source.pixmap(QSize(side, side), 1.0);
        if (pixmap.isNull()) pixmap = drawnIcon(glyph, side);
        icon.addPixmap(pixmap, QIcon::Normal);
        icon.addPixmap(pixmap, QIcon::Disabled);
    }
    return icon;
}

} // namespace

FrmPlayList::FrmPlayList(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint), m_dialog(new CommonDialog(this))
{
    setObjectName(QStringLiteral("frmPlayList"));
    setWindowTitle(QStringLiteral("Liste de lecture"));
    // Every child is placed at absolute coordinates derived from windowWidth and windowHeight, so
    // the size is fixed rather than left to a layout.
    setFixedSize(windowWidth, windowHeight);
    // Maps the skin's colours onto the palette roles that the group box, buttons and bevels draw
    // with.
    QPalette panel = palette();
    panel.setColor(QPalette::Window, panelBottom);
    panel.setColor(QPalette::WindowText, panelText);
    panel.setColor(QPalette::Button, panelTop);
    panel.setColor(QPalette::ButtonText, panelText);
    panel.setColor(QPalette::Light, panelEdge);
    panel.setColor(QPalette::Midlight, panelEdge);
    panel.setColor(QPalette::Mid, panelTop);
    panel.setColor(QPalette::Dark, panelBottom.darker(150));
    panel.setColor(QPalette::Shadow, Qt::black);
    setPalette(panel);

    buildControls();
}

FrmPlayList::~FrmPlayList() = default;

void FrmPlayList::buildControls()
{
    // The ratio is read once at build time; the title picture is rendered for it and not redrawn
    // if it changes later.
    const qreal ratio = devicePixelRatioF();

    m_title = new QLabel(this);
    m_title->setObjectName(QStringLiteral("imgPlayList"));
    m_title->setGeometry(0, 0, windowWidth, titleHeight);
    const QSize titleSize(windowWidth, titleHeight);
    QPixmap title = skinPicture(QStringLiteral(":/skin/playlist-title.svg"), titleSize, ratio);
    if (title.isNull()) title = drawnTitle(titleSize, ratio);
    m_title->setPixmap(title);
    // Routes the title label's mouse events to titleEvent, which drags the window.
    m_title->installEventFilter(this);

    auto *frame = new QGroupBox(QStringLiteral("Liste"), this);
    frame->setObjectName(QStringLiteral("Frame1"));
    // The frame runs from 4 pixels in on each side and from 2 pixels under the title, 172 pixels
    // tall, above the button row.
    frame->setGeometry(4, titleHeight + 2, windowWidth - 8, 172);
    auto *frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(6, 4, 6, 6);

    m_list = new QListWidget(frame);
    m_list->setObjectName(QStringLiteral("LstPlay"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    // Row order is play order: sorting stays off so that MovePLe's reordering and the indices
    // given to callers hold.
    m_list->setSortingEnabled(false);
    m_list->setUniformItemSizes(true);
    QPalette colours = m_list->palette();
    colours.setColor(QPalette::Base, Qt::black);
    colours.setColor(QPalette::Text, listText);
    colours.setColor(QPalette::Highlight, listSelection);
    colours.setColor(QPalette::HighlightedText, Qt::white);
    m_list->setPalette(colours);
    frameLayout->addWidget(m_list);
    // A double-click makes the item the only selection and then asks the player, if a callback is
    // set, to play it.
    connect(m_list, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem *item) {
        select(m_list->row(item));
        if (m_playSelected) m_playSelected();
    });

    // The row's top sits buttonSide + 4 = 32 pixels above the bottom edge.
    const int row = windowHeight - buttonSide - 4;
    const auto makeButton = [this, row](const char *name, const QString &tip, int x, const QIcon &icon) {
        auto *button = new QToolButton(this);
        button->setObjectName(QLatin1String(name));
        button->setToolTip(tip);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonIconOnly);
        button->setIcon(icon);
        button->setIconSize(QSize(iconSide, iconSide));
        button->setFocusPolicy(Qt::NoFocus);
        button->setGeometry(x, row, buttonSide, buttonSide);
        return button;
    };
    // Centres up, down and delete: three 28-pixel buttons with two 2-pixel gaps are 88 pixels
    // wide, so middle = (windowWidth - 88) / 2.
    const int middle = (windowWidth - 3 * buttonSide - 4) / 2;
    m_open = makeButton("ImgOuvrir", QStringLiteral("Ouvrir un fichier liste M3U"), 8,
                        buttonIcon(QStringLiteral(":/skin/pl-open.svg"), "document-open", Glyph::Open));
    m_save = makeButton("Image1", QStringLiteral("Enregistrer la liste"), 8 + buttonSide + 2,
                        buttonIcon(QStringLiteral(":/skin/pl-save.svg"), "document-save", Glyph::Save));
    m_up = makeButton("ImgUP", QStringLiteral("Déplacer vers le haut"), middle,
                      buttonIcon(QStringLiteral(":/skin/pl-up.svg"), "go-up", Glyph::Up));
    m_down = makeButton("ImgDW", QStringLiteral("Déplacer vers le bas"), middle + buttonSide + 2,
                        buttonIcon(QStringLiteral(":/skin/pl-down.svg"), "go-down", Glyph::Down));
    m_delete =
        makeButton("ImgDEL", QStringLiteral("Supprimer l'entrée sélectionnée"), middle + 2 * (buttonSide + 2),
                   buttonIcon(QStringLiteral(":/skin/pl-delete.svg"), "edit-delete", Glyph::Delete));
    // Right-aligned 8 pixels from the edge; its click only hides the window, leaving the list as
    // it is.
    m_exit = makeButton("imgExit", QStringLiteral("::- Close -::"), windowWidth - 8 - buttonSide,
                        buttonIcon(QStringLiteral(":/skin/pl-close.svg"), "window-close", Glyph::Close));

    connect(m_open, &QToolButton::clicked, this, &FrmPlayList::OuvrirListe);
    connect(m_save, &QToolButton::clicked, this, &FrmPlayList::EnregistrerListe);
    connect(m_up, &QToolButton::clicked, this, [this] { MovePLe(-1); });
    connect(m_down, &QToolButton::clicked, this, [this] { MovePLe(+1); });
    connect(m_delete, &QToolButton::clicked, this, &FrmPlayList::DeleteSelected);
    connect(m_exit, &QToolButton::clicked, this, &QWidget::hide);
}

// Locations in row order; untitled items give their text.
QStringList FrmPlayList::entries() const
{
    QStringList locations;
    const int n = m_list->count();
    locations.reserve(n);
    for (int i = 0; i < n; ++i)
        locations << locationOf(m_list->item(i));
    return locations;
}

std::vector<kinetrope::PlayListEntry> FrmPlayList::playListEntries() const
{
    std::vector<kinetrope::PlayListEntry> all;
    const int n = m_list->count();
    all.reserve(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        all.push_back(entryOf(m_list->item(i)));
    return all;
}

int FrmPlayList::count() const
{
    return m_list->count();
}

int FrmPlayList::selectedIndex() const
{
    // The current row counts only while it is selected: a Ctrl+click that
    // takes the selection away leaves nothing selected.
    const int row = m_list->currentRow();
    // The list can keep a current row that is no longer selected, so both conditions are needed
    // before a row is reported.
    return row >= 0 && m_list->item(row)->isSelected() ? row : -1;
}

void FrmPlayList::select(int index)
{
    // Any out-of-range index, -1 included, clears the selection; the current row may remain, but
    // selectedIndex then reports -1.
    if (index < 0 || index >= m_list->count()) {
        m_list->selectionModel()->clear();
        return;
    }
    // ClearAndSelect makes the row current and the only selected one, which selectedIndex
    // requires.
    m_list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    m_list->scrollToItem(m_list->item(index));
}

int FrmPlayList::appendEntry(const kinetrope::PlayListEntry &entry)
{
    // Appending leaves the selection alone; the returned row is the new last one.
    m_list->addItem(makeItem(entry));
    SetUpDn();
    return m_list->count() - 1;
}

int FrmPlayList::appendEntry(const QString &location)
{
    // Empty title and length make this an untitled item whose text is the location.
    return appendEntry(kinetrope::PlayListEntry{location.toStdString(), {}, {}});
}

void FrmPlayList::replaceEntry(int index, const std::vector<kinetrope::PlayListEntry> &entries)
{
    // An out-of-range index changes nothing. The item is taken out and the entries go in at its
    // row: row 2 replaced by three entries occupies rows 2 to 4 and later rows move down by two;
    // an empty vector just removes it.
    if (index < 0 || index >= m_list->count()) return;
    delete m_list->takeItem(index);
    insertEntries(index, entries);
    SetUpDn();
}

void FrmPlayList::replaceEntry(int index, const std::vector<kinetrope::PlayListEntry> &entries,
                               const QStringList &via)
{
    if (index < 0 || index >= m_list->count()) return;
    replaceEntry(index, entries);
    // Tags each row the replacement inserted with the list it came through; the count bound holds
    // when the vector was empty.
    for (int row = index; row < index + static_cast<int>(entries.size()) && row < m_list->count(); ++row)
        m_list->item(row)->setData(ViaRole, via);
}

QStringList FrmPlayList::viaOf(int index) const
{
    // QListWidget::item returns null for an out-of-range row, which gives an empty list here.
    const QListWidgetItem *item = m_list->item(index);
    return item ? item->data(ViaRole).toStringList() : QStringList();
}

void FrmPlayList::insertEntries(int row, const std::vector<kinetrope::PlayListEntry> &entries)
{
    // Incrementing the row after each insertion keeps the entries in their given order.
    for (const kinetrope::PlayListEntry &entry : entries)
        m_list->insertItem(row++, makeItem(entry));
}

void FrmPlayList::setEntries(const std::vector<kinetrope::PlayListEntry> &entries)
{
    // clear deletes the old items.
    m_list->clear();
    insertEntries(0, entries);
    m_list->selectionModel()->clear();
    // Up and down follow every change of the list, not only deletions: a
    // list loaded after the last one was emptied can be reordered.
    SetUpDn();
}

void FrmPlayList::setEntries(const QStringList &locations)
{
    m_list->clear();
    // Plain items of the locations, untitled, with no roles set.
    m_list->addItems(locations);
    m_list->selectionModel()->clear();
    SetUpDn();
}

QString FrmPlayList::selectedText() const
{
    const int row = selectedIndex();
    return row >= 0 ? locationOf(m_list->item(row)) : QString();
}

QString FrmPlayList::selectedTitle() const
{
    const int row = selectedIndex();
    // Untitled items carry no TitleRole, so they give an empty string.
    return row >= 0 ? m_list->item(row)->data(TitleRole).toString() : QString();
}

void FrmPlayList::OuvrirListe()
{
    CommonDialog &dialog = *m_dialog;
    dialog.setCancelError(true);
    dialog.setInitDir(QString());
    dialog.setDialogTitle(QStringLiteral("Charger une liste MP3"));
    dialog.setFlags(CommonDialog::HideReadOnly);
    dialog.setFilter(
        QStringLiteral("Liste de piste MP3(*.M3U)|*.M3U|Liste M3U8 (*.M3U8)|*.M3U8|Liste PLS (*.PLS)|*.PLS"));
    dialog.setFilterIndex(1);
    // Returns without reading when ShowOpen reports false.
    if (!dialog.ShowOpen()) return;
    // Lets the dialog's place be repainted before the list is read.
    QCoreApplication::processEvents();
    LireListe(dialog.FileName());
}

void FrmPlayList::EnregistrerListe()
{
    CommonDialog &dialog = *m_dialog;
    dialog.setCancelError(true);
    dialog.setInitDir(QString());
    dialog.setDialogTitle(QStringLiteral("Enregistrer la liste sous"));
    dialog.setFlags(CommonDialog::OverwritePrompt);
    dialog.setFilter(QStringLiteral("Liste de pistes MP3  (*.M3U)|*.M3U"));
    dialog.setFilterIndex(1);
    dialog.setFileName(QString());
    if (!dialog.ShowSave()) return;

    QString path = dialog.FileName();
    // Only a name with no extension gets one: "liste" and "liste." both become "liste.m3u"; a name
    // that already has an extension is kept as typed.
    if (QFileInfo(path).suffix().isEmpty()) {
        // A name typed without extension gets the list's; the dialog only
        // asked about the name as typed, so ask about this one.
        path += path.endsWith(QLatin1Char('.')) ? QStringLiteral("m3u") : QStringLiteral(".m3u");
        const QFileInfo target(path);
        // A directory of that name is not asked about; writing then goes ahead with the path as
        // built.
        if (target.exists() && !target.isDir()) {
            const auto answer = QMessageBox::question(
                this, QStringLiteral("Enregistrer la liste sous"),
                QStringLiteral("Le fichier «\u00A0%1\u00A0» existe déjà.\nVoulez-vous le remplacer\u00A0?")
                    .arg(target.fileName()),
                QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
            // No is the default button; only an explicit Yes goes on to write.
            if (answer != QMessageBox::Yes) return;
        }
    }

    // writeM3u reports failure by returning an error text; the entries are written with their
    // titles and lengths, in row order.
    if (const auto error = kinetrope::writeM3u(fsPath(path), playListEntries()))
        report(QString::fromStdString(*error));
}

bool FrmPlayList::LireListe(const QString &path)
{
    const kinetrope::PlayListRead read = kinetrope::LireListe(fsPath(path));
    // When the file could not be opened, its error is reported and the current list stays as it
    // was.
    if (!read.opened) {
        report(QString::fromStdString(read.error));
        return false;
    }
    // Each refused entry gets its own report; the rest of the read still goes on.
    for (const std::string &refusal : read.refusals)
        report(QStringLiteral("Entrée refusée\u00A0: %1").arg(QString::fromStdString(refusal)));
    const QString name = QFileInfo(path).fileName();
    if (!kinetrope::hasPlayableEntry(read.entries)) {
        // Nothing to play: the list the user had is worth more than none.
        report(QStringLiteral("La liste «\u00A0%1\u00A0» ne contient aucune entrée lisible.").arg(name));
        return false;
    }
    setEntries(read.entries);
    // After setEntries, count() is the number of entries kept, shown with French digit grouping.
    if (read.truncated) {
        report(
            QStringLiteral("La liste «\u00A0%1\u00A0» est trop longue\u00A0: seules ses %2 premières entrées "
                           "ont été lues.")
                .arg(name, QLocale(QLocale::French).toString(count())));
    }

    // The first entry is selected before the windows hide, so the play callback called last starts
    // from it.
    select(0);
    hide();
    // The main window goes the way the player hides it (minimised where
    // there is no notification area to bring it back from).
    if (m_hideMainWindow)
        m_hideMainWindow();
    else if (m_mainWindow)
        m_mainWindow->showMinimized();
    if (m_playSelected) m_playSelected();
    return true;
}

void FrmPlayList::MovePLe(int direction)
{
    const int from = selectedIndex();
    // Nothing moves without a selection or past either end; up and down stay enabled in those
    // cases, and this is where they are ignored.
    if (from < 0) return;
    const int to = from + direction;
    if (to < 0 || to >= m_list->count()) return;
    // The whole item moves: its title, location, length and tooltip.
    m_list->insertItem(to, m_list->takeItem(from));
    select(to);
}

void FrmPlayList::SetUpDn()
{
    // Up and down depend only on the list having items, not on a selection; delete stays enabled,
    // and DeleteSelected ignores a click with nothing selected.
    const bool any = m_list->count() > 0;
    m_up->setEnabled(any);
    m_down->setEnabled(any);
    m_delete->setEnabled(true);
}

void FrmPlayList::DeleteSelected()
{
    int index = selectedIndex();
    if (index >= 0) {
        delete m_list->takeItem(index);
        // Deleting the last row moves the selection to the new last row; deleting the only item
        // gives -1, which select turns into no selection.
        if (index > m_list->count() - 1) index = m_list->count() - 1;
        select(index);
    }
    SetUpDn();
}

void FrmPlayList::DockMainWindow()
{
    if (!m_mainWindow) return;
    // Frame positions and heights on both, so that a decorated main window
    // sits with its frame on this window's top edge.
    m_mainWindow->move(x(), y() - m_mainWindow->frameGeometry().height());
}

void FrmPlayList::report(const QString &text)
{
    if (m_report)
        m_report(text);
    else
        QMessageBox::warning(this, QStringLiteral("Liste de lecture"), text);
}

bool FrmPlayList::eventFilter(QObject *watched, QEvent *event)
{
    // Only the title label is filtered here; other watched objects go to the base class.
    if (watched == m_title) return titleEvent(event);
    return QWidget::eventFilter(watched, event);
}

bool FrmPlayList::titleEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Other buttons are not taken, so the label gets them as usual.
        if (mouse->button() != Qt::LeftButton) return false;
        m_dragging = true;
        m_dragStartMouse = mouse->globalPosition().toPoint();
        m_dragStartWindow = pos();
        QWindow *handle = windowHandle();
        // When the platform accepts a system move it moves the window itself, and moveEvent docks
        // the main window; otherwise MouseMove moves it by hand.
        m_systemMove = handle && handle->startSystemMove();
        return true;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // With the left button no longer down, the drag ends here without moving.
        if (!(mouse->buttons() & Qt::LeftButton)) {
            // The button was let go where this window did not see it.
            m_dragging = false;
            m_systemMove = false;
            return false;
        }
        if (m_dragging && !m_systemMove) {
            // The window's position at the press plus the mouse's offset since: pressed at (500,
            // 300) with the window at (100, 50), a mouse at (520, 310) puts it at (120, 60).
            move(m_dragStartWindow + (mouse->globalPosition().toPoint() - m_dragStartMouse));
            DockMainWindow();
        }
        return true;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton) return false;
        m_dragging = false;
        m_systemMove = false;
        // A last dock on release places the main window against the final position.
        DockMainWindow();
        return true;
    }
    default:
        return false;
    }
}

void FrmPlayList::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // The system moves the window by itself: the main window follows each step.
    if (m_dragging) DockMainWindow();
}

void FrmPlayList::setDropHandler(std::function<void(const QList<QUrl> &)> onDrop)
{
    // The same handler as the player's other windows; the list's viewport
    // takes drops of its own, so it gets it too.
    DropTarget::install(this, std::move(onDrop), m_list->viewport());
}

void FrmPlayList::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // A vertical gradient from panelTop to panelBottom fills the whole window behind the children.
    QLinearGradient shade(0, 0, 0, height());
    shade.setColorAt(0, panelTop);
    shade.setColorAt(1, panelBottom);
    painter.fillRect(rect(), shade);
    // A raised edge, and a groove above the buttons.
    painter.setPen(panelEdge);
    painter.drawLine(0, 0, 0, height() - 1);
    painter.drawLine(width() - 1, 0, width() - 1, height() - 1);
    painter.setPen(Qt::black);
    painter.drawLine(0, height() - 1, width() - 1, height() - 1);
    // The groove is 3 pixels above the button row's top (height - buttonSide - 4): a black line
    // with an edge-coloured line under it.
    const int groove = height() - buttonSide - 7;
    painter.drawLine(6, groove, width() - 7, groove);
    painter.setPen(panelEdge);
    painter.drawLine(6, groove + 1, width() - 7, groove + 1);
}
