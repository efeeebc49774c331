/*
 * Builds the card that shows the student's own standing, along with three helpers that turn a page
 * snapshot into a tier, a place label and a hint. The helpers only read the snapshot they are
 * given and keep no state. The card's constructor does all its work in one pass: without a summary
 * it lays out grey placeholders and stops, otherwise it stacks header, tier progress, optional
 * rank tiles, week facts and hint. The finished panel is then wrapped in a pressable that opens
 * the ladder, while the hint may carry its own practice button.
 */
#include "features/pages/liga/widgets/liga_me_card.h"

#include "core/theme/app_theme.h"
#include "core/utils/level_utils.h"
#include "core/widgets/skeleton_box.h"
#include "features/pages/liga/league_utils.h"
#include "features/pages/liga/liga_text.h"
#include "core/widgets/today_buttons.h"
#include "core/widgets/today_panel.h"
#include "core/widgets/today_pressable.h"
#include "core/services/ranking/br_states.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr QRgb kMeGreen = 0xFF4CAF50;
constexpr QRgb kMeRed = 0xFFEF5350;
constexpr QRgb kMePurple = 0xFF8B45A3;
constexpr char32_t kMeUp = 0xE191, kMeDown = 0xE190, kMeCrown = 0xE1D6, kMeZap = 0xE1B4, kMeTimer = 0xE1E0, kMeChevron = 0xE06F;
// Caps the place label's width so that a long label wraps instead of squeezing the titles on the
// left.
constexpr int kMeContextWidth = 130;

// The block is returned without a parent; the layout it is added to hands it over to the card's
// widget tree.
ui::TextBlockView *meText(const QString &text, qreal px, ui::FontWeight weight, const QColor &color, int lines = 1)
{
    return new ui::TextBlockView(text, {px, weight}, color, lines);
}

// A pill of places gained (green, up) or lost (red, down).
class LigaDelta : public QWidget {
public:
    // Expects a non-zero delta, since anything not above zero takes the red, downward look. The
    // card leaves the pill out when there is no change.
    explicit LigaDelta(int delta) : m_delta(delta)
    {
        setFixedSize(44, 22);
        // The drawn number has no sign, so the direction is put into words here: -3 reads as "caiu
        // 3".
        setAccessibleName((delta > 0 ? QStringLiteral("subiu ") : QStringLiteral("caiu ")) + QString::number(std::abs(delta)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor c = QColor::fromRgba(m_delta > 0 ? kMeGreen : kMeRed);
        // A faint copy for the background; c itself stays opaque for the arrow and the number.
        QColor wash = c;
        wash.setAlphaF(0.12);
        p.setPen(Qt::NoPen);
        p.setBrush(wash);
        p.drawRoundedRect(QRectF(rect()), ui::radius::Pill, ui::radius::Pill);
        ui::IconGlyph{m_delta > 0 ? kMeUp : kMeDown, 12, c}.paint(p, QRectF(4, 0, 16, height()));
        p.setFont(ui::font(ui::TextStyle{12, ui::FontWeight::Bold}));
        p.setPen(c);
        // The text starts at 20, where the arrow's box ends (4 + 16), and its width of 44 - 22 =
        // 22 leaves 2 pixels free on the right.
        p.drawText(QRectF(20, 0, width() - 22, height()), Qt::AlignVCenter | Qt::AlignLeft, QString::number(std::abs(m_delta)));
    }

private:
    int m_delta;
};

// One rank tile: position on top, label below, then the size of the field. Position 12 of 340
// gives "12º", the label and "de 340"; a missing slot, or a slot without a position, gives a dash
// and no total.
QWidget *meRankStat(const QString &label, const std::optional<LeagueRankSlot> &slot)
{
    auto *box = new QWidget;
    auto *col = new QVBoxLayout(box);
    col->setContentsMargins(ui::space::Px8, ui::space::Px8, ui::space::Px8, ui::space::Px8);
    col->setSpacing(ui::space::Px2);
    const bool has = slot && slot->pos;
    col->addWidget(meText(has ? QString::number(*slot->pos) + QStringLiteral("º") : QStringLiteral("—"), 20,
                          ui::FontWeight::ExtraBold, ui::color::TextPrimary.color()));
    col->addWidget(meText(label, 11, ui::FontWeight::Medium, ui::color::TextBody.color()));
    if (has && slot->total > 0)
        col->addWidget(meText(QStringLiteral("de ") + QString::number(slot->total), 11, ui::FontWeight::Regular,
                              ui::color::TextMuted.color()));
    // Tiles in a row can have two or three lines, so the stretch keeps their texts aligned at the
    // top.
    col->addStretch(1);
    // A plain widget does not fill its own background by default; with this on, Qt fills it with
    // the palette's Window colour set below.
    box->setAutoFillBackground(true);
    QPalette pal = box->palette();
    pal.setColor(QPalette::Window, ui::color::PageBackground.color());
    box->setPalette(pal);
    box->setAccessibleName(label);
    return box;
}

QWidget *meFact(char32_t icon, const QString &label, const QString &value)
{
    auto *box = new QWidget;
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(ui::space::GapSmall);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, 16, ui::color::TextMuted.color()}), 0, Qt::AlignTop);
    auto *col = new QVBoxLayout;
    col->setSpacing(0);
    col->addWidget(meText(label, 11, ui::FontWeight::Regular, ui::color::TextMuted.color()));
    col->addWidget(meText(value, 14, ui::FontWeight::Bold, ui::color::TextPrimary.color()));
    row->addLayout(col, 1);
    return box;
}

class LigaDivider : public QWidget {
public:
    LigaDivider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::Hairline.color()); }
};
} // namespace

// The first source that has a tier wins: the snapshot's own, then the board's, then the summary's,
// and 0 if there is none. The tests ask whether a value is present, so a stored tier 0 still
// counts and stops the search.
int ligaShownTier(const LigaSnapshot &s)
{
    if (s.tier)
        return *s.tier;
    if (s.board && s.board->tier)
        return *s.board->tier;
    if (s.summary)
        return s.summary->tier;
    return 0;
}

QString ligaContextLabel(const LigaSnapshot &s)
{
    switch (s.scope) {
    case LigaScope::nacional: return QStringLiteral("no Brasil");
    case LigaScope::estadual: {
        // The state picked in the snapshot goes before the student's own.
        const std::optional<QString> code = s.stateCode ? s.stateCode : s.myState;
        // Without a state the label is empty, never a lone "em".
        return code ? QStringLiteral("em ") + brStateName(*code) : QString();
    }
    case LigaScope::liga: return QStringLiteral("na ") + LeagueUtils::tierLabel(ligaShownTier(s));
    case LigaScope::amigos: return QStringLiteral("entre quem você segue");
    case LigaScope::privada: return QStringLiteral("em ") + (s.league ? s.league->name : QStringLiteral("a liga"));
    }
    // Each listed scope returns above, so only a value outside them gets here; its empty label is
    // hidden by the card.
    return {};
}

// Picks at most one hint, and none without a board, even though the last case reads mainly the
// summary. The cases exclude each other: behind someone, leading, or not on the board.
std::optional<LigaHint> ligaHint(const LigaSnapshot &s)
{
    if (!s.board)
        return std::nullopt;
    const std::optional<RankingEntry> me = s.board->me();
    // With no gap known, or a gap of 0, a student in second place or lower gets no hint, because
    // the later cases need position 1 or no entry at all.
    if (me && me->position > 1 && s.board->xpNextPosition && *s.board->xpNextPosition > 0) {
        QString text = QStringLiteral("Faltam ") + formatXpExact(*s.board->xpNextPosition) + QStringLiteral(" XP para passar");
        // Without a name for the student ahead the sentence simply ends at "para passar."
        if (s.board->aheadUsername && !s.board->aheadUsername->isEmpty())
            text += QStringLiteral(" @") + *s.board->aheadUsername;
        return LigaHint{kMeUp, QColor::fromRgba(kMePurple), text + QLatin1Char('.'), false};
    }
    // Being first on a board of one is not announced as leading.
    if (me && me->position == 1 && s.board->participants > 1)
        return LigaHint{kMeCrown, ui::color::Gold.color(), QStringLiteral("Você lidera este quadro."), false};
    // Applies only to the weekly board, for a ranked student with no XP this week. It is the one
    // hint whose flag asks the card for a practice button.
    if (!me && s.summary && s.summary->ranked && s.period == LigaPeriod::week && s.summary->weekXp == 0)
        return LigaHint{kMeZap, ui::color::Gold.color(), QStringLiteral("Responda uma questão para entrar no placar da semana."), true};
    return std::nullopt;
}

// The fraction is forced into 0 to 1, so 1.3 becomes 1. NaN and infinity are caught first and
// become 0, as a clamp built on comparisons cannot be relied on for NaN.
LigaBar::LigaBar(double fraction, const QColor &color, int height, QWidget *parent)
    : QWidget(parent), m_fraction(std::isfinite(fraction) ? qBound(0.0, fraction, 1.0) : 0.0), m_color(color)
{
    setFixedHeight(height);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void LigaBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const qreal r = height() / 2.0;
    p.setBrush(ui::color::Hairline.color());
    p.drawRoundedRect(QRectF(rect()), r, r);
    // An empty bar shows only its track. Any other fill is at least as wide as it is high, so the
    // rounded ends keep their shape: 1% of 300 pixels would be 3, but a bar 6 high draws 6.
    if (m_fraction > 0) {
        p.setBrush(m_color);
        p.drawRoundedRect(QRectF(0, 0, std::max(qreal(height()), width() * m_fraction), height()), r, r);
    }
}

LigaMeCard::LigaMeCard(const LigaSnapshot &s, const LigaActions &actions, bool rankGrid, QWidget *parent) : QWidget(parent)
{
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // Shared by the placeholder and the real panel, so the inner edge stays the same in both.
    const QMargins pad(ui::space::PaddingCard + 2, ui::space::PaddingCard + 2, ui::space::PaddingCard + 2, ui::space::PaddingCard + 2);
    // Returns before the pressable is made, so the placeholder has no tap action and m_pressable
    // is not assigned on this path.
    if (!s.summary) {
        auto *body = new QWidget;
        auto *col = new QVBoxLayout(body);
        col->setContentsMargins(0, 0, 0, 0);
        col->setSpacing(ui::space::Gap);
        col->addWidget(new SkeletonBox(160, 20, ui::radius::Px4));
        col->addWidget(new SkeletonBox(std::nullopt, 6, 3));
        col->addWidget(new SkeletonBox(200, 12, ui::radius::Px4));
        auto *panel = new TodayPanel(body, pad);
        panel->setAccessibleName(QStringLiteral("Carregando a sua liga"));
        outer->addWidget(panel);
        return;
    }
    const LeagueSummary &sum = *s.summary;
    const LeagueTierLook look = LeagueUtils::look(sum.tier);
    // Used for the tier's name as text; the icon chip, the bar and the panel take the unadjusted
    // colour.
    const QColor readable = AppTheme::readableOnDark(look.color);
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(ui::space::Gap);

    // Header.
    auto *head = new QHBoxLayout;
    head->setSpacing(ui::space::Gap);
    head->addWidget(new TodayIconChip(look.icon, look.color, 44), 0, Qt::AlignTop);
    auto *titles = new QVBoxLayout;
    titles->setSpacing(ui::space::Px2);
    // This is the student's own tier from the summary. The place label on the right goes through
    // ligaShownTier and can name another one while a different league is on view.
    titles->addWidget(meText(LeagueUtils::tierLabel(sum.tier), 18, ui::FontWeight::ExtraBold, readable));
    titles->addWidget(meText(QStringLiteral("Nível ") + QString::number(LevelUtils::levelFromXp(sum.xp)) + QStringLiteral(" · ") +
                                 formatXpExact(sum.xp) + QStringLiteral(" XP"),
                             12, ui::FontWeight::Medium, ui::color::TextBody.color()));
    titles->addStretch(1);
    head->addLayout(titles, 1);
    auto *place = new QVBoxLayout;
    place->setSpacing(ui::space::Px2);
    auto *posLine = new QHBoxLayout;
    posLine->setSpacing(ui::space::Px6);
    posLine->addStretch(1);
    const std::optional<RankingEntry> me = s.board ? s.board->me() : std::nullopt;
    // An entry in me can only have come from a board, so s.board needs no check of its own here.
    if (me && s.board->positionDelta && *s.board->positionDelta != 0)
        posLine->addWidget(new LigaDelta(*s.board->positionDelta), 0, Qt::AlignVCenter);
    auto *pos = meText(me ? QString::number(me->position) + QStringLiteral("º") : QStringLiteral("—"), 26, ui::FontWeight::ExtraBold,
                       ui::color::TextPrimary.color());
    pos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    pos->setAccessibleName(QStringLiteral("Sua posição: ") + pos->text());
    posLine->addWidget(pos);
    place->addLayout(posLine);
    // Two lines at most in its narrow column: "entre quem você segue" wraps instead of
    // losing its last word.
    auto *context = meText(ligaContextLabel(s), 11, ui::FontWeight::Medium, ui::color::TextMuted.color(), 2);
    context->setAlignment(Qt::AlignRight);
    context->setMaximumWidth(kMeContextWidth);
    place->addWidget(context, 0, Qt::AlignRight);
    if (context->text().isEmpty())
        context->hide(); // hidden, never shown before it has its parent: that would open a window
    head->addLayout(place);
    col->addLayout(head);

    // Tier progress.
    col->addWidget(new LigaBar(sum.tierProgress(), look.color, 6));
    auto *progress = new QHBoxLayout;
    // Tiers above 4 have no next one to name. Tier 4 still counts towards tier 5, so tier + 1
    // never goes past 5; a missing XP count is shown as 0.
    const QString line = sum.tier > 4 ? QStringLiteral("Você está na Liga mais alta.")
                                      : QStringLiteral("Faltam ") + formatXpExact(sum.xpToNextTier().value_or(0)) +
                                            QStringLiteral(" XP para a ") + LeagueUtils::tierLabel(sum.tier + 1);
    progress->addWidget(meText(line, 12, ui::FontWeight::Medium, ui::color::TextBody.color()), 1);
    progress->addWidget(new ui::IconGlyphView(ui::IconGlyph{kMeChevron, 14, ui::color::TextMuted.color()}));
    col->addLayout(progress);

    if (rankGrid) {
        // The period chooses between the weekly and the all-time slots for every tile.
        const bool week = s.period == LigaPeriod::week;
        auto *grid = new QHBoxLayout;
        grid->setSpacing(ui::space::GapSmall);
        grid->addWidget(meRankStat(QStringLiteral("Brasil"), week ? sum.weekNacional : sum.allNacional), 1);
        // Students without a state get two tiles instead of three; equal stretch shares the width
        // among those present.
        if (sum.stateCode)
            grid->addWidget(meRankStat(*sum.stateCode, week ? sum.weekEstadual : sum.allEstadual), 1);
        grid->addWidget(meRankStat(LeagueUtils::tierLabel(sum.tier), week ? sum.weekLiga : sum.allLiga), 1);
        col->addLayout(grid);
    }

    col->addWidget(new LigaDivider);
    auto *facts = new QHBoxLayout;
    facts->setSpacing(ui::space::Gap);
    // The week's XP is shown whichever period is selected.
    facts->addWidget(meFact(kMeZap, QStringLiteral("Esta semana"), formatXpExact(sum.weekXp) + QStringLiteral(" XP")), 1);
    // The countdown text is worked out once, while the card is being built.
    facts->addWidget(meFact(kMeTimer, QStringLiteral("Fecha em"), ligaCountdown(sum.weekEndsAt)), 1);
    col->addLayout(facts);

    if (const std::optional<LigaHint> hint = ligaHint(s)) {
        auto *row = new QHBoxLayout;
        row->setSpacing(ui::space::Gap);
        row->addWidget(new ui::IconGlyphView(ui::IconGlyph{hint->icon, 18, AppTheme::readableOnDark(hint->color)}), 0, Qt::AlignTop);
        // Built directly because meText passes on only a size and a weight, and this style sets
        // two more values.
        auto *text = new ui::TextBlockView(hint->text, {13, ui::FontWeight::Medium, 0, 1.4}, ui::color::TextPrimary.color(), 0);
        text->setAccessibleName(hint->text);
        text->setObjectName(QStringLiteral("liga-hint"));
        row->addWidget(text, 1);
        if (hint->practiceButton)
            row->addWidget(new TodayGhostButton(QStringLiteral("Praticar"), 0, actions.onOpenPractice), 0, Qt::AlignVCenter);
        col->addLayout(row);
    }

    // The panel takes the filled body, and the pressable takes the panel, so a tap on the card
    // opens the ladder.
    auto *panel = new TodayPanel(body, pad, std::nullopt, std::nullopt, look.color);
    m_pressable = new TodayPressable(panel, actions.onOpenLadder, ui::radius::Px16, QStringLiteral("Ver as ligas"));
    outer->addWidget(m_pressable);
}

} // namespace kelvra

#include "moc_liga_me_card.cpp"
