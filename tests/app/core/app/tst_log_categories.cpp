// The diagnostics' categories: debug lines stay quiet unless a logging rule asks for them,
// warnings always come through.

#include "core/app/log_categories.h"
#include "local_backend/server/log_categories.h"
#include "platform/async/log_categories.h"
#include "support/multi_test.h"

#include <QTest>

using CategoryFn = const QLoggingCategory &(*)();
Q_DECLARE_METATYPE(CategoryFn)

using namespace kelvra;

namespace {

// What the categories wrote while it lived, as "category level: text".
struct CapturedLog {
    CapturedLog() { s_lines = &lines; previous = qInstallMessageHandler(&CapturedLog::handle); }
    ~CapturedLog()
    {
        qInstallMessageHandler(previous);
        s_lines = nullptr;
    }
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        if (s_lines && QByteArray(context.category).startsWith("kelvra."))
            *s_lines << QStringLiteral("%1 %2: %3").arg(QLatin1String(context.category),
                                                        type == QtDebugMsg ? QStringLiteral("debug") : QStringLiteral("warning"), text);
    }
    QStringList lines;
    QtMessageHandler previous = nullptr;
    static inline QStringList *s_lines = nullptr;
};

} // namespace

class TestLogCategories : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void debugNeedsARuleWarningsShow_data()
    {
        QTest::addColumn<CategoryFn>("category");
        QTest::addColumn<QString>("name");
        QTest::newRow("streak calls") << CategoryFn(&lcRpc) << "kelvra.rpc";
        QTest::newRow("session") << CategoryFn(&lcSession) << "kelvra.session";
        QTest::newRow("simulations") << CategoryFn(&lcSimulations) << "kelvra.simulations";
        QTest::newRow("router") << CategoryFn(&lcRouter) << "kelvra.router";
        QTest::newRow("realtime") << CategoryFn(&lcRealtime) << "kelvra.realtime";
        QTest::newRow("math fonts") << CategoryFn(&lcText) << "kelvra.text";
        QTest::newRow("backend") << CategoryFn(&backend::lcBackend) << "kelvra.backend";
        QTest::newRow("backend seed") << CategoryFn(&backend::lcBackendSeed) << "kelvra.backend.seed";
    }

    void debugNeedsARuleWarningsShow()
    {
        QFETCH(CategoryFn, category);
        QFETCH(QString, name);
        QCOMPARE(QString::fromLatin1(category().categoryName()), name);
        {
            CapturedLog log;
            qCDebug(category) << "quiet";
            qCWarning(category) << "told";
            QCOMPARE(log.lines, QStringList{name + QStringLiteral(" warning: told")});
        }
        QLoggingCategory::setFilterRules(name + QStringLiteral(".debug=true"));
        {
            CapturedLog log;
            qCDebug(category) << "asked for";
            QCOMPARE(log.lines, QStringList{name + QStringLiteral(" debug: asked for")});
        }
    }
};

KELVRA_TEST_CLASS(TestLogCategories)
#include "tst_log_categories.moc"
