/*
 * Turns ranking and focus data into the tiles of the glory card and paints them.
 * GloryBoard::tiles() picks the blocks that have something to show and reduces each to a
 * GloryTileData with its wording already done; the card's constructor passes that list to
 * gloryContent, which puts a header over a grid of GloryTile widgets. From there a tile works from
 * its GloryTileData alone. heightForWidth and paintEvent add up the same constants separately, so
 * a spacing change in one must be made in the other. hasContent and tiles() share their tests, so
 * the card has content exactly when the tile list is not empty.
 */
#include "features/user/profile/widgets/boards/glory_board.h"

#include "core/widgets/profile_type.h"
#include "features/user/profile/models/profile_number_format.h"
#include "features/user/profile/widgets/boards/board_box_painter.h"
#include "features/user/profile/widgets/boards/showcase_formats.h"
#include "features/user/profile/widgets/boards/showcase_grid.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_advance.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kGloryPadding = ui::space::Px16;
constexpr int kGloryGap = ui::space::Px12;
constexpr int kGloryHeaderGap = ui::space::Px16;
constexpr int kGloryOneColumnBelow = 520;
constexpr int kGloryMaxColumns = 3;
constexpr char32_t kGloryOpenGlyph = 0xE06F;
constexpr qreal kGloryOpenSize = 18;
constexpr char32_t kGloryTrophyGlyph = 0xE373;
constexpr char32_t kGloryStatePinGlyph = 0xE111;
constexpr char32_t kGloryFocusGlyph = 0xE1E0;
constexpr QRgb kGlorySilver = 0xFFC0C0C0;
constexpr QRgb kGloryBronze = 0xFFCD7F32;
constexpr QRgb kGloryFocusPurple = 0xFF8B45A3;

constexpr int kGloryTilePad = ui::space::Px14;
constexpr int kGloryTileBox = 38;
constexpr qreal kGloryTileBoxRadius = 12;
constexpr qreal kGloryTileIcon = 18;
constexpr int kGloryTileBoxGap = ui::space::Px12;
constexpr int kGloryTileLabelGap = ui::space::GapTight;
constexpr int kGloryTileLineGap = ui::space::GapText;
constexpr qreal kGloryTileOrdinal = 28;
constexpr qreal kGloryTileTitle = 15;
constexpr int kGloryTileCaptionGap = ui::space::Px6;
constexpr double kGloryTileFillAlpha = 0.55;
constexpr double kGloryTileBorderAlpha = 0.22;
constexpr double kGloryTileBoxAlpha = 0.12;
constexpr qreal kGloryTileRadius = ui::radius::Px16;

ProfileTextStyle gloryLineStyle()
{
    ProfileTextStyle s;
    s.size = 12;
    s.weight = 500;
    s.color = ui::color::TextMuted;
    s.lineHeight = 1.3;
    return s;
}

// An unknown size gives an empty string, which the tile takes as "no caption": nothing is drawn
// after the ordinal and the accessible name gets no trailing space.
QString gloryOf(const std::optional<qint64> &size)
{
    return size ? QStringLiteral("de ") + olympicMarkNumber(*size) : QString();
}

// Also the precondition of gloryRankTile, which dereferences best when there is no position.
bool glorySpotShows(const std::optional<RankSpot> &spot)
{
    return spot && (spot->position || spot->best);
}

// Wins and podiums alone do not bring up the focus tile; it takes a place this week, an entry for
// last week or at least one ranked week.
bool gloryFocusShows(const std::optional<ShowcaseFocus> &focus)
{
    return focus && (focus->weekPosition || focus->lastWeek || focus->weeksRanked > 0);
}

// Shows the current position, or the best one when there is none now. The participants follow the
// same choice, so "de N" belongs to the ordinal beside it. With position 2 of 1200 and best 1 of
// 300, the ordinal is 2, the caption counts 1200 and the line below counts 300.
GloryTileData gloryRankTile(char32_t icon, const QString &label, const RankSpot &spot, bool owner)
{
    GloryTileData t;
    t.icon = icon;
    t.label = label;
    const qint64 shown = spot.position ? *spot.position : *spot.best;
    t.position = shown;
    t.positionColour = GloryBoard::rankColour(shown);
    t.valueText = gloryOf(spot.position ? spot.participants : spot.bestParticipants);
    // A smaller number is a better place. Best 1 against position 2 gives the "Já foi" line, equal
    // numbers give "melhor posição até hoje", and a best that is missing or larger than the
    // position adds no line.
    if (!spot.position) {
        t.lines << QStringLiteral("Melhor posição, em ") + showcaseShortDate(spot.bestAt);
    } else if (spot.best && *spot.best < *spot.position) {
        QString line = QStringLiteral("Já foi ") + showcaseOrdinal(*spot.best);
        if (spot.bestParticipants)
            line += QStringLiteral(" de ") + olympicMarkNumber(*spot.bestParticipants);
        t.lines << line + QStringLiteral(" em ") + showcaseShortDate(spot.bestAt);
    } else if (spot.best && *spot.best == *spot.position) {
        t.lines << (owner ? QStringLiteral("Sua melhor posição até hoje") : QStringLiteral("Melhor posição até hoje"));
    }
    // Colours the icon, its box, the border and the label. Unlike rankColour, it falls back to
    // gold, so a 7th place has a gold icon next to an ordinal in the plain text colour.
    t.colour = shown == 2 ? QColor::fromRgba(kGlorySilver) : (shown == 3 ? QColor::fromRgba(kGloryBronze) : QColor(ui::color::Gold));
    return t;
}

// The lines come in a fixed order: the totals of wins and podiums, then last week's place. The
// number of ranked weeks takes the second line when last week has no position.
GloryTileData gloryFocusTile(const ShowcaseFocus &focus, bool owner)
{
    GloryTileData t;
    t.icon = kGloryFocusGlyph;
    t.label = QStringLiteral("Modo Foco");
    t.colour = QColor::fromRgba(kGloryFocusPurple);
    // Zero counts are left out and each count has its own singular: 1 win and 3 podiums read "1
    // vitória · 3 pódios", 0 wins and 1 podium read "1 pódio".
    if (focus.wins > 0 || focus.podiums > 0) {
        QStringList parts;
        if (focus.wins > 0)
            parts << QString::number(focus.wins) + (focus.wins == 1 ? QStringLiteral(" vitória") : QStringLiteral(" vitórias"));
        if (focus.podiums > 0)
            parts << QString::number(focus.podiums) + (focus.podiums == 1 ? QStringLiteral(" pódio") : QStringLiteral(" pódios"));
        t.lines << parts.join(QStringLiteral(" · "));
    }
    if (!focus.lastWeek || !focus.lastWeek->position) {
        if (focus.weeksRanked > 0)
            t.lines << QString::number(focus.weeksRanked) + QStringLiteral(" semanas no ranking");
    } else {
        QString line = QStringLiteral("Semana passada: ") + showcaseOrdinal(*focus.lastWeek->position);
        if (focus.lastWeek->participants)
            line += QStringLiteral(" de ") + olympicMarkNumber(*focus.lastWeek->participants);
        t.lines << line;
    }
    // Without a place this week, position stays unset, which makes the tile draw valueText as its
    // title instead of as a caption after an ordinal.
    if (!focus.weekPosition) {
        t.valueText = owner ? QStringLiteral("Uma sessão já te põe na corrida") : QStringLiteral("Fora da corrida desta semana");
    } else {
        t.position = *focus.weekPosition;
        t.positionColour = GloryBoard::rankColour(*focus.weekPosition);
        t.valueText = QStringLiteral("esta semana");
        if (focus.weekParticipants)
            t.valueText += QStringLiteral(" · de ") + olympicMarkNumber(*focus.weekParticipants);
    }
    return t;
}

// A free function returning a widget without a parent, because the content must exist before the
// card's base class is constructed.
QWidget *gloryContent(const QList<GloryTileData> &tiles, bool owner, bool onlyYou)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *open = new ui::IconGlyphView({kGloryOpenGlyph, kGloryOpenSize, ui::color::TextMuted});
    open->setFixedSize(int(kGloryOpenSize), int(kGloryOpenSize));
    column->addWidget(new ShowcaseHeader(QStringLiteral("Glória"), owner ? QStringLiteral("Onde você já chegou") : QStringLiteral("Onde já chegou"),
                                         ui::color::Gold, onlyYou, open));
    column->addSpacing(kGloryHeaderGap);
    const int count = int(tiles.size());
    // The count is captured by value because the callback can run after this function has
    // returned, when the tile list is gone.
    auto *grid = new ShowcaseGrid({[count](int w) { return GloryBoard::columnsFor(w, count); }, kGloryGap, kGloryGap, false});
    grid->setObjectName(QStringLiteral("GloryGrid"));
    for (const GloryTileData &t : tiles)
        grid->addCell(new GloryTile(t));
    column->addWidget(grid);
    return box;
}
} // namespace

bool GloryBoard::hasContent(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus)
{
    return (rank && (glorySpotShows(rank->national) || glorySpotShows(rank->state))) || gloryFocusShows(focus);
}

QColor GloryBoard::rankColour(qint64 position)
{
    switch (position) {
    case 1:
        return ui::color::Gold;
    case 2:
        return QColor::fromRgba(kGlorySilver);
    case 3:
        return QColor::fromRgba(kGloryBronze);
    default:
        return ui::color::TextPrimary;
    }
}

// At 519 px the answer is 1 for any tile count; at 520 px two tiles give 2 columns and five give
// 3. A count of zero still gives 1, so the grid is not handed zero columns.
int GloryBoard::columnsFor(int width, int tileCount)
{
    if (width < kGloryOneColumnBelow)
        return 1;
    return std::clamp(tileCount, 1, kGloryMaxColumns);
}

QList<GloryTileData> GloryBoard::tiles(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus, bool owner)
{
    QList<GloryTileData> out;
    if (rank && glorySpotShows(rank->national))
        out << gloryRankTile(kGloryTrophyGlyph, QStringLiteral("Brasil"), *rank->national, owner);
    // A state without a code is labelled "Estado". The tests come before each dereference, so an
    // absent rank or spot is skipped.
    if (rank && glorySpotShows(rank->state))
        out << gloryRankTile(kGloryStatePinGlyph, rank->state->code.value_or(QStringLiteral("Estado")), *rank->state, owner);
    if (gloryFocusShows(focus))
        out << gloryFocusTile(*focus, owner);
    return out;
}

// Content is built in the initialiser list from static and free functions only, since the object's
// own members cannot be used before the base class exists.
GloryBoard::GloryBoard(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus, bool owner, bool onlyYou,
                       std::function<void()> onRanking, QWidget *parent)
    : ProfileSurface(gloryContent(tiles(rank, focus, owner), owner, onlyYou),
                     QMargins(kGloryPadding, kGloryPadding, kGloryPadding, kGloryPadding), std::nullopt, std::move(onRanking), parent)
{
    setObjectName(QStringLiteral("GloryBoard"));
    setAccessibleName(QStringLiteral("Glória"));
}

GloryTile::GloryTile(GloryTileData data, QWidget *parent) : QWidget(parent), m_data(std::move(data))
{
    setObjectName(QStringLiteral("GloryTile"));
    // The tile lets mouse events through to the widget below, so a click on it still reaches the
    // card and opens the ranking.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Follows the order on screen, for example "Brasil, 2º de 1.200", then the lines. The label
    // keeps its own case here; the capitals are applied only when painting.
    QStringList name{m_data.label};
    name << (m_data.position ? showcaseOrdinal(*m_data.position) + (m_data.valueText.isEmpty() ? QString() : QLatin1Char(' ') + m_data.valueText)
                             : m_data.valueText);
    name << m_data.lines;
    setAccessibleName(name.join(QStringLiteral(", ")));
    // The fixed policy with the height-for-width flag makes a layout take the tile's height from
    // heightForWidth() and not stretch it.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// The width is ignored because each text is elided to one line and does not wrap. Height depends
// on the number of lines and on whether the value is an ordinal or a title, and it is at least the
// icon box plus the padding above and below.
int GloryTile::heightForWidth(int) const
{
    const qreal value = m_data.position ? ProfileType::display(kGloryTileOrdinal).lineHeightPixels() : ProfileType::title(kGloryTileTitle).lineHeightPixels();
    qreal column = ProfileType::eyebrow(m_data.colour).lineHeightPixels() + kGloryTileLabelGap + value;
    column += m_data.lines.size() * (kGloryTileLineGap + gloryLineStyle().lineHeightPixels());
    return int(std::ceil(std::max<qreal>(column, kGloryTileBox) + 2 * kGloryTilePad));
}

QSize GloryTile::sizeHint() const
{
    return {240, heightForWidth(240)};
}

void GloryTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBoardBox(p, rect(), kGloryTileRadius, ui::color::PageBackground.withAlpha(kGloryTileFillAlpha).color(),
                  ui::withAlpha(m_data.colour, kGloryTileBorderAlpha));
    const QRectF iconBox(kGloryTilePad, (height() - kGloryTileBox) / 2.0, kGloryTileBox, kGloryTileBox);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::withAlpha(m_data.colour, kGloryTileBoxAlpha));
    p.drawRoundedRect(iconBox, kGloryTileBoxRadius, kGloryTileBoxRadius);
    ui::IconGlyph{m_data.icon, kGloryTileIcon, m_data.colour}.paint(
        p, QRectF(iconBox.center().x() - kGloryTileIcon / 2, iconBox.center().y() - kGloryTileIcon / 2, kGloryTileIcon, kGloryTileIcon));

    const qreal x = kGloryTilePad + kGloryTileBox + kGloryTileBoxGap;
    const qreal w = width() - x - kGloryTilePad;
    const qreal column = height() - 2 * kGloryTilePad;
    const ProfileTextStyle eyebrow = ProfileType::eyebrow(m_data.colour);
    const qreal valueHeight = m_data.position ? ProfileType::display(kGloryTileOrdinal).lineHeightPixels() : ProfileType::title(kGloryTileTitle).lineHeightPixels();
    // The same sum as in heightForWidth, before rounding and the icon box minimum.
    const qreal needed = eyebrow.lineHeightPixels() + kGloryTileLabelGap + valueHeight
                         + m_data.lines.size() * (kGloryTileLineGap + gloryLineStyle().lineHeightPixels());
    // Spare height is split evenly: when the icon box is 10 px taller than the text, the text
    // starts 5 px below the padding.
    qreal y = kGloryTilePad + (column - needed) / 2;
    // Room is held at zero or more, since a very narrow tile can leave a negative width.
    const auto elided = [w](const ProfileTextStyle &s, const QString &t, qreal room) {
        return ui::elidedRight(s.font(), t, std::max<qreal>(0, room));
    };
    p.setFont(eyebrow.font());
    p.setPen(eyebrow.color);
    p.drawText(QRectF(x, y, w, eyebrow.lineHeightPixels()), Qt::AlignLeft | Qt::AlignVCenter, elided(eyebrow, m_data.label.toUpper(), w));
    y += eyebrow.lineHeightPixels() + kGloryTileLabelGap;
    if (m_data.position) {
        const ProfileTextStyle ordinal = ProfileType::display(kGloryTileOrdinal, m_data.positionColour);
        const QString text = showcaseOrdinal(*m_data.position);
        // draw() is given a baseline, not a top edge. The ordinal and its caption share this one,
        // so the small text stands on the same line as the large number.
        const qreal baseline = y + QFontMetricsF(ordinal.font()).ascent() * 0.92;
        ordinal.draw(p, QPointF(x, baseline), text);
        if (!m_data.valueText.isEmpty()) {
            const ProfileTextStyle caption = ProfileType::caption();
            // The caption gets what the ordinal leaves. With x 64, w 200, an ordinal 40 px wide
            // and a gap of 6, it starts at 110 and has 154 px before it is elided.
            const qreal cx = x + ordinal.advance(text) + kGloryTileCaptionGap;
            caption.draw(p, QPointF(cx, baseline), elided(caption, m_data.valueText, x + w - cx));
        }
    } else {
        const ProfileTextStyle title = ProfileType::title(kGloryTileTitle);
        p.setFont(title.font());
        p.setPen(title.color);
        p.drawText(QRectF(x, y, w, valueHeight), Qt::AlignLeft | Qt::AlignVCenter, elided(title, m_data.valueText, w));
    }
    // Both branches move down by valueHeight, the value that went into needed, so the lines start
    // where the centring expects them.
    y += valueHeight;
    const ProfileTextStyle line = gloryLineStyle();
    p.setFont(line.font());
    p.setPen(line.color);
    // The gap comes before each line, including the first, to match the per-line term in needed.
    for (const QString &text : m_data.lines) {
        y += kGloryTileLineGap;
        p.drawText(QRectF(x, y, w, line.lineHeightPixels()), Qt::AlignLeft | Qt::AlignVCenter, elided(line, text, w));
        y += line.lineHeightPixels();
    }
}

} // namespace kelvra

#include "moc_glory_board.cpp"
