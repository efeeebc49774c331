/*
 * Builds the mode cards and opens the configuration route of the one tapped. modeCard joins three
 * parts: SimModeCardFace::of supplies the words, accent and icon, ModeCardFace paints them, and a
 * SimTappable takes the taps and reports hover. Hover drives one animated value from which the
 * card's lift, shadow, border and arrow are worked out. The row and the strip make the same cards
 * in the same order and differ in how they lay them out.
 */
#include "features/screens/simulations/widgets/home/sim_mode_shortcuts.h"

#include "core/app/bank_claims.h"
#include "core/utils/responsive.h"
#include "core/router/home_routes.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "platform/ui/animation.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/shadow_painter.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kModeArrowGlyph = 57421;
constexpr int kModeCardHeight = 118;
constexpr int kModeIconBox = 36;
// Both layouts walk this list, so it sets which modes get a card and in what order; weekly and
// practice have a face but no card.
constexpr SimulationMode kModeCards[] = {SimulationMode::classic, SimulationMode::lightning, SimulationMode::duel,
                                         SimulationMode::official};

int modePx(qreal v)
{
    return int(std::lround(v));
}

// `_ModeCard`: a panel card that, while hovered, takes the accent on its border, casts a
// soft accent shadow, rises slightly and fades its arrow in (150 ms).
class ModeCardFace : public QWidget {
public:
    ModeCardFace(const Responsive &r, SimModeCardFace face)
        : m_face(std::move(face)), m_nameFont(simKitFont(r, 14, ui::FontWeight::Bold)),
          m_lineFont(simKitFont(r, 11, ui::FontWeight::Regular)), m_iconBox(r.space(kModeIconBox)), m_icon(r.icon(18)),
          m_pad(r.space(ui::space::Px14))
    {
        // Mouse events pass through the face, leaving taps and hover to the SimTappable that holds
        // it.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFixedHeight(modePx(r.space(kModeCardHeight)));
        setMinimumWidth(modePx(r.space(120)));
    }

    void setHovered(bool hovered)
    {
        // A repaint per step is enough: the lift happens inside the widget's own box, so no
        // geometry changes.
        m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms150);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double h = m_hover.value();
        // Hover shifts the 6 px of vertical slack from above to below: in a 118 px widget the card
        // spans 4 to 116 at rest and 2 to 114 when fully hovered, so it rises 2 px at the same
        // height.
        const QRectF card = QRectF(rect()).adjusted(2, 4 - 2 * h, -2, -2 - 2 * h);
        const qreal radius = ui::radius::Px16;
        if (h > 0)
            ui::paintShadow(p, card, radius, {ui::Rgba{m_face.accent.rgba()}.withAlpha(0.25 * h), 0, 4, 12});
        // The accent's opacity runs up to 0.75 as h nears 1 and down to 0.35 as it nears 0; at
        // exactly 0 the neutral panel border returns.
        const QColor border = h > 0 ? ui::withAlpha(m_face.accent, 0.35 + 0.4 * h) : simhome::PanelBorder.color();
        p.setPen(QPen(border, 1));
        p.setBrush(simhome::PanelSurface.color());
        p.drawRoundedRect(card.adjusted(0.5, 0.5, -0.5, -0.5), radius, radius);

        const QRectF box(card.left() + m_pad, card.top() + m_pad, m_iconBox, m_iconBox);
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(m_face.accent, 0.14 + 0.08 * h));
        p.drawRoundedRect(box, ui::radius::Control, ui::radius::Control);
        ui::IconGlyph{m_face.icon, m_icon, m_face.accent}.paint(p, box);
        if (h > 0) {
            // Meant for the arrow alone, so it must be back at 1 before the texts are drawn.
            p.setOpacity(h);
            const QRectF arrow(card.right() - m_pad - m_icon, box.top() + (m_iconBox - m_icon) / 2, m_icon, m_icon);
            ui::IconGlyph{kModeArrowGlyph, m_icon, m_face.accent}.paint(p, arrow);
            p.setOpacity(1);
        }

        const QFontMetricsF nm(m_nameFont);
        const QFontMetricsF lm(m_lineFont);
        const qreal textW = card.width() - 2 * m_pad;
        // Text is placed from the bottom up: the description sits on the lower padding and the
        // name 2 px above it, so taller fonts grow towards the icon.
        const qreal lineTop = card.bottom() - m_pad - lm.height();
        p.setFont(m_lineFont);
        p.setPen(simhome::TextSecondary.color());
        p.drawText(QRectF(card.left() + m_pad, lineTop, textW, lm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   lm.elidedText(m_face.description, Qt::ElideRight, textW));
        p.setFont(m_nameFont);
        p.setPen(ui::color::TextPrimary.color());
        p.drawText(QRectF(card.left() + m_pad, lineTop - nm.height() - 2, textW, nm.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   nm.elidedText(m_face.name, Qt::ElideRight, textW));
    }

private:
    SimModeCardFace m_face;
    QFont m_nameFont;
    QFont m_lineFont;
    qreal m_iconBox;
    qreal m_icon;
    qreal m_pad;
    ui::ValueAnimation m_hover{0};
};

SimTappable *modeCard(const Responsive &r, QWidget *context, SimulationMode mode)
{
    const SimModeCardFace face = SimModeCardFace::of(mode);
    auto *view = new ModeCardFace(r, face);
    // A tap may come after the context is destroyed; the QPointer then reads null and nothing is
    // opened.
    const QPointer<QWidget> ctx(context);
    auto *tap = new SimTappable(view, [ctx, mode] {
        if (ctx)
            openMode(ctx, mode);
    });
    // The face is the receiver, so the connection ends with it and the raw pointer in the lambda
    // stays valid.
    QObject::connect(tap, &SimTappable::hoveredChanged, view, [view](bool hovered) { view->setHovered(hovered); });
    tap->setAccessibleName(face.name);
    return tap;
}

} // namespace

SimModeCardFace SimModeCardFace::of(SimulationMode mode)
{
    const QString name = SimulationModeExt::label(mode);
    switch (mode) {
    case SimulationMode::classic: return {name, QStringLiteral("Você escolhe tudo"), simhome::Purple.color(), 57478};
    case SimulationMode::lightning: return {name, QStringLiteral("5 a 10 questões, 10 min"), simhome::Gold.color(), 57780};
    case SimulationMode::duel: return {name, QStringLiteral("Você contra uma pessoa"), simhome::ScorePoor.color(), 58036};
    case SimulationMode::official:
        // Chosen when the face is built: a card already shown keeps its wording until it is built
        // again.
        return {name, BankClaims::writtenForKelvra() ? QStringLiteral("Uma prova no formato oficial") : QStringLiteral("A prova inteira de um ano"),
                simhome::LightBlue.color(), 58093};
    case SimulationMode::weekly: return {name, QString(), simhome::ScoreGood.color(), 58116};
    case SimulationMode::practice: return {name, QString(), simhome::ScoreMiddling.color(), 57728};
    }
    // Reached by a value that no case names; it gets classic's accent and icon with no
    // description.
    return {name, QString(), simhome::Purple.color(), 57478};
}

QString simModeLocation(SimulationMode mode)
{
    const bool solo = mode != SimulationMode::duel;
    // Classic gives "solo=true" and its own name as the mode; the duel is the one mode that gives
    // "solo=false".
    return QStringLiteral("/simulations/config?solo=") + (solo ? QStringLiteral("true") : QStringLiteral("false"))
         + QStringLiteral("&type=olympiad&mode=") + SimulationModeExt::name(mode);
}

void openMode(QWidget *context, SimulationMode mode)
{
    pushFrom(context, simModeLocation(mode));
}

SimModeShortcutsRow::SimModeShortcutsRow(const Responsive &r, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(modePx(r.space(ui::space::Px12)));
    // Equal stretch factors share the row's width evenly between the cards.
    for (SimulationMode mode : kModeCards)
        row->addWidget(modeCard(r, this, mode), 1);
}

SimModeShortcutsStrip::SimModeShortcutsStrip(const Responsive &r, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    auto *strip = new ui::HorizontalScrollRow;
    const int gap = modePx(r.space(ui::space::Px10));
    for (SimulationMode mode : kModeCards) {
        SimTappable *card = modeCard(r, this, mode);
        // The strip scrolls instead of squeezing, so a card gets a set width rather than a share.
        card->setFixedWidth(modePx(r.space(kCardWidth)));
        strip->addItem(card, gap);
    }
    row->addWidget(strip);
}

} // namespace kelvra

#include "moc_sim_mode_shortcuts.cpp"
