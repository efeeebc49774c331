/*
 * Builds the weekly challenge section: a header with the time left, then one card per challenge.
 * SimWeeklyCardState::of() makes the decisions for a card, and the card's constructor turns them
 * into widgets and actions. Two tappables are nested in each card, the button inside the surface,
 * and an empty action is what switches either of them off. Their hover signals drive animations in
 * the painted faces, so the content is kept instead of rebuilt. The cards hold copies of what they
 * need, since the challenge list passed in ends with the section's constructor.
 */
#include "features/screens/simulations/widgets/home/sim_weekly_section.h"

#include "core/theme/app_theme.h"
#include "core/user/widgets/user_avatar_widget.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "features/screens/simulations/widgets/home/sim_home_palette.h"
#include "features/screens/simulations/widgets/home/sim_kit_font.h"
#include "features/screens/simulations/widgets/home/sim_line_text.h"
#include "features/screens/simulations/widgets/home/sim_section_header.h"
#include "features/screens/simulations/widgets/home/sim_tag.h"
#include "features/screens/simulations/widgets/home/sim_tappable.h"
#include "features/screens/simulations/widgets/weekly/weekly_ranking_sheet.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/animation.h"
#include "platform/ui/busy_ring.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kWeeklyGlyph = 58116;
constexpr char32_t kWeeklyClockGlyph = 0xE087;   // clock
constexpr char32_t kWeeklyEnemGlyph = 0xE234;    // graduation-cap
constexpr char32_t kWeeklyTrophyGlyph = 0xE373;  // trophy
constexpr char32_t kWeeklyStartGlyph = 0xE13C;   // play
constexpr char32_t kWeeklyRankingGlyph = 57814;
constexpr char32_t kWeeklyUsersGlyph = 0xE1A4;   // users
// This and the next three are design sizes; each goes through Responsive::space() before it is
// used as pixels.
constexpr int kWeeklyTrackTile = 40;
constexpr int kWeeklyCrowdHeight = 30;
constexpr int kWeeklyCrowdAvatar = 24;
constexpr int kWeeklyCtaHeight = 42;
constexpr int kWeeklyCrowdMax = 3;
// One hour in microseconds: 60 × 60 × 1,000,000.
constexpr qint64 kWeeklyHourUs = 3600000000LL;
const ui::Rgba kWeeklyDark{0xFF1A1A1A};

int weeklyPx(qreal v)
{
    return int(std::lround(v));
}

QColor weeklyMix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(a.redF() + (b.redF() - a.redF()) * t, a.greenF() + (b.greenF() - a.greenF()) * t,
                            a.blueF() + (b.blueF() - a.blueF()) * t, a.alphaF() + (b.alphaF() - a.alphaF()) * t);
}

// The card's surface: tinted with the accent from the top left, an accent border that
// grows stronger while hovered.
class WeeklyCardFace : public QWidget {
public:
    explicit WeeklyCardFace(QColor accent) : m_accent(accent) {}
    // The callback only asks for a repaint; paintEvent() then reads the current value, from 0 at
    // rest to 1 when hovered.
    void setHovered(bool hovered) { m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms160); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QLinearGradient fill(box.topLeft(), box.bottomRight());
        // The accent is strongest in the top left corner, at 14 %, and is gone at 60 % of the
        // diagonal; from there on the surface is plain.
        fill.setColorAt(0, weeklyMix(simhome::PanelSurface.color(), m_accent, 0.14));
        fill.setColorAt(0.6, simhome::PanelSurface.color());
        p.setBrush(fill);
        // The border's alpha runs from 0.3 at rest to 0.6 when fully hovered, passing 0.45
        // halfway.
        p.setPen(QPen(ui::withAlpha(m_accent, 0.3 + 0.3 * m_hover.value()), 1));
        p.drawRoundedRect(box, ui::radius::Px16, ui::radius::Px16);
    }

private:
    QColor m_accent;
    ui::ValueAnimation m_hover{0};
};

// The 40 × 40 tile of the track icon, tinted with the accent.
class WeeklyTrackTile : public QWidget {
public:
    // The tint is painted as given, so the caller has to pass a colour that is already
    // translucent.
    explicit WeeklyTrackTile(QColor tint) : m_tint(tint) {}

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(m_tint);
        p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    }

private:
    QColor m_tint;
};

// `_WeeklyCta`'s face: the accent outline of a finished attempt, else the accent fill;
// a small dark spinner in place of icon and label while starting.
class WeeklyCtaFace : public QWidget {
public:
    WeeklyCtaFace(const Responsive &r, QColor accent, bool done, bool starting, const QString &label)
        : m_accent(accent), m_done(done), m_font(simKitFont(r, 14, ui::FontWeight::Bold)), m_label(label),
          m_icon(r.icon(17))
    {
        setFixedHeight(weeklyPx(r.space(kWeeklyCtaHeight)));
        // Presses go to the SimTappable around the face, which decides whether they count as a
        // tap.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        if (starting) {
            auto *row = new QHBoxLayout(this);
            row->addWidget(new ui::BusyRing(weeklyPx(r.icon(18)), {.color = kWeeklyDark.color()}), 0, Qt::AlignCenter);
            // The empty label tells paintEvent() to stop after the background, so no icon or text
            // is drawn under the ring.
            m_label.clear();
        }
    }
    void setHovered(bool hovered) { m_hover.animateTo([this] { update(); }, hovered ? 1 : 0, ui::duration::Ms160); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        const double h = m_hover.value();
        QColor ink;
        // A finished attempt gets a thin outline and a faint fill, from 0.10 to 0.18 with hover,
        // and its icon and label use the accent. Otherwise the solid accent needs dark ink, and
        // hover lightens it by up to 14 % towards white.
        if (m_done) {
            p.setPen(QPen(ui::withAlpha(m_accent, 0.45), 1));
            p.setBrush(ui::withAlpha(m_accent, 0.10 + 0.08 * h));
            ink = m_accent;
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(weeklyMix(m_accent, Qt::white, 0.14 * h));
            ink = kWeeklyDark.color();
        }
        p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
        if (m_label.isEmpty())
            return;
        const QFontMetricsF fm(m_font);
        const qreal gap = ui::space::Px8;
        // Icon, gap and label are centred as one group. With an icon of 17, a gap of 8 and a label
        // of 100, the group is 125 wide and starts 62.5 left of the centre.
        const qreal w = m_icon + gap + fm.horizontalAdvance(m_label);
        const qreal x = box.center().x() - w / 2;
        ui::IconGlyph{m_done ? kWeeklyRankingGlyph : kWeeklyStartGlyph, m_icon, ink}.paint(
            p, QRectF(x, box.center().y() - m_icon / 2, m_icon, m_icon));
        p.setFont(m_font);
        p.setPen(ink);
        // The rectangle is w wide, more than the label alone needs, so rounding doesn't cut the
        // last letter; left alignment keeps the label next to the icon.
        p.drawText(QRectF(x + m_icon + gap, box.top(), w, box.height()), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    }

private:
    QColor m_accent;
    bool m_done;
    QFont m_font;
    QString m_label;
    qreal m_icon;
    ui::ValueAnimation m_hover{0};
};

// `_Crowd`: up to three avatars of the top rows (or the users icon) and who took part.
QWidget *crowd(const Responsive &r, const WeeklyChallenge &challenge)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("WeeklyCrowd"));
    w->setFixedHeight(weeklyPx(r.space(kWeeklyCrowdHeight)));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(weeklyPx(r.space(ui::space::Px8)));
    // Keeps the order of the top rows and skips those without a user id, so a later row can fill
    // the place of a skipped one.
    QList<WeeklyRankRow> faces;
    for (const WeeklyRankRow &top : challenge.top)
        if (!top.userId.isEmpty() && faces.size() < kWeeklyCrowdMax)
            faces << top;
    if (faces.isEmpty()) {
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{kWeeklyUsersGlyph, r.icon(18), simhome::TextSecondary.color()});
        icon->setObjectName(QStringLiteral("WeeklyCrowdIcon"));
        row->addWidget(icon, 0, Qt::AlignVCenter);
    } else {
        const int side = weeklyPx(r.space(kWeeklyCrowdAvatar));
        // Each avatar starts two thirds of a side after the one before and so covers a third of
        // it. With a side of 24 the step is 16, and three avatars take 24 + 2 × 16 = 56.
        const int step = side * 2 / 3;
        auto *stack = new QWidget;
        stack->setFixedSize(side + step * int(faces.size() - 1), side);
        for (int i = 0; i < faces.size(); ++i) {
            UserAvatarParams params{.userId = faces.at(i).userId, .name = faces.at(i).name, .size = side};
            // Anything but a filled object leaves the parameter at its default.
            if (faces.at(i).avatarConfig.is_object() && !faces.at(i).avatarConfig.empty())
                params.avatarConfig = faces.at(i).avatarConfig;
            // Placed by hand because a box layout wouldn't overlap them. The stack is the parent
            // and owns them, and a later avatar lies above the earlier one.
            auto *avatar = new UserAvatarWidget(params, stack);
            avatar->setObjectName(QStringLiteral("WeeklyCrowdAvatar"));
            avatar->move(step * i, 0);
        }
        row->addWidget(stack, 0, Qt::AlignVCenter);
    }
    // This is the challenge's total and not the number of faces, so it can be far above three.
    const qint64 n = challenge.participants;
    const QString text = n == 0 ? QStringLiteral("Seja a primeira pessoa a fazer")
                                : QString::number(n) + (n == 1 ? QStringLiteral(" pessoa fez") : QStringLiteral(" pessoas fizeram"));
    auto *line = new SimLineText(text, simKitFont(r, 12, ui::FontWeight::Regular), simhome::TextSecondary.color());
    line->setObjectName(QStringLiteral("WeeklyCrowdText"));
    row->addWidget(line, 1, Qt::AlignVCenter);
    return w;
}

// `_MyResult`: the score in the accent, then the rank among the participants.
QWidget *myResult(const Responsive &r, const WeeklyMyEntry &entry, qint64 participants, const QColor &accent)
{
    auto *w = new QWidget;
    w->setObjectName(QStringLiteral("WeeklyMyResult"));
    auto *row = new QHBoxLayout(w);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(weeklyPx(r.space(ui::space::Px10)));
    // A missing score reads "0%".
    auto *score = new SimLineText(QString::number(entry.scorePct.value_or(0)) + QLatin1Char('%'), simKitFont(r, 24, ui::FontWeight::Bold), accent);
    score->setObjectName(QStringLiteral("WeeklyScore"));
    row->addWidget(score, 0, Qt::AlignVCenter);
    if (entry.rank) {
        auto *rank = new SimLineText(QString::number(*entry.rank) + QStringLiteral("º de ") + QString::number(participants),
                                     simKitFont(r, 13, ui::FontWeight::SemiBold), simhome::TextSecondary.color());
        rank->setObjectName(QStringLiteral("WeeklyRank"));
        row->addWidget(rank, 1, Qt::AlignVCenter);
    } else {
        // Takes the place of the rank, so the score stays at the left.
        row->addStretch(1);
    }
    return w;
}

} // namespace

// Gives an empty text when the end is missing or invalid. The time can be passed in for a fixed
// result; without it the clock is read once, at the call.
QString simWeeklyEndsLabel(const std::optional<QDateTime> &endsAt, std::optional<QDateTime> now)
{
    if (!endsAt || !endsAt->isValid())
        return {};
    const QDateTime at = now.value_or(Clock::now());
    const qint64 us = at.msecsTo(*endsAt) * 1000;
    const qint64 hours = us / kWeeklyHourUs; // truncated toward zero
    // Anything under 24 full hours reads as today, an end already past included, since its hours
    // are zero or negative.
    if (hours < 24)
        return QStringLiteral("acaba hoje");
    // Only full days count: 47 hours give 1 and the singular, 48 hours give 2.
    const qint64 days = hours / 24;
    return QStringLiteral("acaba em ") + QString::number(days) + (days == 1 ? QStringLiteral(" dia") : QStringLiteral(" dias"));
}

QColor simWeeklyAccent(const WeeklyChallenge &challenge)
{
    // The ENEM track has a fixed colour; the others are looked up by olympiad name, with an empty
    // text when there is none.
    if (challenge.isEnem())
        return simhome::LightBlue.color();
    return AppTheme::olympiadAccent(challenge.olympiadName.value_or(QString()));
}

// Keeps the choice of content, label and actions in one place without any widgets, so the card
// only has to carry it out.
SimWeeklyCardState SimWeeklyCardState::of(const WeeklyChallenge &challenge, bool starting)
{
    SimWeeklyCardState s;
    const bool done = challenge.my && challenge.my->done();
    // Narrower than done: an attempt that is done with another status still leads to the ranking,
    // but the card shows the crowd and not a result.
    const bool completed = done && challenge.my->status == QLatin1String("completed");
    const bool inProgress = challenge.my && challenge.my->inProgress();
    s.middle = completed ? Middle::MyResult : Middle::Crowd;
    s.label = done ? QStringLiteral("Ver ranking") : inProgress ? QStringLiteral("Continuar") : QStringLiteral("Fazer o desafio");
    // Starting wins over the rest, which leaves the button without an action and prevents a second
    // start while the first is under way.
    s.action = starting ? Action::None : done ? Action::Ranking : Action::Start;
    // Doesn't depend on starting: the surface of a finished challenge keeps opening the ranking.
    s.cardTap = done ? Action::Ranking : Action::None;
    s.spinner = starting;
    return s;
}

// The state is computed from m_challenge and not from the parameter, which has been moved from by
// then. Members are initialised in the order of their declaration, so m_challenge has to be
// declared before m_state.
SimWeeklyCard::SimWeeklyCard(const Responsive &r, WeeklyChallenge challenge, bool starting, std::function<void()> onStart,
                             std::function<void()> onRanking, QWidget *parent)
    : QWidget(parent), m_challenge(std::move(challenge)), m_state(SimWeeklyCardState::of(m_challenge, starting))
{
    const QColor accent = simWeeklyAccent(m_challenge);
    const bool done = m_challenge.my && m_challenge.my->done();
    setAccessibleName(QStringLiteral("Desafio ") + m_challenge.trackLabel());

    auto *face = new WeeklyCardFace(accent);
    auto *col = new QVBoxLayout(face);
    const int pad = weeklyPx(r.space(ui::space::Px16));
    col->setContentsMargins(pad, pad, pad, pad);
    col->setSpacing(weeklyPx(r.space(ui::space::Px14)));

    // Top line: the track tile, the track and its size, the ranking button.
    auto *top = new QHBoxLayout;
    top->setSpacing(weeklyPx(r.space(ui::space::Px12)));
    auto *tile = new WeeklyTrackTile(ui::withAlpha(accent, 0.16));
    const int side = weeklyPx(r.space(kWeeklyTrackTile));
    tile->setFixedSize(side, side);
    auto *tileRow = new QHBoxLayout(tile);
    tileRow->setContentsMargins(0, 0, 0, 0);
    tileRow->addWidget(new ui::IconGlyphView(ui::IconGlyph{m_challenge.isEnem() ? kWeeklyEnemGlyph : kWeeklyTrophyGlyph, r.icon(20), accent}),
                       0, Qt::AlignCenter);
    top->addWidget(tile);
    auto *words = new QVBoxLayout;
    words->setSpacing(weeklyPx(r.space(ui::space::Px2)));
    words->addWidget(new SimLineText(m_challenge.trackLabel(), simKitFont(r, 15, ui::FontWeight::Bold), ui::color::TextPrimary.color()));
    words->addWidget(new SimLineText(QString::number(m_challenge.questionCount) + QStringLiteral(" questões · ")
                                         + simDurationLabel(m_challenge.durationSeconds),
                                     simKitFont(r, 12, ui::FontWeight::Regular), simhome::TextSecondary.color()));
    // The words take the free width, which keeps the ranking button at the right edge.
    top->addLayout(words, 1);
    auto *ranking = new AppBarIconButton(kWeeklyRankingGlyph, QStringLiteral("Ver ranking"));
    ranking->setIcon(r.icon(20), accent);
    ranking->setAccessibleName(QStringLiteral("Ver ranking"));
    ranking->setCursor(Qt::PointingHandCursor);
    // Set whatever the state is, so the ranking can be opened here even before the challenge is
    // done.
    ranking->onPressed = onRanking;
    m_rankingButton = ranking;
    top->addWidget(ranking, 0, Qt::AlignVCenter);
    col->addLayout(top);

    // The result is chosen only for a completed attempt, which requires my to be set, so reading
    // it here is valid.
    col->addWidget(m_state.middle == SimWeeklyCardState::Middle::MyResult
                       ? myResult(r, *m_challenge.my, m_challenge.participants, accent)
                       : crowd(r, m_challenge));

    auto *ctaFace = new WeeklyCtaFace(r, accent, done, starting, m_state.label);
    // Stays empty for Action::None; the tappable is then disabled, with no hand cursor and no
    // hover.
    std::function<void()> ctaAction;
    if (m_state.action == SimWeeklyCardState::Action::Start)
        ctaAction = onStart;
    else if (m_state.action == SimWeeklyCardState::Action::Ranking)
        ctaAction = onRanking;
    m_cta = new SimTappable(ctaFace, ctaAction);
    // The face paints its label itself and has no accessible name to pass on, so the name is given
    // here. It also says what the spinner means while the label is hidden.
    m_cta->setAccessibleName(starting ? QStringLiteral("Abrindo o desafio") : m_state.label);
    // The face is the context of the connection, so the connection ends with it and the captured
    // pointer isn't used afterwards.
    connect(m_cta, &SimTappable::hoveredChanged, ctaFace, [ctaFace](bool hovered) { ctaFace->setHovered(hovered); });
    col->addWidget(m_cta);

    // Wraps the whole face, the button included. An enabled button accepts its left press, so one
    // tap there doesn't also run the surface's action. The empty function leaves the surface
    // without a reaction until the challenge is done.
    m_surface = new SimTappable(face, m_state.cardTap == SimWeeklyCardState::Action::Ranking ? onRanking : std::function<void()>());
    connect(m_surface, &SimTappable::hoveredChanged, face, [face](bool hovered) { face->setHovered(hovered); });
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_surface);
}

// The time left is worked out once here, so the label doesn't count down while the section stays
// open.
SimWeeklySection::SimWeeklySection(const Responsive &r, WeeklyChallenges challenges, std::optional<QString> startingTrack,
                                   std::function<void(WeeklyChallenge)> onStart, QWidget *parent)
    : QWidget(parent), m_endsLabel(simWeeklyEndsLabel(challenges.endsAt))
{
    auto *col = new QVBoxLayout(this);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(0);
    // The header takes over the tag passed as its trailing view.
    col->addWidget(new SimSectionHeader(r, {.title = QStringLiteral("Desafio da semana"),
                                            .subtitle = QStringLiteral("Mesma prova pra todo mundo, uma tentativa."),
                                            .icon = {kWeeklyGlyph},
                                            .color = simhome::ScoreGood.color(),
                                            .trailing = new SimTag(r, m_endsLabel, simhome::TextTertiary.color(),
                                                                   ui::IconRef{kWeeklyClockGlyph}, false)}));
    col->addSpacing(weeklyPx(r.space(ui::space::Px14)));
    // A ranking callback may be called after the section has been deleted; the guarded pointer is
    // null by then and the callback does nothing.
    const QPointer<QWidget> self(this);
    bool first = true;
    for (const WeeklyChallenge &challenge : std::as_const(challenges.challenges)) {
        // Adds the gap only between cards, so there is none before the first or after the last.
        if (!first)
            col->addSpacing(weeklyPx(r.space(ui::space::Px12)));
        first = false;
        // Matched by track, so only the challenge being opened shows the spinner; without a
        // starting track none does.
        const bool starting = startingTrack && *startingTrack == challenge.track;
        // Captures a copy of the challenge, because the loop's reference points into a list that
        // is gone once the constructor returns.
        auto start = [onStart, challenge] {
            if (onStart)
                onStart(challenge);
        };
        auto ranking = [self, challenge] {
            // The sheet runs asynchronously, and the tap returns without waiting for it.
            if (self)
                fireAndForget(WeeklyRankingSheet::show(self, challenge), "weekly ranking");
        };
        col->addWidget(new SimWeeklyCard(r, challenge, starting, start, ranking));
    }
}

// Searches the child tree by type instead of keeping a list of its own. The cards come back in the
// order the constructor added them, which is the order of the challenges.
QList<SimWeeklyCard *> SimWeeklySection::cards() const
{
    return findChildren<SimWeeklyCard *>();
}

} // namespace kelvra

#include "moc_sim_weekly_section.cpp"
