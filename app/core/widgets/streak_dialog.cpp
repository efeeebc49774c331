/*
 * Frames a StreakCelebrationBody as a rounded card inside a larger widget whose margin holds the
 * glow and the shadow. Sizing, layout, hit testing and painting all derive that margin from
 * shadowRoom(), so they have to change together. The constructor works out the celebration and
 * hands it to the body; paintEvent() reads it back from there for the accent. Closing goes through
 * the ModalRoute around the widget, from the close button or from a press outside the card.
 */
#include "core/widgets/streak_dialog.h"

#include "core/widgets/streak_celebration_body.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kStreakDialogRadius = ui::radius::Px28;
constexpr double kStreakBorderOpacity = 0.26;
constexpr double kTopBlendCelebrating = 0.1;
constexpr double kTopBlendOther = 0.03;
constexpr int kCloseButton = 40;
constexpr qreal kStreakCloseIcon = 24;
constexpr char32_t kStreakCloseGlyph = 0xE1B2;
constexpr double kGlowCelebrating = 0.18;
constexpr double kGlowOther = 0.06;
constexpr qreal kStreakGlowBlur = 60;
constexpr qreal kStreakGlowSpread = -10;
constexpr ui::ShadowSpec kStreakDrop{ui::color::Shadow.withAlpha(0.54), 0, 16, 36, 0};

// Only the opacity depends on the look (0.18 or 0.06). Offset, blur and spread stay the same, so
// shadowRoom() can measure the glow with an arbitrary colour.
ui::ShadowSpec accentGlow(const QColor &accent, bool orange)
{
    return ui::ShadowSpec{ui::Rgba{ui::withAlpha(accent, orange ? kGlowCelebrating : kGlowOther).rgba()}, 0, 0, kStreakGlowBlur,
                          kStreakGlowSpread};
}

// The close button at the right of the bar above the content.
class StreakCloseBar : public QWidget {
public:
    explicit StreakCloseBar(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(kCloseButton);
        auto *close = new QToolButton(this);
        close->setIcon(ui::IconGlyph{kStreakCloseGlyph, kStreakCloseIcon, ui::color::TextMuted.color()}.icon());
        close->setIconSize(QSize(int(kStreakCloseIcon), int(kStreakCloseIcon)));
        close->setAutoRaise(true);
        close->setToolTip(QStringLiteral("Fechar"));
        close->setAccessibleName(QStringLiteral("Fechar"));
        close->setCursor(Qt::PointingHandCursor);
        close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        close->setFixedSize(kCloseButton, kCloseButton);
        m_close = close;
        // The route is looked up at the click, because the bar is built before its dialog is
        // handed to a route. Without a route the click does nothing.
        connect(close, &QToolButton::clicked, this, [this] {
            if (auto *route = ui::ModalRoute::of(this))
                route->close();
        });
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_close->move(width() - kCloseButton, 0); }

private:
    QWidget *m_close = nullptr;
};
} // namespace

QMargins StreakDialog::shadowRoom()
{
    const QMarginsF glow = ui::shadowMargins(accentGlow(Qt::black, true));
    const QMarginsF drop = ui::shadowMargins(kStreakDrop);
    // The larger need wins on each side, rounded up so that no fraction of the fade is cut: 40.2
    // against 36 gives 41.
    const auto side = [](qreal a, qreal b) { return int(std::ceil(std::max(a, b))); };
    return {side(glow.left(), drop.left()), side(glow.top(), drop.top()), side(glow.right(), drop.right()),
            side(glow.bottom(), drop.bottom())};
}

StreakDialog::StreakDialog(const StreakResult &result, std::optional<int> xpGained, bool forced, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    const QMargins room = shadowRoom();
    setMaximumWidth(kMaxWidth + room.left() + room.right());
    const auto celebration = StreakCelebration::of(result, xpGained, forced, StreakCelebration::todayIndex());
    m_body = new StreakCelebrationBody(celebration, QMargins(ui::space::Px28, ui::space::Px8, ui::space::Px28, ui::space::Px24),
                                       new StreakCloseBar, false, this);
    setAccessibleName(m_body->accessibleName());
}

// The body is measured at the card's width, then the vertical room is added back: with 40 of room
// per side, a width of 520 asks the body about 440. The floor of 1 keeps a very narrow width from
// turning zero or negative.
int StreakDialog::heightForWidth(int width) const
{
    const QMargins room = shadowRoom();
    return m_body->heightForWidth(std::max(1, width - room.left() - room.right())) + room.top() + room.bottom();
}

QSize StreakDialog::sizeHint() const
{
    const QMargins room = shadowRoom();
    const int w = kMaxWidth + room.left() + room.right();
    return {w, heightForWidth(w)};
}

void StreakDialog::mousePressEvent(QMouseEvent *event)
{
    // The shadow room belongs to the barrier: a press there closes like a press on it.
    if (!cardRect().contains(event->position().toPoint())) {
        // Unlike the close button, this respects dismissible(). On a route that isn't dismissible
        // the press is still consumed, as the event stays accepted.
        if (auto *route = ui::ModalRoute::of(this); route && route->dismissible())
            route->close();
        return;
    }
    QWidget::mousePressEvent(event);
}

void StreakDialog::resizeEvent(QResizeEvent *)
{
    m_body->setGeometry(cardRect());
}

void StreakDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StreakCelebration &c = m_body->celebration();
    const QRectF shape(cardRect());
    ui::paintShadow(p, shape, kStreakDialogRadius, accentGlow(c.accent, c.orangeLook));
    ui::paintShadow(p, shape, kStreakDialogRadius, kStreakDrop);
    // The pen is centred on the outline, so the half-pixel inset keeps a one-pixel border inside
    // cardRect() and sharp.
    const QRectF card = shape.adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    // The tint is gone by the middle: on a card 600 high it fades over the top 300.
    g.setColorAt(0, ui::blend(ui::color::Surface.color(), c.accent, c.orangeLook ? kTopBlendCelebrating : kTopBlendOther));
    g.setColorAt(0.5, ui::color::Surface.color());
    g.setColorAt(1, ui::color::Surface.color());
    p.setPen(QPen(ui::withAlpha(c.accent, kStreakBorderOpacity), ui::space::Hairline));
    p.setBrush(g);
    p.drawRoundedRect(card, kStreakDialogRadius, kStreakDialogRadius);
}

} // namespace kelvra

#include "moc_streak_dialog.cpp"
