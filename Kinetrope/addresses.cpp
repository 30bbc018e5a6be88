// Addresses on the network: a stream plays; a list is fetched when its
// entry comes to be played, read by the list reader with the rules of a
// list taken from the network, and its entries take its place in the play
// list. The server is asked first for an address that is not a list by its
// ending: it may answer with a list. The player stays usable meanwhile.
#include "player.h"

#include "platform/engine/mp.h"
#include "platform/listfetcher.h"
#include "playlist/entries.h"
#include "playlist/fetch.h"
#include "playlist/playlistfile.h"
#include "ui/frmmain.h"
#include "ui/frmmovie.h"
#include "ui/frmplaylist.h"

#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QTimer>

#include <iostream>

namespace {

QString q(const std::string &text)
{
    return QString::fromStdString(text);
}

// Only the web's own addresses are asked about: the other schemes of the
// network (rtsp, udp...) are streams the engine opens.
bool isWebAddress(const QString &entry)
{
    return entry.startsWith(QLatin1String("http://"), Qt::CaseInsensitive) ||
           entry.startsWith(QLatin1String("https://"), Qt::CaseInsensitive);
}

} // namespace

bool Player::needsFetching(const QString &entry) const
{
    return isWebAddress(entry) && !m_knownStreams.contains(entry);
}

void Player::fetchSelected(const QString &address)
{
    if (!m_fetcher) {
        m_fetcher = new ListFetcher(this);
        connect(m_fetcher, &ListFetcher::finished, this, &Player::addressFetched);
    }
    // The lists this entry came through: lists naming each other are seen.
    m_fetchIndex = playList().selectedIndex();
    m_fetchChain = playList().viaOf(m_fetchIndex);
    m_fetchAddress = address;
    report(QStringLiteral("Lecture de l'adresse «\u00A0%1\u00A0»…").arg(address));
    m_fetcher->fetch(address);
}

void Player::cancelFetch()
{
    if (m_fetcher) m_fetcher->cancel();
    m_fetchIndex = -1;
    m_fetchAddress.clear();
    m_fetchChain.clear();
}

void Player::skipEntry(const QString &why)
{
    report(why);
    // As a refused entry: the list goes on once back in the event loop.
    const QPointer<Player> self(this);
    QTimer::singleShot(0, this, [self] {
        if (self) self->EndOfStream(MpvEngine::refusedEntry);
    });
}

void Player::addressFetched(const kinetrope::FetchedAddress &result)
{
    FrmPlayList &list = playList();
    // The user has chosen another entry meanwhile: this answer is no longer wanted.
    if (m_fetchIndex < 0 || m_fetchIndex != list.selectedIndex() || list.selectedText() != m_fetchAddress)
        return;
    const QString address = m_fetchAddress;
    const int index = m_fetchIndex;
    m_fetchIndex = -1;
    switch (result.kind) {
    case kinetrope::FetchedAddress::Kind::Failed:
        skipEntry(q(result.error));
        return;
    case kinetrope::FetchedAddress::Kind::Stream:
        m_knownStreams.insert(address);
        PlaySelected();
        return;
    case kinetrope::FetchedAddress::Kind::List:
        break;
    }
    const kinetrope::PlayListRead read = kinetrope::readFetchedList(result.bytes, result.url, result.format);
    // What the list may not name is said, and left out.
    for (const std::string &refusal : read.refusals) {
        std::cerr << "kinetrope : " << refusal << '\n';
        report(QStringLiteral("Entrée refusée : %1").arg(q(refusal)));
    }
    if (read.streamList) {
        // A stream's own list (HLS): the engine plays it whole.
        m_knownStreams.insert(address);
        PlaySelected();
        return;
    }
    if (read.entries.empty()) {
        skipEntry(
            read.refusals.empty()
                ? QStringLiteral("La liste «\u00A0%1\u00A0» ne contient aucune entrée lisible.").arg(address)
                : QStringLiteral("La liste «\u00A0%1\u00A0» ne contient aucune entrée lisible : %2.")
                      .arg(address, q(read.refusals.front())));
        return;
    }
    // Lists naming lists: as deep as local ones, and never in a circle,
    // whichever of their entries names the other.
    // Two names a list: the address asked, and the one that answered.
    QStringList via = m_fetchChain;
    via << address << q(result.url);
    if (via.size() / 2 > static_cast<qsizetype>(kinetrope::maxNestedListDepth)) {
        skipEntry(QStringLiteral("La liste «\u00A0%1\u00A0» nomme des listes trop imbriquées.").arg(address));
        return;
    }
    std::vector<kinetrope::PlayListEntry> entries;
    for (const kinetrope::PlayListEntry &entry : read.entries)
        if (!via.contains(q(entry.location))) entries.push_back(entry);
    if (entries.empty()) {
        skipEntry(
            QStringLiteral("La liste «\u00A0%1\u00A0» ne nomme que des listes déjà lues.").arg(address));
        return;
    }
    list.replaceEntry(index, entries, via);
    list.select(index);
    emit controlsChanged();
    // The first entry of the list plays; a list again is fetched in turn.
    PlaySelected();
}

void Player::OpenAddress()
{
    const std::optional<QString> typed = m_askAddress ? m_askAddress() : std::nullopt;
    if (!typed) return;
    const QString address = typed->trimmed();
    if (address.isEmpty()) return;
    if (!kinetrope::isNetworkStream(address.toStdString())) {
        const QString text =
            QStringLiteral(
                "«\u00A0%1\u00A0» n'est pas une adresse que le lecteur sait lire. Donnez l'adresse "
                "d'un flux ou d'une liste, commençant par http://, https://, rtsp://, rtmp://, "
                "rtmps://, mms://, mmsh://, udp://, rtp:// ou srt://.")
                .arg(address);
        if (m_tellUser)
            m_tellUser(text);
        else
            QMessageBox::warning(m_main.get(), QStringLiteral("Ouvrir une adresse"), text);
        return;
    }
    appendAndPlay({address}, true);
}

std::optional<QString> Player::askAddressInDialog()
{
    bool ok = false;
    const QString text =
        QInputDialog::getText(m_main.get(), QStringLiteral("Ouvrir une adresse"),
                              QStringLiteral("Adresse d'une radio, d'un flux ou d'une liste sur le réseau :"),
                              QLineEdit::Normal, QStringLiteral("https://"), &ok);
    if (!ok) return std::nullopt;
    return text;
}
