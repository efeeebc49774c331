/*
 * Draws a vertical list of slides and reports which entry was tapped. Each slide has its own
 * animated value from 0 (idle) to 1 (current), and paintEvent derives bar height, colours and font
 * weight from it. setCurrent sends these values to their new targets, and each step repaints the
 * rail. entryRect gives the boxes for both drawing and hit testing, so the two agree.
 */
#include "features/user/presentation/widgets/presentation_index_rail.h"

#include "core/user/league/league_skin.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kRailPadY = 9;
constexpr qreal kRailPadX = 4;
constexpr qreal kRailBarWidth = 3;
constexpr qreal kRailBarCurrent = 22;
constexpr qreal kRailBarIdle = 12;
constexpr qreal kRailBarRadius = 2;
constexpr qreal kRailBarIdleAlpha = 0.14;
constexpr qreal kRailNumberGap = 12;
constexpr qreal kRailLabelGap = 10;
constexpr qreal kRailNumberWidth = 16;
constexpr qreal kRailAfterAlpha = 0.8;
constexpr ui::TextStyle kRailNumber{10, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kRailLabel{13, ui::FontWeight::Regular};
constexpr ui::TextStyle kRailLabelCurrent{13, ui::FontWeight::SemiBold};

const PresentationSlide &railSlide(int i)
{
    return presentationSlides().at(i);
}
} // namespace

PresentationIndexRail::PresentationIndexRail(int current, std::function<void(int)> onTap, QWidget *parent)
    : QWidget(parent), m_current(current), m_onTap(std::move(onTap))
{
    setAttribute(Qt::WA_NoSystemBackground);
    setFixedWidth(kWidth);
    setCursor(Qt::PointingHandCursor);
    // The values start at rest, so the first paint shows no glide. Their number also sets the
    // entry count used for layout, painting and taps.
    for (int i = 0; i < int(presentationSlides().size()); ++i)
        m_on.push_back(std::make_unique<ui::ValueAnimation>(i == current ? 1 : 0));
    setAccessibleName(QStringLiteral("Índice"));
}

QString PresentationIndexRail::labelOf(int index)
{
    const PresentationSlide &slide = railSlide(index);
    // Slides without a tag need a fixed label: the first gets the introduction's, any other the
    // sign-up one.
    if (slide.tag)
        return *slide.tag;
    return index == 0 ? QStringLiteral("O que é o Kelvra") : QStringLiteral("Criar conta");
}

qreal PresentationIndexRail::entryHeight() const
{
    // The padding is added to the taller of the current bar and the label: with a 17-px label the
    // entry is 18 + 22 = 40 px. The current bar's height is used for all entries, so none moves
    // when the selection does.
    return 2 * kRailPadY + std::max(kRailBarCurrent, QFontMetricsF(ui::font(kRailLabel)).height());
}

QSize PresentationIndexRail::sizeHint() const
{
    return {kWidth, int(std::ceil(entryHeight() * m_on.size()))};
}

QRectF PresentationIndexRail::entryRect(int index) const
{
    const qreal h = entryHeight();
    // Centres the block: six 40-px entries in a height of 600 start at 180. In a widget that is
    // too short the top is negative and both ends are cut equally.
    const qreal top = (height() - h * m_on.size()) / 2;
    return {0, top + index * h, qreal(width()), h};
}

void PresentationIndexRail::setCurrent(int current)
{
    if (current == m_current)
        return;
    m_current = current;
    for (size_t i = 0; i < m_on.size(); ++i)
        m_on[i]->animateTo([this] { update(); }, int(i) == current ? 1 : 0, kGlide,
                           {.easing = QEasingCurve::OutCubic, .keepsDurationWhenReduced = true});
}

void PresentationIndexRail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    const QColor body(ui::color::TextBody);
    QColor after = body;
    after.setAlphaF(kRailAfterAlpha);
    for (int i = 0; i < int(m_on.size()); ++i) {
        const double on = m_on[size_t(i)]->value();
        const QColor accent = railSlide(i).accent;
        const QRectF entry = entryRect(i).adjusted(kRailPadX, kRailPadY, -kRailPadX, -kRailPadY);
        // Halfway through a glide the bar is 17 px tall; it grows from its centre.
        const qreal barH = ui::lerp(kRailBarIdle, kRailBarCurrent, on);
        p.setPen(Qt::NoPen);
        p.setBrush(blendColor(QColor(ui::color::TextPrimary.withAlpha(kRailBarIdleAlpha)), accent, on));
        p.drawRoundedRect(QRectF(entry.left(), entry.center().y() - barH / 2, kRailBarWidth, barH), kRailBarRadius,
                          kRailBarRadius);

        qreal x = entry.left() + kRailBarWidth + kRailNumberGap;
        p.setFont(ui::font(kRailNumber));
        p.setPen(blendColor(body, accent, on));
        p.drawText(QRectF(x, entry.top(), kRailNumberWidth, entry.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1").arg(i + 1, 2, 10, QLatin1Char('0')));
        x += kRailNumberWidth + kRailLabelGap;

        // Entries before the current one rest in the full body colour, later ones in the fainter
        // one.
        const QColor rest = i < m_current ? body : after;
        // A weight cannot be blended like a colour, so it switches at the halfway point. The label
        // is elided with this same font, or its width would be measured wrongly.
        const QFont font = ui::font(on > 0.5 ? kRailLabelCurrent : kRailLabel);
        p.setFont(font);
        p.setPen(blendColor(rest, QColor(ui::color::TextPrimary), on));
        const QRectF label(x, entry.top(), entry.right() - x, entry.height());
        p.drawText(label, Qt::AlignLeft | Qt::AlignVCenter,
                   QFontMetricsF(font).elidedText(labelOf(i), Qt::ElideRight, label.width()));
    }
}

void PresentationIndexRail::mousePressEvent(QMouseEvent *event)
{
    // An ignored press would go on to the parent, and the release would then not arrive here.
    event->accept();
}

void PresentationIndexRail::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_onTap)
        return;
    // The release position alone decides. Boxes share their edges, so a point exactly on one goes
    // to the upper entry.
    for (int i = 0; i < int(m_on.size()); ++i)
        if (entryRect(i).contains(event->position())) {
            // The current entry is left alone here; it changes only when setCurrent is called.
            m_onTap(i);
            return;
        }
}

} // namespace kelvra

#include "moc_presentation_index_rail.cpp"
