/*
 * Draws the top card of a group from values read once at construction: a progress ring with the
 * name and mode, a row of number tiles, and optional lines for the topic rotation and for setting
 * the study time. The static functions hold the rules, turning a group into texts, colours or
 * nothing, and the constructor only lays out what they return. An empty optional leaves its widget
 * out altogether. A tile paints its number itself, so that it can shrink to the width, and leaves
 * the caption to child widgets.
 */
#include "features/screens/study_cycle/widgets/group/group_hero.h"

#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"
#include "features/screens/study_cycle/widgets/group/group_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "features/screens/study_cycle/widgets/home/cycle_study_button.h"
#include "platform/ui/accessibility.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

// The ring's size is scaled with the screen and then held between the minimum and the maximum
// below.
constexpr qreal kHeroRing = 72;
constexpr qreal kHeroRingMin = 64;
constexpr qreal kHeroRingMax = 84;
constexpr qreal kHeroRingStroke = 6;
// A tile's number starts at the scaled form of this size and shrinks towards the minimum until it
// fits.
constexpr qreal kHeroValuePx = 22;
constexpr qreal kHeroValueMinPx = 10;
constexpr qreal kHeroLabelPx = 11.5;
constexpr qreal kHeroTileRadius = 8;
constexpr ui::Rgba kHeroDivider{0xFF2E2E2E};
constexpr ui::Rgba kHeroPressed{0xFF2E2E2E};
constexpr ui::Rgba kHeroGrey{0xFF808080};

} // namespace

// ---- the tile ----

GroupStatTile::GroupStatTile(const Responsive &r, char32_t icon, GroupHeroTile tile, std::function<void()> onTap, QWidget *parent)
    : ui::Pressable(parent), m_tile(std::move(tile))
{
    // Read from m_tile because the parameter has been moved from. The number is painted, not a
    // label, so this name is what gives it to a screen reader, as in "12 dias para a prova".
    setAccessibleName(m_tile.value + QLatin1Char(' ') + m_tile.label);
    // A tile without an action takes no focus and is announced as plain text. onPressed then stays
    // empty, which paintEvent() also tests before drawing the pressed background.
    if (onTap) {
        ui::setAccessibleRole(this, QAccessible::Button);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        onPressed = std::move(onTap);
    } else {
        ui::setAccessibleRole(this, QAccessible::StaticText);
    }
    // Measured here because the layout must reserve room for a number it doesn't know about.
    m_valueFont = cyclehome::font(r, kHeroValuePx, ui::FontWeight::ExtraBold);
    m_valueHeight = QFontMetrics(m_valueFont).height();
    auto *column = new QVBoxLayout(this);
    const int pad = groupui::px(r.space(6));
    // The top margin keeps the caption below the painted number: with a number 27 high, a pad of 6
    // and a gap of 2, the caption starts at 35.
    column->setContentsMargins(pad, m_valueHeight + pad + groupui::px(r.space(2)), pad, pad);
    column->setSpacing(0);
    auto *row = new QHBoxLayout;
    row->setSpacing(groupui::px(r.space(4)));
    row->addWidget(groupui::glyphView(icon, r.icon(12), kHeroGrey), 0, Qt::AlignTop);
    QWidget *label = cycleText(r, m_tile.label, kHeroLabelPx, ui::FontWeight::Medium, kHeroGrey, 2);
    // Ignored, so a long caption wraps within the tile instead of asking for more width than its
    // neighbours.
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    row->addWidget(label, 1);
    column->addLayout(row);
}

// Tries the full size first and drops one pixel at a time until the text fits. A tile 60 wide
// leaves 48 for the number. The search ends at the minimum even if the text is still wider. It
// runs on each paint, so the size follows a resize.
qreal GroupStatTile::drawnValuePx() const
{
    const int room = std::max(1, width() - groupui::px(2 * 6));
    // pixelSize() is -1 for a font set in points, hence the fallback.
    qreal size = m_valueFont.pixelSize() > 0 ? m_valueFont.pixelSize() : m_valueFont.pointSizeF();
    QFont f = m_valueFont;
    while (size > kHeroValueMinPx) {
        f.setPixelSize(int(size));
        if (QFontMetrics(f).horizontalAdvance(m_tile.value) <= room)
            break;
        size -= 1;
    }
    return size;
}

QSize GroupStatTile::sizeHint() const
{
    // The width is fixed whatever the text, so tiles with equal stretch come out equally wide; the
    // height comes from the layout, which includes the room kept for the number.
    return {groupui::px(60), QWidget::sizeHint().height()};
}

QSize GroupStatTile::minimumSizeHint() const
{
    return {groupui::px(40), QWidget::minimumSizeHint().height()};
}

void GroupStatTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (onPressed && isPressed()) {
        QPainterPath path;
        path.addRoundedRect(QRectF(rect()), kHeroTileRadius, kHeroTileRadius);
        p.fillPath(path, kHeroPressed.color());
    }
    QFont f = m_valueFont;
    f.setPixelSize(int(drawnValuePx()));
    p.setFont(f);
    p.setPen(m_tile.color);
    const int pad = groupui::px(6);
    // The band keeps the full-size font's height, so a shrunken number stays centred at the level
    // of its neighbours.
    p.drawText(QRect(pad, pad, width() - 2 * pad, m_valueHeight), Qt::AlignLeft | Qt::AlignVCenter, m_tile.value);
}

// ---- the rules ----

QString GroupHero::phaseLabel(StudyPhase phase)
{
    switch (phase) {
    case StudyPhase::semData: return QStringLiteral("Sem data");
    case StudyPhase::base: return QStringLiteral("Base");
    case StudyPhase::consolidacao: return QStringLiteral("Consolidação");
    case StudyPhase::retaFinal: return QStringLiteral("Reta final");
    case StudyPhase::vespera: return QStringLiteral("Véspera");
    }
    // Reached only by a value outside the enum; the switch has no default, so a compiler can warn
    // when a new phase lacks a label.
    return {};
}

QString GroupHero::modeLine(StudyGroupMode mode)
{
    switch (mode) {
    case StudyGroupMode::lista: return QStringLiteral("Lista: marque o que fez, sem fila nem horário");
    case StudyGroupMode::rodizio: return QStringLiteral("Cada matéria leva as sessões que você pediu");
    case StudyGroupMode::planejado: return QStringLiteral("O tempo vai pelo peso de cada matéria na prova");
    }
    return {};
}

std::optional<QString> GroupHero::phasePill(const StudyCycleGroup &group)
{
    // Nothing to show when phases are turned off, when no date gives one, or for a list.
    if (group.phaseMode == QLatin1String("off") || group.phase == StudyPhase::semData || group.isList())
        return std::nullopt;
    return QStringLiteral("Fase: ") + phaseLabel(group.phase);
}

GroupHeroTile GroupHero::daysTile(const StudyCycleGroup &group)
{
    const QColor grey = kHeroGrey.color();
    const bool tap = !group.isList();
    // Tested first, so a passed exam wins whatever the day count holds.
    if (group.deadlinePassed)
        return {QStringLiteral("Passou"), QStringLiteral("a prova"), grey, tap};
    if (!group.daysUntilTarget)
        return {QStringLiteral("—"), QStringLiteral("sem data de prova"), grey, tap};
    // The count is present from here on. 0 and 1 have their own wording; the rest take the plural
    // and a colour by distance: 5 is orange, 20 gold, 45 green.
    const int d = *group.daysUntilTarget;
    if (d == 0)
        return {QStringLiteral("Hoje"), QStringLiteral("é a prova"), cyclehome::Red.color(), tap};
    if (d == 1)
        return {QStringLiteral("1"), QStringLiteral("dia para a prova"), cyclehome::Orange.color(), tap};
    return {QString::number(d), QStringLiteral("dias para a prova"), groupui::daysColor(d), tap};
}

GroupHeroTile GroupHero::progressTile(const StudyCycleGroup &group)
{
    // A list counts items done, the other modes count topics mastered; the ring in the constructor
    // uses the same pair.
    const int a = group.isList() ? group.listDone() : group.topicsMastered();
    const int n = group.topicsCount();
    // The word agrees with the total, not with the count reached: 0 of 1 reads "de 1 dominado".
    QString label = group.isList() ? QStringLiteral("de %1 feitos").arg(n)
                                   : QStringLiteral("de %1 %2").arg(n).arg(n == 1 ? QStringLiteral("dominado") : QStringLiteral("dominados"));
    return {QString::number(a), label, a == 0 ? cyclehome::White.color() : cyclehome::Gold.color(), false};
}

QString GroupHero::investedText(int seconds)
{
    // Negative seconds count as zero and a started minute is dropped: 59 s reads "0min", 3600 s
    // "1h", and 7500 s is 125 minutes, so "2h05".
    const int m = std::max(0, seconds) / 60;
    if (m < 1)
        return QStringLiteral("0min");
    if (m < 60)
        return QStringLiteral("%1min").arg(m);
    if (m % 60 == 0)
        return QStringLiteral("%1h").arg(m / 60);
    return QStringLiteral("%1h%2").arg(m / 60).arg(m % 60, 2, 10, QLatin1Char('0'));
}

std::optional<QString> GroupHero::rotationLine(const StudyCycleGroup &group, int roundTopics)
{
    const int n = group.topicsCount();
    // Also guards the division below. When one round already covers every topic there is no
    // rotation to explain.
    if (group.isList() || roundTopics <= 0 || roundTopics >= n)
        return std::nullopt;
    // Rounds up, since a partly filled last round still counts: 10 topics at 4 a round give 13 / 4
    // = 3.
    const int k = (n + roundTopics - 1) / roundTopics;
    return QStringLiteral("%1 conteúdos nesta rodada · ementa inteira em ~%2 rodadas").arg(roundTopics).arg(k);
}

bool GroupHero::asksForTime(const StudyCycleGroup &group, int poolMinutesWeek)
{
    // A list has no use for a weekly pool, so an empty one asks nothing of it.
    return poolMinutesWeek == 0 && !group.isList();
}

// ---- the card ----

GroupHero::GroupHero(const Responsive &r, const StudyCycleGroup &group, int poolMinutesWeek, int roundTopics,
                     std::function<void()> onSetTime, std::function<void()> onEditGroup, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("GroupHero"));
    const QColor color = groupui::groupColor(group.colorHex);
    // The icons and the rotation text take the readable form of the colour; the ring and the
    // panel's accent keep the group's own.
    const QColor readable = groupui::readable(color);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(groupui::px(r.space(14)));

    // Ring and identity.
    auto *top = new QHBoxLayout;
    top->setSpacing(groupui::px(r.space(14)));
    const int n = group.topicsCount();
    const int a = group.isList() ? group.listDone() : group.topicsMastered();
    // A scaled size of 90 is held at 84, and the icon inside then takes 0.36 of that, about 30.
    const qreal diameter = std::clamp(r.space(kHeroRing), kHeroRingMin, kHeroRingMax);
    QWidget *centre = groupui::glyphView(StudyCycleVisuals::iconFor(group.iconName).codePoint, diameter * 0.36, readable);
    // A group without topics shows an empty ring instead of dividing by zero.
    auto *ring = new CycleProgressRing(n > 0 ? double(a) / n : 0.0, diameter, kHeroRingStroke, color, centre);
    top->addWidget(ring, 0, Qt::AlignTop);
    auto *identity = new QVBoxLayout;
    identity->setSpacing(groupui::px(r.space(4)));
    if (!group.isActive) {
        auto *pill = new CyclePill(r, groupui::glyph::Archive, QStringLiteral("Arquivado"), cyclehome::Orange.color());
        identity->addWidget(pill, 0, Qt::AlignLeft);
    }
    identity->addWidget(cycleText(r, group.label, 19, ui::FontWeight::ExtraBold, cyclehome::White, 2));
    identity->addWidget(cycleText(r, modeLine(group.mode), 12.5, ui::FontWeight::Regular, cyclehome::Grey, 2));
    if (const std::optional<QString> phase = phasePill(group)) {
        // The last two phases before the exam get the flame in orange, the earlier ones the
        // mountain in blue.
        const bool late = group.phase == StudyPhase::retaFinal || group.phase == StudyPhase::vespera;
        auto *pill = new CyclePill(r, late ? groupui::glyph::Flame : groupui::glyph::Mountain, *phase,
                                   late ? cyclehome::Orange.color() : cyclehome::Blue.color());
        identity->addWidget(pill, 0, Qt::AlignLeft);
    }
    // Takes up the spare height, so the texts stay at the top when the ring is taller.
    identity->addStretch(1);
    top->addLayout(identity, 1);
    column->addLayout(top);

    // The number tiles.
    auto *tiles = new QHBoxLayout;
    tiles->setSpacing(0);
    const auto addTile = [&](char32_t icon, GroupHeroTile tile, std::function<void()> tap) {
        // A divider goes in before each tile but the first, so the row never starts or ends with a
        // line.
        if (!m_tiles.isEmpty()) {
            auto *divider = new QWidget;
            divider->setFixedWidth(1);
            // A plain QWidget paints its palette's window colour only with this set.
            divider->setAutoFillBackground(true);
            QPalette pal = divider->palette();
            pal.setColor(QPalette::Window, kHeroDivider.color());
            divider->setPalette(pal);
            tiles->addWidget(divider);
        }
        auto *view = new GroupStatTile(r, icon, std::move(tile), std::move(tap));
        m_tiles.append(view);
        tiles->addWidget(view, 1);
    };
    GroupHeroTile days = daysTile(group);
    // An empty function makes the tile plain text, so a list's date can't be tapped to edit the
    // group.
    addTile(groupui::glyph::CalendarClock, days, days.tappable ? onEditGroup : std::function<void()>());
    addTile(groupui::glyph::CircleCheck, progressTile(group), {});
    // Lists get two tiles, as study time isn't shown for them.
    if (!group.isList())
        addTile(groupui::glyph::Clock, {investedText(group.investedSecondsWeek), QStringLiteral("nesta semana"), cyclehome::White.color(), false}, {});
    column->addLayout(tiles);

    if (const std::optional<QString> rotation = rotationLine(group, roundTopics)) {
        auto *row = new QHBoxLayout;
        row->setSpacing(groupui::px(r.space(6)));
        row->addWidget(groupui::glyphView(groupui::glyph::RefreshCw, r.icon(14), readable), 0, Qt::AlignTop);
        row->addWidget(cycleText(r, *rotation, 12.5, ui::FontWeight::SemiBold, readable, 2), 1);
        column->addLayout(row);
    }
    // The callback is moved because this button is its only user.
    if (asksForTime(group, poolMinutesWeek))
        column->addWidget(new CycleStudyButton(r, QStringLiteral("Dizer quanto tempo eu tenho"), groupui::glyph::Clock, std::move(onSetTime)));

    CyclePanelStyle style;
    style.accent = color;
    auto *panel = new CyclePanel(content, style);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(panel);
}

} // namespace kelvra

#include "moc_group_hero.cpp"
