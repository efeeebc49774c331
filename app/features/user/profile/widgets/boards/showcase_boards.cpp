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
constexpr qint64 kHourSeconds = 3'600;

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

// «2h 05min», «45min».
QString boardDuration(qint64 seconds)
{
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("%1min").arg(minutes);
    return QStringLiteral("%1h %2min").arg(minutes / 60).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString boardPosition(qint64 position, const std::optional<qint64> &of)
{
    return of ? QStringLiteral("#%1 de %2").arg(position).arg(*of) : QStringLiteral("#%1").arg(position);
}
} // namespace

OnlyYouBadge::OnlyYouBadge(QWidget *parent) : QLabel(QStringLiteral("Só você"), parent)
{
    setObjectName(QStringLiteral("OnlyYouBadge"));
    setToolTip(kTooltip);
    setAccessibleName(kTooltip);
    setFont(ProfileType::caption().font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, ui::color::TextMuted.color());
    setPalette(palette);
}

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
    head->addWidget(boardLabel(heading.toUpper(), ProfileType::eyebrow(accent)), 1);
    if (onlyYou)
        head->addWidget(new OnlyYouBadge);
    m_body->addLayout(head);
}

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
    m_body->addWidget(button, 0, Qt::AlignLeft);
}

QStringList ShowcaseBoardBase::lines() const
{
    QStringList out;
    for (const QLabel *l : m_lines)
        out << l->text();
    return out;
}

EmblemShelf::EmblemShelf(const ShowcaseAchievements &block, bool owner, bool onlyYou, const QColor &accent,
                         std::function<void()> onPick, std::function<void()> onSeeAll, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("EmblemShelf"), QStringLiteral("Vitrine"), accent, onlyYou, {}, parent)
{
    for (const Achievement &a : block.showcase)
        addLine(a.name, true);
    if (block.showcase.isEmpty())
        addLine(QStringLiteral("Nenhum emblema na vitrine."));
    addAction(QStringLiteral("%1 de %2").arg(block.unlocked).arg(block.total), std::move(onSeeAll));
    if (owner && onPick)
        addAction(QStringLiteral("Escolher emblemas"), std::move(onPick));
}

bool GloryBoard::hasContent(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus)
{
    if (!rank && !focus)
        return false;
    const auto spotHas = [](const std::optional<RankSpot> &s) { return s && (s->position || s->best); };
    if (rank && (spotHas(rank->national) || spotHas(rank->state)))
        return true;
    if (focus && (focus->weekPosition || focus->lastWeek))
        return true;
    return focus && focus->weeksRanked > 0;
}

GloryBoard::GloryBoard(const std::optional<ShowcaseRank> &rank, const std::optional<ShowcaseFocus> &focus, bool,
                       bool onlyYou, std::function<void()> onRanking, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("GloryBoard"), QStringLiteral("Glória"), QColor(ui::color::Gold.color()), onlyYou,
                        std::move(onRanking), parent)
{
    if (rank) {
        if (const auto headline = rank->headline())
            addLine(headline->text, true);
        if (rank->national && rank->national->best)
            addLine(QStringLiteral("Melhor no Brasil: ") + boardPosition(*rank->national->best, rank->national->bestParticipants));
    }
    if (focus) {
        if (focus->weekPosition)
            addLine(QStringLiteral("Foco da semana: ") + boardPosition(*focus->weekPosition, focus->weekParticipants));
        if (focus->weeksRanked > 0)
            addLine(QStringLiteral("%1 semanas no ranking de foco · %2 vitórias · %3 pódios")
                        .arg(focus->weeksRanked)
                        .arg(focus->wins)
                        .arg(focus->podiums));
    }
}

bool OlympicsBoard::hasContent(const ShowcaseOlympics &block, bool owner)
{
    return owner || (block.medals && !block.medals->isEmpty()) || (block.goals && !block.goals->isEmpty());
}

OlympicsBoard::OlympicsBoard(const ShowcaseOlympics &block, bool owner, bool medalsHidden, bool goalsHidden,
                             const QColor &accent, OlympicsBoardActions, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("OlympicsBoard"), QStringLiteral("Olimpíadas"), accent,
                        owner && (medalsHidden || goalsHidden), {}, parent)
{
    const qint64 medals = block.medals ? block.medals->size() : 0;
    const qint64 goals = block.goals ? block.goals->size() : 0;
    addLine(medals == 1 ? QStringLiteral("1 medalha") : QStringLiteral("%1 medalhas").arg(medals), true);
    addLine(goals == 1 ? QStringLiteral("1 objetivo") : QStringLiteral("%1 objetivos").arg(goals));
}

QStringList RecordsBoard::recordLines(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                                      const std::optional<ShowcaseStats> &stats)
{
    QStringList out;
    if (records) {
        if (records->bestDayXp.value > 0)
            out << QStringLiteral("Melhor dia: ") + compactXp(records->bestDayXp.value) + QStringLiteral(" XP");
        if (records->bestWeekXp.value > 0)
            out << QStringLiteral("Melhor semana: ") + compactXp(records->bestWeekXp.value) + QStringLiteral(" XP");
        if (records->longestStreak.value_or(0) > 1)
            out << QStringLiteral("Maior ofensiva: %1 dias").arg(*records->longestStreak);
    }
    if (focus) {
        if (focus->longestSession.value > 0)
            out << QStringLiteral("Sessão mais longa: ") + boardDuration(focus->longestSession.value);
        if (focus->bestDay.value > 0)
            out << QStringLiteral("Dia mais focado: ") + boardDuration(focus->bestDay.value);
        if (focus->bestMonth.value > 0)
            out << QStringLiteral("Mês mais focado: ") + boardDuration(focus->bestMonth.value);
    }
    if (records && records->bestDayQuestions.value > 0)
        out << QStringLiteral("Mais questões num dia: %1").arg(records->bestDayQuestions.value);
    if (focus && focus->totalSeconds >= kHourSeconds)
        out << QStringLiteral("Foco total: ") + boardDuration(focus->totalSeconds);
    if (stats) {
        if (stats->questions > 0)
            out << QStringLiteral("Questões respondidas: %1").arg(stats->questions);
        if (stats->simulations > 0)
            out << QStringLiteral("Simulados feitos: %1").arg(stats->simulations);
    }
    return out;
}

RecordsBoard::RecordsBoard(const std::optional<ShowcaseRecords> &records, const std::optional<ShowcaseFocus> &focus,
                           const std::optional<ShowcaseStats> &stats, bool, bool onlyYou, const QColor &accent,
                           QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("RecordsBoard"), QStringLiteral("Recordes"), accent, onlyYou, {}, parent)
{
    for (const QString &line : recordLines(records, focus, stats))
        addLine(line);
}

AchievementsBoard::AchievementsBoard(const ShowcaseAchievements &block, bool, bool onlyYou, const QColor &accent,
                                     std::function<void()> onSeeAll, QWidget *parent)
    : ShowcaseBoardBase(QStringLiteral("AchievementsBoard"), QStringLiteral("Conquistas"), accent, onlyYou,
                        std::move(onSeeAll), parent)
{
    addLine(QStringLiteral("%1 de %2 desbloqueadas").arg(block.unlocked).arg(block.total), true);
    for (const Achievement &a : block.near)
        addLine(QStringLiteral("Perto: ") + a.name);
}

} // namespace kelvra

#include "moc_showcase_boards.cpp"
