/*
 * Assembles the olympics card: a header, then a goals section and a medals section stacked in one
 * column, without painting anything itself. Each section builder appends to the column it is given
 * and ends early with a hint when its list is empty. Taps leave through the functions in
 * OlympicsBoardActions; handlers hold copies of the action and of the goal or medal, so the block
 * may go away once the card is built. A visitor gets no links or tap handlers, even when actions
 * are supplied.
 */
#include "features/user/profile/widgets/boards/olympics_board.h"

#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/boards/olympics_board_parts.h"
#include "features/user/profile/widgets/boards/showcase_header.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kOlympicsPadding = ui::space::Px16;
constexpr int kOlympicsGoalsGap = 18;
constexpr int kOlympicsMedalsGap = 22;
constexpr int kOlympicsHeaderGap = ui::space::Px10;
constexpr int kOlympicsCardGap = ui::space::Px10;
constexpr int kOlympicsSummaryGap = ui::space::Px12;
constexpr int kOlympicsChipGap = ui::space::Px10;
constexpr qreal kOlympicsNote = 11;

// Hands back the box and, through the parameter, its layout. Spacing is zero because the sections
// add their own gaps, which differ from place to place.
QWidget *olbOlympicsColumn(QVBoxLayout **column)
{
    auto *box = new QWidget;
    *column = new QVBoxLayout(box);
    (*column)->setContentsMargins(0, 0, 0, 0);
    (*column)->setSpacing(0);
    return box;
}

void olbOlympicsGoals(QVBoxLayout *column, const QList<ProfileGoal> &goals, bool owner, bool goalsHidden, const QColor &accent,
                   const OlympicsBoardActions &actions)
{
    column->addSpacing(kOlympicsGoalsGap);
    // The link goes away at the limit: with 2 goals it is offered, with 3 it is not. An empty
    // label is what makes OlympicsSubHeader leave the button out.
    const bool canAdd = owner && goals.size() < OlympicsBoard::kGoalLimit;
    column->addWidget(new OlympicsSubHeader(QStringLiteral("MIRANDO"), owner && goalsHidden,
                                            canAdd ? QStringLiteral("Novo objetivo") : QString(), canAdd ? actions.addGoal : nullptr,
                                            accent));
    column->addSpacing(kOlympicsHeaderGap);
    // Only the owner gets here with an empty list, so the hint can speak to the student directly.
    if (goals.isEmpty()) {
        column->addWidget(boardHint(QStringLiteral("Diga aonde quer chegar: ouro numa olimpíada, horas de foco no ano, uma ofensiva. "
                                                   "O perfil acompanha sozinho.")));
        return;
    }
    for (qsizetype i = 0; i < goals.size(); ++i) {
        std::function<void()> tap;
        // An empty tap leaves the card inert, so the action is tested here and not wrapped
        // blindly; calling an empty std::function would throw.
        if (owner && actions.editGoal)
            tap = [edit = actions.editGoal, goal = goals[i]] { edit(goal); };
        column->addWidget(new GoalCard(goals[i], std::move(tap)));
        // The gap goes between cards, so none is left under the last one.
        if (i + 1 < goals.size())
            column->addSpacing(kOlympicsCardGap);
    }
}

// block.medals must be set, as it is dereferenced at once; olbOlympicsContent checks that first.
void olbOlympicsMedals(QVBoxLayout *column, const ShowcaseOlympics &block, bool owner, bool medalsHidden, const QColor &accent,
                    const OlympicsBoardActions &actions)
{
    const QList<OlympicMedal> &medals = *block.medals;
    column->addSpacing(kOlympicsMedalsGap);
    column->addWidget(new OlympicsSubHeader(QStringLiteral("MEDALHAS"), owner && medalsHidden,
                                            owner ? QStringLiteral("Adicionar") : QString(), owner ? actions.addMedal : nullptr, accent));
    column->addSpacing(kOlympicsHeaderGap);
    if (medals.isEmpty()) {
        column->addWidget(boardHint(QStringLiteral("Já fez prova de olimpíada? Coloque aqui a medalha, a menção ou até a participação. "
                                                   "É a sua estante.")));
        return;
    }
    // The summary counts only gold, silver, bronze and honourable mentions. A shelf holding
    // nothing but participations gives it no entries and zero height, while the chips below still
    // show each result.
    column->addWidget(new MedalSummary(block.medalCount()));
    column->addSpacing(kOlympicsSummaryGap);
    auto *chips = new QWidget;
    chips->setObjectName(QStringLiteral("MedalChips"));
    auto *flow = new ui::FlowLayout(kOlympicsChipGap, chips);
    flow->setContentsMargins(0, 0, 0, 0);
    for (const OlympicMedal &medal : medals) {
        std::function<void()> tap;
        if (owner && actions.editMedal)
            tap = [edit = actions.editMedal, medal] { edit(medal); };
        flow->addWidget(new MedalChip(medal, std::move(tap)));
    }
    column->addWidget(chips);
    column->addSpacing(kOlympicsChipGap);
    ProfileTextStyle note = ProfileType::caption();
    note.size = kOlympicsNote;
    column->addWidget(new BoardText(owner ? QStringLiteral("Você declara os seus resultados. Coloque só o que é verdade.")
                                          : QStringLiteral("Resultados declarados pelo aluno."),
                                    note, 0));
}

QWidget *olbOlympicsContent(const ShowcaseOlympics &block, bool owner, bool medalsHidden, bool goalsHidden, const QColor &accent,
                         const OlympicsBoardActions &actions)
{
    QVBoxLayout *column = nullptr;
    QWidget *content = olbOlympicsColumn(&column);
    column->addWidget(new ShowcaseHeader(QStringLiteral("Olimpíadas"),
                                         owner ? QStringLiteral("Sua jornada olímpica") : QStringLiteral("Jornada olímpica"),
                                         ui::color::Gold, false));
    // The optional is tested before it is read. An empty list passes only for the owner, who then
    // sees the heading, the add link and the hint.
    if (block.goals && (!block.goals->isEmpty() || owner))
        olbOlympicsGoals(column, *block.goals, owner, goalsHidden, accent, actions);
    if (block.medals && (!block.medals->isEmpty() || owner))
        olbOlympicsMedals(column, block, owner, medalsHidden, accent, actions);
    return content;
}
} // namespace

bool OlympicsBoard::hasContent(const ShowcaseOlympics &block, bool owner)
{
    return owner || (block.medals && !block.medals->isEmpty()) || (block.goals && !block.goals->isEmpty());
}

// The base class gets an empty handler, so the card as a whole has no action of its own; the
// links, goal cards and chips inside carry theirs.
OlympicsBoard::OlympicsBoard(const ShowcaseOlympics &block, bool owner, bool medalsHidden, bool goalsHidden, const QColor &accent,
                             OlympicsBoardActions actions, QWidget *parent)
    : ProfileSurface(olbOlympicsContent(block, owner, medalsHidden, goalsHidden, accent, actions),
                     QMargins(kOlympicsPadding, kOlympicsPadding, kOlympicsPadding, kOlympicsPadding), std::nullopt, {}, parent)
{
    setObjectName(QStringLiteral("OlympicsBoard"));
    setAccessibleName(QStringLiteral("Olimpíadas"));
}

} // namespace kelvra

#include "moc_olympics_board.cpp"
