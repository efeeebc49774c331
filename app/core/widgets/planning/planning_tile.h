#pragma once
// The selectable tiles of the planning sheets, one painted widget in four shapes:
//   option  ─ a full-width row: icon, bold title, grey description (the group modes);
//   column  ─ icon above a label (the focus tiles);
//   line    ─ icon and one line of text cut with an ellipsis (the olympiad rows);
//   icon    ─ a square with one glyph (the icon grid);
//   swatch  ─ a circle in its own colour with a white mark when selected (colours).
// Selected, a tile takes a share of the accent as fill, a 1.6 border and the accent on
// its icon; a swatch a white border and a glow of its colour. It is announced as a button
// with its selected state; disabled, it takes no press and shows the forbidden cursor.

#include "platform/ui/pressable.h"

#include <QColor>

namespace kelvra {

enum class PlanningTileShape { option, column, line, icon, swatch };

struct PlanningTileSpec {
    PlanningTileShape shape = PlanningTileShape::option;
    char32_t glyph = 0;
    char32_t selectedGlyph = 0; // 0: the same glyph when selected
    QString text{};
    QString description{};
    QColor swatch{};            // the swatch's own colour
    qreal selectedShare = 0.16; // of the accent in the selected fill
};

class PlanningTile : public ui::Pressable {
    Q_OBJECT
public:
    explicit PlanningTile(PlanningTileSpec spec, QWidget *parent = nullptr);

    void setSelected(bool selected);
    void setAccent(const QColor &accent);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const PlanningTileSpec &spec() const { return m_spec; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] bool hasHeightForWidth() const override;
    [[nodiscard]] int heightForWidth(int width) const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    void paintSwatch(QPainter &p);
    [[nodiscard]] QRect descriptionRect(int width) const;

    PlanningTileSpec m_spec;
    QColor m_accent;
    bool m_selected = false;
};

} // namespace kelvra
