#pragma once
// The "ÁREAS DE CONHECIMENTO" card's content: three preset chips (all areas, day 1,
// day 2), selected by the controller's day preset, so a hand-made day set selects its
// chip too; the four area chips in palette order, selected when chosen; and, only for a
// set that no preset names, a summary of the chosen areas in the order they were chosen.
//
//   Presets
//   [ Todas as áreas ] [  Dia 1  ] [  Dia 2  ]
//   Ou escolha individualmente
//   [☐ Linguagens] [☑ Ciências Humanas] …
//   ⓘ 1 área: Humanas

#include "features/screens/simulations/models/enem_day_preset.h"
#include "features/screens/simulations/widgets/config/config_choice_chip.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

struct ConfigEnemAreasValues {
    QStringList chosen; // in the order chosen; empty means every area
    EnemDayPreset preset = EnemDayPreset::all;
};

class ConfigEnemDisciplineSelector : public QWidget {
    Q_OBJECT
public:
    explicit ConfigEnemDisciplineSelector(QWidget *parent = nullptr);
    std::function<void()> onAll;
    std::function<void()> onDay1;
    std::function<void()> onDay2;
    std::function<void(const QString &)> onToggle;
    void setValues(const ConfigEnemAreasValues &values);

    // None for an empty set or one a preset names.
    [[nodiscard]] static std::optional<QString> summaryFor(const ConfigEnemAreasValues &values);

    [[nodiscard]] const QList<ConfigChoiceChip *> &presetChips() const { return m_presets; }
    [[nodiscard]] const QList<ConfigChoiceChip *> &areaChips() const { return m_areas; }
    // Null while no summary shows.
    [[nodiscard]] QLabel *summary() const;

private:
    QList<ConfigChoiceChip *> m_presets;
    QList<ConfigChoiceChip *> m_areas;
    QStringList m_areaKeys;
    QWidget *m_summaryBox = nullptr;
    QLabel *m_summary = nullptr;
};

} // namespace kelvra
