/*
 * Draws a tinted box with an icon on the left and text beside it, both centred vertically. The
 * box's height follows its width: measuring and painting wrap the text to the same textWidthFor
 * result, so the height a layout grants matches what is drawn.
 */
#include "features/user/presentation/stages/calendar_tip.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/icon_glyph.h"

#include <QPainter>
#include <cmath>

namespace kelvra::stage {

namespace {
constexpr qreal kTipInsetH = 11;
constexpr qreal kTipInsetV = ui::space::Px10;
constexpr qreal kTipIcon = 14;
constexpr qreal kTipIconGap = 9;
constexpr qreal kTipFillAlpha = 0.08;
constexpr qreal kTipBorderAlpha = 0.28;
constexpr ui::TextStyle kTipText{11.5, ui::FontWeight::Medium};
constexpr char32_t kTipGlyph = 0xE03A; // alarm-clock
} // namespace

CalendarTip::CalendarTip(const QString &text, QWidget *parent) : QWidget(parent), m_text(text, kTipText)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAccessibleName(text);
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

qreal CalendarTip::textWidthFor(int width) const
{
    // A box 300 wide leaves 300 - 22 - 14 - 9 = 255 for the text; from 46 down the result stays at
    // 1, never zero or negative.
    return std::max<qreal>(1, width - 2 * kTipInsetH - kTipIcon - kTipIconGap);
}

QSize CalendarTip::sizeHint() const
{
    // No real width is known here, so the height is worked out for the panel's inner width at
    // design size.
    return {ui::space::Px48, heightForWidth(stage_palette::DesignWidth - 2 * stage_palette::PanelInset)};
}

QSize CalendarTip::minimumSizeHint() const
{
    return {0, 0};
}

int CalendarTip::heightForWidth(int width) const
{
    // Text 17 high gives 20 + 17 = 37; text lower than the icon gives 20 + 14 = 34.
    return int(std::ceil(2 * kTipInsetV + std::max(kTipIcon, m_text.layout(textWidthFor(width)))));
}

void CalendarTip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(ui::withAlpha(stage_palette::Success, kTipBorderAlpha), ui::space::Hairline));
    p.setBrush(ui::withAlpha(stage_palette::Success, kTipFillAlpha));
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), stage_palette::TileRadius, stage_palette::TileRadius);
    // Laid out again because m_text is shared with heightForWidth, which may last have been asked
    // about another width.
    const qreal textHeight = m_text.layout(textWidthFor(width()));
    ui::IconGlyph{kTipGlyph, kTipIcon, stage_palette::Success}.paint(
        p, QRectF(kTipInsetH, (height() - kTipIcon) / 2, kTipIcon, kTipIcon));
    m_text.paint(p, QPointF(kTipInsetH + kTipIcon + kTipIconGap, (height() - textHeight) / 2), stage_palette::Primary);
}

} // namespace kelvra::stage

#include "moc_calendar_tip.cpp"
