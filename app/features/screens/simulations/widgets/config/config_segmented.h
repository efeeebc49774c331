#pragma once
// The mode switch panel of the configuration form: "Sozinho" / "Com amigos", then
// "Olimpíada" / "ENEM", then one line on what the solo choice means. Each control is a
// rounded box of equal segments; the selected one is filled purple. A tap on any
// segment, the selected one included, reports its index. The type control can be
// locked (a creation is running): it then takes no taps and shows the forbidden cursor.
//
//   ╭────────────┬────────────╮
//   │▓ Sozinho  ▓│ Com amigos │
//   ╰────────────┴────────────╯

#include "features/screens/simulations/models/simulation_type.h"
#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/text_block.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

struct ConfigSegment {
    QString label;
    char32_t icon = 0;
};

class ConfigSegmentButton : public ConfigTappable {
    Q_OBJECT
public:
    explicit ConfigSegmentButton(const ConfigSegment &segment, QWidget *parent = nullptr);
    void setChosen(bool chosen);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    char32_t m_icon;
    mutable ui::TextBlock m_label;
};

class ConfigSegmented : public QWidget {
    Q_OBJECT
public:
    explicit ConfigSegmented(const QList<ConfigSegment> &segments, QWidget *parent = nullptr);
    std::function<void(int)> onChanged;
    void setSelected(int index);
    void setLocked(bool locked);
    [[nodiscard]] int selected() const { return m_selected; }
    [[nodiscard]] const QList<ConfigSegmentButton *> &segments() const { return m_segments; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<ConfigSegmentButton *> m_segments;
    int m_selected = 0;
};

class ConfigModeSwitch : public QWidget {
    Q_OBJECT
public:
    explicit ConfigModeSwitch(QWidget *parent = nullptr);
    std::function<void(bool)> onSolo;
    std::function<void(SimulationType)> onType;
    // typeLocked: the olympiad/ENEM control takes no taps.
    void setValues(bool solo, SimulationType type, bool typeLocked);
    [[nodiscard]] static QString lineFor(bool solo);
    [[nodiscard]] ConfigSegmented *soloControl() const { return m_solo; }
    [[nodiscard]] ConfigSegmented *typeControl() const { return m_type; }
    [[nodiscard]] QLabel *line() const { return m_line; }

private:
    ConfigSegmented *m_solo = nullptr;
    ConfigSegmented *m_type = nullptr;
    QLabel *m_line = nullptr;
};

} // namespace kelvra
