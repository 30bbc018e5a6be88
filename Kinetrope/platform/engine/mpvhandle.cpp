#include "platform/engine/mpvhandle.h"

#include <QMetaObject>

#include <mpv/client.h>

#include <clocale>
#include <cstring>
#include <functional>
#include <utility>
#include <vector>

namespace {

QVariant fromNode(const mpv_node &node)
{
    switch (node.format) {
    case MPV_FORMAT_STRING:
        return QString::fromUtf8(node.u.string);
    case MPV_FORMAT_FLAG:
        return node.u.flag != 0;
    case MPV_FORMAT_INT64:
        return static_cast<qlonglong>(node.u.int64);
    case MPV_FORMAT_DOUBLE:
        return node.u.double_;
    default:
        return {};
    }
}

enum ObserveId : std::uint64_t { kTimePos = 1, kDuration, kEof, kTitle, kWidth, kHeight };

// What the control relies on, whatever the user's configuration says: the
// engine stays up between files and keeps a finished file open; nothing
// starts at a saved or chosen position; no window, terminal, key binding or
// on-screen controller of the engine's own; no downloader or script run for
// an entry; sound goes nowhere rather than failing on a machine without it.
const std::pair<const char *, const char *> controlOptions[] = {
    {"terminal", "no"},
    {"idle", "yes"},
    {"keep-open", "yes"},
    {"keep-open-pause", "yes"},
    {"loop-playlist", "no"},
    {"shuffle", "no"},
    {"reset-on-next-file", ""},
    {"resume-playback", "no"},
    {"save-position-on-quit", "no"},
    {"start", "none"},
    {"end", "none"},
    {"length", "none"},
    {"ab-loop-a", "no"},
    {"ab-loop-b", "no"},
    {"ytdl", "no"},
    {"load-unsafe-playlists", "no"},
    {"input-default-bindings", "no"},
    {"input-vo-keyboard", "no"},
    {"osc", "no"},
    {"force-window", "no"},
    {"audio-fallback-to-null", "yes"},
};

} // namespace

MpvHandle::MpvHandle(QObject *parent) : QObject(parent)
{
    // libmpv refuses to start unless numbers are formatted the C way; Qt
    // sets the locale from the environment (a decimal comma in French).
    std::setlocale(LC_NUMERIC, "C");
    m_handle = mpv_create();
    if (!m_handle) return;
    // Hardware decoding where the machine has it and it is known to be
    // safe, unless the user's configuration says otherwise.
    mpv_set_option_string(m_handle, "hwdec", "auto-safe");
    // The user's mpv configuration applies, as mpv users expect...
    mpv_set_option_string(m_handle, "config", "yes");
    for (const auto &[name, value] : controlOptions)
        mpv_set_option_string(m_handle, name, value);
    if (mpv_initialize(m_handle) < 0) {
        mpv_terminate_destroy(m_handle);
        m_handle = nullptr;
        return;
    }
    if (char *vo = mpv_get_property_string(m_handle, "options/vo")) {
        m_configuredVo = QString::fromUtf8(vo);
        mpv_free(vo);
    }
    // ...but not where it would break the control: what the control relies
    // on is set again once the configuration has been read.
    for (const auto &[name, value] : controlOptions)
        mpv_set_property_string(m_handle, name, value);
    mpv_observe_property(m_handle, kTimePos, mpvprop::TimePos, MPV_FORMAT_NODE);
    mpv_observe_property(m_handle, kDuration, mpvprop::Duration, MPV_FORMAT_NODE);
    mpv_observe_property(m_handle, kEof, mpvprop::EofReached, MPV_FORMAT_NODE);
    mpv_observe_property(m_handle, kTitle, mpvprop::MediaTitle, MPV_FORMAT_NODE);
    mpv_observe_property(m_handle, kWidth, mpvprop::VideoWidth, MPV_FORMAT_NODE);
    mpv_observe_property(m_handle, kHeight, mpvprop::VideoHeight, MPV_FORMAT_NODE);
    mpv_set_wakeup_callback(
        m_handle,
        [](void *self) {
            QMetaObject::invokeMethod(static_cast<MpvHandle *>(self), &MpvHandle::drainEvents,
                                      Qt::QueuedConnection);
        },
        this);
}

MpvHandle::~MpvHandle()
{
    if (!m_handle) return;
    mpv_set_wakeup_callback(m_handle, nullptr, nullptr);
    mpv_terminate_destroy(m_handle);
}

bool MpvHandle::command(const QStringList &arguments)
{
    if (!m_handle) return false;
    std::vector<QByteArray> bytes;
    for (const QString &argument : arguments)
        bytes.push_back(argument.toUtf8());
    std::vector<const char *> argv;
    for (const QByteArray &b : bytes)
        argv.push_back(b.constData());
    argv.push_back(nullptr);
    return mpv_command(m_handle, argv.data()) >= 0;
}

bool MpvHandle::setProperty(const char *name, const QVariant &value)
{
    if (!m_handle) return false;
    switch (value.typeId()) {
    case QMetaType::Bool: {
        int flag = value.toBool() ? 1 : 0;
        return mpv_set_property(m_handle, name, MPV_FORMAT_FLAG, &flag) >= 0;
    }
    case QMetaType::Int:
    case QMetaType::LongLong: {
        std::int64_t number = value.toLongLong();
        return mpv_set_property(m_handle, name, MPV_FORMAT_INT64, &number) >= 0;
    }
    case QMetaType::Double: {
        double number = value.toDouble();
        return mpv_set_property(m_handle, name, MPV_FORMAT_DOUBLE, &number) >= 0;
    }
    default:
        return mpv_set_property_string(m_handle, name, value.toString().toUtf8().constData()) >= 0;
    }
}

QVariant MpvHandle::property(const char *name) const
{
    if (!m_handle) return {};
    mpv_node node;
    if (mpv_get_property(m_handle, name, MPV_FORMAT_NODE, &node) < 0) return {};
    QVariant value = fromNode(node);
    mpv_free_node_contents(&node);
    return value;
}

void MpvHandle::drainEvents()
{
    while (m_handle) {
        mpv_event *event = mpv_wait_event(m_handle, 0);
        if (event->event_id == MPV_EVENT_NONE) break;
        if (event->event_id == MPV_EVENT_SHUTDOWN) {
            // Nothing more will come from this handle; its owner replaces it.
            emit engineShutDown();
            return;
        }
        switch (event->event_id) {
        case MPV_EVENT_START_FILE:
            emit fileStarted(static_cast<const mpv_event_start_file *>(event->data)->playlist_entry_id);
            break;
        case MPV_EVENT_FILE_LOADED:
            emit fileLoaded();
            break;
        case MPV_EVENT_PLAYBACK_RESTART:
            emit playbackRestarted();
            break;
        case MPV_EVENT_END_FILE: {
            const auto *end = static_cast<mpv_event_end_file *>(event->data);
            static const char *const reasons[] = {"eof", "", "stop", "quit", "error", "redirect"};
            const int r = end->reason;
            emit fileEnded(QLatin1String(r >= 0 && r <= 5 ? reasons[r] : "error"), end->error,
                           end->playlist_entry_id);
            break;
        }
        case MPV_EVENT_PROPERTY_CHANGE: {
            const auto *change = static_cast<mpv_event_property *>(event->data);
            const QVariant value = change->format == MPV_FORMAT_NODE
                                       ? fromNode(*static_cast<mpv_node *>(change->data))
                                       : QVariant();
            // One table from observed property to its signal.
            static const std::function<void(MpvHandle &, const QVariant &)> dispatch[] = {
                nullptr,
                [](MpvHandle &h, const QVariant &v) {
                    emit h.positionChanged(v.isValid() ? v.toDouble() : 0);
                },
                [](MpvHandle &h, const QVariant &v) {
                    emit h.durationChanged(v.isValid() ? v.toDouble() : 0);
                },
                [](MpvHandle &h, const QVariant &v) { emit h.eofReachedChanged(v.toBool()); },
                [](MpvHandle &h, const QVariant &v) { emit h.titleChanged(v.toString()); },
                [](MpvHandle &h, const QVariant &v) {
                    h.m_videoWidth = v.isValid() ? v.toInt() : 0;
                    emit h.videoSizeChanged(h.m_videoWidth, h.m_videoHeight);
                },
                [](MpvHandle &h, const QVariant &v) {
                    h.m_videoHeight = v.isValid() ? v.toInt() : 0;
                    emit h.videoSizeChanged(h.m_videoWidth, h.m_videoHeight);
                },
            };
            if (event->reply_userdata > 0 && event->reply_userdata < std::size(dispatch))
                dispatch[event->reply_userdata](*this, value);
            break;
        }
        default:
            break;
        }
    }
}
