/*
 * Turns optional records, focus and statistics blocks into a card of personal-best tiles.
 * RecordsBoard::items picks and formats the entries, recordsContent wraps each one in a RecordTile
 * below a header, and the RecordsBoard constructor hands that finished widget to its
 * ProfileSurface base. The same list backs hasContent, so the test for showing the card and the
 * tiles inside it cannot disagree. Tiles draw themselves with QPainter, and their size hint and
 * painting share the metrics declared at the top.
 */
#include "features/user/profile/widgets/boards/records_board.h"

#include "features/user/profile/models/profile_number_format.h"
#include "features/user/profile/widgets/boards/board_box_painter.h"
#include "features/user/profile/widgets/boards/showcase_formats.h"
#include "features/user/profile/widgets/boards/showcase_grid.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kRecordsPadding = ui::space::Px16;
constexpr int kRecordsGap = ui::space::Px10;
constexpr int kRecordsHeaderGap = ui::space::Px16;
// Both limits are inclusive, and columnsFor tests the wider one first.
constexpr int kRecordsFourFrom = 640;
constexpr int kRecordsThreeFrom = 420;
constexpr qint64 kRecordsHour = 3600;
// Answered questions needed before the accuracy sub-line appears; with 19 the tile still shows the
// count, but no percentage.
constexpr qint64 kRecordsAccuracyFrom = 20;

// sizeHint adds these metrics up and paintEvent walks down through them, so a new gap or row has
// to go into both, or the text no longer matches the hinted height.
constexpr int kRecordsTilePad = ui::space::Px14;
constexpr qreal kRecordsTileIcon = 16;
constexpr int kRecordsTileIconGap = ui::space::Px10;
// Serves both as the type size of the value and as the height of its row, which stays the same
// when the text is scaled down.
constexpr qreal kRecordsTileValue = 22;
constexpr int kRecordsTileValueGap = ui::space::GapTight;
constexpr qreal kRecordsTileSubLine = 11;
constexpr qreal kRecordsTileRadius = 14;
constexpr double kRecordsTileFillAlpha = 0.5;

constexpr QRgb kRecordsGold = 0xFFECC855;
constexpr QRgb kRecordsStreak = 0xFFFF9600;
constexpr QRgb kRecordsFocus = 0xFF8B45A3;
constexpr QRgb kRecordsQuestions = 0xFF29B6F6;
constexpr QRgb kRecordsAnswered = 0xFF4CAF50;
constexpr QRgb kRecordsSimulations = 0xFFFFA726;

ProfileTextStyle recordsTileLabelStyle()
{
    return ProfileType::caption(ui::color::TextBody);
}

// Starts from the caption style and changes its size alone. The line height read by sizeHint and
// paintEvent comes from this same style, so both follow a change made here.
ProfileTextStyle recordsTileSubStyle()
{
    ProfileTextStyle s = ProfileType::caption();
    s.size = kRecordsTileSubLine;
    return s;
}

// Builds the card's inner widget without a parent, because it is an argument to the base
// constructor and no board exists yet to own it. The layout reparents the header and the grid to
// the box.
QWidget *recordsContent(const QList<RecordItem> &items, bool owner, bool onlyYou, const QColor &accent)
{
    auto *box = new QWidget;
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new ShowcaseHeader(QStringLiteral("Recordes"),
                                         owner ? QStringLiteral("Suas melhores marcas") : QStringLiteral("Melhores marcas"), accent,
                                         onlyYou));
    column->addSpacing(kRecordsHeaderGap);
    // The grid gets columnsFor as a function pointer, so the column rule stays in RecordsBoard and
    // can be called without a grid.
    auto *grid = new ShowcaseGrid({&RecordsBoard::columnsFor, kRecordsGap, kRecordsGap, false});
    grid->setObjectName(QStringLiteral("RecordsGrid"));
    // Cells are added in list order, so the order of the tests in items is the order of the tiles.
    for (const RecordItem &item : items)
        grid->addCell(new RecordTile(item));
    column->addWidget(grid);
    return box;
}
} // namespace

// At 640 the result is 4, at 639 it is 3, and at 419 it is 2.
int RecordsBoard::columnsFor(int width)
{
    if (width >= kRecordsFourFrom)
        return 4;
    return width >= kRecordsThreeFrom ? 3 : 2;
}

// Tests each block and value on its own, so one absent block leaves the tiles of the others in
// place. Counts and durations of 0 are left out, and with no entry at all the list is empty, which
// hasContent reports as false.
QList<RecordItem> RecordsBoard::items(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                                      const std::optional<ShowcaseStats> &stats)
{
    QList<RecordItem> out;
    const QColor gold = QColor::fromRgba(kRecordsGold);
    const QColor purple = QColor::fromRgba(kRecordsFocus);
    if (records && records->bestDayXp.value > 0)
        out.append({0xE1B4, gold, olympicMarkNumber(records->bestDayXp.value) + QStringLiteral(" XP"), QStringLiteral("Melhor dia"),
                    showcaseDay(records->bestDayXp.at)});
    if (records && records->bestWeekXp.value > 0)
        out.append({0xE2BD, gold, olympicMarkNumber(records->bestWeekXp.value) + QStringLiteral(" XP"), QStringLiteral("Melhor semana"),
                    QStringLiteral("semana de ") + showcaseDay(records->bestWeekXp.at)});
    // value_or(0) makes a missing streak fail the test, so the dereference below is reached with a
    // value present. A streak of 1 is left out too, which keeps the plural «dias» correct.
    if (records && records->longestStreak.value_or(0) > 1)
        out.append({0xE0D2, QColor::fromRgba(kRecordsStreak), QString::number(*records->longestStreak) + QStringLiteral(" dias"),
                    QStringLiteral("Maior ofensiva"), std::nullopt});
    if (focus && focus->longestSession.value > 0)
        out.append({0xE1E0, purple, formatFocus(focus->longestSession.value), QStringLiteral("Sessão mais longa"),
                    showcaseDay(focus->longestSession.at)});
    if (focus && focus->bestDay.value > 0)
        out.append({0xE179, purple, formatFocus(focus->bestDay.value), QStringLiteral("Dia mais focado"), showcaseDay(focus->bestDay.at)});
    if (focus && focus->bestMonth.value > 0)
        out.append({0xE2B9, purple, formatFocus(focus->bestMonth.value), QStringLiteral("Mês mais focado"),
                    showcaseMonth(focus->bestMonth.at)});
    if (records && records->bestDayQuestions.value > 0)
        out.append({0xE05F, QColor::fromRgba(kRecordsQuestions), olympicMarkNumber(records->bestDayQuestions.value),
                    QStringLiteral("Mais questões num dia"), showcaseDay(records->bestDayQuestions.at)});
    // The total is in seconds and needs a full hour: 3599 adds no tile, 3600 does. The sub-line
    // carries the number of sessions instead of a date.
    if (focus && focus->totalSeconds >= kRecordsHour)
        out.append({0xE296, purple, formatFocus(focus->totalSeconds), QStringLiteral("De foco no total"),
                    olympicMarkNumber(focus->totalSessions) + QStringLiteral(" sessões")});
    if (stats && stats->questions > 0) {
        // Stays empty below the threshold, and the tile then draws no sub-line.
        std::optional<QString> accuracy;
        if (stats->questions >= kRecordsAccuracyFrom)
            accuracy = QString::number(showcaseAccuracy(stats->correct, stats->questions)) + QStringLiteral("% de acerto");
        out.append({0xE226, QColor::fromRgba(kRecordsAnswered), olympicMarkNumber(stats->questions), QStringLiteral("Questões respondidas"),
                    accuracy});
    }
    if (stats && stats->simulations > 0)
        out.append({0xE086, QColor::fromRgba(kRecordsSimulations), olympicMarkNumber(stats->simulations), QStringLiteral("Simulados feitos"),
                    std::nullopt});
    return out;
}

// items is static, so it can run in the initialiser list before the board itself is constructed.
// The empty callback means the board passes no tap action to its surface.
RecordsBoard::RecordsBoard(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                           const std::optional<ShowcaseStats> &stats, bool owner, bool onlyYou, const QColor &accent, QWidget *parent)
    : ProfileSurface(recordsContent(items(records, focus, stats), owner, onlyYou, accent),
                     QMargins(kRecordsPadding, kRecordsPadding, kRecordsPadding, kRecordsPadding), std::nullopt, {}, parent)
{
    setObjectName(QStringLiteral("RecordsBoard"));
    setAccessibleName(QStringLiteral("Recordes"));
}

// The tile paints its text itself, so there are no child labels for a screen reader to find; the
// accessible name joins value, label and any non-empty sub-line with commas.
RecordTile::RecordTile(RecordItem item, QWidget *parent) : QWidget(parent), m_item(std::move(item))
{
    setObjectName(QStringLiteral("RecordTile"));
    QString name = m_item.value + QStringLiteral(", ") + m_item.label;
    if (m_item.subLine && !m_item.subLine->isEmpty())
        name += QStringLiteral(", ") + *m_item.subLine;
    setAccessibleName(name);
}

// Compares the natural width of the value with the width between the two side pads. A value 160 px
// wide in 120 px of room gives 0.75. An empty value returns 1 before the division, and a tile
// narrower than its pads gives 0 rather than a negative scale that would mirror the text.
double RecordTile::valueScale() const
{
    const qreal natural = ProfileType::display(kRecordsTileValue).advance(m_item.value);
    const qreal room = width() - 2 * kRecordsTilePad;
    return natural <= room || natural <= 0 ? 1.0 : std::max(0.0, room / natural);
}

// Counts the sub-line even when the item has none, so tiles with and without one hint the same
// height. The height is rounded up so that a fractional line height is not cut off.
QSize RecordTile::sizeHint() const
{
    const qreal h = 2 * kRecordsTilePad + kRecordsTileIcon + kRecordsTileIconGap + kRecordsTileValue + kRecordsTileValueGap + recordsTileLabelStyle().lineHeightPixels()
                    + recordsTileSubStyle().lineHeightPixels();
    return {150, int(std::ceil(h))};
}

void RecordTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintBoardBox(p, rect(), kRecordsTileRadius, ui::color::PageBackground.withAlpha(kRecordsTileFillAlpha).color(), ui::color::Hairline.color());
    // y is the running top edge of the next row; each step below adds the height just used plus
    // its gap.
    qreal y = kRecordsTilePad;
    ui::IconGlyph{m_item.icon, kRecordsTileIcon, m_item.colour}.paint(p, QRectF(kRecordsTilePad, y, kRecordsTileIcon, kRecordsTileIcon));
    y += kRecordsTileIcon + kRecordsTileIconGap;
    const double scale = valueScale();
    const ProfileTextStyle value = ProfileType::display(kRecordsTileValue);
    // The scale applies to the value alone; without the restore the label and sub-line would
    // shrink and shift too.
    p.save();
    // Moves a shrunken value down by half the height it lost, so it stays centred in its row: at
    // scale 0.75 the 22 px row loses 5.5 px and the shift is 2.75 px.
    p.translate(kRecordsTilePad, y + kRecordsTileValue * (1 - scale) / 2);
    p.scale(scale, scale);
    value.draw(p, QPointF(0, QFontMetricsF(value.font()).ascent() * 0.9), m_item.value);
    p.restore();
    y += kRecordsTileValue + kRecordsTileValueGap;
    const qreal textWidth = width() - 2 * kRecordsTilePad;
    // Captures y by reference and advances it after drawing, so the order of the calls sets the
    // order of the rows. Text too wide for the tile ends in an ellipsis here, unlike the value,
    // which is scaled.
    const auto line = [&](const ProfileTextStyle &style, const QString &text) {
        p.setFont(style.font());
        p.setPen(style.color);
        p.drawText(QRectF(kRecordsTilePad, y, textWidth, style.lineHeightPixels()), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   QFontMetricsF(style.font()).elidedText(text, Qt::ElideRight, textWidth));
        y += style.lineHeightPixels();
    };
    line(recordsTileLabelStyle(), m_item.label);
    if (m_item.subLine && !m_item.subLine->isEmpty())
        line(recordsTileSubStyle(), *m_item.subLine);
}

} // namespace kelvra

#include "moc_records_board.cpp"
