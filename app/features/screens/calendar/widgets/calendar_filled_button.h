#pragma once
// A filled button of the calendar views in a given colour with white text and an
// optional glyph ("Ver página oficial", "Tentar novamente"); darker while pressed.

#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QColor>

namespace kelvra {

class CalendarFilledButton : public ui::Pressable {
    Q_OBJECT
public:
    CalendarFilledButton(const QString &label, const QColor &color, char32_t glyph, qreal textPx,
                         std::function<void()> onTap, QWidget *parent = nullptr);

    [[nodiscard]] QString label() const { return m_label; }
    // The label's and glyph's colour (white unless set).
    void setTextColor(const QColor &color);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    QColor m_color;
    char32_t m_glyph;
    QFont m_font;
    QColor m_textColor{ui::color::TextPrimary};
};

} // namespace kelvra
