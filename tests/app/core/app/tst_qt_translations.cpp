// Qt's own texts in Portuguese: the standard save dialog's labels come translated once the
// system's translations are installed, and a machine without them starts in English.

#include "core/app/qt_translations.h"
#include "support/multi_test.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

class TestQtTranslations : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void standardDialogsSpeakPortuguese()
    {
        const auto saveAs = [] { return QCoreApplication::translate("QFileDialog", "Save As"); };
        QTemporaryDir empty;
        QVERIFY(!installQtTranslations(empty.path()));
        QCOMPARE(saveAs(), QStringLiteral("Save As"));

        QVERIFY(installQtTranslations());
        QCOMPARE(saveAs(), QStringLiteral("Salvar como"));
        QCOMPARE(QCoreApplication::translate("QFileDialog", "&Save"), QStringLiteral("&Salvar"));
        QVERIFY(installQtTranslations()); // a second start-up keeps the one translator
    }
};

KELVRA_TEST_CLASS(TestQtTranslations)
#include "tst_qt_translations.moc"
