/*
 * Shows an athlete's card that fills in as the onboarding answers arrive. The constructor builds
 * the header, the identity block and five rows once; setData then rewrites their contents from one
 * AthleteCardData, so an answer that is taken back returns to its placeholder. Two animated
 * numbers, m_ready for rim and shadow and m_glow for the halo around the medallion, are moved by
 * setData and read by paintEvent. Layout and painting both start from shadowRoom, which reserves
 * space for the shadow inside the widget.
 */
#include "core/widgets/athlete_card/athlete_card.h"

#include "core/widgets/athlete_card/athlete_card_look.h"
#include "core/widgets/athlete_card/athlete_card_row.h"
#include "core/widgets/athlete_card/athlete_medallion.h"
#include "core/widgets/athlete_card/athlete_strength_dots.h"
#include "core/widgets/athlete_card/cross_fade.h"
#include "core/models/onboarding_options.h"
#include "core/widgets/elided_label.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/shadow_painter.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelvra {

namespace {
// This is the outer corner: an edge set in by the 1.6 rim has a concentric radius of 25.6 - 1.6 =
// 24. The face is drawn with kFaceRadius, so the three values belong together.
constexpr qreal kCardRimRadius = 25.6;
constexpr qreal kCardRimWidth = 1.6;
constexpr double kCardRimIdleAlpha = 0.45;
constexpr double kCardShadowAlpha = 0.22;
constexpr qreal kCardShadowDy = 16;
constexpr qreal kCardShadowBlur = 40;
constexpr int kCardShadowSide = 28;
constexpr int kCardShadowTop = 16;
// Equals the side room of 28 plus the 16 by which the shadow is shifted down.
constexpr int kCardShadowBottom = 44;
constexpr std::chrono::milliseconds kCardRimMove{500};
constexpr std::chrono::milliseconds kCardNameFade{200};
constexpr int kCardPadSide = 22;
constexpr int kCardPadTop = 20;
constexpr int kCardPadBottom = 22;
constexpr int kCardBlockGap = 18;
constexpr int kCardHairlineGap = 6;
constexpr int kCardMedallionSize = 60;
constexpr int kCardMedallionGap = 14;
constexpr double kCardGlowAlpha = 0.35;
constexpr qreal kCardGlowBlur = 18;
constexpr auto kCardGlowMove = ui::duration::Ms300;
constexpr qreal kCardHeaderIcon = 15;
constexpr int kCardHeaderIconGap = 7;
constexpr int kCardBadgeGap = 8;
constexpr double kCardBadgeFill = 0.14;
constexpr double kCardBadgeBorder = 0.40;
// The rings: five circles, three above and two below, interlaced.
constexpr QSizeF kCardRingsSize{170, 120};
constexpr qreal kCardRingsAbove = 30;
constexpr qreal kCardRingsBeyond = 36;
constexpr qreal kCardRingRadius = 26;
constexpr qreal kCardRingStroke = 3;
constexpr double kCardRingAlpha = 0.08;
// Measured from the corner of the ring block. Rings in a row are 58 apart, wider than their 52
// diameter, so they do not touch; the lower row is shifted by 29 across and 30 down, about 42 from
// its neighbours above, so it overlaps them.
constexpr QPointF kCardRingCentres[] = {{30, 30}, {88, 30}, {146, 30}, {59, 60}, {117, 60}};
constexpr ui::TextStyle kCardHeaderStyle{10, ui::FontWeight::Bold, 1.6};
constexpr ui::TextStyle kCardNameStyle{20, ui::FontWeight::ExtraBold, -0.4};
constexpr ui::TextStyle kCardUserStyle{13, ui::FontWeight::Medium};
constexpr ui::TextStyle kCardBadgeStyle{12, ui::FontWeight::ExtraBold, 0.8};
constexpr char32_t kCardHeaderGlyph = 0xE617; // id-card

const QStringList &rowLabels()
{
    // setData addresses the rows by number, so this order must match its m_rows indices as well as
    // the order of the onboarding steps.
    static const QStringList labels{"Estado", "Competições", "Nível", "Objetivos", "Meta diária"};
    return labels;
}

// Only the colour depends on ready; paintEvent relies on this when it blends the two states.
ui::ShadowSpec cardShadow(bool ready)
{
    return ui::ShadowSpec{(ready ? athlete_card_look::Gold : athlete_card_look::Purple).withAlpha(kCardShadowAlpha), 0, kCardShadowDy,
                          kCardShadowBlur};
}

void setTextColor(QLabel *label, const QColor &color)
{
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}
} // namespace

// The member widgets are created without a parent; they become children of the card, which then
// owns them, once their layouts are part of the column.
AthleteCard::AthleteCard(QString userId, QWidget *parent)
    : QWidget(parent), m_userId(std::move(userId)), m_dots(new AthleteStrengthDots), m_medallion(new AthleteMedallion(kCardMedallionSize)),
      m_name(new ElidedLabel(QString())), m_username(new ElidedLabel(QString())), m_badge(new QLabel)
{
    const QMargins room = shadowRoom();
    auto *column = new QVBoxLayout(this);
    // The shadow's room comes on top of the card's own padding: 28 + 22 = 50 at the sides, 16 + 20
    // = 36 above and 44 + 22 = 66 below.
    column->setContentsMargins(room.left() + kCardPadSide, room.top() + kCardPadTop, room.right() + kCardPadSide, room.bottom() + kCardPadBottom);
    column->setSpacing(0);

    auto *header = new QHBoxLayout;
    header->setSpacing(0);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{kCardHeaderGlyph, kCardHeaderIcon, athlete_card_look::Gold});
    icon->setFixedSize(int(kCardHeaderIcon), int(kCardHeaderIcon));
    header->addWidget(icon);
    header->addSpacing(kCardHeaderIconGap);
    auto *title = new QLabel(QStringLiteral("CARTÃO DE ATLETA"));
    title->setFont(ui::font(kCardHeaderStyle));
    setTextColor(title, athlete_card_look::Gold);
    header->addWidget(title);
    // The stretch takes the spare width and so pushes the dots to the right edge.
    header->addStretch(1);
    header->addWidget(m_dots, 0, Qt::AlignVCenter);
    column->addLayout(header);
    column->addSpacing(kCardBlockGap);

    auto *identity = new QHBoxLayout;
    identity->setSpacing(0);
    identity->addWidget(m_medallion);
    identity->addSpacing(kCardMedallionGap);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    m_name->setFont(ui::font(kCardNameStyle));
    m_username->setFont(ui::font(kCardUserStyle));
    // Equal stretches above and below keep the two lines vertically centred beside the medallion.
    texts->addStretch(1);
    texts->addWidget(m_name);
    texts->addWidget(m_username);
    texts->addStretch(1);
    identity->addLayout(texts, 1);
    m_badge->setFont(ui::font(kCardBadgeStyle));
    // The fill and border are written as HexArgb because the plain colour name leaves out the
    // alpha and would make them opaque.
    m_badge->setStyleSheet(QStringLiteral("QLabel { color: %1; background: %2; border: 1px solid %3; border-radius: 8px; padding: 4px 8px; }")
                               .arg(QColor(athlete_card_look::Gold).name(),
                                    QColor(athlete_card_look::Gold.withAlpha(kCardBadgeFill)).name(QColor::HexArgb),
                                    QColor(athlete_card_look::Gold.withAlpha(kCardBadgeBorder)).name(QColor::HexArgb)));
    identity->addSpacing(kCardBadgeGap);
    identity->addWidget(m_badge, 0, Qt::AlignVCenter);
    column->addLayout(identity);
    column->addSpacing(kCardBlockGap);

    auto *hairline = new QWidget;
    hairline->setFixedHeight(ui::space::Hairline);
    // A plain QWidget does not paint its palette's Window colour unless this is on, and the line
    // would not show.
    hairline->setAutoFillBackground(true);
    QPalette pal = hairline->palette();
    pal.setColor(QPalette::Window, athlete_card_look::Hairline);
    hairline->setPalette(pal);
    column->addWidget(hairline);
    column->addSpacing(kCardHairlineGap);

    const QList<OnboardingStepMeta> &steps = OnboardingOptions::steps();
    for (int i = 0; i < rowLabels().size(); ++i) {
        // Step 0 is the identity block, so row i takes the icon of step i + 1. The list must
        // therefore hold at least six steps.
        auto *row = new AthleteCardRow(steps.at(i + 1).icon, rowLabels().at(i));
        m_rows.append(row);
        column->addWidget(row);
    }
    column->addStretch(1);
    // Empty data puts the placeholders in place, so the card is complete before the first real
    // call.
    setData(AthleteCardData{});
}

void AthleteCard::setData(const AthleteCardData &data, std::optional<int> activeStep)
{
    m_data = data;
    const bool ready = data.ready();
    // Compares with the animation's target, not its current value, so that a call in the middle of
    // the fade does not start it again. The target is either 0 or 1, and 0.5 merely separates
    // them.
    if ((m_ready.target() > 0.5) != ready)
        m_ready.animateTo([this] { update(); }, ready ? 1 : 0, kCardRimMove);
    m_dots->setFilled(data.filled());

    // A name of spaces alone counts as empty and shows the placeholder.
    const QString name = data.name.value_or(QString()).trimmed();
    // Holds the local name by reference, so it has to run before setData returns.
    const auto showName = [this, &name] {
        m_name->setFullText(name.isEmpty() ? QStringLiteral("Seu nome aqui") : name);
        setTextColor(m_name, name.isEmpty() ? QColor(athlete_card_look::Muted) : QColor(ui::color::TextPrimary));
    };
    // The placeholder and a name cross-fade; typing inside a name does not.
    if (m_namePlaceholder != name.isEmpty())
        CrossFade::across(m_name, kCardNameFade, showName);
    else
        showName();
    // Updated only after the test above, which needs the state left by the previous call.
    m_namePlaceholder = name.isEmpty();
    const QString user = data.username.value_or(QString()).trimmed();
    // The @ is added here, so the data carries the username without it.
    m_username->setFullText(user.isEmpty() ? QStringLiteral("@seu_usuario") : QStringLiteral("@") + user);
    setTextColor(m_username, user.isEmpty() ? QColor(athlete_card_look::Muted) : QColor(athlete_card_look::PurpleLight));
    m_medallion->setContent(data.initials(), data.avatarConfig, m_userId);
    // Reading stateCode here and in the first row depends on hasState() being true only when a
    // code is present.
    m_badge->setVisible(data.hasState());
    if (data.hasState())
        m_badge->setText(*data.stateCode);

    // A missing step or one outside 0..5 becomes -1, which lights nothing. Step 0 lights the
    // medallion and steps 1 to 5 the rows: step 3 lights m_rows[2], the level.
    const int lit = activeStep && *activeStep >= 0 && *activeStep <= 5 ? *activeStep : -1;
    // Guarded so that repeated calls during the same step leave the glow animation alone.
    if (m_identityLit != (lit == 0)) {
        m_identityLit = lit == 0;
        m_glow.animateTo([this] { update(); }, m_identityLit ? 1 : 0, kCardGlowMove);
    }
    for (int i = 0; i < m_rows.size(); ++i)
        m_rows[i]->setLit(lit == i + 1);

    // From here each row gets either its answer or a pending text, so nothing from an earlier call
    // remains. The state's row falls back to the code when its name is missing or empty.
    AthleteCardRow *state = m_rows[0];
    if (data.hasState())
        state->setText(data.stateName && !data.stateName->isEmpty() ? *data.stateName : *data.stateCode);
    else
        state->setPending(QStringLiteral("Brasil todo"));
    if (data.olympiads.isEmpty())
        m_rows[1]->setPending(QStringLiteral("Escolha pelo menos uma"));
    else
        m_rows[1]->setChips(data.olympiads);
    if (data.experience)
        m_rows[2]->setTier(*data.experience);
    else
        m_rows[2]->setPending(QStringLiteral("A definir"));
    if (data.goals.isEmpty()) {
        m_rows[3]->setPending(QStringLiteral("A definir"));
    } else {
        // The goals share one line, hence their short labels, joined by a middle dot in the order
        // of the data.
        QStringList labels;
        for (const OnboardingOption &goal : data.goals)
            labels << goal.shortLabel;
        m_rows[3]->setText(labels.join(QStringLiteral(" · ")));
    }
    if (data.dailyTime)
        m_rows[4]->setIntensity(*data.dailyTime);
    else
        m_rows[4]->setPending(QStringLiteral("A definir"));
}

QString AthleteCard::nameText() const
{
    return m_name->fullText();
}

QString AthleteCard::usernameText() const
{
    return m_username->fullText();
}

QString AthleteCard::badgeText() const
{
    // isHidden() reflects the badge's own setting, whereas isVisible() would also be false while
    // the card itself is not on screen.
    return m_badge->isHidden() ? QString() : m_badge->text();
}

QMargins AthleteCard::shadowRoom()
{
    // Less than the blur's full reach: the faint outer edge of the glow is cut, so that
    // the card keeps its width on a phone.
    return QMargins(kCardShadowSide, kCardShadowTop, kCardShadowSide, kCardShadowBottom);
}

QRectF AthleteCard::faceRect() const
{
    // Repeats the geometry of paintEvent, the shadow's room and then the rim taken off, so a
    // change to either belongs in both.
    const QRectF rim = QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
    return rim.adjusted(kCardRimWidth, kCardRimWidth, -kCardRimWidth, -kCardRimWidth);
}

void AthleteCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF rim = QRectF(rect()).marginsRemoved(QMarginsF(shadowRoom()));
    const double t = m_ready.value();
    ui::ShadowSpec shadow = cardShadow(false);
    // Offset and blur are the same in both states, so blending the colour is enough to follow the
    // rim's fade.
    shadow.color = ui::Rgba{ui::blend(cardShadow(false).color, cardShadow(true).color, t).rgba()};
    ui::paintShadow(p, rim, kCardRimRadius, shadow);

    // The rim: purple, with the gold gradient fading in over it once ready.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(athlete_card_look::Purple.withAlpha(kCardRimIdleAlpha)));
    p.drawRoundedRect(rim, kCardRimRadius, kCardRimRadius);
    if (t > 0) {
        p.setOpacity(t);
        // The purple stays underneath, so at t = 0.5 a half-opaque gold lies over it and the rim
        // never drops out during the change.
        p.setBrush(athlete_card_look::goldGradient(rim));
        p.drawRoundedRect(rim, kCardRimRadius, kCardRimRadius);
        // Without this reset the face and rings would be translucent while the rim fades.
        p.setOpacity(1);
    }

    // The rim was filled as a whole rounded rectangle; the face now covers all but its outer 1.6
    // px.
    const QRectF face = rim.adjusted(kCardRimWidth, kCardRimWidth, -kCardRimWidth, -kCardRimWidth);
    QPainterPath shape;
    shape.addRoundedRect(face, kFaceRadius, kFaceRadius);
    p.fillPath(shape, athlete_card_look::faceGradient(face));
    // The clip holds for the rings only; restoring afterwards lets the glow below be drawn without
    // it.
    p.save();
    p.setClipPath(shape);
    // Behind the content at the top-right corner, partly beyond the face (clipped).
    const QPointF origin(face.right() + kCardRingsBeyond - kCardRingsSize.width(), face.top() - kCardRingsAbove);
    // The block starts 134 left of the face's right edge and 30 above its top. The ring at {146,
    // 30} is thus centred 12 beyond the right edge and level with the top, and only its lower left
    // part is seen.
    p.setPen(QPen(QColor(athlete_card_look::Gold.withAlpha(kCardRingAlpha)), kCardRingStroke));
    p.setBrush(Qt::NoBrush);
    for (const QPointF &c : kCardRingCentres)
        p.drawEllipse(origin + c, kCardRingRadius, kCardRingRadius);
    p.restore();

    if (m_glow.value() > 0) {
        // The medallion is a direct child of the card, so its geometry is already in the painter's
        // coordinates. Children paint after their parent, which leaves the glow behind the
        // medallion.
        const QRectF disc = QRectF(m_medallion->geometry());
        ui::paintShadow(p, disc, disc.width() / 2,
                        ui::ShadowSpec{athlete_card_look::Gold.withAlpha(kCardGlowAlpha * m_glow.value()), 0, 0, kCardGlowBlur});
    }
}

} // namespace kelvra

#include "moc_athlete_card.cpp"
