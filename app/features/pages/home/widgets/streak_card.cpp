#include "features/pages/home/widgets/streak_card.h"

#include "core/app/app_paths.h"
#include "core/user/streak/streak_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tinted_svg.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kStreakCardPadH = 12;
constexpr int kStreakCardPadV = 10;
constexpr int kPicture = 22;
constexpr int kStreakCardGap = 10;
constexpr qreal kStreakCardRadius = ui::radius::Card;
constexpr double kFill = 0.07;
constexpr double kStreakCardBorder = 0.15;
constexpr double kSubtitleAlpha = 0.75;
const ui::TextStyle kStreakCardTitleStyle{13, ui::FontWeight::Bold};
const ui::TextStyle kStreakCardSubtitleStyle{11.5, ui::FontWeight::Regular};

} // namespace

StreakCard::StreakCard(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    m_title = ui::TextBlock(QStringLiteral("Ofensiva"), kStreakCardTitleStyle);
    m_title.setMaxLines(1);
    m_subtitle = ui::TextBlock({}, kStreakCardSubtitleStyle);
    m_subtitle.setMaxLines(1);
    connect(&StreakNotifier::instance(), &StreakNotifier::changed, this, &StreakCard::refresh);
    refresh();
}

void StreakCard::refresh()
{
    m_presentation = StreakPresentation::current();
    m_subtitle.setText(m_presentation.subtitle);
    setAccessibleName(QStringLiteral("Ofensiva"));
    setAccessibleDescription(m_presentation.subtitle);
    layoutText();
    update();
}

QString StreakCard::subtitleShown() const
{
    return m_subtitle.text();
}

void StreakCard::layoutText()
{
    const qreal textWidth = std::max(0, width() - 2 * kStreakCardPadH - kPicture - kStreakCardGap);
    m_title.layout(textWidth);
    m_subtitle.layout(textWidth);
}

QSize StreakCard::sizeHint() const
{
    const qreal text = m_title.height() + m_subtitle.height();
    return {220, int(std::ceil(2 * kStreakCardPadV + std::max<qreal>(kPicture, text)))};
}

void StreakCard::resizeEvent(QResizeEvent *)
{
    layoutText();
}

/*
    ╭──────────────────────────────────╮
    │ 12 [flame 22] 10 Ofensiva        │   fill: status colour at 7 %, outline at 15 %
    │                  3 dias de ofe…  │   subtitle at 75 %, one line
    ╰──────────────────────────────────╯
*/
void StreakCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor c = m_presentation.color;
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::withAlpha(c, kStreakCardBorder), 1));
    p.setBrush(ui::withAlpha(c, kFill));
    p.drawRoundedRect(box, kStreakCardRadius, kStreakCardRadius);
    const qreal cy = height() / 2.0;
    const QPixmap flame = ui::TintedSvg::pixmap(AppPaths::asset(m_presentation.picture), {kPicture, kPicture}, c,
                                                devicePixelRatioF());
    if (!flame.isNull())
        p.drawPixmap(QPointF(kStreakCardPadH, cy - kPicture / 2.0), flame);
    const qreal left = kStreakCardPadH + kPicture + kStreakCardGap;
    const qreal top = cy - (m_title.height() + m_subtitle.height()) / 2;
    m_title.paint(p, QPointF(left, top), c);
    m_subtitle.paint(p, QPointF(left, top + m_title.height()), ui::withAlpha(c, kSubtitleAlpha));
}

} // namespace kelvra

#include "moc_streak_card.cpp"
