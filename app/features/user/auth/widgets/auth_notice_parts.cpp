/*
 * Paints a round icon badge and builds centred text labels; the badge gets its look in paintEvent,
 * the label from a style sheet.
 */
#include "features/user/auth/widgets/auth_notice_parts.h"

#include "core/app/app_fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>

namespace kelvra {

AuthIconBadge::AuthIconBadge(char32_t glyph, qreal side, QWidget *parent) : QWidget(parent), m_glyph(glyph), m_side(side)
{
    setFixedSize(int(side), int(side));
}

void AuthIconBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(ui::color::Accent, 0.2));
    p.drawEllipse(rect());
    // The glyph takes half the side, so a badge of 64 carries an icon of 32.
    ui::IconGlyph{m_glyph, m_side / 2, ui::color::AccentLight}.paint(p, rect());
}

QLabel *authCentredLabel(const QString &text, int px, QRgb colour, int weight)
{
    // Made without a parent, so the caller must put it in a layout or give it one.
    auto *l = new QLabel(text);
    l->setAlignment(Qt::AlignCenter);
    l->setWordWrap(true);
    l->setStyleSheet(QStringLiteral("QLabel { color: %1; font-family: %2; font-size: %3px; font-weight: %4; background: transparent; }")
                         .arg(QColor::fromRgba(colour).name(), QLatin1String(kAppFontFamily))
                         .arg(px)
                         .arg(weight));
    return l;
}

} // namespace kelvra
