/*
 * Lays out and paints one alternative as a rounded card around a letter badge, its content, an
 * optional mark and an optional strike button. The children are built once from the state given at
 * construction, while the box is painted anew from the same state and the current palette. Input
 * comes from the base class, whose pressed changes drive an animation that alters only the painted
 * frame, so the children do not move during a press.
 */
#include "core/widgets/questions/question/alternative_tile.h"

#include "core/models/alternative_model.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/alternative_content.h"
#include "core/widgets/questions/question/alternative_mark.h"
#include "core/widgets/questions/question/letter_badge.h"
#include "core/widgets/questions/question/strike_button.h"
#include "core/widgets/questions/question/struck_content.h"
#include "platform/ui/shadow_painter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
// Room left free around the box on each side. A widget cannot paint outside its own rectangle, so
// the glow needs this space inside it.
constexpr int kTileGlowMargin = ui::space::Px6;
constexpr int kTilePadH = ui::space::PaddingCard;
constexpr int kTilePadV = ui::space::PaddingControl;
constexpr qreal kTileGlowBlur = 12;
constexpr qreal kTileGlowDy = 2;
constexpr qreal kTileLetterSize = 14;
} // namespace

// The content is created without a parent because the tile does not exist yet at this point; the
// other constructor adopts it.
AlternativeTile::AlternativeTile(const AlternativeModel &alternative, State state, Actions actions, bool isMarkdown,
                                 QWidget *parent)
    : AlternativeTile(new AlternativeContent(alternative, isMarkdown), std::move(state), std::move(actions), parent)
{
}

AlternativeTile::AlternativeTile(QWidget *content, State state, Actions actions, QWidget *parent)
    : AlternativeItem(std::move(state), std::move(actions), parent)
{
    const QuestionsDisplayNotifier &n = notifier();
    // The parameter named state hides the accessor and has already been moved from, hence
    // this->state() throughout the constructor.
    const AltColors colors = altColors(this->state().feedback, this->state().selected, n);
    const bool active = this->state().selected || this->state().feedback != AlternativeFeedback::none;

    auto *row = new QHBoxLayout(this);
    // The padding counts from the box, not from the widget edge, so the glow margin is added: 6 +
    // 14 = 20 at the sides, 6 + 12 = 18 above and below.
    row->setContentsMargins(kTileGlowMargin + kTilePadH, kTileGlowMargin + kTilePadV, kTileGlowMargin + kTilePadH, kTileGlowMargin + kTilePadV);
    row->setSpacing(ui::space::Gap);
    row->addWidget(new LetterBadge({this->state().letter, active, colors.accent, n.borderDefault(), n.cardBackground(),
                                    n.scaledFont(kTileLetterSize)},
                                   this),
                   0, Qt::AlignVCenter);
    // From here the tile owns the content, whatever parent it came with.
    content->setParent(this);
    row->addWidget(new StruckContent(content, this->state().struck, n.textSecondary(), this), 1, Qt::AlignVCenter);
    if (const auto mark = AlternativeMark::forState(this->state().feedback, this->state().selected, colors.accent))
        row->addWidget(new AlternativeMark(*mark, this), 0, Qt::AlignVCenter);
    if (strikable()) {
        auto *strike = new StrikeButton(this->state().struck, n.textTertiary(), this);
        const auto onStrike = this->actions().onStrike;
        // Deferred for the same reason as run() in the base class. With the button as context, a
        // call still pending when the button is deleted is dropped.
        strike->onPressed = [strike, onStrike] { QTimer::singleShot(0, strike, onStrike); };
        row->addWidget(strike, 0, Qt::AlignVCenter);
    }
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Wrapped content grows taller as the tile narrows, so the parent layout must ask for the
    // height at a given width.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

QRectF AlternativeTile::frame() const
{
    const QRectF box = QRectF(rect()).adjusted(kTileGlowMargin, kTileGlowMargin, -kTileGlowMargin, -kTileGlowMargin);
    // Half the shrink goes on each side, which keeps the box centred: 400 wide at full press loses
    // 400 × 0.015 = 6, so 3 on the left and 3 on the right.
    const qreal inset = box.width() * kPressShrink * m_press.value() / 2;
    const qreal insetY = box.height() * kPressShrink * m_press.value() / 2;
    return box.adjusted(inset, insetY, -inset, -insetY);
}

void AlternativeTile::pressedChanged()
{
    m_press.animateTo([this] { update(); }, isPressed() ? 1.0 : 0.0, ui::duration::Press);
}

void AlternativeTile::themeChanged()
{
    update();
}

void AlternativeTile::paintEvent(QPaintEvent *)
{
    const AltColors colors = altColors(state().feedback, state().selected, notifier());
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = frame();
    const bool glows = state().selected || state().feedback != AlternativeFeedback::none;
    // Painted before the card, which then covers the part of the shadow under it.
    if (glows)
        ui::paintShadow(p, box, ui::radius::Card, ui::ShadowSpec{ui::Rgba{colors.glow.rgba()}, 0, kTileGlowDy, kTileGlowBlur});
    // The tint is drawn over the card colour, so a translucent state colour reads the same
    // on any page behind the card.
    p.setPen(Qt::NoPen);
    p.setBrush(notifier().cardBackground());
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    // A pen is centred on its path, so the path moves in by half the width, 0.75 for a 1.5 border,
    // to keep the stroke inside the box.
    const qreal half = colors.borderWidth / 2;
    p.setBrush(colors.background);
    p.setPen(QPen(colors.border, colors.borderWidth));
    p.drawRoundedRect(box.adjusted(half, half, -half, -half), ui::radius::Card, ui::radius::Card);
}

} // namespace kelvra

#include "moc_alternative_tile.cpp"
