// The diagnostics' categories: debug lines stay quiet unless a logging rule asks for them,
// warnings always come through.

#include "core/app/log_categories.h"
#include "local_backend/server/log_categories.h"
#include "platform/async/log_categories.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

using CategoryFn = const QLoggingCategory &(*)();
// A sample of every area's categories, by row.
const CategoryFn kSampled[] = {&lcRpc, &lcSession, &lcSimulations, &lcRouter, &lcRealtime, &lcText,
                               &backend::lcBackend, &backend::lcBackendSeed};

// What the categories wrote while it lived, as "category level: text".
struct CapturedLog {
    // The target is set before the handler goes in, so the handler finds the list from its first
    // message on.
    CapturedLog() { s_lines = &lines; previous = qInstallMessageHandler(&CapturedLog::handle); }
    ~CapturedLog()
    {
        // The earlier handler returns first; only then is the pointer to the dying list cleared.
        qInstallMessageHandler(previous);
        s_lines = nullptr;
    }
    // Static because Qt takes a plain function pointer, which is also why the list is reached
    // through s_lines. Only one capture can be live at a time.
    static void handle(QtMsgType type, const QMessageLogContext &context, const QString &text)
    {
        // Messages of other categories, such as Qt's own, are left out so that they cannot upset
        // the exact comparisons. Whatever is not a debug message is written as a warning.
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
    // Runs after every data row, so a rule set for one category does not reach the next.
    void cleanup() { QLoggingCategory::setFilterRules(QString()); }

    void debugNeedsARuleWarningsShow_data()
    {
        // An index into kSampled; the rows below must keep to that array's order.
        QTest::addColumn<int>("sample");
        QTest::addColumn<QString>("name");
        QTest::newRow("streak calls") << 0 << "kelvra.rpc";
        QTest::newRow("session") << 1 << "kelvra.session";
        QTest::newRow("simulations") << 2 << "kelvra.simulations";
        QTest::newRow("router") << 3 << "kelvra.router";
        QTest::newRow("realtime") << 4 << "kelvra.realtime";
        QTest::newRow("math fonts") << 5 << "kelvra.text";
        QTest::newRow("backend") << 6 << "kelvra.backend";
        QTest::newRow("backend seed") << 7 << "kelvra.backend.seed";
    }

    void debugNeedsARuleWarningsShow()
    {
        QFETCH(int, sample);
        QFETCH(QString, name);
        // The logging macros call what they are given, so a function pointer serves in place of a
        // category's name.
        const CategoryFn category = kSampled[sample];
        QCOMPARE(QString::fromLatin1(category().categoryName()), name);
        {
            CapturedLog log;
            qCDebug(category) << "quiet";
            qCWarning(category) << "told";
            QCOMPARE(log.lines, QStringList{name + QStringLiteral(" warning: told")});
        }
        // For the first row the rule reads "kelvra.rpc.debug=true". It has no wildcard, so the
        // rule for kelvra.backend leaves kelvra.backend.seed quiet.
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
