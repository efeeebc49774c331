// The ENEM palette: exact-key lookups with their fallbacks for unknown and absent keys,
// colours asked of the theme, the display order, and the area labels of the simulation
// records answering from the same table.

#include "core/theme/app_theme.h"
#include "features/screens/simulations/models/enem_areas.h"
#include "features/screens/simulations/models/simulation_room_config.h"
#include "features/screens/simulations/theme/enem_palette.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;
using sim_theme::EnemPalette;

class TestEnemPalette : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lookups_data()
    {
        QTest::addColumn<QString>("keyText"); // "∅": no key
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("shortLabel");
        QTest::addColumn<uint>("icon");
        QTest::addColumn<QColor>("color");
        const auto key = [](const char *k) { return QString::fromUtf8(k); };
        QTest::newRow("natureza") << key("ciencias-natureza") << QStringLiteral("Ciências da Natureza") << QStringLiteral("Natureza")
                                  << 0xE0D5u << QColor(0xFF4CAF50);
        QTest::newRow("humanas") << key("ciencias-humanas") << QStringLiteral("Ciências Humanas") << QStringLiteral("Humanas") << 0xE23Au
                                 << QColor(0xFFE9A14C);
        QTest::newRow("a chemistry key") << key("quimica") << QStringLiteral("quimica") << QStringLiteral("quimica") << 0xE05Eu
                                         << QColor(0xFF8B45A3);
        QTest::newRow("capital letter") << key("Matematica") << QStringLiteral("Matematica") << QStringLiteral("Matematica") << 0xE05Eu
                                        << QColor(0xFF8B45A3);
        QTest::newRow("accent") << key("matemática") << QStringLiteral("matemática") << QStringLiteral("matemática") << 0xE05Eu
                                << QColor(0xFF8B45A3);
        QTest::newRow("trailing blank") << key("matematica ") << QStringLiteral("matematica ") << QStringLiteral("matematica ")
                                        << 0xE05Eu << QColor(0xFF8B45A3);
        QTest::newRow("no key") << QStringLiteral("∅") << QString() << QString() << 0xE05Eu << QColor(0xFF8B45A3);
    }
    void lookups()
    {
        QFETCH(QString, keyText);
        const std::optional<QString> key = keyText == QStringLiteral("∅") ? std::nullopt : std::optional<QString>(keyText);
        QFETCH(QString, label);
        QFETCH(QString, shortLabel);
        QFETCH(uint, icon);
        QFETCH(QColor, color);
        QCOMPARE(EnemPalette::labelFor(key), label);
        QCOMPARE(EnemPalette::shortLabelFor(key), shortLabel);
        QCOMPARE(uint(EnemPalette::iconFor(key)), icon);
        // Callers with only a key ask the theme; records answer the same.
        QCOMPARE(AppTheme::enemDisciplineColor(key.value_or(QString())), color);
        if (const auto *record = key ? EnemPalette::find(*key) : nullptr)
            QCOMPARE(record->color(), color);
        // The records' own label lookup is the palette's.
        if (key)
            QCOMPARE(enem_areas::label(*key), label);
    }

    void listsInDisplayOrder()
    {
        QStringList keys;
        QStringList shorts;
        for (const auto &d : EnemPalette::disciplines()) {
            keys << d.key;
            shorts << EnemPalette::shortLabelFor(d.key);
        }
        QCOMPARE(keys, (QStringList{"linguagens", "ciencias-humanas", "ciencias-natureza", "matematica"}));
        // A summary of the two areas whose short label is their label.
        QCOMPARE(QStringList({shorts[0], shorts[3]}).join(QStringLiteral(", ")), QStringLiteral("Linguagens, Matemática"));
        // The room configuration's one-area label goes through the same table.
        const auto config = SimulationRoomConfig(SimulationType::enem).copyWith({.disciplines = QStringList{"ciencias-natureza"}});
        QCOMPARE(config.disciplineLabel(), QStringLiteral("Ciências da Natureza"));
    }
};

KELVRA_TEST_CLASS(TestEnemPalette)
#include "tst_enem_palette.moc"
