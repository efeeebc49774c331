#pragma once
// A small pill of a stage: an optional 11-px icon and a label. Filled chips are solid in
// their colour with white content; outline chips are a 10 % tint with a 32 % border
// and content in the colour.

#include "platform/ui/tokens.h"

#include <QWidget>

namespace kelvra {

struct StageChipLook {
    QString label;
    QColor color;
    bool filled = false;
    char32_t icon = 0; // none when 0
};

class StageChip : public QWidget {
    Q_OBJECT
public:
    explicit StageChip(StageChipLook look, QWidget *parent = nullptr);

    [[nodiscard]] const StageChipLook &look() const { return m_look; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // For views that draw a chip among their own parts.
    [[nodiscard]] static QSizeF sizeFor(const StageChipLook &look);
    static void paint(QPainter &painter, const QRectF &box, const StageChipLook &look);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StageChipLook m_look;
};

} // namespace kelvra
