#pragma once
// The "MODO" card's content: the four mode tiles, four to a row from 520 px of
// available width and two below it, and under them the description of the current
// mode. A tap on any tile reports its mode, the selected one included (the host applies
// it again). While solo is on the duel tile is dimmed to half opacity unless selected,
// and it still takes taps: the controller turns solo off for a duel.
//
//   [▤ Clássico] [⚡ Relâmpago] [⚔ Duelo] [▣ Prova oficial]
//   Você escolhe tudo: quantidade, tempo e filtros.

#include "features/screens/simulations/models/simulation_mode.h"
#include "features/screens/simulations/widgets/config/config_tappable.h"
#include "platform/ui/text_block.h"

#include <QList>
#include <QWidget>
#include <functional>

class QLabel;

namespace kelvra {

// The modes the form offers, in tile order, with their tile label and description.
struct ConfigModeInfo {
    SimulationMode mode;
    QString label;
    QString description;
};
[[nodiscard]] const QList<ConfigModeInfo> &configModes();
[[nodiscard]] const ConfigModeInfo &configModeInfo(SimulationMode mode);

class ConfigModeTile : public ConfigTappable {
    Q_OBJECT
public:
    explicit ConfigModeTile(SimulationMode mode, QWidget *parent = nullptr);
    [[nodiscard]] SimulationMode mode() const { return m_mode; }
    // Selection with the bold label that goes with it.
    void setChosen(bool chosen);
    void setDimmed(bool dimmed);
    [[nodiscard]] bool isDimmed() const { return m_dimmed; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    SimulationMode m_mode;
    bool m_dimmed = false;
    mutable ui::TextBlock m_label;
};

class ConfigModeSection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFourPerRowWidth = 520;

    explicit ConfigModeSection(QWidget *parent = nullptr);
    std::function<void(SimulationMode)> onChanged;
    void setValues(SimulationMode mode, bool solo);

    [[nodiscard]] static int tilesPerRow(int availableWidth) { return availableWidth >= kFourPerRowWidth ? 4 : 2; }
    [[nodiscard]] const QList<ConfigModeTile *> &tiles() const { return m_tiles; }
    [[nodiscard]] QLabel *description() const { return m_description; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    [[nodiscard]] int gap() const;
    [[nodiscard]] int tileHeight() const;
    [[nodiscard]] int tilesHeight(int width) const;
    void placeTiles();

    QList<ConfigModeTile *> m_tiles;
    QLabel *m_description = nullptr;
};

} // namespace kelvra
