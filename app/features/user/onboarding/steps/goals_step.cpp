/*
 * Lists the goals as tappable tiles and keeps them in step with the answers. The constructor makes
 * the tiles but gives them no cell; arrange() places them and does so again for a new width. A tap
 * toggles the goal's key in the controller and changes nothing on the tile itself. The look of a
 * tile and the count come from the stored list in refresh().
 */
#include "features/user/onboarding/steps/goals_step.h"

#include "features/user/onboarding/onboarding_controller.h"
#include "core/models/onboarding_options.h"
#include "core/widgets/choice_surface.h"
#include "features/user/onboarding/widgets/icon_plate.h"
#include "core/widgets/onboarding_palette.h"
#include "core/widgets/select_mark.h"
#include "features/user/onboarding/widgets/step_header.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kGoalTileHeight = 78;
constexpr int kGoalGap = ui::space::Px10;
constexpr int kGoalsHeaderGap = ui::space::Px24;
constexpr qreal kGoalRadius = ui::radius::Px16;
constexpr qreal kGoalPlate = 42;
constexpr qreal kGoalMark = 20;
// Used only for the counter's text. The tiles come from OnboardingOptions::goals(), so a change to
// that list needs this number changed with it.
constexpr int kGoalTotal = 5;
constexpr ui::TextStyle kGoalCount{11, ui::FontWeight::Bold};
constexpr ui::TextStyle kGoalTitle{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kGoalSubtitle{11.5, ui::FontWeight::Regular};

QLabel *goalLabel(const QString &text, const ui::TextStyle &style, const QColor &color)
{
    auto *label = new QLabel(text);
    label->setFont(ui::font(style));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color); // what a label inside a button reads
    label->setPalette(pal);
    return label;
}
} // namespace

GoalsStep::GoalsStep(OnboardingController *controller, QWidget *parent)
    : StepPage(controller, parent), m_count(goalLabel(QString(), kGoalCount, onboarding_palette::Gold)), m_grid(new QGridLayout)
{
    column()->addWidget(new StepHeader(QStringLiteral("Seus objetivos"), QStringLiteral("O que te move?"),
                                       QStringLiteral("Marque quantos quiser. O app usa isso para escolher o que te mostrar primeiro."),
                                       m_count));
    column()->addSpacing(kGoalsHeaderGap);
    m_grid->setContentsMargins(0, 0, 0, 0);
    m_grid->setSpacing(kGoalGap);
    column()->addLayout(m_grid);

    for (const OnboardingOption &option : OnboardingOptions::goals()) {
        auto *content = new QWidget;
        auto *row = new QHBoxLayout(content);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(ui::space::Px12);
        // The light purple is the unmarked colour; refresh() swaps it for gold and back.
        auto *plate = new IconPlate(option.icon, onboarding_palette::PurpleLight, kGoalPlate);
        row->addWidget(plate);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::GapText);
        texts->addWidget(goalLabel(option.title, kGoalTitle, ui::color::TextPrimary));
        QLabel *subtitle = goalLabel(option.subtitle, kGoalSubtitle, ui::color::TextMuted);
        subtitle->setWordWrap(true);
        texts->addWidget(subtitle);
        row->addLayout(texts, 1);
        auto *mark = new SelectMark(false, true, kGoalMark);
        row->addWidget(mark);
        auto *surface = new ChoiceSurface(content, QMargins(ui::space::Px14, ui::space::Px10, ui::space::Px14, ui::space::Px10),
                                          kGoalRadius, onboarding_palette::Purple);
        // The title and subtitle are separate labels inside the surface, so the control as a whole
        // is given the title as its name.
        surface->setAccessibleLabel(option.title);
        surface->setFixedHeight(kGoalTileHeight);
        const QString key = option.key;
        connect(surface, &ChoiceSurface::tapped, this, [this, key] { this->controller()->toggleMainGoal(key); });
        // Keeps the parts that refresh() restyles next to the key they answer to. The list order
        // is the order in which arrange() fills the grid.
        m_tiles.append(Tile{key, surface, plate, mark});
    }
    start();
}

void GoalsStep::arrange(bool wide)
{
    m_columns = wide ? 2 : 1;
    // Each tile leaves its old cell before it gets a new one. removeWidget() drops only the
    // layout's item and the widget lives on; on the first run the tiles are in no cell and nothing
    // happens.
    for (const Tile &tile : m_tiles)
        m_grid->removeWidget(tile.surface);
    // Cells fill row by row. With two columns the tile at index 3 goes to row 1, column 1 and the
    // one at index 4 to row 2, column 0; with one column the index is the row.
    for (int i = 0; i < m_tiles.size(); ++i)
        m_grid->addWidget(m_tiles[i].surface, i / m_columns, i % m_columns);
    // Both columns are set even on a narrow page, because a stretch stays with the grid. Column 1
    // has to go back to 0 or it would keep half the width while empty.
    for (int c = 0; c < 2; ++c)
        m_grid->setColumnStretch(c, c < m_columns ? 1 : 0);
}

void GoalsStep::refresh()
{
    const QStringList &chosen = controller()->data().mainGoals;
    for (const Tile &tile : m_tiles) {
        const bool marked = chosen.contains(tile.key);
        tile.surface->setSelected(marked);
        tile.plate->setActive(marked);
        tile.plate->setColor(marked ? QColor(onboarding_palette::Gold) : QColor(onboarding_palette::PurpleLight));
        tile.mark->setSelected(marked);
    }
    // Three marked goals read "3 de 5".
    m_count->setText(QString::number(chosen.size()) + QStringLiteral(" de ") + QString::number(kGoalTotal));
    m_count->setVisible(!chosen.isEmpty());
}

} // namespace kelvra

#include "moc_goals_step.cpp"
