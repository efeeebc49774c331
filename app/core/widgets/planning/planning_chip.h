#pragma once
// A choice chip of the planning sheets: a rounded box with one label, or a label over a
// smaller second line, painted from a PlanningChipPaint its owner computes for the state
// it shows (so a weight row and a choice row share one widget). A press calls onPressed,
// also on the chip already selected. It is announced as a button with its selected state
// under the accessible name its owner gives (the label by default). Disabled, it takes
// no press and keeps its look.
//
//   ╭──────────╮   ╭──────────╮
//   │   1h     │   │    M     │
//   ╰──────────╯   │   ~2h    │
//                  ╰──────────╯

#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QColor>

namespace kelvra {

struct PlanningChipPaint {
    QColor fill;
    QColor border;
    qreal borderWidth = 1.0;
    QColor text;
    ui::FontWeight weight = ui::FontWeight::SemiBold;
};

// The look of a choice chip: the accent as border and bold text and a faint accent fill
// when selected, else the control fill with a grey label.
[[nodiscard]] PlanningChipPaint planningChoicePaint(const QColor &accent, bool selected, qreal fillShare = 0.18);

class PlanningChip : public ui::Pressable {
    Q_OBJECT
public:
    explicit PlanningChip(QString label, QString detail = {}, QWidget *parent = nullptr);

    void setPaint(const PlanningChipPaint &paint);
    void setSelected(bool selected);
    void setLabel(QString label);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const QString &detail() const { return m_detail; }
    [[nodiscard]] const PlanningChipPaint &chipPaint() const { return m_paint; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QString m_detail;
    PlanningChipPaint m_paint;
    bool m_selected = false;
};

} // namespace kelvra
