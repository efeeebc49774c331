#pragma once
// The base of the export page's action controls (the compact button and the wide tile):
// the action's view, its running state, the spinner and hover animations, and the press
// that asks to run it. Subclasses only lay out and paint.

#include "core/export/export_action_view.h"
#include "platform/ui/animation.h"

#include <QWidget>

namespace kelvra {

class ExportActionControl : public QWidget {
    Q_OBJECT
public:
    explicit ExportActionControl(ExportActionView view, QWidget *parent = nullptr);
    ~ExportActionControl() override;

    [[nodiscard]] const ExportActionView &view() const { return m_view; }
    void setState(ExportActionState state);
    [[nodiscard]] ExportActionState state() const { return m_state; }

Q_SIGNALS:
    void triggered();

protected:
    // The opacity the control is drawn at now (40 % while another action runs).
    [[nodiscard]] qreal drawOpacity() const;
    // Draws the glyph, or the spinner while this action runs.
    void paintGlyph(QPainter &painter, const QRectF &box, const QColor &color) const;
    [[nodiscard]] qreal hoverProgress() const { return m_hover.value(); }

    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    void setHovered(bool hovered);

    ExportActionView m_view;
    ExportActionState m_state = ExportActionState::Idle;
    ui::ValueAnimation m_hover{0};
    ui::ValueAnimation m_spin{0};
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace kelvra
