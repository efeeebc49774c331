#pragma once
// One key figure: icon and label, the value counting up, the change against the previous
// period with a caption, and a small area chart of the period. Hoverable tiles light up
// under the pointer; taps do nothing.

#include "core/widgets/dashboard/dash_kpi.h"
#include "core/widgets/dashboard/delta_style.h"
#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class CountUpText;

class DashKpiTile : public QWidget {
    Q_OBJECT
public:
    DashKpiTile(DashKpi kpi, bool hoverable, QWidget *parent = nullptr);

    // A new record: the value counts on from the number on screen.
    void setKpi(DashKpi kpi);
    [[nodiscard]] const DashKpi &kpi() const { return m_kpi; }
    [[nodiscard]] const std::optional<DeltaStyle> &delta() const { return m_delta; }
    [[nodiscard]] bool hasDeltaRow() const { return m_delta.has_value() || !m_kpi.caption.isEmpty(); }
    [[nodiscard]] bool hasSpark() const { return m_kpi.spark.size() > 1; }
    [[nodiscard]] bool hovered() const { return m_hovered && m_hoverable; }
    [[nodiscard]] qreal hoverProgress() const { return m_hover.value(); }
    [[nodiscard]] CountUpText *valueText() const { return m_value; }
    // The spark chart's box, empty without one.
    [[nodiscard]] QRectF sparkRect() const;
    // Where the caption starts (x) in the delta row; for tests of the row's spacing.
    [[nodiscard]] qreal captionX() const;

    // The content's own height at a width (the grid evens rows out).
    [[nodiscard]] int naturalHeight(int width) const;
    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override { return naturalHeight(width); }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    struct Metrics {
        qreal pad, labelRow, icon, labelGap, afterLabel, valueLine, beforeDelta, deltaRow, deltaIcon, deltaGap,
            beforeCaption, beforeSpark;
    };
    [[nodiscard]] Metrics metrics() const;
    void restyle();

    DashKpi m_kpi;
    bool m_hoverable;
    std::optional<DeltaStyle> m_delta;
    CountUpText *m_value = nullptr; // a child, dies with the view
    ui::TextBlock m_label;
    ui::TextBlock m_deltaText;
    ui::TextBlock m_caption;
    bool m_hovered = false;
    ui::ValueAnimation m_hover{0};
};

} // namespace kelvra
