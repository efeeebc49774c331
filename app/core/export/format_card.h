#pragma once
// One card of the desktop format chooser: 148 high, the icon tile at the top left, the
// label and a two-line description at the bottom. Hover tints it over 140 ms; a click
// anywhere chooses the format.

#include "core/export/export_format.h"
#include "platform/ui/animation.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class FormatCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kHeight = 148;

    FormatCard(ExportFormat format, std::function<void()> onTap, QWidget *parent = nullptr);
    ~FormatCard() override;

    [[nodiscard]] ExportFormat format() const { return m_format; }
    [[nodiscard]] bool isHovered() const { return m_hovered; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;

private:
    void setHovered(bool hovered);

    ExportFormat m_format;
    ExportFormatLook m_look;
    std::function<void()> m_onTap;
    ui::TextBlock m_label;
    ui::TextBlock m_description;
    ui::ValueAnimation m_hover{0};
    bool m_hovered = false;
    bool m_pressed = false;
};

} // namespace kelvra
