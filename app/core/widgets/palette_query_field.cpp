/*
 * Turns a plain line edit into a frameless, transparent field that paints its own cursor. A proxy
 * style sets the built-in cursor's width to zero, and paintEvent draws the replacement after the
 * base class has painted the text.
 */
#include "core/widgets/palette_query_field.h"

#include "platform/ui/tokens.h"

#include <QPainter>
#include <QProxyStyle>

namespace kelvra {

namespace {
constexpr ui::TextStyle kQuery{16, ui::FontWeight::Regular};
constexpr int kCursorWidth = ui::space::Px2;

class NoCursorStyle : public QProxyStyle {
public:
    int pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const override
    {
        if (metric == PM_TextCursorWidth)
            return 0;
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};
} // namespace

PaletteQueryField::PaletteQueryField(QWidget *parent) : QLineEdit(parent)
{
    auto *style = new NoCursorStyle;
    // setStyle does not take ownership, so the field is made the parent that deletes the style.
    style->setParent(this);
    setStyle(style);
    setFrame(false);
    setFont(ui::font(kQuery));
    setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, ui::color::TextPrimary.color());
    pal.setColor(QPalette::PlaceholderText, ui::color::TextMuted.color());
    pal.setColor(QPalette::Highlight, ui::color::Accent.color());
    pal.setColor(QPalette::HighlightedText, ui::color::TextPrimary.color());
    setPalette(pal);
    setAutoFillBackground(false);
}

void PaletteQueryField::paintEvent(QPaintEvent *event)
{
    QLineEdit::paintEvent(event);
    // The cursor follows focus only and ignores the blink state, so it stays steady.
    if (!hasFocus() || isReadOnly())
        return;
    QPainter p(this);
    // Centred on the line edit's own cursor rectangle, which follows the typing position.
    const QRect c = cursorRect();
    p.fillRect(QRect(c.center().x() - kCursorWidth / 2, c.top(), kCursorWidth, c.height()), ui::color::Gold.color());
}

} // namespace kelvra

#include "moc_palette_query_field.cpp"
