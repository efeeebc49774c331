#pragma once
// One row of the phone-width format chooser: the icon tile, the label over the
// description and a chevron, on a faint gradient of the format's accent. A tap chooses.

#include "core/export/export_format.h"
#include "platform/ui/text_block.h"

#include <QWidget>
#include <functional>

namespace kelvra {

class FormatTile : public QWidget {
    Q_OBJECT
public:
    FormatTile(ExportFormat format, std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] ExportFormat format() const { return m_format; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    struct Metrics {
        qreal pad, icon, chevron, gap;
    };
    [[nodiscard]] Metrics metrics() const;
    [[nodiscard]] qreal textWidth(int width) const;

    ExportFormat m_format;
    ExportFormatLook m_look;
    std::function<void()> m_onTap;
    mutable ui::TextBlock m_label;
    mutable ui::TextBlock m_description;
    bool m_pressed = false;
};

} // namespace kelvra
