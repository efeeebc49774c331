#pragma once
// An image-only alternative in the grid: a box in the state's colours (no glow), the letter
// badge at the top left, the strike and zoom buttons at the top right, the image below.
//
//   ┌────────────────────────────┐ radius 12, padding 10
//   │ (A)               [S] [🔍] │
//   │        ┌────────┐          │
//   │        │ image  │ ≤ 130    │
//   │        └────────┘          │
//   └────────────────────────────┘

#include "core/widgets/questions/question/alternative_item.h"

namespace kelvra {

class ImageAlternativeTile : public AlternativeItem {
    Q_OBJECT
public:
    ImageAlternativeTile(const QString &imageUrl, State state, Actions actions, QWidget *parent = nullptr);

    static constexpr int kImageHeight = 130;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
