/*
 * The list window keeps its entries in a QListWidget: the count, the selection, appending and
 * replacing go straight to it, and its current row is the selected entry.
 */
#include "frmplaylist.h"

#include "commondialog.h"

#include <QListWidget>

// Being written: the window's controls and operations.
FrmPlayList::FrmPlayList(QWidget *parent) : QWidget(parent), m_dialog(new CommonDialog(this)), m_list(new QListWidget(this)) {}
FrmPlayList::~FrmPlayList() = default;
QStringList FrmPlayList::entries() const { return {}; }
int FrmPlayList::count() const { return m_list->count(); }
// currentRow is -1 when no row is current, which callers take as no selection.
int FrmPlayList::selectedIndex() const { return m_list->currentRow(); }
void FrmPlayList::select(int index) { m_list->setCurrentRow(index); }
// The new entry is the last row, so its index is count minus one.
int FrmPlayList::appendEntry(const QString &path) { m_list->addItem(path); return m_list->count() - 1; }
// The list is cleared first, so it holds only the given paths.
void FrmPlayList::setEntries(const QStringList &paths) { m_list->clear(); m_list->addItems(paths); }
// An empty string when no item is current.
QString FrmPlayList::selectedText() const { return m_list->currentItem() ? m_list->currentItem()->text() : QString(); }
void FrmPlayList::OuvrirListe() {}
void FrmPlayList::EnregistrerListe() {}
bool FrmPlayList::LireListe(const QString &) { return false; }
void FrmPlayList::MovePLe(int) {}
void FrmPlayList::SetUpDn() {}
void FrmPlayList::DeleteSelected() {}
void FrmPlayList::DockMainWindow() {}
bool FrmPlayList::eventFilter(QObject *w, QEvent *e) { return QWidget::eventFilter(w, e); }
void FrmPlayList::dragEnterEvent(QDragEnterEvent *) {}
void FrmPlayList::dropEvent(QDropEvent *) {}
void FrmPlayList::paintEvent(QPaintEvent *) {}
void FrmPlayList::buildControls() {}
