#pragma once
// The surface every stage is drawn on: a rounded panel with a hairline border, a dark
// diagonal gradient and two soft shadows, a black one and a glow in the slide's accent.
// The widget is larger than the surface by the shadows' reach, so they can be drawn.

#include "platform/ui/tokens.h"

#include <QMargins>
#include <QWidget>

class QVBoxLayout;

namespace kelvra {

class StagePanel : public QWidget {
    Q_OBJECT
public:
    explicit StagePanel(int inset, ui::Rgba accent = ui::color::Accent, QWidget *parent = nullptr);

    // The panel's column; content goes here.
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    // How far the shadows reach beyond the surface on each side.
    [[nodiscard]] QMargins shadowMargins() const { return m_shadowMargins; }
    [[nodiscard]] QRectF surfaceRect() const;
    [[nodiscard]] ui::Rgba accent() const { return m_accent; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    ui::Rgba m_accent;
    QMargins m_shadowMargins;
    QVBoxLayout *m_column;
};

} // namespace kelvra
