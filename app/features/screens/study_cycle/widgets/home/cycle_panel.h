#pragma once
// The card of the cycle home: its content inside an inner margin (16 on every side unless
// given) on a 16-px rounded surface with a 1-px border. Highlighted, the surface and the
// border are a step lighter; a given border colour replaces the border in both looks. An
// accent colour adds a 4-px stripe down the whole left edge, drawn over the content.

#include <QColor>
#include <QMargins>
#include <QWidget>
#include <optional>

namespace kelvra {

struct CyclePanelStyle {
    std::optional<QMargins> margin;    // none: 16 on every side
    std::optional<QColor> accent;      // the left stripe
    std::optional<QColor> borderColor; // replaces the border, highlighted or not
    bool highlighted = false;
};

class CyclePanel : public QWidget {
    Q_OBJECT
public:
    CyclePanel(QWidget *content, CyclePanelStyle style = {}, QWidget *parent = nullptr);

    [[nodiscard]] QWidget *content() const { return m_content; }
    [[nodiscard]] const CyclePanelStyle &style() const { return m_style; }
    [[nodiscard]] QColor surfaceColor() const;
    [[nodiscard]] QColor borderColor() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_content;
    QWidget *m_stripe = nullptr; // above the content
    CyclePanelStyle m_style;
};

} // namespace kelvra
