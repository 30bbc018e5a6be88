#include "ui/placecompleter.h"

#include "atlas/atlas.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QLineEdit>
#include <QStandardItemModel>
#include <QToolTip>

#include <cmath>
#include <iostream>

using namespace augurelle;

namespace {

constexpr int kPlaceRole = Qt::UserRole + 1; // index into the proposals
constexpr int kNameRole = Qt::UserRole + 2;  // what the field receives
constexpr std::size_t kProposals = 20;

QString q(std::string_view text)
{
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// 48.85341 → "48° 51′ N": degrees and minutes, rounded to the minute as the
// fields take them.
QString angleText(double degrees, const char *positive, const char *negative)
{
    // As the fields take them: on the atlas' hundred-thousandths of a degree.
    const long long units = std::llround(std::fabs(degrees) * 1e5);
    const long long minutes = (units * 60 + 50000) / 100000;
    return QStringLiteral("%1° %2′ %3")
        .arg(minutes / 60)
        .arg(minutes % 60, 2, 10, QLatin1Char('0'))
        .arg(QLatin1String(degrees < 0 ? negative : positive));
}

} // namespace

PlaceCompleter::PlaceCompleter(QLineEdit *field)
    : QObject(field), m_field(field), m_completer(new QCompleter(this)), m_model(new QStandardItemModel(this))
{
    m_completer->setModel(m_model);
    // The atlas has already chosen and ordered the proposals.
    m_completer->setCompletionMode(QCompleter::UnfilteredPopupCompletion);
    m_completer->setCompletionRole(kNameRole);
    m_completer->setMaxVisibleItems(12);
    m_completer->setWidget(field);
    m_completer->popup()->setObjectName(QStringLiteral("PlacesProposed"));
    connect(field, &QLineEdit::textEdited, this, &PlaceCompleter::search);
    connect(m_completer, qOverload<const QModelIndex &>(&QCompleter::activated), this,
            [this](const QModelIndex &index) {
                const int row = index.data(kPlaceRole).toInt();
                if (row < 0 || row >= static_cast<int>(m_proposed.size())) return;
                const Place *place = m_proposed[static_cast<std::size_t>(row)];
                m_field->setText(q(place->name));
                emit placeChosen(place);
            });
}

QString PlaceCompleter::proposalText(const Place &place, const QString &matchedName)
{
    QString text = q(place.name);
    if (!matchedName.isEmpty() && matchedName != text && matchedName != q(place.asciiName))
        text += QStringLiteral(" (%1)").arg(matchedName);
    return text + QStringLiteral(", %1 — %2, %3")
                      .arg(q(place.countryCode), angleText(place.latitude, "N", "S"),
                           angleText(place.longitude, "E", "O"));
}

void PlaceCompleter::search(const QString &text)
{
    m_model->clear();
    m_proposed.clear();
    if (text.trimmed().isEmpty()) {
        m_completer->popup()->hide();
        return;
    }
    std::string why;
    const Atlas *atlas = BuiltInAtlas(why);
    if (!atlas) {
        // Said once: the coordinates can still be typed by hand.
        if (!m_atlasMissingSaid) {
            m_atlasMissingSaid = true;
            std::cerr << "augurelle : " << why << '\n';
            m_field->setToolTip(QString::fromStdString(why));
        }
        return;
    }
    const std::string typed = text.toStdString();
    const std::string folded = FoldPlaceName(typed);
    for (const PlaceMatch &match : atlas->Search(typed, kProposals)) {
        // The name that found the place is said only when its own name does
        // not begin with what was typed ("London (Londres)").
        const bool foundByItsName = FoldPlaceName(match.place->name).starts_with(folded) ||
                                    FoldPlaceName(match.place->asciiName).starts_with(folded);
        auto *item =
            new QStandardItem(proposalText(*match.place, foundByItsName ? QString() : q(match.matchedName)));
        item->setData(static_cast<int>(m_proposed.size()), kPlaceRole);
        // The completer compares what it inserts with what is typed: the
        // typed text keeps the field as it is until a place is chosen.
        item->setData(text, kNameRole);
        item->setEditable(false);
        m_model->appendRow(item);
        m_proposed.push_back(match.place);
    }
    if (m_proposed.empty()) {
        m_completer->popup()->hide();
        return;
    }
    m_completer->setCompletionPrefix(QString());
    m_completer->complete(QRect(0, 0, std::max(m_field->width(), 440), m_field->height()));
}
