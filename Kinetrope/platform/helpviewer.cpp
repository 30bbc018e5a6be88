/*
 * A top-level help window built on QTextBrowser. HelpBrowser takes over loading of local HTML
 * pages: each is decoded by decodeHelpPage, and a page that cannot be shown is replaced by a
 * one-paragraph page saying why; every other resource goes to QTextBrowser. openFile checks the
 * file, makes it the home page and loads it with history cleared; showContents returns to it. The
 * back and forward buttons follow the browser's history signals, and the window title follows the
 * document title. find looks among visible top-level viewers for the one showing a given file.
 */
#include "platform/helpviewer.h"

#include "platform/helppage.h"

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace {

// The window title whenever the current page has no title of its own.
QString defaultTitle()
{
    return QStringLiteral("Aide de Kinetrope");
}

// A page larger than this is not read: help pages weigh a few kilobytes.
constexpr qint64 maxHelpPageBytes = 8 * 1024 * 1024;

// A page of one paragraph, shown in place of one that cannot be.
QString pageSaying(const QString &title, const QString &text)
{
    // Title and text are escaped, so a path containing "<" or "&" shows literally.
    return QStringLiteral("<html><head><title>%1</title></head><body><p>%2</p></body></html>")
        .arg(title.toHtmlEscaped(), text.toHtmlEscaped());
}

QString missingPage(const QString &path)
{
    // The path is placed into the text before pageSaying escapes it, so it is escaped too.
    return pageSaying(QStringLiteral("Page introuvable"),
                      QStringLiteral("La page «\u00A0%1\u00A0» est introuvable.").arg(path));
}

bool samePath(const QString &a, const QString &b)
{
    // When both files exist, links and "." or ".." parts resolve to one canonical path; otherwise
    // absolute paths are compared, since canonicalFilePath is empty for a missing file.
    // "help/a.hlp" and "./help/a.hlp" compare equal.
    const QFileInfo infoA(a), infoB(b);
    if (infoA.exists() && infoB.exists()) return infoA.canonicalFilePath() == infoB.canonicalFilePath();
    return infoA.absoluteFilePath() == infoB.absoluteFilePath();
}

// Every local page is read as HTML whatever its extension, in its own
// encoding; a page that is missing says so instead of showing blank.
class HelpBrowser final : public QTextBrowser {
  public:
    using QTextBrowser::QTextBrowser;

  protected:
    QVariant loadResource(int type, const QUrl &name) override
    {
        // Images, style sheets and non-local addresses go to QTextBrowser's own loading.
        if (type != QTextDocument::HtmlResource || !name.isLocalFile())
            return QTextBrowser::loadResource(type, name);
        QFile file(name.toLocalFile());
        // A folder, a missing file and an unreadable file all give the missing-page text.
        if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
            return missingPage(name.toLocalFile());
        // Checked before readAll, so an oversized file is never read into memory.
        if (file.size() > maxHelpPageBytes)
            return pageSaying(QStringLiteral("Page trop volumineuse"),
                              QStringLiteral("La page «\u00A0%1\u00A0» est trop volumineuse pour être "
                                             "affichée (plus de 8\u00A0Mo).")
                                  .arg(name.toLocalFile()));
        const QString page = decodeHelpPage(file.readAll());
        // An empty file, or one holding only blanks, gets a page saying so rather than a blank
        // view.
        if (page.trimmed().isEmpty())
            return pageSaying(QStringLiteral("Page vide"),
                              QStringLiteral("La page «\u00A0%1\u00A0» est vide.").arg(name.toLocalFile()));
        return page;
    }
};

} // namespace

// Qt::Window makes this a top-level window even with a parent.
HelpViewer::HelpViewer(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(defaultTitle());
    resize(640, 560);

    m_browser = new HelpBrowser(this);
    m_browser->setObjectName(QStringLiteral("browser"));
    // Links to web addresses open in the desktop's browser instead of in this view.
    m_browser->setOpenExternalLinks(true);

    auto *home = new QPushButton(QStringLiteral("&Sommaire"), this);
    home->setObjectName(QStringLiteral("homeButton"));
    m_back = new QPushButton(QStringLiteral("&Précédent"), this);
    m_back->setObjectName(QStringLiteral("backButton"));
    // Back and forward start disabled and are then switched by the browser's backwardAvailable and
    // forwardAvailable.
    m_back->setEnabled(false);
    m_forward = new QPushButton(QStringLiteral("Sui&vant"), this);
    m_forward->setObjectName(QStringLiteral("forwardButton"));
    m_forward->setEnabled(false);
    auto *closeButton = new QPushButton(QStringLiteral("&Fermer"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(home);
    buttons->addWidget(m_back);
    buttons->addWidget(m_forward);
    buttons->addStretch();
    buttons->addWidget(closeButton);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(buttons);
    layout->addWidget(m_browser);

    connect(home, &QPushButton::clicked, this, &HelpViewer::showContents);
    connect(m_back, &QPushButton::clicked, m_browser, &QTextBrowser::backward);
    connect(m_forward, &QPushButton::clicked, m_browser, &QTextBrowser::forward);
    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(m_browser, &QTextBrowser::backwardAvailable, m_back, &QWidget::setEnabled);
    connect(m_browser, &QTextBrowser::forwardAvailable, m_forward, &QWidget::setEnabled);
    // Each new source changes the window title to that page's title.
    connect(m_browser, &QTextBrowser::sourceChanged, this, &HelpViewer::updateTitle);
    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
}

bool HelpViewer::openFile(const QString &path)
{
    const QFileInfo info(path);
    if (path.isEmpty() || !info.isFile()) return false;
    QFile file(path);
    // Opening is only a readability check: the file is closed at once and read again through
    // loadResource. On failure m_file, m_home and the page shown stay as they were.
    if (!file.open(QIODevice::ReadOnly)) return false;
    file.close();

    m_file = info.absoluteFilePath();
    m_home = QUrl::fromLocalFile(m_file);
    // History is cleared so Back cannot return to a page of a file shown before.
    m_browser->clearHistory();
    // HTML whatever the extension says.
    m_browser->setSource(m_home, QTextDocument::HtmlResource);
    return true;
}

void HelpViewer::showContents()
{
    // Does nothing before a successful openFile.
    if (m_home.isEmpty()) return;
    // On the same page this only scrolls back to its top.
    m_browser->setSource(m_home, QTextDocument::HtmlResource);
}

HelpViewer *HelpViewer::find(const QString &path)
{
    if (path.isEmpty()) return nullptr;
    const QWidgetList windows = QApplication::topLevelWidgets();
    // Only HelpViewer top-level windows count; other top-level widgets are skipped.
    for (QWidget *window : windows) {
        auto *viewer = qobject_cast<HelpViewer *>(window);
        // A closed viewer lingers hidden until its deletion.
        if (viewer && viewer->isVisible() && samePath(viewer->m_file, path)) return viewer;
    }
    return nullptr;
}

void HelpViewer::updateTitle()
{
    // simplified collapses runs of blanks and line breaks in the title to single spaces.
    const QString title = m_browser->documentTitle().simplified();
    setWindowTitle(title.isEmpty() ? defaultTitle() : title);
}
