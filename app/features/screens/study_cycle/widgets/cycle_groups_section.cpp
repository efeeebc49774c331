/*
 * Shows the student's cycles as a column of cards that ends with a tile for a new one. Free
 * functions turn a group into its ring value, sub line, insight and chips, and the card lays out
 * what they return. New data goes from the section to the cards by position: a card whose group id
 * still matches is updated in place, others are replaced. Chips follow the same idea inside a
 * card, with only the texts changed while icons and colours stay. A press travels back through the
 * callback given to the card and starts the open action as a coroutine.
 */
#include "features/screens/study_cycle/widgets/cycle_groups_section.h"

#include "core/theme/app_theme.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/models/study_cycle_visuals.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_progress_ring.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_pill.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/text_block_view.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr std::chrono::milliseconds kGroupHoverFade{160};
constexpr qreal kGroupRingDiameter = 46;
constexpr qreal kGroupRingMin = 42;
constexpr qreal kGroupRingMax = 52;
constexpr qreal kGroupRingStroke = 4;
constexpr int kGroupCardGap = 10;
constexpr int kGroupChipGap = 6;
constexpr int kPlanWindowDays = 63;
constexpr double kPlanLag = 0.1;
constexpr double kNearlyMastered = 0.9;
constexpr int kCountdownOrangeTo = 7;
constexpr int kCountdownGoldTo = 30;
constexpr ui::Rgba kGroupSurface{0xFF242424};
constexpr ui::Rgba kGroupBorder{0xFF2E2E2E};
constexpr ui::Rgba kGroupSurfaceHover{0xFF2A2A2A};
constexpr ui::Rgba kGroupBorderHover{0xFF3D3D3D};

// Blends each colour channel in a straight line, from a at 0 to b at 1; alpha is left out, so the
// result is opaque.
QColor mixGroupColor(QColor a, QColor b, double t)
{
    return QColor::fromRgbF(float(ui::lerp(a.redF(), b.redF(), t)), float(ui::lerp(a.greenF(), b.greenF(), t)),
                            float(ui::lerp(a.blueF(), b.blueF(), t)));
}

QWidget *groupGlyph(char32_t glyph, qreal size, QColor color)
{
    auto *view = new ui::IconGlyphView(ui::IconGlyph{glyph, size, color});
    view->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
    // Lets presses and hover on the glyph reach the tile or card under it.
    view->setAttribute(Qt::WA_TransparentForMouseEvents);
    return view;
}

// The last tile: a round dark badge with a plus and "Novo ciclo".
class NewCycleTile : public ui::Pressable {
public:
    NewCycleTile(const Responsive &r, CycleHomeActions::Action onCreate)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Novo ciclo"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        onPressed = [onCreate] { runCycleAction(onCreate); };
        auto *row = new QHBoxLayout(this);
        const int pad = int(std::round(r.space(ui::space::Px12)));
        row->setContentsMargins(pad, pad, pad, pad);
        row->setSpacing(int(std::round(r.space(ui::space::Px12))));
        m_badge = int(std::round(r.space(34)));
        // Only a holder for the plus glyph: the round fill behind it is drawn by the tile's
        // paintEvent from this widget's geometry.
        auto *badge = new QWidget;
        badge->setFixedSize(m_badge, m_badge);
        badge->setAttribute(Qt::WA_TransparentForMouseEvents);
        auto *badgeRow = new QHBoxLayout(badge);
        badgeRow->setContentsMargins(0, 0, 0, 0);
        badgeRow->addWidget(groupGlyph(cyclehome::glyph::Plus, r.icon(18), cyclehome::Grey), 0, Qt::AlignCenter);
        row->addWidget(badge);
        m_badgeWidget = badge;
        QWidget *label = cycleText(r, QStringLiteral("Novo ciclo"), 13.5, ui::FontWeight::SemiBold, cyclehome::Grey, 1);
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        row->addWidget(label, 1, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(kGroupBorderHover), ui::space::Hairline));
        p.setBrush(isHovered() ? QColor(kGroupSurface) : QColor(Qt::transparent));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), cyclehome::PanelRadius, cyclehome::PanelRadius);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(cyclehome::PanelRaised));
        p.drawEllipse(QRectF(m_badgeWidget->geometry()));
    }

private:
    int m_badge = 34;
    QWidget *m_badgeWidget = nullptr;
};

} // namespace

// With 3 of 12 topics mastered the value is 0.25; an empty group gives 0 instead of a division by
// zero.
double groupProgress(const StudyCycleGroup &g)
{
    const int total = g.topicsCount();
    if (total <= 0)
        return 0.0;
    return double(g.isList() ? g.listDone() : g.topicsMastered()) / total;
}

// Without topics, a group that is not a list falls back to its number of subjects, with a singular
// form for exactly one.
QString groupSubLine(const StudyCycleGroup &g)
{
    const int total = g.topicsCount();
    if (g.isList())
        return total > 0 ? QString::number(g.listDone()) + QStringLiteral(" de ") + QString::number(total) + QStringLiteral(" feitos")
                         : QStringLiteral("Lista vazia");
    if (total > 0)
        return QString::number(g.topicsMastered()) + QStringLiteral(" de ") + QString::number(total) + QStringLiteral(" dominados");
    const qsizetype n = g.subjects().size();
    return QString::number(n) + (n == 1 ? QStringLiteral(" matéria") : QStringLiteral(" matérias"));
}

// The order sets the priority: a passed exam hides the stage question, which hides the slow pace,
// which hides the near completion. A list never gets the first or the last, but can get the two
// between them.
std::optional<CycleGroupInsight> groupInsight(const StudyCycleGroup &g)
{
    if (!g.isList() && g.deadlinePassed)
        return CycleGroupInsight{cyclehome::Red, cyclehome::glyph::TriangleAlert, QStringLiteral("A prova passou. E agora?")};
    if (g.askStage)
        return CycleGroupInsight{cyclehome::Gold, cyclehome::glyph::Flag, QStringLiteral("Passou pra próxima fase?")};
    // The window includes both ends, day 0 and day 63, and the optionals are tested before they
    // are read. With a plan ratio of 0.60, a real ratio of 0.45 shows the warning (0.45 + 0.1 is
    // 0.55), while 0.55 does not.
    if (g.mode == StudyGroupMode::planejado && g.daysUntilTarget && *g.daysUntilTarget >= 0 && *g.daysUntilTarget <= kPlanWindowDays
        && g.coverage.planRatio && g.coverage.realRatio && *g.coverage.planRatio > *g.coverage.realRatio + kPlanLag)
        return CycleGroupInsight{cyclehome::Orange, cyclehome::glyph::TrendingDown, QStringLiteral("Ritmo abaixo do plano")};
    const int total = g.topicsCount();
    // 18 of 20 topics is 0.9 and qualifies, 17 of 20 is 0.85 and does not; the total is tested
    // first because it is the divisor.
    if (!g.isList() && total > 0 && double(g.topicsMastered()) / total >= kNearlyMastered)
        return CycleGroupInsight{cyclehome::Green, cyclehome::glyph::BadgeCheck, QStringLiteral("Ementa quase toda dominada")};
    return std::nullopt;
}

// Gives two chips at most: the countdown or, for a list without one, the list mark; then the
// insight or the week's time.
QList<CycleGroupChip> groupChips(const StudyCycleGroup &g)
{
    QList<CycleGroupChip> chips;
    if (!g.deadlinePassed && g.daysUntilTarget) {
        const int d = *g.daysUntilTarget;
        const QString text = d == 0   ? QStringLiteral("Prova hoje")
                           : d == 1   ? QStringLiteral("Prova amanhã")
                                      : QStringLiteral("Prova em ") + QString::number(d) + QStringLiteral(" dias");
        // The upper bounds are inclusive: 0 is red, 1 to 7 orange, 8 to 30 gold, 31 and more
        // green.
        const ui::Rgba color = d <= 0                    ? cyclehome::Red
                             : d <= kCountdownOrangeTo   ? cyclehome::Orange
                             : d <= kCountdownGoldTo     ? cyclehome::Gold
                                                         : cyclehome::Green;
        chips.append({cyclehome::glyph::CalendarClock, text, color});
    } else if (g.isList()) {
        chips.append({cyclehome::glyph::ListChecks, QStringLiteral("Lista"), cyclehome::GreyDim});
    }
    // The insight takes the place of the week's time; a list shows no time even without an
    // insight.
    if (const std::optional<CycleGroupInsight> insight = groupInsight(g))
        chips.append({insight->icon, insight->text, insight->color});
    else if (!g.isList() && g.investedSecondsWeek > 0)
        chips.append({cyclehome::glyph::Clock, formatCycleMinutes(g.investedSecondsWeek / 60) + QStringLiteral(" na semana"), cyclehome::GreyDim});
    return chips;
}

CycleGroupCard::CycleGroupCard(const Responsive &r, StudyCycleGroup group, std::function<void(StudyCycleGroup)> onTap, QWidget *parent)
    : ui::Pressable(parent), m_r(r), m_group(std::move(group)), m_onTap(std::move(onTap))
{
    ui::setAccessibleRole(this, QAccessible::Button);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    // Reads m_group at the moment of the press, so after setGroup the callback gets the new group
    // and not the one from construction.
    onPressed = [this] {
        if (m_onTap)
            m_onTap(m_group);
    };
    auto *outer = new QHBoxLayout(this);
    const int pad = int(std::round(r.space(ui::space::Px14)));
    // The left margin grows by the width of the stripe that paintEvent draws there.
    outer->setContentsMargins(pad + cyclehome::AccentStripe, pad, pad, pad);
    outer->setSpacing(int(std::round(r.space(ui::space::Px12))));
    const QColor color = parseHexColor(m_group.colorHex).color();
    const qreal diameter = std::clamp(r.space(kGroupRingDiameter), kGroupRingMin, kGroupRingMax);
    QWidget *icon = groupGlyph(StudyCycleVisuals::iconFor(m_group.iconName).codePoint, r.icon(18), AppTheme::readableOnDark(color));
    m_ring = new CycleProgressRing(groupProgress(m_group), diameter, kGroupRingStroke, color, icon);
    m_ring->setAttribute(Qt::WA_TransparentForMouseEvents);
    outer->addWidget(m_ring, 0, Qt::AlignTop);
    m_column = new QVBoxLayout;
    m_column->setContentsMargins(0, 0, 0, 0);
    outer->addLayout(m_column, 1);
    buildContent();
}

// Runs once, from the constructor; later figures go through setGroup. m_contentColumn must exist
// before buildChips, which adds the chip row to it.
void CycleGroupCard::buildContent()
{
    const Responsive &r = m_r;
    setAccessibleName(m_group.label);
    auto *content = new QWidget;
    content->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_contentColumn = new QVBoxLayout(content);
    m_contentColumn->setContentsMargins(0, 0, 0, 0);
    m_contentColumn->setSpacing(int(std::round(r.space(ui::space::Px8))));
    auto *top = new QHBoxLayout;
    top->setSpacing(ui::space::Px8);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px2);
    m_label = new ui::TextBlockView(m_group.label, cyclehome::textStyle(r, 15, ui::FontWeight::Bold), cyclehome::White, 2);
    // The ignored width hint makes a long label fit the column in its two lines instead of
    // widening the card.
    m_label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_label);
    m_sub = new ui::TextBlockView(groupSubLine(m_group), cyclehome::textStyle(r, 12, ui::FontWeight::Regular), cyclehome::GreyDim, 1);
    m_sub->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    texts->addWidget(m_sub);
    top->addLayout(texts, 1);
    top->addWidget(groupGlyph(cyclehome::glyph::ChevronRight, r.icon(18), cyclehome::GreyDim), 0, Qt::AlignVCenter);
    m_contentColumn->addLayout(top);
    m_column->addWidget(content);
    m_content = content;
    buildChips();
}

// Leaves equal chips alone, rewrites the texts when only those differ, and otherwise rebuilds the
// row. On the first call m_pills is null, so both shortcuts are passed over.
void CycleGroupCard::buildChips()
{
    const QList<CycleGroupChip> chips = groupChips(m_group);
    if (m_pills && chips == m_chips)
        return;
    // The same chips with other figures (the week's time, the days left): texts set in place.
    const bool sameKinds = m_pills && chips.size() == m_chips.size()
                        && std::equal(chips.begin(), chips.end(), m_chips.begin(), [](const CycleGroupChip &a, const CycleGroupChip &b) {
                               return a.icon == b.icon && a.color == b.color;
                           });
    // Going from 12 days to 11 the countdown stays gold and only its text changes; from 8 to 7 it
    // turns orange, so the row is rebuilt.
    if (sameKinds) {
        const QList<CyclePill *> pills = m_pills->findChildren<CyclePill *>(Qt::FindDirectChildrenOnly);
        if (pills.size() == chips.size()) {
            for (qsizetype i = 0; i < chips.size(); ++i)
                pills.at(i)->setText(chips.at(i).text);
            m_chips = chips;
            return;
        }
    }
    m_chips = chips;
    // Deleting the row also takes it out of the layout and clears the QPointer, so a group with no
    // chips left ends with m_pills null.
    if (m_pills)
        delete m_pills.data();
    if (chips.isEmpty())
        return;
    auto *pills = new QWidget;
    auto *flow = new ui::FlowLayout(kGroupChipGap, pills);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const CycleGroupChip &c : chips)
        flow->addWidget(new CyclePill(m_r, c.icon, c.text, c.color));
    m_contentColumn->addWidget(pills);
    m_pills = pills;
    if (isVisible())
        pills->show(); // a changed card reads at once, not after the next event turn
}

void CycleGroupCard::setGroup(StudyCycleGroup group)
{
    if (group == m_group)
        return;
    // Stored before the rest, because buildChips and paintEvent read m_group.
    m_group = std::move(group);
    const QColor color = parseHexColor(m_group.colorHex).color();
    m_ring->setColor(color);
    m_ring->setValue(groupProgress(m_group));
    if (auto *icon = qobject_cast<ui::IconGlyphView *>(m_ring->center()))
        icon->setIcon(ui::IconGlyph{StudyCycleVisuals::iconFor(m_group.iconName).codePoint, m_r.icon(18), AppTheme::readableOnDark(color)});
    setAccessibleName(m_group.label);
    if (m_label->text() != m_group.label)
        m_label->setText(m_group.label);
    const QString sub = groupSubLine(m_group);
    if (m_sub->text() != sub)
        m_sub->setText(sub);
    buildChips();
    // The stripe's colour is read from m_group in paintEvent, so the card itself has to repaint as
    // well as its children.
    update();
}

QColor CycleGroupCard::surfaceColor() const
{
    return mixGroupColor(kGroupSurface, kGroupSurfaceHover, m_hover.value());
}

QColor CycleGroupCard::borderColor() const
{
    return mixGroupColor(kGroupBorder, kGroupBorderHover, m_hover.value());
}

void CycleGroupCard::hoveredChanged()
{
    m_hover.animateTo([this] { update(); }, isHovered() ? 1.0 : 0.0, kGroupHoverFade);
}

void CycleGroupCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath shape;
    shape.addRoundedRect(box, cyclehome::PanelRadius, cyclehome::PanelRadius);
    p.fillPath(shape, surfaceColor());
    p.save();
    // The clip makes the stripe follow the rounded corners. It is lifted before the border is
    // drawn, since half of the pen's width lies outside the shape.
    p.setClipPath(shape);
    p.fillRect(QRectF(0, 0, cyclehome::AccentStripe, height()), parseHexColor(m_group.colorHex).color());
    p.restore();
    p.setPen(QPen(borderColor(), ui::space::Hairline));
    p.setBrush(Qt::NoBrush);
    p.drawPath(shape);
}

CycleGroupsSection::CycleGroupsSection(const Responsive &r, QList<StudyCycleGroup> groups, const CycleHomeActions &actions,
                                       QWidget *parent)
    : QWidget(parent), m_r(r), m_onOpenGroup(actions.onOpenGroup)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CycleSectionTitle(r, cyclehome::glyph::Orbit, QStringLiteral("SEUS CICLOS")));
    m_list = new QVBoxLayout;
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(kGroupCardGap);
    column->addLayout(m_list);
    column->addSpacing(kGroupCardGap);
    // The cards first, so they come before the tile in reading order too.
    setGroups(std::move(groups));
    column->addWidget(new NewCycleTile(r, actions.onCreateGroup));
}

// Matches by position and does not search for ids. With cards A, B, C and new groups A, C, card A
// is updated, B's place gets a new card for C, and the old last card is deleted. A ring therefore
// moves on from its shown value only while its group keeps its place.
void CycleGroupsSection::setGroups(QList<StudyCycleGroup> groups)
{
    const auto open = [run = m_onOpenGroup](StudyCycleGroup g) {
        if (!run)
            return;
        // The lambda captures nothing and takes the callback and the group by value, so both live
        // in the coroutine's frame; captures would be gone with the lambda object while the
        // coroutine was still suspended.
        auto task = [](CycleHomeActions::GroupAction f, StudyCycleGroup group) -> QCoro::Task<> { co_await f(std::move(group)); };
        fireAndForget(task(run, std::move(g)), "open a cycle group");
    };
    for (qsizetype i = 0; i < groups.size(); ++i) {
        if (i < m_cards.size() && m_cards.at(i)->group().id == groups.at(i).id) {
            m_cards.at(i)->setGroup(groups.at(i));
            continue;
        }
        auto *card = new CycleGroupCard(m_r, groups.at(i), open);
        if (i < m_cards.size()) {
            // replaceWidget hands back the old layout item, which the caller owns. It does not
            // delete the old widget, so the next line does, before the list entry is overwritten.
            delete m_list->replaceWidget(m_cards.at(i), card);
            delete m_cards.at(i);
            m_cards[i] = card;
        } else {
            m_list->addWidget(card);
            m_cards.append(card);
        }
    }
    // Surplus cards go from the end; a deleted widget leaves its layout by itself.
    while (m_cards.size() > groups.size())
        delete m_cards.takeLast();
}

} // namespace kelvra

#include "moc_cycle_groups_section.cpp"
