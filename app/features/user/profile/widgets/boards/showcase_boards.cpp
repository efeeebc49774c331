/*
 * Builds small profile cards out of text lines and buttons. ShowcaseBoardBase sets up the surface,
 * the heading row and a vertical body layout; the constructors of the derived boards then append
 * to that body with addLine and addAction, so call order is display order. The boards format the
 * data they receive once, at construction, and nothing here updates them later. MissionsSummary
 * stands apart as a single label.
 */
#include "features/user/profile/widgets/boards/showcase_boards.h"

#include "core/widgets/profile_type.h"
#include "features/pages/today/widgets/today_buttons.h"
#include "features/user/profile/models/profile_number_format.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kBoardPadding = 16;
constexpr qreal kBoardLineSize = 14;

// Plain text format stops QLabel from detecting markup in titles and names that come from data.
// Word wrap lets a long line grow downwards instead of widening the board.
QLabel *boardLabel(const QString &text, const ProfileTextStyle &style, QWidget *parent = nullptr)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(style.font());
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, style.color);
    label->setPalette(palette);
    return label;
}

} // namespace

// With 2 of 5 missions done and 3 days left this gives «2/5 · Faltam 3 dias». One day has its own
// singular form, and 0 or less reads «Último dia».
QString MissionsSummary::textFor(const WeeklyMissionsData &missions)
{
    const qint64 days = missions.daysRemaining();
    const QString left = days > 1 ? QStringLiteral("Faltam %1 dias").arg(days)
                                  : (days == 1 ? QStringLiteral("Falta 1 dia") : QStringLiteral("Último dia"));
    return QStringLiteral("%1/%2 · ").arg(missions.completedCount()).arg(missions.missions.size()) + left;
}

MissionsSummary::MissionsSummary(const WeeklyMissionsData &missions, QWidget *parent) : QLabel(textFor(missions), parent)
{
    setObjectName(QStringLiteral("MissionsSummary"));
    setAccessibleName(text());
    setFont(ProfileType::caption().font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ui::color::TextBody.color());
    setPalette(palette);
}

// The base receives a fresh empty widget as its child, and the body layout is installed on it
// here. That has to happen before a derived constructor adds lines, since m_body does not exist
// earlier.
ShowcaseBoardBase::ShowcaseBoardBase(const QString &boardName, const QString &heading, const QColor &accent,
                                     bool onlyYou, std::function<void()> onTap, QWidget *parent)
    : ProfileSurface(new QWidget, QMargins(kBoardPadding, kBoardPadding, kBoardPadding, kBoardPadding), accent,
                     std::move(onTap), parent),
      m_onlyYou(onlyYou)
{
    setObjectName(boardName);
    setAccessibleName(heading);
    m_body = new QVBoxLayout(child());
    m_body->setContentsMargins(0, 0, 0, 0);
    m_body->setSpacing(ui::space::GapSmall);
    auto *head = new QHBoxLayout;
    head->setSpacing(ui::space::GapSmall);
    // The heading is upper-cased for display while the accessible name keeps the original
    // spelling. Stretch 1 gives the label the spare width and pushes the badge to the right edge.
    head->addWidget(boardLabel(heading.toUpper(), ProfileType::eyebrow(accent)), 1);
    if (onlyYou)
        head->addWidget(new OnlyYouBadge);
    m_body->addLayout(head);
}

// Also records the label in m_lines, which is what lines() reads back. The layout gives the label
// its parent, so the list holds plain pointers and owns nothing.
void ShowcaseBoardBase::addLine(const QString &text, bool strong)
{
    auto *label = boardLabel(text, strong ? ProfileType::title(kBoardLineSize) : ProfileType::body(kBoardLineSize));
    m_lines << label;
    m_body->addWidget(label);
}

void ShowcaseBoardBase::addAction(const QString &label, std::function<void()> onTap)
{
    auto *button = new TodayGhostButton(label, 0, std::move(onTap));
    button->setAccessibleName(label);
    // Left alignment keeps the button at its own width; without it the column would stretch it
    // across the board.
    m_body->addWidget(button, 0, Qt::AlignLeft);
}

// Returns the text of what addLine added, in order; the heading and the action buttons are not
// part of it.
QStringList ShowcaseBoardBase::lines() const
{
    QStringList out;
    for (const QLabel *l : m_lines)
        out << l->text();
    return out;
}

WeekPulseBoard::WeekPulseBoard(const ProfilePulse &pulse, const QColor &accent, bool, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("WeekPulseBoard"), QStringLiteral("Esta semana"), accent, false, {}, parent)
{
    addLine(pulse.headline(), true);
    addLine(pulse.support());
    addLine(pulse.daysLine());
}

// Each mission gets a strong title line, then one of three endings: claimed, ready to claim, or
// what remains. Claimed is tested first, so a mission that is both completed and claimed offers no
// button.
WeeklyMissionsBoard::WeeklyMissionsBoard(const WeeklyMissionsData &missions, const std::optional<QString> &claimingCode,
                                         const QColor &accent, bool, std::function<void(const QString &)> onClaim,
                                         QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("WeeklyMissionsBoard"), QStringLiteral("Missões da semana"), accent, false, {}, parent)
{
    for (const WeeklyMission &m : missions.missions) {
        addLine(m.title + QStringLiteral(" · ") + m.progressLabel() + QStringLiteral(" · +%1 XP").arg(m.xpReward), true);
        if (m.isClaimed) {
            addLine(QStringLiteral("Resgatada"));
        } else if (m.isCompleted) {
            const bool busy = claimingCode && *claimingCode == m.code;
            const QString code = m.code;
            std::function<void()> claim;
            // While any claim is running, every button gets an empty callback, so a second claim
            // cannot start from this board. If mission A is being claimed, A reads «Resgatando…»
            // and a completed B keeps its «Resgatar» label but does nothing.
            if (!busy && !claimingCode && onClaim)
                claim = [onClaim, code] { onClaim(code); };
            addAction(busy ? QStringLiteral("Resgatando…") : QStringLiteral("Resgatar +%1 XP").arg(m.xpReward), std::move(claim));
        } else {
            addLine(m.remainingLabel());
        }
    }
}

// The tap action belongs to the whole card, and the action text is an ordinary line rather than a
// button. While busy the card gets an empty callback and that line changes to the progress text.
NextStepCard::NextStepCard(const ProfileNextStep &step, bool, std::function<void()> onAction, bool busy, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("NextStepCard"), step.label, step.color, false, busy ? std::function<void()>{} : onAction,
                        parent),
      m_busy(busy)
{
    addLine(step.title, true);
    addLine(step.body);
    addLine(busy ? QStringLiteral("Resgatando…") : step.action);
}

// Condenses the points into two totals. Days with 0 XP do not count as active: points of 30, 0 and
// 20 give 2 days and a sum of 50.
ProfileActivityHeatmap::ProfileActivityHeatmap(const QList<XpDayPoint> &points, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("ProfileActivityHeatmap"), QStringLiteral("Mapa de atividade"),
                        QColor(ui::color::Accent.color()), false, {}, parent)
{
    qint64 days = 0;
    qint64 xp = 0;
    for (const XpDayPoint &p : points) {
        days += p.xp > 0 ? 1 : 0;
        xp += p.xp;
    }
    addLine(days == 1 ? QStringLiteral("1 dia com XP") : QStringLiteral("%1 dias com XP").arg(days), true);
    addLine(compactXp(xp) + QStringLiteral(" XP no período"));
}

ProfileXpChart::ProfileXpChart(const XpComparisonData &data, const QString &name, bool, const QColor &accent, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("ProfileXpChart"), QStringLiteral("XP por dia"), accent, false, {}, parent)
{
    // Sums the list it is given, so both totals cover exactly the days present in the data; an
    // empty list gives 0.
    const auto total = [](const QList<XpDayPoint> &points) {
        qint64 sum = 0;
        for (const XpDayPoint &p : points)
            sum += p.xp;
        return sum;
    };
    addLine(QStringLiteral("Você: ") + compactXp(total(data.mine)) + QStringLiteral(" XP"), true);
    // The second total needs both a comparison and a name, so a missing name never leaves a bare
    // «@».
    if (!data.isSolo && !name.isEmpty())
        addLine(QStringLiteral("@") + name + QStringLiteral(": ") + compactXp(total(data.theirs)) + QStringLiteral(" XP"));
}

} // namespace kelvra

#include "moc_showcase_boards.cpp"
