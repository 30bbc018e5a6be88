/*
 * Builds the symbolism window from a framed label holding an SVG picture, a hidden read-only text
 * box and three buttons. The constructor fixes the window's size and place, then renders the
 * picture into the label. The Planètes and Maisons buttons pass the interpretation texts to
 * showText, which hides the picture, enlarges the text box over the window and shows it. Because
 * the window deletes itself on close, each new opening starts again from the picture.
 */
#include "ui/form6.h"

#include "interpretation/interpretation.h"
#include "widgets/windowfont.h"

#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSvgRenderer>
#include <QTextEdit>

namespace {

const QString kPicture = QStringLiteral(":/augurelle/symbolism.svg");

} // namespace

Form6::Form6(QWidget *parent) : QWidget(parent, Qt::Window)
{
    setObjectName(QStringLiteral("Form6"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form6"));
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25));

    m_image = new QLabel(this);
    m_image->setObjectName(QStringLiteral("Image1"));
    m_image->setFrameStyle(QFrame::Box | QFrame::Plain);
    m_image->setLineWidth(1);

    m_text = new QTextEdit(this);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setGeometry(twipsRect(3240, 480, 2355, 1635));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25, {true, false, false}));
    m_text->hide();

    // number is also the index into m_command, so slot 0 stays null, and commandButton returns
    // null for any number outside 1–3.
    struct ButtonRow {
        int number;
        QRect place;
        const char *caption;
    };
    const ButtonRow buttons[] = {
        {1, twipsRect(360, 8160, 1755, 375), "Planètes"},
        {2, twipsRect(2760, 8160, 1575, 375), "Maisons"},
        {3, twipsRect(6660, 8160, 975, 375), "Fermer"},
    };
    for (const ButtonRow &row : buttons) {
        auto *b = new QPushButton(QString::fromUtf8(row.caption), this);
        b->setObjectName(QStringLiteral("Command%1").arg(row.number));
        b->setGeometry(row.place);
        b->setAutoDefault(false);
        m_command[row.number] = b;
    }
    connect(m_command[1], &QPushButton::clicked, this, &Form6::ShowPlanetsSymbolism);
    connect(m_command[2], &QPushButton::clicked, this, &Form6::ShowHousesMeaning);
    connect(m_command[3], &QPushButton::clicked, this, &QWidget::close);

    // On load: the window's size and place, the picture over most of it.
    const QRect window = twipsRect(1000, 100, 8600, 9000);
    setFixedSize(window.size());
    move(window.topLeft());
    m_image->setGeometry(twipsRect(50, 50, 8500, 8000));
    // Runs only after the label has its geometry, because renderPicture sizes the pixmap from the
    // label's contents rectangle.
    renderPicture();
    m_image->show();
}

QPushButton *Form6::commandButton(int number) const
{
    return number >= 1 && number <= 3 ? m_command[number] : nullptr;
}

void Form6::renderPicture()
{
    // The drawing is stretched to the frame, drawn at the screen's own
    // resolution so that it stays sharp.
    const qreal ratio = devicePixelRatioF();
    const QRect inside = m_image->contentsRect();
    // Example: a 400×300 contents rectangle at ratio 2 gives an 800×600 pixmap, which its device
    // pixel ratio shows at 400×300 logical pixels.
    QPixmap picture(inside.size() * ratio);
    picture.setDevicePixelRatio(ratio);
    picture.fill(Qt::white);
    QSvgRenderer renderer(kPicture);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter, QRectF(QPointF(0, 0), QSizeF(inside.size())));
    painter.end();
    m_image->setPixmap(picture);
}

void Form6::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Re-renders only while the picture is shown; once text has replaced it, the hidden label is
    // left as it is.
    if (m_image->isVisible()) renderPicture();
}

void Form6::showText(const QString &text)
{
    m_image->hide();
    m_text->setGeometry(twipsRect(50, 480, 8000, 7500));
    // The CR LF text is kept unchanged for builtText; only the copy put on screen gets plain line
    // feeds.
    m_builtText = text;
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);
    m_text->show();
}

void Form6::ShowPlanetsSymbolism()
{
    showText(QString::fromStdString(augurelle::PlanetsSymbolismText()));
}

void Form6::ShowHousesMeaning()
{
    showText(QString::fromStdString(augurelle::HousesMeaningText()));
}
