/*
 * Draws one answer tile and turns a left click on it into a signal carrying its letter. The state
 * picks a row of colours: setEstado keeps the fill and border drawn at that moment as the start of
 * a blend, and paintEvent reads the blend back through tileFill and tileBorder on each frame.
 * Disc, letter and value are taken straight from the current row. A tap only emits the signal; the
 * look stays as it is until setEstado is called.
 */
#include "features/user/presentation/stages/alternativa.h"

#include "features/user/presentation/stages/stage_palette.h"
#include "platform/ui/accessibility.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <cmath>

namespace kelvra::stage {

namespace {
constexpr qreal kAltInsetV = 9;
constexpr qreal kAltDisc = 24;
constexpr qreal kAltValueGap = ui::space::Px6;
constexpr int kAltMinWidth = ui::space::Px40;
constexpr ui::TextStyle kAltLetterText{10, ui::FontWeight::Bold};
constexpr ui::TextStyle kAltValueText{12, ui::FontWeight::SemiBold};
constexpr qreal kAltOpenFillAlpha = 0.02;
constexpr qreal kRightBorderAlpha = 0.50;
constexpr qreal kRightFillAlpha = 0.10;
constexpr qreal kWrongBorderAlpha = 0.45;
constexpr qreal kWrongFillAlpha = 0.08;
constexpr qreal kFadedTextAlpha = 0.40;

// The colours of one state. lookOf fills the fields by position, so their order here and the order
// in each of its rows must change together.
struct AltLook {
    QColor border;
    QColor fill;
    QColor disc; // transparent: ring only
    QColor ring;
    QColor letter;
    QColor value;
};

AltLook lookOf(AltEstado estado)
{
    using namespace stage_palette;
    const QColor none(Qt::transparent);
    switch (estado) {
    case AltEstado::aberta:
        return {Border, ui::withAlpha(Tint, kAltOpenFillAlpha), none, Border, Caption, Secondary};
    case AltEstado::certa:
        return {ui::withAlpha(Success, kRightBorderAlpha), ui::withAlpha(Success, kRightFillAlpha), Success, Success, Ink,
                Success};
    case AltEstado::errada:
        return {ui::withAlpha(Wrong, kWrongBorderAlpha), ui::withAlpha(Wrong, kWrongFillAlpha), Wrong, Wrong, Ink, Wrong};
    case AltEstado::apagada:
        return {Line, none, none, Border, ui::withAlpha(Caption, kFadedTextAlpha), ui::withAlpha(Caption, kFadedTextAlpha)};
    }
    // Only a value outside the four enumerators gets here; it yields invalid default colours.
    return {};
}
} // namespace

Alternativa::Alternativa(QChar letter, const QString &value, QWidget *parent)
    : QWidget(parent), m_letter(letter), m_value(value)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(QStringLiteral("Alternativa %1: %2").arg(letter).arg(value));
    // Both ends of the blend start as the same open look, so the tile shows it whatever the
    // animation value is before the first change.
    const AltLook look = lookOf(m_estado);
    m_fromFill = look.fill;
    m_fromBorder = look.border;
}

void Alternativa::setEstado(AltEstado estado)
{
    // Setting the same state again must not restart a glide that is still running.
    if (estado == m_estado)
        return;
    // The glide starts from the colours on screen, so a change mid-glide stays smooth.
    m_fromFill = tileFill();
    m_fromBorder = tileBorder();
    // Assigned only after the two reads above: tileFill and tileBorder look up m_estado, so
    // changing it first would mix the new look into the start colours and make the tile jump.
    m_estado = estado;
    setCursor(estado == AltEstado::aberta ? Qt::PointingHandCursor : Qt::ArrowCursor);
    announce();
    m_restyle.start([this] { update(); }, 0, 1, kRestyle, {.easing = QEasingCurve::Linear, .keepsDurationWhenReduced = true});
    // Disc, letter and value don't glide, so they need a repaint now, whatever the animation does.
    update();
}

void Alternativa::announce()
{
    switch (m_estado) {
    case AltEstado::certa: setAccessibleDescription(QStringLiteral("correta")); break;
    case AltEstado::errada: setAccessibleDescription(QStringLiteral("incorreta")); break;
    // Both unmarked states clear the text, so a tile that goes back to open doesn't keep "correta"
    // or "incorreta".
    case AltEstado::apagada:
    case AltEstado::aberta: setAccessibleDescription({}); break;
    }
}

QColor Alternativa::tileFill() const
{
    return ui::blend(m_fromFill, lookOf(m_estado).fill, m_restyle.value());
}

QColor Alternativa::tileBorder() const
{
    return ui::blend(m_fromBorder, lookOf(m_estado).border, m_restyle.value());
}

QSize Alternativa::sizeHint() const
{
    const QFontMetricsF metrics(ui::font(kAltValueText));
    // Top inset 9, disc 24, the gap, one line of value text and bottom inset 9, rounded up so that
    // a fractional font height isn't cut off.
    return {kAltMinWidth, int(std::ceil(kAltInsetV * 2 + kAltDisc + kAltValueGap + metrics.height()))};
}

QSize Alternativa::minimumSizeHint() const
{
    // A layout may squeeze the tile to any width, but never below the height its contents need.
    return {0, sizeHint().height()};
}

void Alternativa::mousePressEvent(QMouseEvent *event)
{
    if (m_estado != AltEstado::aberta || event->button() != Qt::LeftButton) {
        // An ignored press goes on to the parent widget, so answered tiles don't swallow clicks
        // meant for what lies behind them.
        event->ignore();
        return;
    }
    m_pressed = true;
    event->accept();
}

void Alternativa::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that took the press, even when the pointer has left it,
    // so dragging off the tile cancels the tap.
    const bool tap = m_pressed && rect().contains(event->position().toPoint());
    m_pressed = false;
    event->accept();
    // The state is tested again because it may have changed between press and release.
    if (tap && m_estado == AltEstado::aberta)
        Q_EMIT tapped(m_letter);
}

void Alternativa::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const AltLook look = lookOf(m_estado);
    // A pen is centred on its path; moving the path in by half a stroke keeps the whole border
    // inside the widget.
    const qreal half = ui::space::Hairline / 2.0;
    p.setPen(QPen(tileBorder(), ui::space::Hairline));
    p.setBrush(tileFill());
    p.drawRoundedRect(QRectF(rect()).adjusted(half, half, -half, -half), stage_palette::TileRadius, stage_palette::TileRadius);

    // Centred across the tile: at a width of 100 the disc starts at 50 - 12 = 38.
    const QRectF disc(width() / 2.0 - kAltDisc / 2, kAltInsetV, kAltDisc, kAltDisc);
    const qreal ringHalf = stage_palette::RingStroke / 2;
    p.setPen(QPen(look.ring, stage_palette::RingStroke));
    p.setBrush(look.disc);
    p.drawEllipse(disc.adjusted(ringHalf, ringHalf, -ringHalf, -ringHalf));
    p.setFont(ui::font(kAltLetterText));
    p.setPen(look.letter);
    p.drawText(disc, Qt::AlignCenter, QString(m_letter));

    // The value takes what is left below the disc, whose bottom is 9 + 24 = 33, less the gap and
    // the bottom inset.
    const QRectF value(0, disc.bottom() + kAltValueGap, width(), height() - disc.bottom() - kAltValueGap - kAltInsetV);
    p.setFont(ui::font(kAltValueText));
    p.setPen(look.value);
    p.drawText(value, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, m_value);
}

} // namespace kelvra::stage

#include "moc_alternativa.cpp"
