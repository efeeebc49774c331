/*
 * Builds the card once from a RoomInfo: title and olympiad name beside an icon tile, then a
 * wrapping row of chips. chipTexts decides which chips exist and formats duration and start
 * through the two free functions. The constructor then pairs each text with a glyph by its
 * position, so those two lists have to stay in the same order. Nothing is updated later, so
 * different room data needs a new card.
 */
#include "features/screens/simulations/widgets/history/room/room_blocks/room_header_card.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "features/screens/simulations/widgets/history/ui/stats_icon_tile.h"
#include "features/screens/simulations/widgets/history/ui/stats_lip_card.h"
#include "features/screens/simulations/widgets/history/ui/stats_palette.h"
#include "features/screens/simulations/widgets/history/ui/stats_pill.h"
#include "features/screens/simulations/widgets/history/ui/stats_scale.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kHeaderTile = 44;
constexpr int kHeaderPad = 18;
constexpr double kHeaderLipShade = 0.45;
constexpr double kHeaderBorder = 0.55;
} // namespace

// Works in whole minutes and drops leftover seconds: 5459 gives 1 hour, then 1859 / 60 = 30
// minutes, so "1h 30min".
QString roomFmtDuration(qint64 seconds)
{
    // A negative length counts as zero and reads "0min", so the divisions below never meet a
    // negative number.
    const qint64 s = std::max<qint64>(seconds, 0);
    const qint64 hours = s / 3600;
    const qint64 minutes = (s % 3600) / 60;
    // Checked before the minutes, so that a length of zero reads "0min" and not "0h".
    if (hours == 0)
        return QStringLiteral("%1min").arg(minutes);
    if (minutes == 0)
        return QStringLiteral("%1h").arg(hours);
    return QStringLiteral("%1h %2min").arg(hours).arg(minutes);
}

QString roomStartText(const QDateTime &start)
{
    const QDateTime local = StudyDay::wallClock(start);
    return QStringLiteral("%1 de %2 às %3")
        .arg(local.date().day())
        .arg(monthLongName(local.date().month()), local.time().toString(QStringLiteral("HH:mm")));
}

QStringList RoomHeaderCard::chipTexts(const RoomInfo &room)
{
    QStringList out;
    out << QStringLiteral("%1 questões").arg(room.totalQuestions);
    out << roomFmtDuration(room.durationSeconds);
    // Exactly one member reads "solo"; a count of zero still takes the plural form.
    out << (room.membersCount == 1 ? QStringLiteral("solo") : QStringLiteral("%1 participantes").arg(room.membersCount));
    // The optional chip comes last, so its absence does not shift the first three away from their
    // glyphs.
    if (room.startedAt)
        out << roomStartText(*room.startedAt);
    return out;
}

RoomHeaderCard::RoomHeaderCard(const RoomInfo &room, QWidget *parent) : QWidget(parent)
{
    const Responsive rs = stats::rs(this);
    const QColor accent = stats::Purple.color();
    auto *body = new QWidget;
    auto *col = new QVBoxLayout(body);
    col->setContentsMargins(0, 0, 0, 0);
    col->setSpacing(int(rs.space(ui::space::Gap)));

    auto *titleRow = new QHBoxLayout;
    titleRow->setSpacing(int(rs.space(ui::space::Gap)));
    titleRow->addWidget(new StatsIconTile(kTitleGlyph, accent, int(rs.space(kHeaderTile))), 0, Qt::AlignVCenter);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::GapText);
    texts->addWidget(new ui::TextBlockView(room.title, {rs.text(18), ui::FontWeight::Bold}, ui::color::TextPrimary, 2));
    texts->addWidget(new ui::TextBlockView(room.olympiadName, {rs.text(13), ui::FontWeight::SemiBold}, accent, 1));
    titleRow->addLayout(texts, 1);
    col->addLayout(titleRow);

    auto *chips = new QWidget;
    auto *flow = new ui::FlowLayout(int(rs.space(ui::space::GapSmall)), chips);
    flow->setContentsMargins(0, 0, 0, 0);
    const QStringList texts2 = chipTexts(room);
    // Follows the order of chipTexts. The loop runs over the texts and indexes this array, so a
    // chip added there needs a glyph at the same place here, or the read goes past the end.
    const char32_t glyphs[] = {kQuestionsGlyph, kDurationGlyph, kMembersGlyph, kStartGlyph};
    for (int i = 0; i < texts2.size(); ++i) {
        StatsPill *chip = StatsPill::labelled(glyphs[i], texts2.at(i), stats::TextSecondary.color(), rs.text(12), rs.icon(13), false,
                                              stats::TextTertiary.color());
        chip->setAccessibleName(texts2.at(i));
        flow->addWidget(chip);
    }
    col->addWidget(chips);

    StatsLipCard::Look look;
    look.color = stats::Surface.color();
    look.lipColor = ui::blend(stats::Surface, accent, kHeaderLipShade);
    look.borderColor = ui::withAlpha(accent, kHeaderBorder);
    const int pad = int(rs.space(kHeaderPad));
    look.inset = QMargins(pad, pad, pad, pad);
    auto *card = new StatsLipCard(body, look);
    auto *box = new QVBoxLayout(this);
    box->setContentsMargins(0, 0, 0, 0);
    box->addWidget(card);
    setAccessibleName(room.title);
}

} // namespace kelvra

#include "moc_room_header_card.cpp"
