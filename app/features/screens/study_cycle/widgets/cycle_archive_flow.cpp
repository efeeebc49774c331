/*
 * Lets the student bring an archived cycle back or delete it for good. openArchived takes one
 * snapshot of the archived groups, shows it as a list and waits for the request map that a row's
 * button closes the list with; the id in that map is looked up in the same snapshot, and the group
 * goes to restoreGroup or deleteGroup. The list itself never touches the controller. Screen and
 * controller are held in QPointer and tested again after a wait before they are used, because
 * either can be destroyed while a coroutine is suspended.
 */
#include "features/screens/study_cycle/widgets/cycle_archive_flow.h"

#include "features/screens/study_cycle/widgets/home/cycle_dot.h"
#include "core/utils/responsive.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_presenter.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_card.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <QVariantMap>
#include <cmath>
#include <functional>

namespace kelvra {

namespace {

constexpr int kArchiveDialogWidth = 600;
constexpr int kArchiveDot = 10;
constexpr int kArchiveRowGap = 8;
constexpr qreal kArchiveRowRadius = 12;
// These two strings link the list to openArchived: a button puts one into its request and
// openArchived compares the answer with both. An action that matches neither does nothing.
constexpr char kArchiveRestore[] = "restore";
constexpr char kArchiveDelete[] = "delete";

// Asked after a wait, before going on or showing a toast. The QPointer is null once the widget is
// destroyed, and isVisible() is false while the widget or a parent is hidden, so both cases end
// the flow quietly.
bool archiveScreenShown(const QPointer<QWidget> &screen)
{
    return screen && screen->isVisible();
}

QString archiveCountLine(const StudyCycleGroup &g)
{
    return QString::number(g.topicsCount()) + QStringLiteral(" conteúdos");
}

// Packs a choice as the value the list's route closes with; openArchived reads the same two keys
// back, so they must change together.
QVariant archiveRequest(const char *action, const QString &groupId)
{
    return QVariantMap{{QStringLiteral("action"), QString::fromLatin1(action)}, {QStringLiteral("groupId"), groupId}};
}

class ArchiveRowFrame : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(cyclehome::PanelRaisedBorder), ui::space::Hairline));
        p.setBrush(Qt::NoBrush);
        // A stroke is centred on its path, so the half-pixel inset keeps a one-pixel line inside
        // the widget: on a row 100 wide it runs from 0.5 to 99.5 instead of being cut at the
        // edges.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kArchiveRowRadius, kArchiveRowRadius);
    }
};

} // namespace

// Shared by both forms: the sheet draws it under its own title, the dialog receives it as
// subtitle. The 20 is plain text, so a different limit needs an edit here too.
QString CycleArchivedSheet::capacityLine()
{
    return QStringLiteral("O arquivo guarda até 20 ciclos.");
}

// Builds one row per group, in the order given, and keeps no copy of the groups: what a button
// needs is captured in its closure. An empty list gives no rows, which openArchived avoids by
// showing a toast instead.
CycleArchivedSheet::CycleArchivedSheet(QList<StudyCycleGroup> groups, bool asDialog, int windowWidth, QWidget *parent)
    : QWidget(parent), m_dialog(asDialog)
{
    const Responsive r = Responsive::forWidth(windowWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(asDialog ? kArchiveRowGap : ui::space::Px4);
    // The dialog gets its title and capacity line from DesktopDialog, so drawing them here in both
    // forms would show them twice.
    if (!asDialog) {
        column->addWidget(cycleText(r, QStringLiteral("Ciclos arquivados"), 17, ui::FontWeight::Bold, cyclehome::White, 1));
        column->addWidget(cycleText(r, capacityLine(), 12.5, ui::FontWeight::Regular, cyclehome::GreyDim, 0));
        column->addSpacing(ui::space::Px8);
    }
    for (const StudyCycleGroup &g : groups) {
        QWidget *row = asDialog ? new ArchiveRowFrame : new QWidget;
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(asDialog ? QMargins(14, 10, 10, 10) : QMargins(0, 6, 0, 6));
        line->setSpacing(ui::space::Px10);
        if (asDialog)
            line->addWidget(new CycleDot(parseHexColor(g.colorHex).color(), kArchiveDot), 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::Px2);
        QWidget *label = cycleText(r, g.label, asDialog ? 14 : 15, ui::FontWeight::SemiBold, cyclehome::White, 1);
        // Ignored drops the label's width hint, so a long group name cannot push the buttons out
        // of the row; the label takes the width that the stretch of 1 leaves it.
        label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        texts->addWidget(label);
        texts->addWidget(cycleText(r, archiveCountLine(g), 12, ui::FontWeight::Regular, cyclehome::GreyDim, 1));
        line->addLayout(texts, 1);
        const QString id = g.id;
        QPointer<QWidget> self(this);
        // Makes the press handler for one action. It holds its own copy of the id, since the
        // handler outlives this constructor, and the action pointer stays valid because it points
        // to a static array. The guard on self covers a press that arrives after the list is gone.
        const auto close = [self, id](const char *action) {
            return [self, id, action] {
                if (self)
                    closePlanningSheet(self, archiveRequest(action, id));
            };
        };
        if (asDialog) {
            auto *remove = CycleButton::text(r, QStringLiteral("Excluir"), cyclehome::Red, close(kArchiveDelete));
            CycleButtonStyle outlined{cyclehome::Lilac, std::nullopt, QColor(cyclehome::Purple), 13, ui::FontWeight::SemiBold, 15, 34, 12};
            auto *restore = new CycleButton(r, QStringLiteral("Reativar"), cyclehome::glyph::ArchiveRestore, outlined, close(kArchiveRestore));
            line->addWidget(remove, 0, Qt::AlignVCenter);
            line->addWidget(restore, 0, Qt::AlignVCenter);
        } else {
            line->addWidget(CycleButton::icon(r, cyclehome::glyph::ArchiveRestore, cyclehome::Purple, QStringLiteral("Reativar"),
                                              close(kArchiveRestore)),
                            0, Qt::AlignVCenter);
            line->addWidget(CycleButton::icon(r, cyclehome::glyph::Trash, cyclehome::Red, QStringLiteral("Excluir"), close(kArchiveDelete)),
                            0, Qt::AlignVCenter);
        }
        column->addWidget(row);
    }
}

QCoro::Task<> CycleArchiveFlow::openArchived(QWidget *screenWidget, StudyCycleController *controllerObject)
{
    QPointer<QWidget> screen(screenWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!screen || !controller)
        co_return;
    const QList<StudyCycleGroup> archived = controller->archivedGroups();
    if (archived.isEmpty()) {
        AppMessage::info(screen, QStringLiteral("Você não tem ciclos arquivados."));
        co_return;
    }
    // The whole window's width sets the scale of texts and padding, as the screen may fill just
    // part of the window; a widget without a window falls back to its own width.
    const int windowWidth = screen->window() ? screen->window()->width() : screen->width();
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Ciclos arquivados");
    presentation.framedDialog = true;
    // Named before the wait: this toolchain may destroy a capturing temporary twice inside co_await.
    std::function<QWidget *(bool)> builder = [archived, windowWidth](bool asDialog) -> QWidget * {
            auto *list = new CycleArchivedSheet(archived, asDialog, windowWidth);
            if (!asDialog) {
                CycleSheetCardStyle style;
                style.topCornersOnly = true;
                // The padding scales with the window and is rounded, since QMargins takes whole
                // pixels: a scaled 21.6 becomes 22, where a bare cast would give 21.
                const int pad = int(std::round(Responsive::forWidth(windowWidth).space(ui::space::Px20)));
                style.padding = QMargins(pad, pad, pad, pad);
                return new CycleSheetCard(list, style);
            }
            DesktopDialogOptions options;
            options.icon = cyclehome::glyph::Archive;
            options.accent = cyclehome::Purple;
            options.title = QStringLiteral("Ciclos arquivados");
            options.subtitle = CycleArchivedSheet::capacityLine();
            options.body = list;
            options.maxWidth = kArchiveDialogWidth;
            return new DesktopDialog(std::move(options));
        };
    const QVariant answer = co_await presentPlanningSheet(screen, std::move(builder), std::move(presentation));
    // An answer that holds no map, as when the list is closed without a choice, converts to an
    // empty map; action is then an empty string and the flow ends below.
    const QVariantMap request = answer.toMap();
    const QString action = request.value(QStringLiteral("action")).toString();
    const QString groupId = request.value(QStringLiteral("groupId")).toString();
    if (action.isEmpty() || !archiveScreenShown(screen) || !controller)
        co_return;
    // Searches the snapshot the list was built from, not the controller's present groups, so the
    // id still resolves if the controller reloaded meanwhile. The first match ends the coroutine.
    for (const StudyCycleGroup &g : archived) {
        if (g.id != groupId)
            continue;
        if (action == QLatin1String(kArchiveRestore))
            co_await restoreGroup(screen, controller, g);
        else if (action == QLatin1String(kArchiveDelete))
            co_await deleteGroup(screen, controller, g);
        co_return;
    }
}

// Takes the group by value so that the coroutine frame owns it: its label is still read after the
// wait, when the caller's list may no longer exist.
QCoro::Task<> CycleArchiveFlow::restoreGroup(QWidget *screenWidget, StudyCycleController *controllerObject, StudyCycleGroup group)
{
    QPointer<QWidget> screen(screenWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!screen || !controller)
        co_return;
    // The change is requested before the screen is checked again, so leaving the screen during the
    // wait drops the toast but not the request.
    const bool ok = co_await controller->setGroupActive(group.id, true);
    if (!archiveScreenShown(screen))
        co_return;
    // The controller may have gone during the wait even though the screen is still shown, so it is
    // tested again before its lastError is read; without one, the fixed text is used.
    if (ok)
        AppMessage::success(screen, group.label + QStringLiteral(" reativado."));
    else
        AppMessage::error(screen, controller && controller->lastError() ? *controller->lastError() : QStringLiteral("Não foi possível reativar."));
}

QCoro::Task<> CycleArchiveFlow::deleteGroup(QWidget *screenWidget, StudyCycleController *controllerObject, StudyCycleGroup group)
{
    QPointer<QWidget> screen(screenWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!screen || !controller)
        co_return;
    CustomDialogOptions options;
    options.subtitle = QStringLiteral("Matérias, conteúdos e o tempo investido neste ciclo somem de vez. O histórico de semanas fechadas é preservado.");
    options.iconColor = QColor(cyclehome::Red);
    // Cancel returns false and the delete button below returns true; those are the values that
    // confirmed carries.
    options.secondaryAction = DialogAction{QStringLiteral("Cancelar"), 0, DialogAction::returning(false)};
    DialogAction remove{QStringLiteral("Excluir"), cyclehome::glyph::Trash, DialogAction::returning(true), true};
    QString title = QStringLiteral("Excluir \"") + group.label + QStringLiteral("\"?");
    const std::optional<bool> confirmed =
        co_await CustomDialog::show<bool>(screen, cyclehome::glyph::Trash, std::move(remove), std::move(title), std::move(options));
    // An empty optional counts as a refusal, so deletion needs an explicit true. The screen must
    // also still be shown: if it was left while the dialog was open, nothing is deleted.
    if (!confirmed.value_or(false) || !archiveScreenShown(screen) || !controller)
        co_return;
    const bool ok = co_await controller->deleteGroup(group.id);
    if (!archiveScreenShown(screen))
        co_return;
    // From here on the controller is not used again, so it needs no new test after the wait; a
    // failure is told with a fixed text.
    if (ok)
        AppMessage::success(screen, QStringLiteral("Ciclo excluído."));
    else
        AppMessage::error(screen, QStringLiteral("Não foi possível excluir."));
}

} // namespace kelvra

#include "moc_cycle_archive_flow.cpp"
