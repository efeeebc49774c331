#pragma once
// The filters of the configuration form. For an olympiad, ConfigFiltersSection: the
// "Nível", "Ano" and "Fase" rows (each only when the catalogue offers a choice) and the
// note on "Todos". For ENEM, ConfigEnemFilters: the year chips and the foreign-language
// chips. ConfigLanguageChips alone is the "LÍNGUA ESTRANGEIRA" card of a first-day ENEM
// exam, without the "Todos" entry, where English shows as chosen until Spanish is.
//
//   Nível   [Todos] [N1] [N2]
//   Ano     [Todos] [2026] … [2019] [Mais 14 anos]
//   Fase    [Todas] [1ª Fase] [2ª Fase]
//   Deixar em "Todos" inclui questões de qualquer valor.

#include "features/screens/simulations/widgets/config/config_choice_chip.h"

#include <QList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace kelvra {

namespace ui {
class FlowLayout;
}

// 0 first, then each value of the list once, in its order (a 0 in the list is a repeat).
[[nodiscard]] QList<qint64> configWithTodos(const QList<qint64> &values);

// One chip as a row shows it: its label and whether it is selected.
struct ConfigChipItem {
    QString label;
    bool selected = false;
    friend bool operator==(const ConfigChipItem &, const ConfigChipItem &) = default;
};

// A wrapping row of chips kept across updates (a longer row adds at its end, a shorter
// one hides its last chips, so the hovered chip stays hovered and a tap that shortens the
// row never deletes the chip being tapped); a tap reports the chip's index.
class ConfigChipRow : public QWidget {
    Q_OBJECT
public:
    ConfigChipRow(ConfigChipStyle style, int gap, QWidget *parent = nullptr);
    std::function<void(int)> onTapped;
    void setItems(const QList<ConfigChipItem> &items);
    // The chips on show.
    [[nodiscard]] QList<ConfigChoiceChip *> chips() const { return m_chips.mid(0, m_shown); }
    // "Todos* 2024 2023", the selected chips starred.
    [[nodiscard]] QString text() const;

private:
    ConfigChipStyle m_style;
    ui::FlowLayout *m_flow = nullptr;
    QList<ConfigChoiceChip *> m_chips;
    qsizetype m_shown = 0;
};

// The year chips of the "Ano" row: "Todos", the first eight years unless unfolded (or
// unless the selected year lies past the eighth), then "Mais n ano(s)" or "Mostrar menos".
class ConfigYearPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFolded = 8;

    explicit ConfigYearPicker(QWidget *parent = nullptr);
    std::function<void(std::optional<qint64>)> onChanged;
    void setValues(std::optional<qint64> selected, const QList<qint64> &years);

    [[nodiscard]] static QList<ConfigChipItem> itemsFor(std::optional<qint64> selected, const QList<qint64> &years, bool expanded);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] ConfigChipRow *row() const { return m_row; }

private:
    void refresh();
    void tapped(int index);

    bool m_expanded = false;
    std::optional<qint64> m_selected;
    QList<qint64> m_years;
    QList<ConfigChipItem> m_items;
    ConfigChipRow *m_row = nullptr;
};

struct ConfigFiltersValues {
    qint64 level = 0;
    std::optional<qint64> year;
    qint64 stage = 0;
    QList<qint64> years;
    std::optional<QList<qint64>> levels;
    std::optional<QList<qint64>> stages;
};

class ConfigFiltersSection : public QWidget {
    Q_OBJECT
public:
    explicit ConfigFiltersSection(QWidget *parent = nullptr);
    std::function<void(qint64)> onLevel;
    std::function<void(std::optional<qint64>)> onYear;
    std::function<void(qint64)> onStage;
    void setValues(const ConfigFiltersValues &values);

    [[nodiscard]] static QString levelLabel(qint64 level);
    [[nodiscard]] static QString stageLabel(qint64 stage);
    [[nodiscard]] static QString note();

    // Null while the row is hidden.
    [[nodiscard]] ConfigChipRow *levelRow() const;
    [[nodiscard]] ConfigYearPicker *yearPicker() const;
    [[nodiscard]] ConfigChipRow *stageRow() const;

private:
    ConfigFiltersValues m_values;
    QList<qint64> m_levelValues;
    QList<qint64> m_stageValues;
    QWidget *m_levelBlock = nullptr;
    QWidget *m_yearBlock = nullptr;
    QWidget *m_stageBlock = nullptr;
    ConfigChipRow *m_levels = nullptr;
    ConfigYearPicker *m_yearPicker = nullptr;
    ConfigChipRow *m_stages = nullptr;
};

// "Idioma estrangeiro": "Todos" (only with that entry), "Inglês", "Espanhol".
class ConfigLanguageChips : public QWidget {
    Q_OBJECT
public:
    ConfigLanguageChips(bool withTodos, QWidget *parent = nullptr);
    std::function<void(std::optional<QString>)> onChanged;
    void setLanguage(const std::optional<QString> &language);
    [[nodiscard]] static QList<ConfigChipItem> itemsFor(const std::optional<QString> &language, bool withTodos);
    [[nodiscard]] ConfigChipRow *row() const { return m_row; }

private:
    bool m_withTodos;
    ConfigChipRow *m_row = nullptr;
};

struct ConfigEnemFiltersValues {
    std::optional<qint64> year;
    QList<qint64> years;
    bool showYears = false;
    bool showLanguage = false;
    std::optional<QString> language;
};

// The ENEM "FILTROS" card's content: the year chips, then 12 below the language chips.
class ConfigEnemFilters : public QWidget {
    Q_OBJECT
public:
    explicit ConfigEnemFilters(QWidget *parent = nullptr);
    std::function<void(std::optional<qint64>)> onYear;
    std::function<void(std::optional<QString>)> onLanguage;
    void setValues(const ConfigEnemFiltersValues &values);
    // Null while hidden.
    [[nodiscard]] ConfigChipRow *yearRow() const;
    [[nodiscard]] ConfigLanguageChips *languageChips() const;

private:
    ConfigEnemFiltersValues m_values;
    QWidget *m_yearBlock = nullptr;
    ConfigChipRow *m_years = nullptr;
    QWidget *m_gap = nullptr;
    ConfigLanguageChips *m_language = nullptr;
};

} // namespace kelvra
