#include "frmplaylist.h"

#include <QTest>

class PlayListWindowTests : public QObject {
    Q_OBJECT
  private slots:
    void builds() {}
};

QTEST_MAIN(PlayListWindowTests)
#include "test_frmplaylist.moc"
