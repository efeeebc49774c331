#pragma once
// A small pill of a stage: an optional 11-px icon and a label. Filled chips are solid in
// their colour with white content; outline chips are a 10 % tint with a 32 % border
// and content in the colour.

#include "platform/ui/tokens.h"

#include <QWidget>

namespace kelvra {

struct StageChipSpec {
    QString label;
    QColor color;
    bool filled = false;
    char32_t icon = 0; // none when 0
};

class StageChip : public QWidget {
    Q_OBJECT
public:
    explicit StageChip(StageChipSpec spec, QWidget *parent = nullptr);

    [[nodiscard]] const StageChipSpec &spec() const { return m_spec; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

    // For views that draw a chip among their own parts.
    [[nodiscard]] static QSizeF sizeFor(const StageChipSpec &spec);
    static void paint(QPainter &painter, const QRectF &box, const StageChipSpec &spec);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StageChipSpec m_spec;
};

} // namespace kelvra
