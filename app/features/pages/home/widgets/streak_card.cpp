#include "features/pages/home/widgets/streak_card.h"

#include "core/app/app_paths.h"
#include "core/user/streak/streak_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tinted_svg.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kPadH = 12;
constexpr int kPadV = 10;
constexpr int kPicture = 22;
constexpr int kGap = 10;
constexpr qreal kRadius = ui::radius::Card;
constexpr double kFill = 0.07;
constexpr double kBorder = 0.15;
constexpr double kSubtitleAlpha = 0.75;
const ui::TextStyle kTitleStyle{13, ui::FontWeight::Bold};
const ui::TextStyle kSubtitleStyle{11.5, ui::FontWeight::Regular};

QColor withAlpha(QColor c, double a)
{
    c.setAlphaF(float(a));
    return c;
}
} // namespace

StreakCard::StreakCard(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    m_title = ui::TextBlock(QStringLiteral("Ofensiva"), kTitleStyle);
    m_title.setMaxLines(1);
    m_subtitle = ui::TextBlock({}, kSubtitleStyle);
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
    const qreal textWidth = std::max(0, width() - 2 * kPadH - kPicture - kGap);
    m_title.layout(textWidth);
    m_subtitle.layout(textWidth);
}

QSize StreakCard::sizeHint() const
{
    const qreal text = m_title.height() + m_subtitle.height();
    return {220, int(std::ceil(2 * kPadV + std::max<qreal>(kPicture, text)))};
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
    p.setPen(QPen(withAlpha(c, kBorder), 1));
    p.setBrush(withAlpha(c, kFill));
    p.drawRoundedRect(box, kRadius, kRadius);
    const qreal cy = height() / 2.0;
    const QPixmap flame = ui::TintedSvg::pixmap(AppPaths::asset(m_presentation.picture), {kPicture, kPicture}, c,
                                                devicePixelRatioF());
    if (!flame.isNull())
        p.drawPixmap(QPointF(kPadH, cy - kPicture / 2.0), flame);
    const qreal left = kPadH + kPicture + kGap;
    const qreal top = cy - (m_title.height() + m_subtitle.height()) / 2;
    m_title.paint(p, QPointF(left, top), c);
    m_subtitle.paint(p, QPointF(left, top + m_title.height()), withAlpha(c, kSubtitleAlpha));
}

} // namespace kelvra
