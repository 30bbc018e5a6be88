// A seeded monkey for the window tests: random user events (clicks, keys,
// typed text, drags, wheel, window closes) sent to every visible window of a
// program, prompts and modal dialogs answered at random, the last events kept
// for the failure report, and the stored files compared before and after.
//
// The seed and the number of events come from MONKEY_SEED and MONKEY_EVENTS;
// a failure (a check, a crash, a sanitizer report) prints the last events and
// the command line that replays the same run.
#pragma once

#include "widgets/prompts.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QColorDialog>
#include <QCryptographicHash>
#include <QDialog>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileDialog>
#include <QInputDialog>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <QWindow>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <utility>

// The sanitizers' hook exists only in a build that has one (the header is
// there in every build).
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MONKEY_SANITIZED 1
#endif
#endif
#if defined(MONKEY_SANITIZED) && defined(__has_include)
#if __has_include(<sanitizer/common_interface_defs.h>)
#include <sanitizer/common_interface_defs.h>
#define MONKEY_HAS_SANITIZER_HOOK 1
#endif
#endif

class Monkey : public QObject {
  public:
    // `testName` is the ctest name of the run, for the replay line.
    Monkey(const QString &testName, quint64 defaultSeed, int defaultEvents = 1000)
        : m_testName(testName), m_seed(defaultSeed), m_events(defaultEvents)
    {
        bool ok = false;
        if (const quint64 seed = qEnvironmentVariable("MONKEY_SEED").toULongLong(&ok); ok) m_seed = seed;
        if (const int events = qEnvironmentVariable("MONKEY_EVENTS").toInt(&ok); ok && events >= 0)
            m_events = events;
        m_random.seed(m_seed);
        m_printAll = qEnvironmentVariableIntValue("MONKEY_LOG") != 0;
        current() = this;
        // Notes of the offscreen platform, repeated at every window shown.
        static QtMessageHandler previous = nullptr;
        previous = qInstallMessageHandler(
            [](QtMsgType type, const QMessageLogContext &context, const QString &text) {
                if (text.startsWith(QLatin1String("This plugin does not support"))) return;
                if (previous) previous(type, context, text);
            });
        std::printf("%s: seed %llu, %d events\n", qPrintable(m_testName),
                    static_cast<unsigned long long>(m_seed), m_events);
        std::fflush(stdout);
        installCrashReport();
        m_guard.setInterval(5);
        // The answer runs from a posted call, not from the timer's own
        // slot: a timer is not fired again while its slot runs, and the
        // answer may open a dialog that needs answering in turn.
        QObject::connect(&m_guard, &QTimer::timeout, this, [this] {
            if (m_answerPosted) return;
            m_answerPosted = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    m_answerPosted = false;
                    answerNestedModal();
                },
                Qt::QueuedConnection);
        });
        m_guard.start();
        qApp->installEventFilter(this);
    }
    ~Monkey() override
    {
        if (current() == this) current() = nullptr;
    }

    // Runs `body` inside the application's event loop, as the program runs,
    // so that QApplication::quit() from the program is seen (quitRequested).
    static void exec(const std::function<void()> &body)
    {
        QTimer::singleShot(0, qApp, [&body] {
            body();
            QCoreApplication::exit(0);
        });
        QApplication::exec();
    }
    // Whether the program asked the application to quit since the last call.
    bool takeQuitRequest() { return std::exchange(m_quitRequested, false); }

    quint64 seed() const { return m_seed; }
    int events() const { return m_events; }
    int done() const { return m_done; }

    // --- Random choices, all from the one seeded generator.
    int below(int n) { return n <= 1 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(m_random) < p; }
    template <typename List> const auto &pick(const List &list) { return list[below(int(list.size()))]; }

    // Texts a user might type in any field: ordinary, odd and hostile ones.
    QString oddText()
    {
        static const QStringList texts = {
            QString(),
            QStringLiteral("O"),
            QStringLiteral("N"),
            QStringLiteral("o"),
            QStringLiteral("non"),
            QStringLiteral("0"),
            QStringLiteral("-1"),
            QStringLiteral("1"),
            QStringLiteral("12"),
            QStringLiteral("99999999999999999999"),
            QStringLiteral("-2147483648"),
            QStringLiteral("3,5"),
            QStringLiteral("47.13"),
            QStringLiteral("-0,0"),
            QStringLiteral("1e308"),
            QStringLiteral("nan"),
            QStringLiteral("31/02/1900"),
            QStringLiteral("29/02/2000"),
            QStringLiteral("01/01/0001"),
            QStringLiteral("12/13/99999"),
            QStringLiteral("05/2026"),
            QStringLiteral("13/1899"),
            QStringLiteral("24,60"),
            QStringLiteral("8,05"),
            QStringLiteral("Dupont"),
            QStringLiteral("Élodie Œuvray"),
            QStringLiteral("Ærøskøbing ß ÿ"),
            QStringLiteral("日本語 🙂"),
            QStringLiteral("   "),
            QStringLiteral("\t"),
            QStringLiteral("%1 %2 %n %s"),
            QStringLiteral("<b>gras</b>&amp;"),
            QStringLiteral("../../etc/passwd"),
            QStringLiteral("C:\\fichier.m3u"),
            QStringLiteral("\"guillemets\" « français »"),
            QString(300, QLatin1Char('x')),
            QString(40, QChar(0x00E9)),
        };
        return pick(texts);
    }

    // --- The event log: the last events, printed on a failure.
    void log(const QString &event)
    {
        m_ring.push_back(QStringLiteral("#%1 %2").arg(m_done).arg(event));
        if (m_printAll) std::fprintf(stderr, "%s\n", qPrintable(m_ring.back()));
        if (m_ring.size() > 20) m_ring.pop_front();
    }

    // A failure: what went wrong, the last events and the replay line; the
    // process ends with status 1.
    [[noreturn]] void fail(const QString &why)
    {
        std::fprintf(stderr, "MONKEY FAILURE: %s\n", qPrintable(why));
        printReport();
        std::fflush(stderr);
        std::_Exit(1);
    }

    // --- What the monkey plays on.
    // Files proposed when a dialog asks for a file to open.
    QStringList openChoices;
    // Folder where a dialog asking for a file to write gets a new name.
    QString saveFolder;
    // Files proposed in a save dialog besides new names: choosing one may
    // overwrite it, which is then noted in `filesChosenForWriting`.
    QStringList saveChoices;
    std::set<QString> filesChosenForWriting;
    // Keys of the program worth pressing besides the ordinary ones.
    QList<QKeyCombination> shortcuts;
    // Called with a message box's text and the button pressed.
    std::function<void(const QString &text, const QString &button)> onMessageBox;
    // Windows that must not be closed by the monkey (closing them ends the
    // program, which the test may not want too often).
    std::function<bool(QWidget *)> mayClose = [](QWidget *) { return true; };

    // --- The run: `count` events, `afterEach` called after each one with
    // the events processed (a check, or a restart of the program).
    void run(const std::function<void()> &afterEach)
    {
        for (m_done = 0; m_done < m_events; ++m_done) {
            step();
            settle();
            if (afterEach) afterEach();
        }
    }

    // Lets the program handle what the last event started.
    static void settle()
    {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }

    // The windows a user sees: shown top-level windows, tool tips aside.
    static QList<QWidget *> visibleWindows()
    {
        QList<QWidget *> shown;
        for (QWidget *w : QApplication::topLevelWidgets()) {
            if (!w->isVisible() || !w->windowHandle()) continue;
            const Qt::WindowType type = w->windowType();
            if (type == Qt::ToolTip || type == Qt::Desktop) continue;
            shown << w;
        }
        return shown;
    }

    // One random event.
    void step()
    {
        m_dispatching = true;
        if (QWidget *popup = QApplication::activePopupWidget()) {
            answerPopup(popup);
        } else {
            const QList<QWidget *> windows = visibleWindows();
            if (windows.isEmpty()) {
                log(QStringLiteral("(no window shown)"));
            } else {
                QWidget *window = windows[below(int(windows.size()))];
                // A modal window blocks the others: most events go to it.
                if (QWidget *modal = QApplication::activeModalWidget(); modal && chance(0.8)) window = modal;
                eventOn(window);
            }
        }
        m_dispatching = false;
    }

    // A message box, input, file or colour dialog shown modally by code the
    // monkey does not drive: answered at random.
    bool answerModal(QWidget *modal)
    {
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            const QList<QAbstractButton *> buttons = box->buttons();
            if (buttons.isEmpty()) {
                box->close();
                return true;
            }
            QAbstractButton *button = pick(buttons);
            const QString text = box->text(), label = button->text();
            log(QStringLiteral("message box « %1 »: %2").arg(text.left(80), label));
            button->click();
            if (onMessageBox) onMessageBox(text, label);
            return true;
        }
        if (auto *files = qobject_cast<QFileDialog *>(modal)) {
            answerFileDialog(files);
            return true;
        }
        if (auto *input = qobject_cast<QInputDialog *>(modal)) {
            if (chance(0.3)) {
                log(QStringLiteral("input dialog cancelled"));
                input->reject();
            } else {
                const QString text = oddText();
                log(QStringLiteral("input dialog answered « %1 »").arg(text.left(40)));
                input->setTextValue(text);
                input->accept();
            }
            return true;
        }
        if (auto *colour = qobject_cast<QColorDialog *>(modal)) {
            if (chance(0.5)) {
                colour->setCurrentColor(QColor::fromRgb(randomColor()));
                log(QStringLiteral("colour chosen %1").arg(colour->currentColor().name()));
                colour->accept();
            } else {
                log(QStringLiteral("colour dialog cancelled"));
                colour->reject();
            }
            return true;
        }
        if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            log(QStringLiteral("dialog « %1 » closed").arg(dialog->windowTitle()));
            if (chance(0.5))
                dialog->reject();
            else
                dialog->accept();
            return true;
        }
        return false;
    }

  protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The test's loop runs on: the end is seen, the program restarted.
        if (watched == qApp && event->type() == QEvent::Quit) {
            m_quitRequested = true;
            return true;
        }
        return false;
    }

  private:
    unsigned randomColor() { return unsigned(below(0x1000000)); }

    static Monkey *&current()
    {
        static Monkey *monkey = nullptr;
        return monkey;
    }

    void printReport() const
    {
        std::fprintf(stderr, "last events (of %d):\n", m_done + 1);
        for (const QString &event : m_ring)
            std::fprintf(stderr, "  %s\n", qPrintable(event));
        std::fprintf(stderr, "replay: MONKEY_SEED=%llu MONKEY_EVENTS=%d ctest --preset asan -R %s\n",
                     static_cast<unsigned long long>(m_seed), m_events, qPrintable(m_testName));
        std::fflush(stderr);
    }

    static void crashed(int signal)
    {
        if (Monkey *m = current()) {
            std::fprintf(stderr, "MONKEY FAILURE: signal %d\n", signal);
            m->printReport();
        }
        std::signal(signal, SIG_DFL);
        std::raise(signal);
    }

    void installCrashReport()
    {
#ifdef MONKEY_HAS_SANITIZER_HOOK
        // A sanitizer report ends the process through its own exit.
        __sanitizer_set_death_callback([] {
            if (Monkey *m = current()) {
                std::fprintf(stderr, "MONKEY FAILURE: sanitizer report above\n");
                m->printReport();
            }
        });
#endif
        for (int signal : {SIGSEGV, SIGABRT, SIGFPE, SIGBUS, SIGILL})
            if (std::signal(signal, &Monkey::crashed) == SIG_ERR) continue;
    }

    // Runs from the nested event loop of a dialog's exec() or a menu's
    // exec(): the monkey is blocked until the dialog is answered.
    void answerNestedModal()
    {
        // An answer may itself open a dialog (a menu item showing a message
        // box): answered from within, a few levels deep at most.
        if (!m_dispatching || m_answering > 4) return;
        ++m_answering;
        if (QWidget *popup = QApplication::activePopupWidget()) {
            answerPopup(popup);
        } else if (QWidget *modal = QApplication::activeModalWidget()) {
            if (!answerModal(modal)) {
                log(QStringLiteral("modal window « %1 » closed").arg(modal->windowTitle()));
                modal->close();
            }
        }
        --m_answering;
    }

    void answerPopup(QWidget *popup)
    {
        if (auto *menu = qobject_cast<QMenu *>(popup); menu && chance(0.7)) {
            QList<QAction *> actions;
            for (QAction *action : menu->actions())
                if (!action->isSeparator() && action->isEnabled() && action->isVisible() && !action->menu())
                    actions << action;
            if (!actions.isEmpty()) {
                QAction *action = pick(actions);
                log(QStringLiteral("menu item « %1 »").arg(action->text()));
                // A click on the item, as a user chooses it: a menu's exec()
                // then returns it.
                QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
                return;
            }
        }
        log(QStringLiteral("popup closed"));
        popup->close();
    }

    void answerFileDialog(QFileDialog *dialog)
    {
        const bool save = dialog->acceptMode() == QFileDialog::AcceptSave;
        if (chance(0.25)) {
            log(QStringLiteral("file dialog « %1 » cancelled").arg(dialog->windowTitle()));
            dialog->reject();
            return;
        }
        QString file;
        if (save) {
            if (!saveChoices.isEmpty() && chance(0.3))
                file = pick(saveChoices);
            else
                file = QDir(saveFolder.isEmpty() ? QDir::tempPath() : saveFolder)
                           .filePath(QStringLiteral("monkey-%1-%2").arg(m_done).arg(below(1000)));
            filesChosenForWriting.insert(QFileInfo(file).absoluteFilePath());
        } else if (!openChoices.isEmpty()) {
            file = pick(openChoices);
        }
        log(QStringLiteral("file dialog « %1 »: %2").arg(dialog->windowTitle(), file));
        if (file.isEmpty()) {
            dialog->reject();
            return;
        }
        dialog->selectFile(file);
        QMetaObject::invokeMethod(dialog, "accept"); // protected in QFileDialog
        // A file dialog that would not take it (a missing file, a question
        // refused) stays open: the next round cancels it.
    }

    QPoint randomPointIn(const QRect &rect)
    {
        return {rect.x() + below(rect.width()), rect.y() + below(rect.height())};
    }

    // A point of the window: on one of its enabled controls half of the
    // time (buttons are small), anywhere in it otherwise.
    QPoint targetPoint(QWidget *window)
    {
        // Within the platform window, which may be smaller than the widget
        // asked to be (a maximised window on a smaller screen).
        const QRect inside = window->rect() & QRect(QPoint(), window->windowHandle()->size());
        const QPoint at = targetPointIn(window);
        if (inside.isEmpty()) return {0, 0};
        return {std::clamp(at.x(), inside.left(), inside.right()),
                std::clamp(at.y(), inside.top(), inside.bottom())};
    }
    QPoint targetPointIn(QWidget *window)
    {
        if (chance(0.6)) {
            QList<QWidget *> controls;
            for (QWidget *w : window->findChildren<QWidget *>())
                if (w->isVisible() && w->isEnabled() && w->window() == window && !w->rect().isEmpty())
                    controls << w;
            if (!controls.isEmpty()) {
                QWidget *control = pick(controls);
                const QPoint at = control->mapTo(window, randomPointIn(control->rect()));
                if (window->rect().contains(at)) return at;
            }
        }
        return randomPointIn(window->rect().isEmpty() ? QRect(0, 0, 1, 1) : window->rect());
    }

    static QString describe(QWidget *window, QPoint at)
    {
        QWidget *under = window->childAt(at);
        QString name = under ? QString::fromLatin1(under->metaObject()->className()) : QStringLiteral("-");
        if (under && !under->objectName().isEmpty()) name += QLatin1Char(' ') + under->objectName();
        if (auto *button = qobject_cast<QAbstractButton *>(under); button && !button->text().isEmpty())
            name += QStringLiteral(" « %1 »").arg(button->text());
        return QStringLiteral("%1 at (%2,%3) [%4]")
            .arg(window->windowTitle().isEmpty() ? QString::fromLatin1(window->metaObject()->className())
                                                 : window->windowTitle())
            .arg(at.x())
            .arg(at.y())
            .arg(name);
    }

    static Qt::KeyboardModifiers randomModifiers(Monkey &m)
    {
        Qt::KeyboardModifiers mods;
        if (m.chance(0.1)) mods |= Qt::ShiftModifier;
        if (m.chance(0.08)) mods |= Qt::ControlModifier;
        if (m.chance(0.05)) mods |= Qt::AltModifier;
        return mods;
    }

    void eventOn(QWidget *window)
    {
        QPointer<QWidget> guard(window);
        QWindow *handle = window->windowHandle();
        const int kind = below(100);
        if (kind < 34) {
            const QPoint at = targetPoint(window);
            log(QStringLiteral("left click on ") + describe(window, at));
            QTest::mouseClick(handle, Qt::LeftButton, randomModifiers(*this), at);
        } else if (kind < 40) {
            const QPoint at = targetPoint(window);
            log(QStringLiteral("right click on ") + describe(window, at));
            QTest::mouseClick(handle, Qt::RightButton, {}, at);
        } else if (kind < 47) {
            const QPoint at = targetPoint(window);
            log(QStringLiteral("double click on ") + describe(window, at));
            QTest::mouseDClick(handle, Qt::LeftButton, {}, at);
        } else if (kind < 68) {
            pressKey(window);
        } else if (kind < 80) {
            typeText(window);
        } else if (kind < 87) {
            const QPoint from = targetPoint(window), to = targetPoint(window);
            log(QStringLiteral("drag from %1 to (%2,%3)")
                    .arg(describe(window, from))
                    .arg(to.x())
                    .arg(to.y()));
            QTest::mousePress(handle, Qt::LeftButton, {}, from);
            for (int i = 1; i <= 4 && guard && handle == window->windowHandle(); ++i)
                QTest::mouseMove(handle, from + (to - from) * i / 4);
            if (guard && handle == window->windowHandle())
                QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
        } else if (kind < 95) {
            const QPoint at = targetPoint(window);
            QWidget *under = window->childAt(at);
            if (!under) under = window;
            const int delta = chance(0.5) ? 120 : -120;
            log(QStringLiteral("wheel %1 on ").arg(delta) + describe(window, at));
            QWheelEvent wheel(under->mapFrom(window, QPointF(at)), window->mapToGlobal(QPointF(at)), QPoint(),
                              QPoint(0, delta), Qt::NoButton, randomModifiers(*this), Qt::NoScrollPhase,
                              false);
            QApplication::sendEvent(under, &wheel);
        } else if (kind < 98) {
            if (!mayClose(window)) {
                log(QStringLiteral("(close of %1 skipped)").arg(window->windowTitle()));
                return;
            }
            log(QStringLiteral("close window ") + describe(window, QPoint(0, 0)));
            window->close();
        } else {
            const QPoint at = targetPoint(window);
            log(QStringLiteral("move over ") + describe(window, at));
            QTest::mouseMove(handle, at);
        }
    }

    QWidget *keyTarget(QWidget *window)
    {
        QWidget *active = QApplication::activeWindow();
        if (active && active->isVisible() && active->windowHandle()) return active;
        return window;
    }

    void pressKey(QWidget *window)
    {
        static const QList<QKeyCombination> ordinary = {
            Qt::Key_Return, Qt::Key_Enter,  Qt::Key_Escape,   Qt::Key_Tab,   Qt::Key_Backtab,
            Qt::Key_Left,   Qt::Key_Right,  Qt::Key_Up,       Qt::Key_Down,  Qt::Key_Home,
            Qt::Key_End,    Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Space, Qt::Key_Backspace,
            Qt::Key_Delete, Qt::Key_F1,     Qt::Key_F10,      Qt::Key_A,     Qt::Key_O,
            Qt::Key_N,      Qt::Key_1,      Qt::Key_9,        Qt::Key_Plus,  Qt::Key_Minus,
            Qt::Key_Slash,  Qt::Key_Comma,
        };
        QWidget *target = keyTarget(window);
        QKeyCombination key = !shortcuts.isEmpty() && chance(0.3) ? pick(shortcuts) : pick(ordinary);
        if (key.keyboardModifiers() == Qt::NoModifier && chance(0.15))
            key = QKeyCombination(randomModifiers(*this), key.key());
        QString text;
        const int code = key.key();
        if (!(key.keyboardModifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            if (code == Qt::Key_Return || code == Qt::Key_Enter)
                text = QStringLiteral("\r");
            else if (code == Qt::Key_Tab)
                text = QStringLiteral("\t");
            else if (code == Qt::Key_Escape)
                text = QString(QChar(27));
            else if (code == Qt::Key_Backspace)
                text = QString(QChar(8));
            else if (code >= 0x20 && code < 0x7f) {
                text = QString(QChar(code));
                if (!(key.keyboardModifiers() & Qt::ShiftModifier)) text = text.toLower();
            }
        }
        log(QStringLiteral("key %1 to %2").arg(QKeySequence(key).toString(), target->windowTitle()));
        // The press may close the window (Alt+F4, Escape): watched before it.
        const QPointer<QWidget> alive(target);
        QTest::sendKeyEvent(QTest::Press, target->windowHandle(), key.key(), text, key.keyboardModifiers());
        if (alive && alive->windowHandle())
            QTest::sendKeyEvent(QTest::Release, alive->windowHandle(), key.key(), text,
                                key.keyboardModifiers());
    }

    void typeText(QWidget *window)
    {
        QWidget *target = keyTarget(window);
        const QString text = oddText();
        QWidget *focus = QApplication::focusWidget();
        log(QStringLiteral("type « %1 » into %2")
                .arg(text.left(40), focus ? QString::fromLatin1(focus->metaObject()->className()) +
                                                QLatin1Char(' ') + focus->objectName()
                                          : QStringLiteral("no field")));
        QPointer<QWidget> alive(target);
        for (const QChar c : text) {
            if (!alive || !target->windowHandle() || !target->isVisible()) break;
            const QChar upper = c.toUpper();
            const int key = upper.unicode() < 0x7f || (upper.unicode() >= 0xc0 && upper.unicode() <= 0xff)
                                ? int(upper.unicode())
                                : int(Qt::Key_unknown);
            QTest::sendKeyEvent(QTest::Press, target->windowHandle(), Qt::Key(key), QString(c), {});
            if (alive && target->windowHandle())
                QTest::sendKeyEvent(QTest::Release, target->windowHandle(), Qt::Key(key), QString(c), {});
        }
    }

    QString m_testName;
    quint64 m_seed;
    int m_events;
    int m_done = 0;
    std::mt19937_64 m_random;
    std::deque<QString> m_ring;
    QTimer m_guard;
    bool m_dispatching = false;
    int m_answering = 0;
    bool m_answerPosted = false;
    bool m_quitRequested = false;
    bool m_printAll = false;
};

// Prompts answered at random, each answer logged; `onAnswer` hears every
// question with its answer (the test notes the changes the user asked for).
class MonkeyPrompts final : public Prompts {
  public:
    explicit MonkeyPrompts(Monkey &monkey) : m_monkey(monkey) {}

    // Proposed answers for input prompts besides the odd texts.
    QStringList likelyAnswers = {QStringLiteral("O"), QStringLiteral("N")};
    std::function<void(const QString &text, const std::optional<QString> &answer)> onAnswer;
    QStringList saveChoices; // besides new names in saveFolder
    QString saveFolder;
    std::set<QString> filesChosenForWriting;

    std::optional<QString> askText(const QString &, const QString &text, const QString &proposed) override
    {
        std::optional<QString> answer;
        const int kind = m_monkey.below(10);
        if (kind == 0)
            answer = std::nullopt;
        else if (kind < 3)
            answer = proposed;
        else if (kind < 7 && !likelyAnswers.isEmpty())
            answer = m_monkey.pick(likelyAnswers);
        else
            answer = m_monkey.oddText();
        m_monkey.log(QStringLiteral("prompt « %1 » answered %2")
                         .arg(text.left(60), answer ? QStringLiteral("« %1 »").arg(answer->left(40))
                                                    : QStringLiteral("(cancelled)")));
        if (onAnswer) onAnswer(text, answer);
        return answer;
    }
    bool askYesNo(const QString &, const QString &text) override
    {
        const bool yes = m_monkey.chance(0.5);
        m_monkey.log(QStringLiteral("question « %1 » answered %2").arg(text.left(60), yes ? "Oui" : "Non"));
        if (onAnswer) onAnswer(text, yes ? QStringLiteral("Oui") : QStringLiteral("Non"));
        return yes;
    }
    void inform(const QString &, const QString &text) override
    {
        m_monkey.log(QStringLiteral("message « %1 »").arg(text.left(80)));
        if (text.trimmed().isEmpty()) m_monkey.fail(QStringLiteral("an empty message was shown"));
    }
    std::optional<QString> askSaveFile(const QString &title, const QString &, const QString &) override
    {
        std::optional<QString> file;
        if (m_monkey.chance(0.3)) {
            file = std::nullopt;
        } else if (!saveChoices.isEmpty() && m_monkey.chance(0.3)) {
            file = m_monkey.pick(saveChoices);
        } else {
            file = QDir(saveFolder.isEmpty() ? QDir::tempPath() : saveFolder)
                       .filePath(QStringLiteral("monkey-%1.png").arg(m_monkey.below(1000)));
        }
        if (file) filesChosenForWriting.insert(QFileInfo(*file).absoluteFilePath());
        m_monkey.log(QStringLiteral("save dialog « %1 »: %2")
                         .arg(title, file ? *file : QStringLiteral("(cancelled)")));
        return file;
    }

  private:
    Monkey &m_monkey;
};

// The fixtures the monkeys choose among: a file written with these bytes
// (a test that cannot write its fixtures stops), and read back.
inline void writeFixture(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
}

inline QByteArray readFixture(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The bytes of every file under a folder, by path relative to it.
class FileSnapshot {
  public:
    static FileSnapshot of(const QString &folder)
    {
        FileSnapshot snapshot;
        snapshot.m_folder = QDir(folder).absolutePath();
        QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            QFile file(path);
            if (file.open(QIODevice::ReadOnly))
                snapshot.m_files[QDir(folder).relativeFilePath(path)] = file.readAll();
        }
        return snapshot;
    }
    const std::map<QString, QByteArray> &files() const { return m_files; }
    bool has(const QString &name) const { return m_files.count(name) != 0; }
    QByteArray bytes(const QString &name) const
    {
        const auto it = m_files.find(name);
        return it == m_files.end() ? QByteArray() : it->second;
    }
    QString absolute(const QString &name) const { return QDir(m_folder).filePath(name); }

    // Files of `before` that are gone or changed in `after`.
    static QStringList changed(const FileSnapshot &before, const FileSnapshot &after)
    {
        QStringList names;
        for (const auto &[name, bytes] : before.m_files)
            if (!after.has(name) || after.bytes(name) != bytes) names << name;
        return names;
    }

  private:
    QString m_folder;
    std::map<QString, QByteArray> m_files;
};

// The records of fixed size of a file that differ between two versions of
// it: a record of `before` is changed when its bytes in `after` are not the
// same (a cut file loses its last records).
inline QList<int> changedRecords(const QByteArray &before, const QByteArray &after, int recordSize)
{
    QList<int> records;
    for (qsizetype start = 0, record = 0; start < before.size(); start += recordSize, ++record)
        if (before.mid(start, recordSize) != after.mid(start, recordSize)) records << int(record);
    return records;
}
