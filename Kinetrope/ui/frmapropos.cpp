/*
 * Builds the modeless about window in code: a heading of name, version and purpose, an optional
 * icon, a rule, credit lines and two buttons. `OK` and Escape both close the window, which then
 * deletes itself, and `Aide` only calls the `showHelp` callback it was given. The outer layout
 * fixes the size, so the window cannot be resized and takes the size its contents need.
 */
#include "ui/frmapropos.h"

#include "widgets/windowfont.h"

#include <QFile>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeySequence>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

const QString iconResource = QStringLiteral(":/skin/kinetrope.svg");
constexpr int iconSize = 64;

// Every text here uses the same face and differs only in point size and weight.
QFont aboutFont(qreal points, bool bold)
{
    return windowFont(QStringLiteral("MS Sans Serif"), points, {.bold = bold});
}

// The object names follow the control names of the window's design ("Label1", "Command1" and so
// on).
QLabel *makeLabel(QWidget *parent, const char *name, const QString &text, const QFont &font)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setFont(font);
    return label;
}

QPushButton *makeButton(QWidget *parent, const char *name, const QString &text, const QString &tip)
{
    auto *button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    button->setToolTip(tip);
    // The 88-pixel minimum keeps "&OK" and "&Aide" the same width, whatever their text measures.
    button->setMinimumWidth(88);
    return button;
}

} // namespace

FrmApropos::FrmApropos(std::function<void()> showHelp, QWidget *parent)
    : QWidget(parent, Qt::Dialog), m_showHelp(std::move(showHelp))
{
    setObjectName(QStringLiteral("FrmApropos"));
    setWindowTitle(QStringLiteral("A propos de Kinetrope"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFont(aboutFont(8.25, false));

    // The name, the version and the purpose, beside the program's icon when
    // the program carries one.
    auto *heading = new QVBoxLayout;
    heading->setSpacing(4);
    auto *title = makeLabel(this, "Label1", QStringLiteral("Kinetrope"), aboutFont(20, true));
    auto *version = makeLabel(this, "Label2", QStringLiteral("Version 1.0"), aboutFont(8.25, false));
    auto *purpose =
        makeLabel(this, "Label3", QStringLiteral("Lecteur Multimédia Audio/Vidéo"), aboutFont(9.75, true));
    heading->addWidget(title);
    heading->addWidget(version);
    heading->addWidget(purpose);

    auto *top = new QHBoxLayout;
    top->setSpacing(16);
    QPixmap picture;
    // The existence check keeps `QIcon` from being asked for a missing resource; either way a null
    // pixmap means no image.
    if (QFile::exists(iconResource)) picture = QIcon(iconResource).pixmap(iconSize, iconSize);
    if (!picture.isNull()) {
        auto *image = new QLabel(this);
        image->setObjectName(QStringLiteral("Image1"));
        image->setPixmap(picture);
        image->setFixedSize(iconSize, iconSize);
        top->addWidget(image, 0, Qt::AlignTop);
    } else {
        // With no icon beside it, the heading is centred instead of left-aligned next to the
        // picture.
        for (QLabel *label : {title, version, purpose})
            label->setAlignment(Qt::AlignHCenter);
    }
    // Stretch 1 gives the heading all spare width beside the fixed 64-pixel image.
    top->addLayout(heading, 1);

    auto *rule = new QFrame(this);
    rule->setFrameShape(QFrame::HLine);
    rule->setFrameShadow(QFrame::Sunken);

    auto *credits = makeLabel(this, "Label4",
                              QStringLiteral("Lecture des fichiers audio et vidéo par le moteur libmpv.\n"
                                             "Listes de lecture aux formats M3U et PLS.\n"
                                             "Ce programme est libre d'utilisation."),
                              aboutFont(8.25, false));

    auto *ok =
        makeButton(this, "Command1", QStringLiteral("&OK"), QStringLiteral("Ferme la fenêtre A Propos"));
    auto *help = makeButton(this, "Command2", QStringLiteral("&Aide"), QStringLiteral("Affiche l'aide"));
    connect(ok, &QPushButton::clicked, this, &QWidget::close);
    connect(help, &QPushButton::clicked, this, [this] {
        // An empty callback leaves the button doing nothing.
        if (m_showHelp) m_showHelp();
    });
    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(ok);
    buttons->addWidget(help);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 12);
    layout->setSpacing(10);
    layout->addLayout(top);
    layout->addWidget(rule);
    layout->addWidget(credits);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // `QKeySequence::Cancel` is Escape on the usual platforms, so it closes the window like "&OK".
    auto *escape = new QShortcut(QKeySequence::Cancel, this);
    connect(escape, &QShortcut::activated, this, &QWidget::close);
    // Focus on "&OK" lets Enter or Space close the window at once.
    ok->setFocus();
    adjustSize(); // the layout fixes the size
}
