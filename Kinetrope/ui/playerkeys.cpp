/*
 * Routes key presses and wheel turns caught by the event filter to the player's actions.
 * eventFilter first works out which of the three player windows the watched widget sits in, then
 * hands keys to onKey and turns wheel movement into volume steps. The window getters and the
 * actions are std::function members looked up at each event, and an unset one is skipped. Events
 * outside these windows, and keys that onKey declines, go on to QObject's default filter.
 */
#include "ui/playerkeys.h"

#include <QKeyEvent>
#include <QWheelEvent>
#include <QWidget>

PlayerKeys::PlayerKeys(Actions actions, Windows windows, QObject *parent)
    : QObject(parent), m_actions(std::move(actions)), m_windows(std::move(windows))
{
}

PlayerKeys::Window PlayerKeys::windowOf(QObject *watched) const
{
    // Objects that are not widgets have no window to compare, so their events are left alone.
    if (!watched->isWidgetType()) return Window::None;
    // window() gives the top-level widget, so a key on any child control, such as a button or the
    // list, counts for the window that holds it.
    const QWidget *window = static_cast<QWidget *>(watched)->window();
    // A getter left unset never matches, and neither does one that returns null for a closed
    // window.
    auto is = [window](const std::function<QWidget *()> &get) { return get && window && get() == window; };
    if (is(m_windows.main)) return Window::Main;
    if (is(m_windows.movie)) return Window::Movie;
    if (is(m_windows.list)) return Window::List;
    return Window::None;
}

bool PlayerKeys::onKey(Window window, int key, Qt::KeyboardModifiers modifiers)
{
    // Shortcuts with Ctrl, Alt or Meta belong to the windows and the desktop.
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    const bool shift = modifiers & Qt::ShiftModifier;
    // run reports the key as taken even when the action is unset, so the key still never reaches
    // the focused control.
    auto run = [](const std::function<void()> &action) {
        if (action) action();
        return true;
    };
    switch (key) {
    case Qt::Key_Space:
        return run(m_actions.playPause);
    case Qt::Key_Left:
    case Qt::Key_Right:
        if (m_actions.seekBy)
            m_actions.seekBy((key == Qt::Key_Left ? -1 : 1) * (shift ? longSeekStep : seekStep));
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (window == Window::List) return false; // the list's own selection
        if (m_actions.changeVolume) m_actions.changeVolume(key == Qt::Key_Up ? volumeStep : -volumeStep);
        return true;
    case Qt::Key_M:
        return run(m_actions.toggleMute);
    case Qt::Key_F:
        return run(m_actions.toggleFullScreen);
    case Qt::Key_Escape:
        // Escape is taken only while in full screen; otherwise false lets it go on to the focused
        // control or dialog.
        if (!m_actions.isFullScreen || !m_actions.isFullScreen()) return false;
        return run(m_actions.toggleFullScreen);
    case Qt::Key_N:
        return run(m_actions.next);
    case Qt::Key_P:
        return run(m_actions.previous);
    default:
        return false;
    }
}

bool PlayerKeys::eventFilter(QObject *watched, QEvent *event)
{
    const QEvent::Type type = event->type();
    if (type != QEvent::KeyPress && type != QEvent::Wheel) return QObject::eventFilter(watched, event);
    const Window window = windowOf(watched);
    if (window == Window::None) return QObject::eventFilter(watched, event);
    if (type == QEvent::KeyPress) {
        const auto *key = static_cast<QKeyEvent *>(event);
        // A key that onKey declines falls through to the default filter and continues to its
        // target.
        return onKey(window, key->key(), key->modifiers()) || QObject::eventFilter(watched, event);
    }
    // The list window keeps its wheel for scrolling its own entries.
    if (window == Window::List) return QObject::eventFilter(watched, event);
    // One step of volume per notch of the wheel (120 eighths of a degree);
    // fine-grained wheels add up to a notch first.
    m_wheelRest += static_cast<QWheelEvent *>(event)->angleDelta().y();
    // Integer division truncates toward zero, so the rest keeps its sign: 130 gives one notch and
    // keeps 10, and -250 gives -2 notches and keeps -10.
    const int notches = m_wheelRest / 120;
    m_wheelRest -= notches * 120;
    if (notches != 0 && m_actions.changeVolume) m_actions.changeVolume(notches * volumeStep);
    // The wheel event is consumed even when no full notch was reached, so the main or video window
    // never sees it.
    return true;
}
