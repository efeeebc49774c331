/*
 * Paints a centred pill with a word in it and a thin line on either side, placed from the widget's
 * current size.
 */
#include "features/user/auth/widgets/auth_divider.h"

#include "core/app/app_fonts.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kDividerHeight = 24;
constexpr int kDividerLabelPx = 11;
constexpr qreal kDividerPillPadding = ui::space::Px10;
} // namespace

AuthDivider::AuthDivider(QWidget *parent) : QWidget(parent)
{
    setAccessibleName(QStringLiteral("OU"));
}

QSize AuthDivider::sizeHint() const
{
    return {200, kDividerHeight};
}

void AuthDivider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QFont font{QString::fromLatin1(kAppFontFamily)};
    font.setPixelSize(kDividerLabelPx);
    font.setWeight(QFont::Medium);
    const QFontMetricsF fm(font);
    // The pill is as wide as its text plus padding and is centred. With a text 16 wide, a padding
    // of 10 and a widget of 200, it runs from 82 to 118.
    const qreal pillW = fm.horizontalAdvance(QStringLiteral("OU")) + 2 * kDividerPillPadding;
    const QRectF pill((width() - pillW) / 2, 2, pillW, height() - 4);
    const qreal y = height() / 2.0;
    const QColor line = ui::color::Outline.color();
    // Same colour with zero alpha, so only the opacity changes along the line.
    QColor clear = line;
    clear.setAlpha(0);
    QLinearGradient left(0, y, pill.left(), y);
    left.setColorAt(0, clear);
    left.setColorAt(1, line);
    QLinearGradient right(pill.right(), y, width(), y);
    right.setColorAt(0, line);
    right.setColorAt(1, clear);
    // The lines stop Px8 short of the pill while their gradients run on to its edge, so a line
    // ends slightly below full strength.
    p.fillRect(QRectF(0, y, pill.left() - ui::space::Px8, ui::space::Hairline), left);
    p.fillRect(QRectF(pill.right() + ui::space::Px8, y, width() - pill.right() - ui::space::Px8, ui::space::Hairline), right);
    p.setPen(QPen(line, 1));
    p.setBrush(ui::color::Hairline.color());
    p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
    p.setFont(font);
    p.setPen(ui::color::TextBody.color());
    p.drawText(pill, Qt::AlignCenter, QStringLiteral("OU"));
}

} // namespace kelvra

#include "moc_auth_divider.cpp"
