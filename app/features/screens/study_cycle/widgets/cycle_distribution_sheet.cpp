/*
 * Shows how the round is divided among the subjects, in a dialog or a sheet, and keeps the figures
 * current while it is open. The entry point picks the surface and puts a new view on it; the view
 * fills one panel from the state and the round's blocks that the two controllers hold. A change
 * signal from either controller leads to a pointer comparison with the snapshots last shown, and
 * only a different snapshot reaches the panel. The controllers are held weakly, so they are tested
 * for null before they are read.
 */
#include "features/screens/study_cycle/widgets/cycle_distribution_sheet.h"

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/cycle_home_cards.h"
#include "features/screens/study_cycle/widgets/distribution_panel.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_glyphs.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/sheet_route.h"

#include <QLabel>
#include <QVBoxLayout>
#include <memory>
#include <utility>

namespace kelvra {

namespace {

constexpr int kDistSheetDialogWidth = 760;
constexpr qreal kDistSheetTitlePx = 17;
constexpr qreal kDistSheetInitial = 0.85;
constexpr qreal kDistSheetMin = 0.25;
constexpr qreal kDistSheetMax = 0.95;
constexpr char kDistSheetSubtitle[] = "Quanto da rodada vai para cada matéria, e por quê.";
constexpr char kDistSheetDialogSubtitle[] =
    "Quanto da rodada vai para cada matéria, e por quê. Peso e dificuldade mudam no formulário da matéria.";

// Without a controller or a loaded state there is nothing to build the title from, so a fixed one
// stands in.
QString distSheetTitle(const StudyCycleController *controller)
{
    return controller && controller->state() ? distributionTitle(*controller->state()) : QStringLiteral("Como a rodada se divide");
}

// A missing controller and a missing round both give an empty list, so the panel receives its
// blocks in one form.
QList<StudyBlock> distSheetBlocks(const StudyBlockController *blocks)
{
    return blocks && blocks->roundBlocks() ? blocks->roundBlocks()->blocks : QList<StudyBlock>{};
}

} // namespace

CycleDistributionView::CycleDistributionView(StudyCycleController *controller, StudyBlockController *blocks, QWidget *parent)
    : QWidget(parent), m_controller(controller), m_blocks(blocks)
{
    setObjectName(QStringLiteral("CycleDistributionView"));
    // The snapshots are recorded as the panel is built from them, so a first signal that brings
    // the same pointers changes nothing.
    m_shownState = controller ? controller->state() : nullptr;
    m_shownBlocks = blocks ? blocks->roundBlocks() : nullptr;
    m_panel = new DistributionPanel(controller, m_shownState, std::nullopt, distSheetBlocks(blocks));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(m_panel);
    QLabel *empty = planning::label(QStringLiteral("Nenhuma matéria com conteúdos nos seus ciclos agendados ainda."),
                                    planning::text::Body, planning::MutedText.color());
    empty->setObjectName(QStringLiteral("distributionEmpty"));
    empty->setVisible(!m_panel->hasRows());
    column->addWidget(empty);
    // follow has to come first: hasRows is asked once the panel has the new data, and the empty
    // message shows when it answers false.
    auto update = [this, empty] {
        follow();
        empty->setVisible(!m_panel->hasRows());
    };
    // With this as the receiver the connection ends with the view, so the captured label, a child
    // of the view, is not used after it.
    if (controller)
        connect(controller, &StudyCycleController::changed, this, update);
    if (blocks)
        connect(blocks, &StudyBlockController::changed, this, update);
}

void CycleDistributionView::follow()
{
    const auto state = m_controller ? m_controller->state() : nullptr;
    const auto blocks = m_blocks ? m_blocks->roundBlocks() : nullptr;
    // Comparing addresses is enough to spot a new snapshot: the shared pointers kept here hold the
    // old one in memory, so its address cannot be reused meanwhile.
    if (state == m_shownState && blocks == m_shownBlocks)
        return;
    m_shownState = state;
    m_shownBlocks = blocks;
    m_panel->setData(state, distSheetBlocks(m_blocks));
}

QCoro::Task<> CycleDistributionView::present(QWidget *context, StudyCycleController *controller, StudyBlockController *blocks)
{
    // Only the context and the cycle controller are required; without blocks the view opens with
    // an empty block list.
    if (!context || !controller)
        co_return;
    QPointer<StudyCycleController> heldController(controller);
    QPointer<StudyBlockController> heldBlocks(blocks);
    // Read once on opening, so the title stays as it was even if a later state changes the panel
    // below it.
    const QString title = distSheetTitle(controller);
    if (DesktopDialog::applies(context)) {
        // A named builder: GCC 12 may destroy a temporary std::function argument of a
        // co_await twice, which here dropped the QPointers' shared count early.
        std::function<QWidget *()> builder = [heldController, heldBlocks, title]() -> QWidget * {
            DesktopDialogOptions options;
            options.icon = cyclehome::glyph::PieChart;
            options.accent = cyclehome::Purple.color();
            options.title = title;
            options.subtitle = QString::fromUtf8(kDistSheetDialogSubtitle);
            options.body = new CycleDistributionView(heldController, heldBlocks);
            options.maxWidth = kDistSheetDialogWidth;
            return new DesktopDialog(options);
        };
        (void)co_await DesktopDialog::show(context, std::move(builder));
        co_return;
    }
    auto *header = new QWidget;
    auto *headerColumn = new QVBoxLayout(header);
    headerColumn->setContentsMargins(0, 0, 0, 0);
    headerColumn->setSpacing(ui::space::Px4);
    headerColumn->addWidget(planning::label(title, kDistSheetTitlePx, ui::color::TextPrimary.color(), ui::FontWeight::ExtraBold));
    headerColumn->addWidget(planning::label(QString::fromUtf8(kDistSheetSubtitle), planning::text::Body, planning::SecondaryText.color()));
    auto *frame = new PlanningSheetFrame(header, new CycleDistributionView(heldController, heldBlocks), nullptr,
                                         {.grabBar = true, .padding = 16, .margin = 0, .border = false, .allCorners = false});
    ui::SheetOptions options;
    options.barrierLabel = title;
    // The sheet opens at 0.85 and its extent is bounded by 0.25 and 0.95.
    options.extent = ui::SheetExtent{kDistSheetInitial, kDistSheetMin, kDistSheetMax};
    ui::SheetRoute *route = ui::SheetRoute::show(context, frame, options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

} // namespace kelvra

#include "moc_cycle_distribution_sheet.cpp"
