/*
 * Builds the whole panel in its constructor as one vertical column: badge, title, body and two
 * buttons. Sizes and most gaps come from the metric set chosen by the compact flag, and the
 * layout's own spacing is zero so that the explicit gaps are the only ones. Each widget is created
 * without a parent and passes to the panel when it is added to the column. The badge widget is
 * larger than the disc it draws, and the gap below it is shortened to match.
 */
#include "features/user/presentation/widgets/slide_cta.h"

#include "features/user/presentation/stages/stage_text.h"
#include "features/user/presentation/widgets/slide_copy_metrics.h"
#include "features/user/presentation/widgets/slide_cta_buttons.h"
#include "features/user/presentation/widgets/slide_title.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kCtaBodyLineHeight = 1.55;
constexpr int kCtaButtonsSpacing = 10;
constexpr qreal kBadgeGlowAlpha = 0.42;
constexpr qreal kBadgeGlowDy = 10;
constexpr qreal kBadgeGlowBlur = 28;
constexpr char32_t kCtaBadgeGlyph = 0xE286; // rocket

ui::ShadowSpec badgeGlow()
{
    return {ui::color::Accent.withAlpha(kBadgeGlowAlpha), 0, kBadgeGlowDy, kBadgeGlowBlur};
}

// The round brand badge; the widget leaves room around the disc for its glow.
class CtaBadge : public QWidget {
public:
    CtaBadge(int side, qreal icon) : m_side(side), m_icon(icon)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        const QMarginsF reach = ui::shadowMargins(badgeGlow());
        // One reach serves all four sides, the larger of the two margins, so the disc stays in the
        // middle of the widget although its glow is shifted down. Rounding up keeps the offsets in
        // whole pixels.
        m_reach = int(std::ceil(std::max(reach.left(), reach.bottom())));
        // A disc of 60 with a reach of 30 makes a fixed square of 120, with the disc drawn from
        // (30, 30).
        setFixedSize(side + 2 * m_reach, side + 2 * m_reach);
    }
    // The glow's room above and below, which the column counts out of its gaps.
    [[nodiscard]] int reach() const { return m_reach; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF disc(m_reach, m_reach, m_side, m_side);
        // Painted before the disc, which then covers the part of the glow that lies beneath it.
        ui::paintShadow(p, disc, m_side / 2.0, badgeGlow());
        QLinearGradient brand(disc.topLeft(), disc.bottomRight());
        brand.setColorAt(0, ui::color::Accent);
        brand.setColorAt(1, ui::color::AccentLight);
        p.setPen(Qt::NoPen);
        p.setBrush(brand);
        p.drawEllipse(disc);
        ui::IconGlyph{kCtaBadgeGlyph, m_icon, ui::color::TextPrimary}.paint(p, disc);
    }

private:
    int m_side;
    qreal m_icon;
    int m_reach = 0;
};
} // namespace

SlideCta::SlideCta(const PresentationSlide &slide, std::function<void()> onSignup, std::function<void()> onSignIn,
                   bool compact, QWidget *parent)
    : QWidget(parent)
{
    const SlideCopyMetrics m = SlideCopyMetrics::of(compact);
    // Kept as a member because sizeHint() needs it after the metrics are gone.
    m_maxWidth = m.ctaMaxWidth;
    setMaximumWidth(m_maxWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, cta::PrimaryButton::glowReach());
    column->setSpacing(0);
    auto *badge = new CtaBadge(m.badgeSide, m.badgeIcon);
    column->addWidget(badge, 0, Qt::AlignHCenter);
    // The badge already leaves its reach empty below the disc, so only the rest of the gap is
    // added: a gap of 40 with a reach of 30 adds 10. If the reach is the larger, nothing is added
    // and the disc stands a full reach above the title.
    column->addSpacing(std::max(0, m.badgeGap - badge->reach()));
    // No highlight is passed, so the title is drawn in one colour.
    column->addWidget(new SlideTitle(slide.title, std::nullopt, m.ctaTitleSize, Qt::AlignHCenter));
    column->addSpacing(m.ctaTitleGap);
    auto *body = new StageText(slide.body, {m.ctaBodySize, ui::FontWeight::Regular, 0, kCtaBodyLineHeight},
                               ui::color::TextBody);
    body->setAlignment(Qt::AlignHCenter);
    column->addWidget(body);
    column->addSpacing(m.ctaButtonsGap);
    auto *primary = new cta::PrimaryButton(QStringLiteral("Criar conta grátis"), m.primaryHeight, m.primaryText);
    // The callbacks are moved into the buttons; the panel keeps no copy, and each one lives as
    // long as its button.
    primary->onPressed = std::move(onSignup);
    column->addWidget(primary);
    column->addSpacing(kCtaButtonsSpacing);
    auto *secondary = new cta::SecondaryButton(QStringLiteral("Já tenho conta"), m.secondaryHeight);
    secondary->onPressed = std::move(onSignIn);
    column->addWidget(secondary);
}

QSize SlideCta::sizeHint() const
{
    // QWidget's heightForWidth() asks the column, whose height depends on the width because the
    // title wraps. The hint is therefore the height at the widest the panel may be.
    return {m_maxWidth, heightForWidth(m_maxWidth)};
}

} // namespace kelvra

#include "moc_slide_cta.cpp"
