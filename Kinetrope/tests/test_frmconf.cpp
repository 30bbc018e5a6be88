#include "frmconf.h"

#include <QTest>

class ConfigurationWindowTests : public QObject {
    Q_OBJECT
  private slots:
    void builds() {}
};

QTEST_MAIN(ConfigurationWindowTests)
#include "test_frmconf.moc"
