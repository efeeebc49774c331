#pragma once
// A small stadium of the reply cards: an optional icon and one line of text on a tinted
// fill with an optional border (the draft's meta chips, the plan's chips, "Pronto").

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QWidget>
#include <optional>

namespace kelvra {

struct AiPillStyle {
    ui::TextStyle text{10, ui::FontWeight::Regular};
    QColor textColor = ui::color::TextBody;
    QColor fill = ui::color::Hairline;
    QColor border = Qt::transparent;
    std::optional<ui::IconRef> icon{};
    qreal iconPx = 11;
    QColor iconColor = ui::color::TextBody;
    int padH = ui::space::Px8;
    int padV = ui::space::Px4;
    qreal radius = ui::radius::Pill;
};

class AiPill : public QWidget {
    Q_OBJECT
public:
    AiPill(QString text, AiPillStyle style, QWidget *parent = nullptr);
    [[nodiscard]] const QString &text() const { return m_text; }
    [[nodiscard]] const AiPillStyle &style() const { return m_style; }
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_text;
    AiPillStyle m_style;
    QFont m_font;
};

} // namespace kelvra
