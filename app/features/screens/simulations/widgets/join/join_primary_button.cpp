/*
 * Paints the join button by hand from two pieces of state, the action and the loading flag, which
 * together decide whether it takes taps. The setters store their value and end in refresh(), which
 * passes the state on to the tap handling, the spinner and the accessible name and asks for a
 * repaint. Sizes and positions are measured with label(), the text shown at the moment, so they
 * follow the loading text too.
 */
#include "features/screens/simulations/widgets/join/join_primary_button.h"

#include "core/widgets/config_spinner.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kJoinBtnButtonText = 16;
constexpr qreal kJoinBtnButtonGlyph = 20;
constexpr int kJoinBtnButtonSpinner = 18;
constexpr double kJoinBtnHoverAlpha = 0.88;
constexpr double kJoinBtnGlowAlpha = 0.35;
constexpr qreal kJoinBtnGlowBlur = 16;
constexpr qreal kJoinBtnGlowDrop = 4;
// Room under the fill for the glow to show in.
constexpr int kJoinBtnGlowRoom = 8;
const ui::TextStyle kJoinBtnButtonStyle{kJoinBtnButtonText, ui::FontWeight::Bold};
} // namespace

JoinPrimaryButton::JoinPrimaryButton(char32_t glyph, QString label, JoinButtonLook look, QWidget *parent)
    : ConfigTappable(ui::duration::Ms160, parent), m_glyph(glyph), m_label(std::move(label)), m_look(look)
{
    setAccessibleName(m_label);
    setDisabledCursor(Qt::ForbiddenCursor);
    // The fill takes the upper look.height pixels and the glow shows in the strip below: the
    // default look makes a widget of 56 + 8 = 64 px.
    setFixedHeight(m_look.height + kJoinBtnGlowRoom);
    m_spinner = new ConfigSpinner(kJoinBtnButtonSpinner, m_look.ink.color(), this);
    m_spinner->hide();
    // The state is checked again at the tap, because calling an empty std::function would throw.
    onTap = [this] {
        if (enabledForTaps())
            m_action();
    };
    // Has to come after the spinner is created, since refresh() uses it without a null check.
    refresh();
}

void JoinPrimaryButton::setAction(std::function<void()> action)
{
    m_action = std::move(action);
    refresh();
}

void JoinPrimaryButton::setLoading(bool loading)
{
    if (loading == m_loading)
        return;
    m_loading = loading;
    refresh();
}

void JoinPrimaryButton::setLook(const JoinButtonLook &look)
{
    m_look = look;
    setFixedHeight(look.height + kJoinBtnGlowRoom);
    refresh();
}

void JoinPrimaryButton::setLoadingLabel(QString label)
{
    m_loadingLabel = std::move(label);
    refresh();
}

void JoinPrimaryButton::setLabel(QString label)
{
    m_label = std::move(label);
    refresh();
}

QString JoinPrimaryButton::label() const
{
    return m_loading && !m_loadingLabel.isEmpty() ? m_loadingLabel : m_label;
}

void JoinPrimaryButton::refresh()
{
    setTapEnabled(enabledForTaps());
    // While loading, enabledForTaps() is false, so m_loading is tested as well to keep the spinner
    // in the ink's colour.
    m_spinner->setColor(enabledForTaps() || m_loading ? m_look.ink.color() : ui::color::TextMuted.color());
    m_spinner->setVisible(m_loading);
    setAccessibleName(label());
    update();
}

QSize JoinPrimaryButton::sizeHint() const
{
    const QFontMetrics fm(ui::font(kJoinBtnButtonStyle));
    return {int(kJoinBtnButtonGlyph) + ui::space::GapSmall + fm.horizontalAdvance(label()) + 2 * ui::space::PaddingPanel,
            m_look.height + kJoinBtnGlowRoom};
}

// Centres glyph, gap and text as one group and returns the glyph's part. With 130 px of content in
// a button 330 px wide it starts at x = 100; in a look 56 px high it starts at y = (56 - 20) / 2 =
// 18. The height is that of the fill, not of the widget, which includes the glow room.
QRectF JoinPrimaryButton::glyphBox() const
{
    const QFontMetrics fm(ui::font(kJoinBtnButtonStyle));
    const qreal content = kJoinBtnButtonGlyph + ui::space::GapSmall + fm.horizontalAdvance(label());
    return QRectF((width() - content) / 2, (m_look.height - kJoinBtnButtonGlyph) / 2, kJoinBtnButtonGlyph, kJoinBtnButtonGlyph);
}

void JoinPrimaryButton::resizeEvent(QResizeEvent *event)
{
    ConfigTappable::resizeEvent(event);
    const QRectF box = glyphBox();
    m_spinner->move(int(std::lround(box.center().x() - kJoinBtnButtonSpinner / 2.0)), int(std::lround(box.center().y() - kJoinBtnButtonSpinner / 2.0)));
}

//   ╭──────────────────────────────╮
//   │        [→]  Entrar na Sala    │   fill: look colour (88 % while hovered), glow under
//   ╰──────────────────────────────╯   disabled: dark grey fill, grey ink
void JoinPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(0, 0, width(), m_look.height);
    const bool on = enabledForTaps();
    // A loading button keeps its colours just as long as it has an action; an owner that clears
    // the action while loading gets the grey look.
    const bool loadingLook = m_loading && bool(m_action);
    QColor fill = ui::color::Hairline.color();
    QColor ink = ui::color::TextMuted.color();
    if (on || loadingLook) {
        fill = m_look.fill.color();
        ink = m_look.ink.color();
        const double glow = m_look.glowAlways ? 1.0 : hoverProgress();
        if (glow > 0)
            ui::paintShadow(p, box, m_look.radius, {m_look.fill.withAlpha(kJoinBtnGlowAlpha * glow), 0, kJoinBtnGlowDrop, kJoinBtnGlowBlur});
        // Fades with the hover animation: the alpha is 1.0 at rest, 0.94 halfway and 0.88 when
        // fully hovered.
        fill = ui::withAlpha(fill, 1.0 - (1.0 - kJoinBtnHoverAlpha) * hoverProgress());
    }
    p.setPen(Qt::NoPen);
    p.setBrush(fill);
    p.drawRoundedRect(box, m_look.radius, m_look.radius);
    const QRectF glyph = glyphBox();
    if (!m_loading)
        ui::IconGlyph{m_glyph, kJoinBtnButtonGlyph, ink}.paint(p, glyph);
    p.setFont(ui::font(kJoinBtnButtonStyle));
    p.setPen(ink);
    // The rectangle runs past the right edge, which does no harm as the text is left-aligned from
    // the glyph.
    p.drawText(QRectF(glyph.right() + ui::space::GapSmall, 0, width(), m_look.height), Qt::AlignLeft | Qt::AlignVCenter, label());
}

} // namespace kelvra

#include "moc_join_primary_button.cpp"
