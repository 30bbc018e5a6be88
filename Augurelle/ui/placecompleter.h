// Proposes the places of the atlas under a field as the user types a town's
// name ("Paris, FR — 48° 51′ N, 2° 21′ E"); choosing one says which.
#pragma once

#include <QObject>
#include <QString>

#include <vector>

class QCompleter;
class QLineEdit;
class QStandardItemModel;

namespace augurelle {
struct Place;
}

class PlaceCompleter final : public QObject {
    Q_OBJECT
  public:
    explicit PlaceCompleter(QLineEdit *field);

    // How a place is proposed: its name (and the French name typed when
    // that found it), its country, its coordinates.
    static QString proposalText(const augurelle::Place &place, const QString &matchedName);
    // The places proposed for the text typed now, in the atlas' order.
    const std::vector<const augurelle::Place *> &proposed() const { return m_proposed; }
    QCompleter *completer() const { return m_completer; }

  signals:
    void placeChosen(const augurelle::Place *place);

  private:
    void search(const QString &text);

    QLineEdit *m_field;
    QCompleter *m_completer;
    QStandardItemModel *m_model;
    std::vector<const augurelle::Place *> m_proposed;
    bool m_atlasMissingSaid = false;
};
