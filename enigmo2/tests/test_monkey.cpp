// The quiz under a seeded monkey (common/testing/monkey.h): its window
// started as the program starts it, in a work folder holding good
// questionnaires and broken ones (cut, empty, binary, odd encodings) and good
// and broken pictures, random events on it and its dialogs, prompts answered
// at random. The quiz writes nothing but its scores: every file of the
// folder stays as it was, and the only new one is scores.tsv, every line of
// it sound.
#include "core/random.h"
#include "core/scores.h"
#include "testing/monkey.h"
#include "ui/form1.h"
#include "ui/quizpresenter.h"

#include <QApplication>
#include <QScreen>
#include <QTemporaryDir>

#include <memory>
#include <random>

namespace {

// The quiz's chance, from the monkey's seed.
class SeededRandom final : public enigmo::RandomSource {
  public:
    explicit SeededRandom(quint64 seed) : m_random(seed) {}
    void reseed() override {}
    double next() override { return std::uniform_real_distribution<double>(0, 1)(m_random); }

  private:
    std::mt19937_64 m_random;
};

void copyFolder(const QString &from, const QString &to)
{
    QDir().mkpath(to);
    for (const QFileInfo &file : QDir(from).entryInfoList(QDir::Files))
        QFile::copy(file.absoluteFilePath(), to + QLatin1Char('/') + file.fileName());
}

// Good questionnaires and pictures, then broken ones beside them.
void writeFixtures(const QString &folder)
{
    copyFolder(QStringLiteral(ENIGMO_RESOURCES), folder);
    copyFolder(QStringLiteral(ENIGMO_RESOURCES "/images"), folder + QStringLiteral("/images"));
    copyFolder(QStringLiteral(ENIGMO_TEST_DATA), folder);
    QFile good(QStringLiteral(ENIGMO_RESOURCES "/geographie.enq"));
    if (!good.open(QIODevice::ReadOnly)) qFatal("no sample questionnaire");
    const QByteArray bytes = good.readAll();
    writeFixture(folder + QStringLiteral("/coupe.enq"), bytes.left(bytes.size() / 3 + 7));
    writeFixture(folder + QStringLiteral("/vide.enq"), {});
    writeFixture(folder + QStringLiteral("/binaire.enq"),
                 QByteArray("\x00\xFF\xFE\x01\x80\x81\r\n\x00", 9).repeated(50));
    writeFixture(folder + QStringLiteral("/LONGUE LIGNE.ENQ"), QByteArray(70000, 'Q') + "\r\n");
    // Questions whose pictures are missing, empty or not pictures.
    writeFixture(folder + QStringLiteral("/images-cassees.enq"),
                 bytes.left(bytes.indexOf("\n", bytes.size() / 2) + 1)
                     .replace(".svg", ".png")
                     .replace("images/", "absentes/"));
    writeFixture(folder + QStringLiteral("/images/vide.png"), {});
    writeFixture(folder + QStringLiteral("/images/faux.svg"), "<svg><g>");
    writeFixture(folder + QStringLiteral("/images/coupe.png"), QByteArray("\x89PNG\r\n\x1a\n\x00\x00", 10));
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    Monkey monkey(QStringLiteral("enigmo2_monkey"), 20260202);
    monkey.shortcuts = {Qt::Key_F1, QKeyCombination(Qt::AltModifier, Qt::Key_F4),
                        QKeyCombination(Qt::ControlModifier, Qt::Key_O),
                        QKeyCombination(Qt::ControlModifier, Qt::Key_Q)};

    QTemporaryDir work;
    if (!work.isValid()) qFatal("no temporary folder");
    writeFixtures(work.path());
    const FileSnapshot before = FileSnapshot::of(work.path());

    MonkeyPrompts prompts(monkey);
    SeededRandom random(monkey.seed());
    std::unique_ptr<enigmo::QuizPresenter> engine;
    std::unique_ptr<Form1> window;
    int starts = 0;

    const auto check = [&] {
        const FileSnapshot after = FileSnapshot::of(work.path());
        QStringList changed = FileSnapshot::changed(before, after);
        for (const auto &[name, bytes] : after.files())
            if (!before.has(name) && name != QLatin1String(enigmo::kScoresFileName)) changed << name;
        if (!changed.isEmpty())
            monkey.fail(
                QStringLiteral("the quiz changed its files: %1").arg(changed.join(QStringLiteral(", "))));
        const QByteArray scores = after.bytes(QLatin1String(enigmo::kScoresFileName));
        if (static_cast<qsizetype>(enigmo::readScores(scores.toStdString()).size()) != scores.count('\n'))
            monkey.fail(QStringLiteral("scores.tsv holds a line that is not sound"));
    };
    const auto start = [&] {
        ++starts;
        engine = std::make_unique<enigmo::QuizPresenter>(random, ",");
        window = std::make_unique<Form1>(*engine, prompts, work.path(),
                                         QStringList{QStringLiteral(ENIGMO_RESOURCES)});
        window->start();
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            window->setGeometry(screen->availableGeometry());
        window->showMaximized();
        monkey.log(QStringLiteral("program started"));
    };

    Monkey::exec([&] {
        start();
        monkey.run([&] {
            if (monkey.takeQuitRequest() || Monkey::visibleWindows().isEmpty()) {
                // The quiz has ended (its window closed, the user said yes).
                window.reset();
                engine.reset();
                Monkey::settle();
                check();
                start();
            }
        });
        window.reset();
        engine.reset();
        Monkey::settle();
        check();
    });
    std::printf("enigmo2_monkey: %d events, %d starts, no fault\n", monkey.done(), starts);
    return 0;
}
