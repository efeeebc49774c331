/*
 * Assembles and paints the card at the top of the simulations hub, in a wide and a phone form.
 * Each constructor places the eyebrow, the sentence heroLine picks from the stats, a stats widget
 * and the action buttons, while both paint events hand their own watermark measures to one shared
 * painter. A button is a SimTappable with two closures: one builds its face for a given hover
 * state, the other runs the tap with the hero as a guarded context. The stats may be null, and
 * they are read for the sentence before being moved into the stats widget, so that order must
 * stay.
 */
#include "features/screens/simulations/widgets/home/sim_hub_hero.h"

#include "core/app/app_paths.h"
#include "core/user/guardian/ai_access.h"
#include "core/utils/responsive.h"
#include "features/screens/simulations/models/individual_stats.h"
#include "features/screens/simulations/widgets/home/sim_home_actions.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_stats_cluster.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/join/join_room_bottom_sheet.h"
#include "platform/async/async.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/scaled_widget_group.h"
#include "platform/ui/shadow_painter.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tinted_svg.h"
#include "platform/ui/tinted_svg_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolTip>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kHeroNewGlyph = 57661;
constexpr char32_t kHeroJoinGlyph = 58531;
constexpr char32_t kHeroAiGlyph = 58386;
constexpr int kHeroActionHeight = 44;
constexpr qreal kHeroWatermarkTurn = -14;
constexpr qreal kHeroWatermarkOpacity = 0.06;
const ui::Rgba kHeroDeep{0xFF2A1733};
const ui::Rgba kHeroDark{0xFF1C1622};
const char kHeroIconAsset[] = "app_icons/icon_svg/icon.svg";
const char kHeroAiTip[] = "Diga tema, nível e quantidade, e a IA monta a prova";

int heroPx(qreal v)
{
    return int(std::lround(v));
}

// The hero's card: a dark purple gradient, a thin purple border and, behind everything,
// the faint turned app icon near the top right corner, clipped by the card's edge.
void paintHeroCard(QWidget *w, qreal watermark, qreal right, qreal top)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half a pixel so the 1 px border is centred on pixel centres: on a card 200 wide the
    // box runs from 0.5 to 199.5 and the stroke fills the outer pixel instead of blurring over
    // two.
    const QRectF box = QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const qreal radius = ui::radius::Px24;
    QPainterPath shape;
    shape.addRoundedRect(box, radius, radius);
    QLinearGradient fill(box.topLeft(), box.bottomRight());
    fill.setColorAt(0, kHeroDeep.color());
    fill.setColorAt(1, kHeroDark.color());
    p.fillPath(shape, fill);
    // The clip, turn and opacity below apply to the watermark alone; restoring before the border
    // is drawn keeps the border upright, opaque to its own alpha and uncut by the clip.
    p.save();
    p.setClipPath(shape);
    const QString path = AppPaths::asset(QString::fromLatin1(kHeroIconAsset));
    const QSize side(heroPx(watermark), heroPx(watermark));
    // Rendered for the screen's device pixel ratio so the icon stays sharp on dense displays; the
    // draw call then maps the whole pixmap onto the unrounded square.
    const QPixmap icon = ui::TintedSvg::pixmap(path, side, {}, w->devicePixelRatioF());
    // Moves the origin to the icon's centre so that it turns in place. With a watermark of 260,
    // right -40 and top -60, the centre lies 90 px inside the right edge and 70 px below the top,
    // and the icon runs past both edges.
    p.translate(w->width() - right - watermark / 2, top + watermark / 2);
    p.rotate(kHeroWatermarkTurn);
    p.setOpacity(kHeroWatermarkOpacity);
    p.drawPixmap(QRectF(-watermark / 2, -watermark / 2, watermark, watermark), icon, QRectF(icon.rect()));
    p.restore();
    p.setPen(QPen(simhome::Purple.withAlpha(0.45).color(), 1));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

// `_Eyebrow`: the app icon and "SIMULADOS" in gold, small, bold and letter-spaced.
QWidget *eyebrow(const Responsive &r)
{
    auto *w = new QWidget;
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(heroPx(r.space(ui::space::Px6)));
    const int side = heroPx(r.icon(16));
    row->addWidget(new ui::TintedSvgView(AppPaths::asset(QString::fromLatin1(kHeroIconAsset)), QSize(side, side)));
    QFont font = simKitFont(r, 11, ui::FontWeight::Bold);
    // The spacing is in absolute pixels and does not follow the Responsive scale, unlike the font
    // size.
    font.setLetterSpacing(QFont::AbsoluteSpacing, 1.6);
    row->addWidget(new SimLineText(QStringLiteral("SIMULADOS"), font, simhome::Gold.color()));
    row->addStretch(1);
    return w;
}

// The look of one action: a rounded box in its fill and border with its content centred.
class HeroActionFace : public QWidget {
public:
    enum class Kind { Primary, Join, Ai };

    // The hover state is fixed for the life of the face, so a change of hover needs a new face.
    // The content is adopted by the layout and fills the width between the side paddings.
    HeroActionFace(Kind kind, bool hovered, QWidget *content, int height) : m_kind(kind), m_hovered(hovered)
    {
        setFixedHeight(height);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px16, 0, ui::space::Px16, 0);
        row->addWidget(content, 1);
    }

protected:
    // Each case only sets the pen and brush, and the shared call at the end draws the box. The box
    // moves without changing size: at a height of 44 it spans 2 to 43 at rest and 1 to 42 when
    // hovered.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Hovered, the button rises by a pixel.
        const QRectF box = QRectF(rect()).adjusted(1, m_hovered ? 1 : 2, -1, m_hovered ? -2 : -1);
        const qreal radius = ui::radius::Card;
        switch (m_kind) {
        case Kind::Primary: {
            // The shadow goes down before the fill so that the button covers its inner part.
            ui::paintShadow(p, box, radius, {simhome::Purple.withAlpha(m_hovered ? 0.55 : 0.3), 0, 2, m_hovered ? 8.0 : 4.0});
            QLinearGradient fill(box.topLeft(), box.bottomRight());
            fill.setColorAt(0, simhome::LinkPurple.color());
            fill.setColorAt(1, simhome::Purple.color());
            // The gradient has no outline; the other two kinds set a 1 px pen instead.
            p.setPen(Qt::NoPen);
            p.setBrush(fill);
            break;
        }
        case Kind::Join:
            p.setPen(QPen(ui::color::TextPrimary.withAlpha(m_hovered ? 0.22 : 0.12).color(), 1));
            p.setBrush(ui::color::TextPrimary.withAlpha(m_hovered ? 0.12 : 0.06).color());
            break;
        case Kind::Ai:
            p.setPen(QPen(simhome::Gold.withAlpha(m_hovered ? 0.7 : 0.45).color(), 1));
            p.setBrush(simhome::Gold.withAlpha(m_hovered ? 0.16 : 0.08).color());
            break;
        }
        p.drawRoundedRect(box, radius, radius);
    }

private:
    Kind m_kind;
    bool m_hovered;
};

QWidget *actionRow(const Responsive &r, char32_t glyph, const QString &label, const QColor &color, ui::FontWeight weight)
{
    auto *w = new QWidget;
    // Lets the mouse pass through the icon and label to the widgets underneath, so the whole
    // button reacts as one surface.
    w->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(heroPx(r.space(ui::space::Px8)));
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{glyph, r.icon(18), color}), 0, Qt::AlignVCenter);
    row->addWidget(new SimLineText(label, simKitFont(r, 14, weight), color), 0, Qt::AlignVCenter);
    return w;
}

// `_FitRow`: the row at its own width; with fit, centred and scaled down to the width
// it gets, never up.
QWidget *fitRow(QWidget *row, bool fit)
{
    if (!fit)
        return row;
    // The row is first given its own preferred size, and its preferred width becomes the reference
    // the group scales from. The group has to be made before the row is placed in the face.
    row->adjustSize();
    return new ui::ScaledWidgetGroup(row, row->sizeHint().width());
}

// `_PrimaryAction` ("Novo simulado").
SimTappable *primaryAction(const Responsive &r, QWidget *context, bool full)
{
    const int height = heroPx(r.space(kHeroActionHeight));
    const QPointer<QWidget> view(context);
    // The face builder can run again long after this function returns, so it copies the
    // Responsive, the height and the flag instead of referring to the caller's. The tap closure
    // holds only the guarded view.
    auto *tap = new SimTappable(
        [r, height, full](bool hovered) -> QWidget * {
            auto *content = new QWidget;
            auto *line = new QHBoxLayout(content);
            line->setContentsMargins(0, 0, 0, 0);
            // Equal stretches on both sides keep the icon and label centred when the button spans
            // the phone card. Without them the row takes the whole content width, which suits a
            // button sized to its label.
            if (full)
                line->addStretch(1);
            line->addWidget(actionRow(r, kHeroNewGlyph, QStringLiteral("Novo simulado"), ui::color::TextPrimary.color(), ui::FontWeight::Bold));
            if (full)
                line->addStretch(1);
            return new HeroActionFace(HeroActionFace::Kind::Primary, hovered, content, height);
        },
        [view] {
            if (view)
                SimHomeActions::newSimulation(view);
        });
    tap->setAccessibleName(QStringLiteral("Novo simulado"));
    return tap;
}

// `_JoinAction`: the room-code entry.
SimTappable *joinAction(const Responsive &r, QWidget *context, const QString &label, bool compact)
{
    // Compact is for the phone, where the button gets only a share of a line: fitRow then shrinks
    // the row instead of letting it overflow. The label doubles as the accessible name, so the two
    // forms are announced differently.
    const int height = heroPx(r.space(kHeroActionHeight));
    const QPointer<QWidget> view(context);
    auto *tap = new SimTappable(
        [r, height, label, compact](bool hovered) -> QWidget * {
            QWidget *row = actionRow(r, kHeroJoinGlyph, label, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold);
            return new HeroActionFace(HeroActionFace::Kind::Join, hovered, fitRow(row, compact), height);
        },
        [view] {
            if (view)
                fireAndForget(JoinRoomBottomSheet::show(view), "hub join sheet");
        });
    tap->setAccessibleName(label);
    return tap;
}

// `_AiAction`: only while the AI tutor is allowed (none otherwise).
SimTappable *aiAction(const Responsive &r, QWidget *context, bool compact)
{
    // Callers must test for null before adding the result. Access is read only when the hero is
    // built, so a later change shows once a new hero is made.
    if (!AiAccess::allowed())
        return nullptr;
    const int height = heroPx(r.space(kHeroActionHeight));
    const QPointer<QWidget> view(context);
    // The shorter label is for the phone's narrow button, and fitRow can still scale it down.
    const QString label = compact ? QStringLiteral("Com IA") : QStringLiteral("Criar com IA");
    auto *tap = new SimTappable(
        [r, height, label, compact](bool hovered) -> QWidget * {
            QWidget *row = actionRow(r, kHeroAiGlyph, label, simhome::Gold.color(), ui::FontWeight::SemiBold);
            return new HeroActionFace(HeroActionFace::Kind::Ai, hovered, fitRow(row, compact), height);
        },
        [view] {
            // The tip goes with the tap.
            QToolTip::hideText();
            if (view)
                fireAndForget(SimHomeActions::createWithAi(view), "hub ai");
        });
    // The tip sits on the tappable, which stays in place while its face is rebuilt for hover.
    tap->setToolTip(QString::fromUtf8(kHeroAiTip));
    tap->setAccessibleName(label);
    return tap;
}

} // namespace

QString heroLine(const IndividualStats *stats)
{
    // Missing stats and a total of zero both get the newcomer's sentence, so the hero can be built
    // before any stats have arrived.
    if (!stats || stats->summary.totalSimulations == 0)
        return QStringLiteral("Prova cronometrada, sozinho ou contra a galera. O primeiro já mostra onde você trava.");
    const qint64 streak = stats->weekStreak.current;
    const bool done = stats->weekStreak.thisWeek;
    // A streak below two is not counted out loud, which also keeps the plural "semanas" right in
    // the sentences further down. A streak of 1 with this week done offers another one; a streak
    // of 5 with this week still open gives "5 semanas seguidas. Faz um esta semana para não perder
    // a sequência."
    if (streak < 2)
        return done ? QStringLiteral("Simulado da semana feito. Quer mais um?")
                    : QStringLiteral("Faz um simulado esta semana e começa uma sequência.");
    if (done)
        return QString::number(streak) + QStringLiteral(" semanas seguidas fazendo simulado. Bora manter.");
    return QString::number(streak) + QStringLiteral(" semanas seguidas. Faz um esta semana para não perder a sequência.");
}

// Text and actions share a column that takes the spare width, beside a stats cluster of fixed
// width. The hero itself is the context of every button, so their guarded pointers empty when it
// is destroyed.
SimHubHeroDesktop::SimHubHeroDesktop(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Treine no tempo de prova"));
    auto *row = new QHBoxLayout(this);
    const int pad = heroPx(r.space(ui::space::Px28));
    row->setContentsMargins(pad, pad, pad, pad);
    row->setSpacing(heroPx(r.space(ui::space::Px28)));

    auto *col = new QVBoxLayout;
    col->setSpacing(heroPx(r.space(ui::space::Px10)));
    col->addWidget(eyebrow(r));
    col->addWidget(new ui::TextBlockView(QStringLiteral("Treine no tempo de prova"), {r.text(28), ui::FontWeight::Bold},
                                         ui::color::TextPrimary.color()));
    col->addWidget(new ui::TextBlockView(heroLine(stats.get()), {r.text(14), ui::FontWeight::Regular}, simhome::TextTertiary.color()));
    col->addSpacing(heroPx(r.space(ui::space::Px6)));
    auto *actionsBox = new QWidget;
    auto *actions = new ui::FlowLayout(heroPx(r.space(ui::space::Px10)), actionsBox);
    actions->setContentsMargins(0, 0, 0, 0);
    actions->addWidget(primaryAction(r, this, false));
    actions->addWidget(joinAction(r, this, QStringLiteral("Entrar com código"), false));
    // The button is null when the AI tutor is not allowed, and the row then holds two actions.
    if (SimTappable *ai = aiAction(r, this, false))
        actions->addWidget(ai);
    col->addWidget(actionsBox);
    // Takes up the spare height so the column's content stays at the top while the cluster is
    // centred against it.
    col->addStretch(1);
    row->addLayout(col, 1);

    // The shared pointer is moved here, after heroLine has read it; using stats below this line
    // would find it null.
    auto *cluster = new SimStatsCluster(r, std::move(stats));
    cluster->setFixedWidth(heroPx(r.space(kClusterWidth)));
    row->addWidget(cluster, 0, Qt::AlignVCenter);
}

void SimHubHeroDesktop::paintEvent(QPaintEvent *)
{
    // The scale is taken from the widget at each paint, whereas the paddings and fonts keep the
    // scale the constructor was given. The negative offsets push the icon beyond the right and top
    // edges.
    const Responsive r(this);
    paintHeroCard(this, r.space(260), r.space(-40), r.space(-60));
}

// Everything is stacked in one column, with the stats as a row between the sentence and the
// buttons. As on the desktop, the sentence must be made before the stats are moved into that row.
SimHubHeroMobile::SimHubHeroMobile(const Responsive &r, std::shared_ptr<const IndividualStats> stats, QWidget *parent)
    : QWidget(parent)
{
    setAccessibleName(QStringLiteral("Simulados"));
    auto *col = new QVBoxLayout(this);
    const int pad = heroPx(r.space(ui::space::Px20));
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(heroPx(r.space(ui::space::Px14)));
    col->addWidget(eyebrow(r));
    auto *line = new ui::TextBlockView(heroLine(stats.get()), {r.text(15), ui::FontWeight::SemiBold}, ui::color::TextPrimary.color());
    // Kept clear of the watermark at the top right.
    auto *lineRow = new QHBoxLayout;
    lineRow->addWidget(line, 1);
    lineRow->addSpacing(heroPx(r.space(ui::space::Px40)));
    col->addLayout(lineRow);
    col->addWidget(new SimStatsRow(r, std::move(stats)));
    col->addWidget(primaryAction(r, this, true));
    auto *last = new QHBoxLayout;
    last->setSpacing(heroPx(r.space(ui::space::Px10)));
    // Equal stretch factors split the line in half between the two buttons; without the AI one,
    // the code button takes the full width.
    last->addWidget(joinAction(r, this, QStringLiteral("Código"), true), 1);
    if (SimTappable *ai = aiAction(r, this, true))
        last->addWidget(ai, 1);
    col->addLayout(last);
}

void SimHubHeroMobile::paintEvent(QPaintEvent *)
{
    const Responsive r(this);
    // Unscaled, the smaller icon has its centre 51 px inside the right edge and 41 px below the
    // top, the corner the sentence's trailing space keeps free.
    paintHeroCard(this, r.space(150), r.space(-24), r.space(-34));
}

} // namespace kelvra

#include "moc_sim_hub_hero.cpp"
