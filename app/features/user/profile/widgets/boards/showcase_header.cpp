/*
 * Builds the heading row of a board from nested layouts and paints the small pill that can stand
 * beside the eyebrow. The pill draws its own background, glyph and text, and its measuring and
 * painting share one text style and one set of paddings. The header fixes its content at
 * construction: its getters return what it was given, and nothing here updates the row later.
 */
#include "features/user/profile/widgets/boards/showcase_header.h"

#include "features/user/profile/widgets/boards/board_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kHeaderHiddenGlyph = 0xE0BB;
constexpr qreal kHeaderBadgeIcon = 10;
constexpr qreal kHeaderBadgeText = 10;
constexpr int kHeaderBadgeWeight = 600;
constexpr int kHeaderBadgePadX = ui::space::Px8;
constexpr int kHeaderBadgePadY = ui::space::Px3;
constexpr int kHeaderBadgeIconGap = ui::space::GapTight;
constexpr qreal kHeaderTitleSize = 19;
constexpr int kHeaderBadgeGap = ui::space::GapSmall;
constexpr int kHeaderTitleGap = ui::space::GapTight;

// Used for both measuring and drawing the pill; a change to only one of them would cut the text
// off or leave uneven padding.
ProfileTextStyle headerBadgeStyle()
{
    ProfileTextStyle s;
    s.size = kHeaderBadgeText;
    s.weight = kHeaderBadgeWeight;
    s.color = ui::color::TextMuted;
    s.lineHeight = 1.2;
    return s;
}
} // namespace

OnlyYouBadge::OnlyYouBadge(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("OnlyYouBadge"));
    // The text is painted and not held in a label, so assistive tools learn it from the accessible
    // name.
    setAccessibleName(kText);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ui::Tooltip::attach(this, kTooltip);
}

QSize OnlyYouBadge::sizeHint() const
{
    const qreal text = headerBadgeStyle().advance(kText);
    const qreal h = std::max(kHeaderBadgeIcon, QFontMetricsF(headerBadgeStyle().font()).height());
    // Left to right: padding, icon, gap, text, padding. Rounding up keeps a fractional text width
    // from losing its last pixel.
    return {int(std::ceil(kHeaderBadgePadX * 2 + kHeaderBadgeIcon + kHeaderBadgeIconGap + text)), int(std::ceil(h + 2 * kHeaderBadgePadY))};
}

void OnlyYouBadge::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Hairline.color());
    const QRectF box(rect());
    // A radius of half the height makes both ends full half circles.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    ui::IconGlyph{kHeaderHiddenGlyph, kHeaderBadgeIcon, ui::color::TextMuted}.paint(
        p, QRectF(kHeaderBadgePadX, (box.height() - kHeaderBadgeIcon) / 2, kHeaderBadgeIcon, kHeaderBadgeIcon));
    p.setFont(headerBadgeStyle().font());
    p.setPen(ui::color::TextMuted.color());
    // The left edge repeats the sum used in sizeHint(); the two must change together.
    p.drawText(QRectF(kHeaderBadgePadX + kHeaderBadgeIcon + kHeaderBadgeIconGap, 0, box.width(), box.height()), Qt::AlignVCenter | Qt::AlignLeft, kText);
}

ShowcaseHeader::ShowcaseHeader(const QString &eyebrow, const QString &title, const QColor &color, bool onlyYou,
                               QWidget *trailing, QWidget *parent)
    : QWidget(parent), m_eyebrow(eyebrow), m_title(title), m_onlyYou(onlyYou)
{
    setObjectName(QStringLiteral("ShowcaseHeader"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    // This column and the row inside it start without a parent widget. Qt gives their widgets to
    // the header once addLayout() ties them to its outer row, so the parentless widgets made below
    // are owned in the end.
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *top = new QHBoxLayout;
    top->setContentsMargins(0, 0, 0, 0);
    top->setSpacing(kHeaderBadgeGap);
    // Only the drawn text is upper case; eyebrow() still returns the text as it was passed in.
    top->addWidget(new BoardText(eyebrow.toUpper(), ProfileType::eyebrow(color)));
    if (onlyYou)
        top->addWidget(new OnlyYouBadge, 0, Qt::AlignVCenter);
    // The stretch takes the spare width, which keeps the pill next to the eyebrow.
    top->addStretch(1);
    column->addLayout(top);
    column->addSpacing(kHeaderTitleGap);
    column->addWidget(new BoardText(title, ProfileType::title(kHeaderTitleSize), 2));
    row->addLayout(column, 1);
    // Adding it to the layout makes the header its parent, so the header deletes it from then on.
    if (trailing)
        row->addWidget(trailing, 0, Qt::AlignBottom);
}

} // namespace kelvra

#include "moc_showcase_header.cpp"
