#pragma once
// A fully rounded badge of the celebration dialogs: an optional icon glyph and one line of
// text, with its own fill and border (level, XP and bonus badges).

#include "platform/ui/tokens.h"

#include <QBrush>
#include <QColor>
#include <QMargins>
#include <QWidget>

namespace kelvra {

struct CelebrationPillStyle {
    char32_t icon = 0;
    qreal iconSize = 15;
    int iconGap = 5;
    ui::TextStyle text{12, ui::FontWeight::Bold, 0.3};
    QColor textColor;
    QBrush fill;             // a gradient is given in fractions of the pill's box
    QColor border;
    qreal borderWidth = 1.5;
    QMargins padding{14, 7, 14, 7};
};

class CelebrationPill : public QWidget {
    Q_OBJECT
public:
    CelebrationPill(const QString &text, CelebrationPillStyle style, QWidget *parent = nullptr);
    [[nodiscard]] QString text() const { return m_text; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    CelebrationPillStyle m_style;
    QFont m_font;
};

} // namespace kelvra
