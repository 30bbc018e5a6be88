#include "ui/form3.h"

#include "platform/paintercanvas.h"
#include "platform/printing.h"
#include "widgets/prompts.h"
#include "ui/textboxes.h"
#include "widgets/windowfont.h"

#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QTextEdit>

using namespace augurelle;

namespace {

const QString kTitle = QString::fromUtf8(kNumerologyTitle);

// The window's inside, under its menu: 9735 twips wide, and tall enough
// for the results box and, under it, the "Détails" button: the button
// stands below the box rather than over its last lines, so the results
// show whole.
constexpr int kClientWidth = 649;
constexpr int kClientHeight = 510;

// The area below the menu: the kept image of what was printed on it.
class ClientArea : public QWidget {
  public:
    ClientArea(const QImage &image, QWidget *parent) : QWidget(parent), m_image(image) {}

  protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.drawImage(0, 0, m_image);
    }

  private:
    const QImage &m_image;
};

} // namespace

Form3::Form3(StudyInput &input, Prompts &prompts, PersonFilesSource persons, QWidget *parent)
    : QMainWindow(parent, Qt::Window), m_input(input), m_prompts(prompts), m_persons(std::move(persons)),
      m_image(kClientWidth, kClientHeight, QImage::Format_RGB32)
{
    setObjectName(QStringLiteral("Form3"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Form3"));
    setFont(windowFont(QStringLiteral("MS Sans Serif"), 8.25));

    const QColor background = toQColor(kNumerologyBackground);
    m_image.fill(background);
    m_imageCanvas = std::make_unique<ImageCanvas>(m_image, background);
    m_canvas = std::make_unique<TeeCanvas>(*m_imageCanvas, m_record);
    m_drawing = std::make_unique<ChartDrawing>(*m_canvas);

    QMenu *file = menuBar()->addMenu(QStringLiteral("&Fichier"));
    m_print = file->addAction(QStringLiteral("&Imprimer"), this, &Form3::PrintWindow);
    m_quit = file->addAction(QStringLiteral("&Quitter"), this, &QWidget::close);

    auto *client = new ClientArea(m_image, this);
    client->setObjectName(QStringLiteral("Client"));
    client->setFixedSize(kClientWidth, kClientHeight);
    setCentralWidget(client);

    m_text = new QTextEdit(client);
    m_text->setObjectName(QStringLiteral("Text1"));
    m_text->setReadOnly(true);
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_text->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Long passages are wrapped at the box's width: read from top to
    // bottom, never sideways.
    m_text->setLineWrapMode(QTextEdit::WidgetWidth);
    paintTextBox(m_text, QColor(192, 255, 192), true);

    m_details = new QPushButton(QStringLiteral("Détails"), client);
    m_details->setObjectName(QStringLiteral("Command1"));
    m_details->setGeometry(twipsRect(3840, 7170, 1815, 375));
    m_details->setFont(windowFont(QStringLiteral("Arial Black"), 8.25));
    m_details->setAutoDefault(false);
    connect(m_details, &QPushButton::clicked, this, &Form3::ShowDetails);
    placeTextBox();

    setFixedSize(sizeHint());
}

Form3::~Form3() = default;

void Form3::placeTextBox()
{
    m_text->setGeometry(twipsRect(120, 1200, 9375, 5895));
}

void Form3::setBoxText(const QString &text, double points)
{
    m_boxText = text;
    m_text->setFont(windowFont(QStringLiteral("Arial Black"), points, {true, true, false}));
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_text->setPlainText(shown);
    QTextOption centred = m_text->document()->defaultTextOption();
    centred.setAlignment(Qt::AlignHCenter);
    m_text->document()->setDefaultTextOption(centred);
}

void Form3::RunStudy()
{
    show();
    // A study run again on the open window prints its own person's heading
    // alone, not over the one before.
    m_drawing->cls();
    m_drawing->foreColour = PaletteColour(0);
    DrawNumerologyHeading(*m_drawing, m_input, textMeasureOn(&m_image));
    m_studied = QStringLiteral("%1 %2").arg(QString::fromStdString(trimBlanks(m_input.firstName)),
                                           QString::fromStdString(trimBlanks(m_input.lastName)));
    centralWidget()->update();

    const NumerologyNames names = AskNumerologyNames(
        m_input, m_persons ? m_persons() : nullptr, [this](const std::string &question) -> std::optional<std::string> {
            const auto answer = m_prompts.askText(kTitle, QString::fromUtf8(question.c_str()), QString());
            if (!answer) return std::nullopt;
            return answer->toStdString();
        });
    if (!names.writeError.empty()) m_prompts.inform(kTitle, QString::fromStdString(names.writeError));

    m_result = NumerologyNumbers(NumerologyNamesOf(m_input), names.married, static_cast<int>(m_input.day),
                                 static_cast<int>(m_input.month), static_cast<int>(m_input.year));
    setBoxText(QString::fromStdString(ResultsText(m_result)), 14);
    m_text->show();
}

void Form3::ShowDetails()
{
    m_details->hide();
    placeTextBox();
    setBoxText(QString::fromStdString(DetailsText(m_result)), 9);
}

void Form3::PrintWindow()
{
    const QString &who = m_studied;
    // The area under the menu as shown: the kept heading played again from
    // its record, the box and the button over it; then the box's whole text
    // when it shows only part of it.
    QWidget &client = *centralWidget();
    PrintedWindow window{client.size(),
                         [this, &client](QPainter &painter) {
                             PainterCanvas canvas(painter, client.size(), toQColor(kNumerologyBackground));
                             canvas.clear();
                             Replay(m_record.ops(), canvas);
                             paintChildWidgets(painter, client);
                         },
                         {}};
    if (auto continued = textBeyondBox(*m_text)) window.continued.push_back(*continued);
    PrintWindowAsShown(window, m_prompts,
                       {kTitle, QStringLiteral("Étude numérologique"),
                        QStringLiteral("Aucune imprimante : enregistrer l'étude en PDF"),
                        proposedDocumentPath(QStringLiteral("Numérologie %1.pdf").arg(who.trimmed())),
                        who.trimmed()});
}
