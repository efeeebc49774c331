/*
 * Paints the small controls of the olympiad pages by hand, taking colours and fonts from the
 * shared tokens. The square button gets input by mouse release or key press, and both paths end in
 * click(), which runs the stored callback if there is one. Its hover state is a single animated
 * value between 0 and 1: the enter and leave handlers move it, each step asks for a repaint, and
 * paintEvent blends colours from it. Button and pill fix their own size from measured text, so a
 * changed text must resize the widget before it is repainted. The ring only hands its settings to
 * ui::BusyRing.
 */
#include "features/screens/olympiads/widgets/olympiad_controls.h"

#include "core/motion/app_motion.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kSquareHover = std::chrono::milliseconds(150);
constexpr auto kRingTurn = std::chrono::milliseconds(900);
constexpr qreal kOlympiadSquareRadius = 12;
constexpr qreal kSiteLabelText = 13;
constexpr qreal kCountText = 12;
constexpr int kCountPadX = 12;
constexpr int kCountHeight = 28;

// Straight-line blend of all four channels, alpha included: t = 0 gives a, t = 1 gives b, and
// alpha 0.2 to 0.6 at t = 0.25 gives 0.3. t has to stay within 0 to 1 to yield a valid colour.
QColor controlMix(const QColor &a, const QColor &b, double t)
{
    return QColor::fromRgbF(float(a.redF() + (b.redF() - a.redF()) * t), float(a.greenF() + (b.greenF() - a.greenF()) * t),
                            float(a.blueF() + (b.blueF() - a.blueF()) * t), float(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}
} // namespace

OlympiadSquareButton::OlympiadSquareButton(char32_t icon, int size, const QString &accessibleLabel, std::function<void()> onTap,
                                           QWidget *parent)
    : QWidget(parent), m_icon(icon), m_size(size), m_onTap(std::move(onTap))
{
    setAccessibleName(accessibleLabel);
    setToolTip(accessibleLabel);
    setCursor(Qt::PointingHandCursor);
    // Key presses reach keyPressEvent only while the button has focus; this policy lets it take
    // focus by Tab as well as by click.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
}

// The label is stored before sizeHint() is read, since the width depends on it and the constructor
// fixed a square. An empty label keeps the square and changes only the colours.
void OlympiadSquareButton::setSiteLook(const QString &label)
{
    m_site = true;
    m_label = label;
    setFixedSize(sizeHint());
    update();
}

QSize OlympiadSquareButton::sizeHint() const
{
    if (m_label.isEmpty())
        return {m_size, m_size};
    // The width mirrors paintEvent: 0.3 + 0.45 of m_size up to the icon's right edge, GapSmall,
    // the text, then 0.5 of m_size as right margin. For size 40 the icon spans 12 to 30 and 20
    // remain after the text. Change the fractions or the font in both places together.
    const QFontMetricsF fm(ui::font(ui::TextStyle{kSiteLabelText, ui::FontWeight::SemiBold}));
    return {int(std::ceil(m_size * 0.5 + fm.horizontalAdvance(m_label) + m_size * 0.75)) + ui::space::GapSmall, m_size};
}

void OlympiadSquareButton::click()
{
    if (m_onTap)
        m_onTap();
}

void OlympiadSquareButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = m_hover.value();
    // Half a pixel in on each side keeps the 1 px border, which is centred on the path, inside the
    // widget instead of cut at its edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_site) {
        QColor tint = ui::color::Accent.color();
        // Alpha also grows with h, so at full hover the fill is the accent at 18 % and what lies
        // behind the button shows through.
        tint.setAlphaF(float(0.18 * h));
        p.setBrush(controlMix(ui::color::Surface.color(), tint, h));
        p.setPen(QPen(controlMix(ui::color::Outline.color(), ui::color::Gold.withAlpha(0.6).color(), h), 1));
    } else {
        p.setBrush(controlMix(ui::color::Surface.color(), ui::color::Hairline.color(), h));
        p.setPen(QPen(controlMix(ui::color::Hairline.color(), ui::color::Outline.color(), h), 1));
    }
    p.drawRoundedRect(box, kOlympiadSquareRadius, kOlympiadSquareRadius);
    const qreal glyph = m_size * 0.45;
    const QColor ink = m_site ? ui::color::Gold.color() : ui::color::TextPrimary.color();
    if (m_label.isEmpty()) {
        ui::IconGlyph{m_icon, glyph, ink}.paint(p, QRectF(rect()));
        return;
    }
    const qreal left = m_size * 0.3;
    ui::IconGlyph{m_icon, glyph, ink}.paint(p, QRectF(left, 0, glyph, height()));
    p.setFont(ui::font(ui::TextStyle{kSiteLabelText, ui::FontWeight::SemiBold}));
    p.setPen(ink);
    p.drawText(QRectF(left + glyph + ui::space::GapSmall, 0, width(), height()), Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

void OlympiadSquareButton::enterEvent(QEnterEvent *)
{
    m_hover.animateTo([this] { update(); }, 1, kSquareHover);
}

void OlympiadSquareButton::leaveEvent(QEvent *)
{
    m_hover.animateTo([this] { update(); }, 0, kSquareHover);
}

// Releasing outside the button does nothing, so a press can be cancelled by dragging away.
void OlympiadSquareButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        click();
}

void OlympiadSquareButton::keyPressEvent(QKeyEvent *event)
{
    // Other keys go to the base class, which leaves them unaccepted so that a parent can handle
    // them.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
        click();
    else
        QWidget::keyPressEvent(event);
}

OlympiadCountPill::OlympiadCountPill(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("olympiad-count"));
}

void OlympiadCountPill::setText(const QString &text)
{
    m_text = text;
    setAccessibleName(text);
    setFixedSize(sizeHint());
    update();
}

QSize OlympiadCountPill::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{kCountText, ui::FontWeight::SemiBold}));
    // The text width is rounded up so the last glyph is not cut: 60.2 becomes 61, plus 12 on each
    // side makes 85.
    return {int(std::ceil(fm.horizontalAdvance(m_text))) + 2 * kCountPadX, kCountHeight};
}

void OlympiadCountPill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(ui::color::Gold.withAlpha(0.35).color(), 1));
    p.setBrush(ui::color::Gold.withAlpha(0.12).color());
    // Half the box height as radius gives fully round ends: 28 high, inset to 27, radius 13.5.
    p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
    p.setFont(ui::font(ui::TextStyle{kCountText, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::Gold.color());
    p.drawText(rect(), Qt::AlignCenter, m_text);
}

OlympiadLoadingRing::OlympiadLoadingRing(int size, QWidget *parent)
    : ui::BusyRing(size, {.color = ui::color::Gold.color(), .stroke = 3, .inset = 3, .period = kRingTurn, .turnsWhenReduced = false},
                   parent)
{
    setObjectName(QStringLiteral("olympiad-loading"));
}

} // namespace kelvra

#include "moc_olympiad_controls.cpp"
