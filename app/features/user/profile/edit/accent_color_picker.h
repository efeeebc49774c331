#pragma once
// The accent picker of the "Cor de destaque" card: the 16 swatches of the palette in
// order, wrapping 12 apart. "Padrão" stands for no accent and is selected only while the
// controller holds none; every other swatch is selected when the held text equals its key
// exactly (so a stored "#8B45A3" selects nothing). A tap clears or sets the accent through
// the controller, which notifies; the picker follows the controller.
//
//    ( ◯ )   44 × 44, gradient from the colour to the colour at 0.55,
//    Lilás   white 2.5 ring and check 18 when selected (180 ms, ease-out); label 10

#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <optional>

namespace kelvra {

class ProfileEditController;

struct AccentSwatchSpec {
    QString label;
    std::optional<QString> key; // none for "Padrão"
    QColor color;
};

// The swatch that shows as selected for an accent text: "Padrão" (index 0) for none, the
// swatch of exactly that key, or none (−1) for a text of no swatch.
[[nodiscard]] int accentSwatchIndex(const std::optional<QString> &accent);
[[nodiscard]] const QList<AccentSwatchSpec> &accentPalette();

class AccentSwatch : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr int kCircle = 44;

    AccentSwatch(AccentSwatchSpec spec, bool selected, QWidget *parent = nullptr);
    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const AccentSwatchSpec &spec() const { return m_spec; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AccentSwatchSpec m_spec;
    bool m_selected;
    ui::ValueAnimation m_selection;
};

class AccentColorPicker : public QWidget {
    Q_OBJECT
public:
    explicit AccentColorPicker(ProfileEditController *controller, QWidget *parent = nullptr);
    [[nodiscard]] const QList<AccentSwatch *> &swatches() const { return m_swatches; }

private:
    void sync();

    QPointer<ProfileEditController> m_ctrl;
    QList<AccentSwatch *> m_swatches;
};

} // namespace kelvra
