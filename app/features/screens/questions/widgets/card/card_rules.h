#pragma once
class QPainter;

// Hairlines of the branded card: the accent bar along its top edge and the divider
// between its sections, both fading out towards the right.

#include "features/screens/questions/widgets/shared/questions_themed_view.h"
#include "platform/ui/tokens.h"

namespace kelvra {

// The accent bar along the top edge of a rounded card, clipped to its corners.
void paintCardAccentBar(QPainter &painter, const QRectF &frame, qreal radius, const QColor &accent);
inline constexpr int kCardAccentBarHeight = 3;

class CardSectionDivider : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit CardSectionDivider(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {0, ui::space::Hairline}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
