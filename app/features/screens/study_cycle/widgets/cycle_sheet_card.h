#pragma once
// The card the cycle's own sheets draw themselves on: the panel surface with rounded
// corners (all four, or the top two for a sheet standing on the window's bottom edge),
// inside an optional transparent margin, and its content inside a padding.

#include <QMargins>
#include <QWidget>

namespace kelvra {

struct CycleSheetCardStyle {
    qreal radius = 24;
    bool topCornersOnly = false;
    QMargins margin{};  // transparent, around the card
    QMargins padding{20, 20, 20, 20};
};

class CycleSheetCard : public QWidget {
    Q_OBJECT
public:
    CycleSheetCard(QWidget *content, CycleSheetCardStyle style, QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    CycleSheetCardStyle m_style;
};

} // namespace kelvra
