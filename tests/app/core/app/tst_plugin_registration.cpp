// The native services are registered in their fixed order, one call per kind, and the
// application's registry registers them once however often it is asked.

#include "core/app/plugin_registration.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

class RecordingRegistrar final : public PluginRegistrar {
public:
    explicit RecordingRegistrar(QStringList *log, QString key) : m_log(log), m_key(std::move(key)) {}
    void servedBy(const QString &service) override { *m_log << m_key + QStringLiteral(" -> ") + service; }

private:
    QStringList *m_log;
    QString m_key;
};

class RecordingRegistry final : public PluginRegistry {
public:
    PluginRegistrar &registrarFor(const QString &key) override
    {
        asked << key;
        m_registrars.push_back(std::make_unique<RecordingRegistrar>(&served, key));
        return *m_registrars.back();
    }
    QStringList asked;
    QStringList served;

private:
    std::vector<std::unique_ptr<RecordingRegistrar>> m_registrars;
};

} // namespace

class TestPluginRegistration : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void kindsInTheirOrderOneCallEach()
    {
        RecordingRegistry registry;
        registerAllPlugins(registry);
        const QStringList expected{"deep_links",   "local_notifications", "local_notifications_core", "file_saving",
                                   "file_selection", "gallery_saving",    "audio_media",              "printing",
                                   "vector_animations", "url_launching",  "sharing"};
        QCOMPARE(registry.asked, expected);
        // Every kind names the service that serves it, right after its registrar was asked.
        QCOMPARE(registry.served.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i)
            QVERIFY2(registry.served.at(i).startsWith(expected.at(i) + QStringLiteral(" -> ")), qPrintable(registry.served.at(i)));
        // The table's places: the unused sixth kind is the only gap.
        QList<int> orders;
        for (const PluginRow &row : pluginTable())
            orders << row.order;
        QCOMPARE(orders, (QList<int>{1, 2, 3, 4, 5, 7, 8, 9, 10, 11, 12}));
    }

    void theApplicationRegistersOnce()
    {
        const QStringList first = registerPlatformServices();
        QCOMPARE(first.size(), pluginTable().size());
        QCOMPARE(registerPlatformServices(), first);
    }
};

KELVRA_TEST_CLASS(TestPluginRegistration)
#include "tst_plugin_registration.moc"
