/*
 * Builds a fixed-size about dialog from labels, a read-only credits box and two buttons at fixed
 * positions, and paints an etched rule above the buttons' row. The system-information button looks
 * up a tool along m_searchPath and launches it through m_starter. These default to the PATH
 * environment variable and a detached QProcess start, and the setters replace them. When no tool
 * is found or it fails to start, the user is told through m_prompts instead. The dialog deletes
 * itself when closed.
 */
#include "ui/frmabout.h"

#include "platform/sysinfo.h"
#include "widgets/prompts.h"
#include "widgets/windowfont.h"

#include <QLabel>
#include <QPainter>
#include <QProcess>
#include <QPushButton>
#include <QTextEdit>

namespace {

const char *const kCredits[] = {
    "Conception et textes : l'équipe Augurelle",
    "Astres calculés par éléments moyens",
    "Logiciel gratuit, offert à tous",
    // The place atlas's data ask for their credit (CC BY 3.0).
    "Atlas des lieux : données GeoNames",
    "(www.geonames.org), licence CC BY 3.0",
};

} // namespace

// m_prompts is held by reference, so the Prompts object must outlive this dialog.
frmAbout::frmAbout(Prompts &prompts, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                          Qt::WindowSystemMenuHint | Qt::MSWindowsFixedSizeDialogHint),
      m_prompts(prompts), m_searchPath(qEnvironmentVariable("PATH")),
      m_starter([](const QString &program, const QStringList &arguments) {
          return QProcess::startDetached(program, arguments);
      })
{
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("À propos de AUGURELLE"));
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25));
    setFixedSize(twips(5805), twips(3615));
    move(twips(2340), twips(1935));

    auto *title = new QLabel(QStringLiteral(" A U G U R E L L E"), this);
    title->setObjectName(QStringLiteral("lblTitle"));
    title->setFont(windowFont(QStringLiteral("Arial Black"), 14.25, {true, true, false}));
    title->setStyleSheet(QStringLiteral("color: #FF0000;"));
    title->setAlignment(Qt::AlignCenter);
    // The labels span the width fixed just above, with margins on each side; they are built after
    // setFixedSize, so width() is already final.
    title->setGeometry(8, 6, width() - 16, 32);

    auto *version = new QLabel(QStringLiteral("Version 1         Aout  2000 "), this);
    version->setObjectName(QStringLiteral("lblVersion"));
    version->setAlignment(Qt::AlignCenter);
    version->setGeometry(8, 42, width() - 16, 18);

    auto *description = new QLabel(
        QStringLiteral(" Calculs Augurales en Astrologie , Cartomancie , Biorythmes , Numérologie"), this);
    description->setObjectName(QStringLiteral("lblDescription"));
    description->setStyleSheet(QStringLiteral("color: #000000;"));
    description->setAlignment(Qt::AlignCenter);
    description->setWordWrap(true);
    description->setGeometry(16, 64, width() - 32, 60);

    auto *credits = new QTextEdit(this);
    credits->setObjectName(QStringLiteral("Text1"));
    credits->setReadOnly(true);
    credits->setStyleSheet(QStringLiteral("QTextEdit { background: rgb(192, 255, 255); color: black; }"));
    // Five lines of credits: the box reaches down to the window's margin.
    credits->setGeometry(8, twips(2160) + 10, 258, 82);
    credits->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    credits->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QStringList lines;
    for (const char *line : kCredits)
        lines << QString::fromUtf8(line);
    credits->setPlainText(lines.join(QLatin1Char('\n')));
    // Alignment applies to the selected paragraphs, so selecting all first centres every credit
    // line; moving the cursor to the start then drops the selection.
    credits->selectAll();
    credits->setAlignment(Qt::AlignCenter);
    credits->moveCursor(QTextCursor::Start);

    auto *ok = new QPushButton(QStringLiteral("OK"), this);
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setDefault(true);
    ok->setAutoDefault(true);
    ok->setGeometry(274, twips(2160) + 14, 105, 26);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept); // Escape rejects, which closes too

    auto *sysInfo = new QPushButton(QStringLiteral("&Infos système..."), this);
    sysInfo->setObjectName(QStringLiteral("cmdSysInfo"));
    sysInfo->setAutoDefault(false);
    sysInfo->setGeometry(274, twips(2160) + 52, 105, 26);
    connect(sysInfo, &QPushButton::clicked, this, &frmAbout::StartSysInfo);
}

void frmAbout::StartSysInfo()
{
    // The search path is read at call time, so setSearchPath takes effect even after construction.
    // If no tool is found, or the tool fails to start, control falls through to the message.
    if (const auto tool = augurelle::FindSystemInfoTool(m_searchPath.toStdString())) {
        QStringList arguments;
        for (const std::string &argument : tool->arguments)
            arguments << QString::fromStdString(argument);
        if (m_starter(QString::fromStdString(tool->program.string()), arguments)) return;
    }
    m_prompts.inform(windowTitle(),
                     QStringLiteral("Les informations système ne sont pas disponibles actuellement"));
}

void frmAbout::paintEvent(QPaintEvent *event)
{
    QDialog::paintEvent(event);
    // An etched rule: a grey line over a white one two pixels wide.
    QPainter painter(this);
    painter.setPen(QPen(QColor(128, 128, 128), 1));
    // The white rule lies at the same twips(2160) height that the credits box and both buttons are
    // placed below, by 10, 14 and 52 pixels.
    painter.drawLine(8, twips(1980), width() - 8, twips(1980));
    painter.setPen(QPen(Qt::white, 2));
    painter.drawLine(8, twips(2160), width() - 8, twips(2160));
}
