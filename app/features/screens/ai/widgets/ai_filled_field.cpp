/*
 * A QLineEdit that paints its own rounded fill and leaves text, cursor and selection to the base
 * class.
 */
#include "features/screens/ai/widgets/ai_filled_field.h"

#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kAiFieldRadius = 10;
constexpr int kAiFieldHeight = 40;
constexpr int kAiFieldPadH = ui::space::Px12;
} // namespace

AiFilledField::AiFilledField(const QString &hint, QWidget *parent) : QLineEdit(parent)
{
    setFrame(false);
    setPlaceholderText(hint);
    setAccessibleName(hint);
    setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Regular}));
    setFixedHeight(kAiFieldHeight);
    setTextMargins(kAiFieldPadH, 0, kAiFieldPadH, 0);
    QPalette pal = palette();
    // The base colour must stay transparent, or the line edit would paint a square background over
    // the rounded fill.
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, ui::color::TextPrimary.color());
    pal.setColor(QPalette::PlaceholderText, ui::color::TextMuted.color());
    setPalette(pal);
}

void AiFilledField::paintEvent(QPaintEvent *event)
{
    {
        // The inner scope ends this painter before the base class opens its own, since a widget
        // takes one active painter at a time.
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::color::Hairline.color());
        p.drawRoundedRect(QRectF(rect()), kAiFieldRadius, kAiFieldRadius);
    }
    QLineEdit::paintEvent(event);
}

} // namespace kelvra

#include "moc_ai_filled_field.cpp"
