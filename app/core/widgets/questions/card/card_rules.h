#pragma once
class QPainter;

// Hairlines of the branded card: the accent bar along its top edge and the divider
// between its sections, both fading out towards the right.

#include "core/widgets/questions/shared/questions_themed_view.h"
#include "platform/ui/tokens.h"

#include <functional>

class QVBoxLayout;

namespace kelvra {

class QuestionsDisplayNotifier;

// The accent bar along the top edge of a rounded card, clipped to its corners.
void paintCardAccentBar(QPainter &painter, const QRectF &frame, qreal radius, const QColor &accent);
inline constexpr int kCardAccentBarHeight = 3;

// The frame a question card draws around its body, in either bank style: simple, the
// card fills its width with a hairline below; branded, a rounded and shadowed frame inside
// the margins, with the accent bar along its top.
struct CardChrome {
    bool simple = false;
    int brandedMarginH = 0;
    int brandedMarginV = 0;
    qreal radius = 0;

    // The card's outer column, its margins for the style.
    void applyMargins(QVBoxLayout *outer) const;
    // A new holder for the body in the card's outer column (below the accent bar when
    // branded), build filling the body; the old holder is deleted.
    [[nodiscard]] QWidget *replaceBody(QWidget *card, QWidget *oldHolder, const std::function<void(QWidget *)> &build) const;
    [[nodiscard]] QRectF frame(const QRect &cardRect) const;
    void paint(QPainter &painter, const QRect &cardRect, const QuestionsDisplayNotifier &n, const QColor &accent) const;
};

class CardSectionDivider : public QuestionsThemedView {
    Q_OBJECT
public:
    explicit CardSectionDivider(QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override { return {0, ui::space::Hairline}; }

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
