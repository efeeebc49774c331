/*
 * Works out what the cycle home shows from the state, the round's blocks and today's agenda. The
 * round figures all start from wheelBlocks(), so a skipped block counts in no total, shade or
 * slice. The kept lists build on each other on demand: slices() asks for subjectColors(), which
 * asks for wheelBlocks(). Each is filled once and not refreshed, so changed inputs need a new
 * object. The agenda may be null, and the methods that read it then fall back to the round, to an
 * empty list, to zero or to false.
 */
#include "features/screens/study_cycle/models/cycle_home_data.h"

#include "core/models/parse_hex_color.h"

#include <QColor>
#include <QSet>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// The sum runs in 64 bits and is held to this cap before it is narrowed: 2^30 s is 17,895,697
// whole minutes, which fits an int.
constexpr qint64 kHomeMaxSecondsLeft = qint64(1) << 30;

// Neighbouring steps move to opposite sides of the group colour: a = 0 turns the hue by +16° and
// darkens by 0.07, a = 1 turns it by −16° at the same lightness, a = 2 by +32° and lightens by
// 0.07. The limits apply after the shift, so a very dark base still ends at lightness 0.38.
ui::Rgba homeShade(ui::Rgba base, int a)
{
    float h = 0;
    float s = 0;
    float l = 0;
    base.color().getHslF(&h, &s, &l);
    // A grey has no hue (Qt answers −1): it turns from red.
    double hue = h < 0 ? 0.0 : double(h) * 360.0;
    const int sign = a % 2 == 0 ? 1 : -1;
    // fmod keeps the sign of its input, so a hue of 10° at a = 1 gives −6° and must be wrapped to
    // 354° before it is scaled to Qt's 0 … 1 range.
    hue = std::fmod(hue + sign * 16.0 * (a / 2 + 1), 360.0);
    if (hue < 0)
        hue += 360.0;
    const double lightness = std::clamp(double(l) + (a % 3 - 1) * 0.07, 0.38, 0.72);
    // The floor also gives a grey base some colour: saturation 0 becomes 0.45.
    const double saturation = std::clamp(double(s), 0.45, 0.95);
    const QColor shaded = QColor::fromHslF(float(hue / 360.0), float(saturation), float(lightness));
    return ui::Rgba{shaded.rgb()};
}

} // namespace

const QList<StudyBlock> &CycleHomeData::wheelBlocks() const
{
    // Without round blocks an empty wheel is kept, which makes hasRound() false and the counts
    // zero.
    if (!m_wheel) {
        QList<StudyBlock> wheel;
        if (m_roundBlocks) {
            wheel.reserve(m_roundBlocks->blocks.size());
            for (const StudyBlock &b : m_roundBlocks->blocks)
                if (b.status != BlockStatus::skipped)
                    wheel.append(b);
        }
        m_wheel = std::move(wheel);
    }
    return *m_wheel;
}

int CycleHomeData::doneCount() const
{
    const QList<StudyBlock> &wheel = wheelBlocks();
    return int(std::count_if(wheel.begin(), wheel.end(), [](const StudyBlock &b) { return b.status == BlockStatus::done; }));
}

int CycleHomeData::timerDoneCount() const
{
    const QList<StudyBlock> &wheel = wheelBlocks();
    return int(std::count_if(wheel.begin(), wheel.end(), [](const StudyBlock &b) { return b.doneWithTimer(); }));
}

int CycleHomeData::roundMinutesLeft() const
{
    // With 900 s left on one block and another 300 s over its plan, the sum is 600 s, so 10
    // minutes. Only the total is held at zero, and part of a minute is dropped: 119 s gives 1.
    qint64 seconds = 0;
    for (const StudyBlock &b : wheelBlocks())
        if (b.status == BlockStatus::pending)
            seconds += qint64(b.plannedSeconds) - qint64(b.actualSeconds);
    return int(std::clamp(seconds, qint64(0), kHomeMaxSecondsLeft) / 60);
}

std::optional<StudyBlock> CycleHomeData::nextInRound() const
{
    for (const StudyBlock &b : wheelBlocks())
        if (b.status == BlockStatus::pending)
            return b;
    return std::nullopt;
}

std::optional<CycleNow> CycleHomeData::now() const
{
    if (m_today) {
        if (const std::optional<StudyAgendaItem> current = m_today->current()) {
            CycleNow out{.block = current->block, .kind = current->isNow ? CycleNowKind::now : CycleNowKind::next};
            if (current->scheduled)
                out.timeRange = current->rangeLabel();
            return out;
        }
    }
    if (std::optional<StudyBlock> next = nextInRound())
        return CycleNow{.block = std::move(*next), .kind = CycleNowKind::ahead};
    return std::nullopt;
}

QHash<QString, ui::Rgba> CycleHomeData::shades(const QList<StudyBlock> &blocks)
{
    QHash<QString, ui::Rgba> out;
    for (const StudyBlock &b : blocks) {
        if (b.subjectId.isEmpty() || out.contains(b.subjectId))
            continue;
        // The step is the number of subjects shaded so far, so repeats and blocks without a
        // subject use none up. The order of the blocks therefore decides the shades.
        const int a = int(out.size());
        out.insert(b.subjectId, homeShade(parseHexColor(b.groupColor), a));
    }
    return out;
}

const QHash<QString, ui::Rgba> &CycleHomeData::subjectColors() const
{
    if (!m_subjectColors)
        m_subjectColors = shades(wheelBlocks());
    return *m_subjectColors;
}

const QList<CycleSubjectSlice> &CycleHomeData::slices() const
{
    if (!m_slices) {
        const QHash<QString, ui::Rgba> &colors = subjectColors();
        QList<CycleSubjectSlice> out;
        // Positions are stored rather than pointers, since appending to the list may move its
        // elements.
        QHash<QString, qsizetype> indexOf;
        for (const StudyBlock &b : wheelBlocks()) {
            auto it = indexOf.find(b.subjectId);
            if (it == indexOf.end()) {
                // An empty subject id is never in the shades, so its slice takes the plain group
                // colour here.
                const auto color = colors.constFind(b.subjectId);
                out.append(CycleSubjectSlice{.subjectName = b.subjectName,
                                             .groupLabel = b.groupLabel,
                                             .color = color != colors.constEnd() ? *color : parseHexColor(b.groupColor)});
                it = indexOf.insert(b.subjectId, out.size() - 1);
            }
            // Taken after the append, so the reference stays valid while this block is counted.
            // Blocks A done, B pending, A pending give A 1 of 2 and B 0 of 1.
            CycleSubjectSlice &slice = out[*it];
            ++slice.total;
            if (b.status == BlockStatus::done)
                ++slice.done;
        }
        m_slices = std::move(out);
    }
    return *m_slices;
}

bool CycleHomeData::multiGroup() const
{
    const QList<StudyBlock> &wheel = wheelBlocks();
    // front() must not be called on an empty list.
    if (wheel.isEmpty())
        return false;
    const QString &first = wheel.front().groupId;
    return std::any_of(wheel.begin(), wheel.end(), [&](const StudyBlock &b) { return b.groupId != first; });
}

const QList<CycleListNext> &CycleHomeData::listNext() const
{
    if (!m_listNext) {
        QList<CycleListNext> out;
        for (const StudyCycleGroup &group : m_state.listGroups()) {
            // The limit counts entries, not groups looked at: a group with every visible topic
            // done takes no place, and a later group can fill it.
            if (out.size() >= kListNextLimit)
                break;
            // The inner break leaves only the topic loop; this flag ends the subject loop too, so
            // a group gives one entry at most.
            bool found = false;
            for (const StudyCycleSubject &subject : group.subjects()) {
                for (const StudyCycleTopic &topic : subject.visibleTopics()) {
                    if (!topic.doneAt) {
                        out.append(CycleListNext{group, subject, topic});
                        found = true;
                        break;
                    }
                }
                if (found)
                    break;
            }
        }
        m_listNext = std::move(out);
    }
    return *m_listNext;
}

// A rest day hides the card unless something was done today.
bool CycleHomeData::showToday() const
{
    return m_today && hasRound() && (!m_today->isRestDay || !m_today->doneToday.isEmpty());
}

int CycleHomeData::todayDoneMinutes() const
{
    return m_today ? m_today->doneMinutesToday() : 0;
}

// Both public lists split the same upcoming() items by this flag, so an item lands in exactly one
// of them and keeps its order.
QList<StudyAgendaItem> CycleHomeData::upcomingWhere(bool scheduled) const
{
    QList<StudyAgendaItem> out;
    if (!m_today)
        return out;
    for (const StudyAgendaItem &item : m_today->upcoming())
        if (item.scheduled == scheduled)
            out.append(item);
    return out;
}

QList<StudyAgendaItem> CycleHomeData::todayUpcoming() const
{
    return upcomingWhere(true);
}

QList<StudyAgendaItem> CycleHomeData::todayOverflow() const
{
    return upcomingWhere(false);
}

// A round whose blocks are all skipped also counts as no round here, because hasRound() looks at
// the wheel.
bool CycleHomeData::readyButEmpty() const
{
    return m_state.isReady() && !hasRound() && !m_state.engineGroups().isEmpty();
}

// False when there are no groups at all, not only when an engine group exists.
bool CycleHomeData::onlyLists() const
{
    return m_state.engineGroups().isEmpty() && !m_state.listGroups().isEmpty();
}

} // namespace kelvra
