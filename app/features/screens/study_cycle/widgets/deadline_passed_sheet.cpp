/*
 * Asks what happens to a group whose exam date has passed and carries out the answer through the
 * cycle controller. build() makes one of two views from the same table of choices, a dialog with a
 * two-column grid or a sheet card with rows, and either one closes with the choice's value string.
 * show() presents that view, turns the answer into a string and branches on it: pick and save a
 * new date and then the stage, clear the date, or deactivate the group. It is a coroutine, so
 * after its waits it tests again whether the calling view and the controller are still there
 * before using them.
 */
#include "features/screens/study_cycle/widgets/deadline_passed_sheet.h"

#include "core/utils/dash_formats.h"
#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_option.h"
#include "core/widgets/planning/planning_pickers.h"
#include "core/widgets/planning/planning_presenter.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/cycle_card_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_sheet_card.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>
#include <array>
#include <functional>
#include <memory>
#include <cmath>

namespace kelvra {

namespace {

constexpr int kDeadlineDialogWidth = 640;
constexpr int kDeadlineSheetMaxWidth = 520;
constexpr int kDeadlineSheetInset = 12;
// Days counted from today for the date picker: the earliest day, the day it opens on and the
// latest day. 1095 is 3 × 365, so it ends one day short of three calendar years when a leap day
// falls in between.
constexpr int kDeadlineFirstOffsetDays = 0;
constexpr int kDeadlineInitialOffsetDays = 90;
constexpr int kDeadlineLastOffsetDays = 1095;
constexpr int kStageNextPhase = 2;
constexpr int kStageAgain = 0;

// One entry of the table behind both views. The pointers refer to string constants, so an entry
// owns nothing; value is what the view closes with and show() compares, while title and subtitle
// hold accented text and must be read as UTF-8.
struct DeadlineChoice {
    const char *value;
    const char *title;
    const char *subtitle;
    char32_t icon;
};

// Built on the first call and shared afterwards. The order here is the order on screen, both down
// the sheet and through the dialog's grid.
const std::array<DeadlineChoice, 4> &deadlineChoices()
{
    static const std::array<DeadlineChoice, 4> choices{{
        {DeadlinePassedSheet::kNextPhase, "Passei pra próxima fase", "Escolher a data da próxima fase", cyclehome::glyph::GraduationCap},
        {DeadlinePassedSheet::kAgain, "Vou de novo", "Escolher a data da próxima prova", cyclehome::glyph::RotateCcw},
        {DeadlinePassedSheet::kNoDate, "Seguir sem data", "O ciclo continua girando pela ementa inteira", cyclehome::glyph::CalendarX},
        {DeadlinePassedSheet::kArchive, "Arquivar o grupo", "Sai do ciclo e libera o tempo para os outros", cyclehome::glyph::Archive},
    }};
    return choices;
}

// A row of the phone sheet: the option's icon in the group colour, its title over its subtitle.
class DeadlineChoiceRow : public ui::Pressable {
public:
    // The row sets no action of its own; build() assigns onPressed, because closing the sheet
    // needs the finished row as its starting point.
    DeadlineChoiceRow(const Responsive &r, const DeadlineChoice &choice, QColor color)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QString::fromUtf8(choice.title));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px8, ui::space::Px12, ui::space::Px8, ui::space::Px12);
        row->setSpacing(ui::space::Px14);
        const qreal size = r.icon(20);
        auto *icon = new ui::IconGlyphView(ui::IconGlyph{choice.icon, size, color});
        icon->setFixedSize(int(std::ceil(size)), int(std::ceil(size)));
        row->addWidget(icon, 0, Qt::AlignVCenter);
        auto *texts = new QVBoxLayout;
        texts->setSpacing(ui::space::Px2);
        texts->addWidget(cycleText(r, QString::fromUtf8(choice.title), 14.5, ui::FontWeight::Bold, cyclehome::White, 2));
        texts->addWidget(cycleText(r, QString::fromUtf8(choice.subtitle), 12.5, ui::FontWeight::Regular, cyclehome::GreyDim, 2));
        row->addLayout(texts, 1);
        // Has to come after addLayout: until the text column joins the row's layout, its labels
        // have no parent and findChildren would miss them. With the children letting the mouse
        // through, hover and press reach the row wherever the pointer is.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!isHovered() && !isPressed())
            return;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 255, 255, isPressed() ? 20 : 10));
        p.drawRoundedRect(QRectF(rect()), ui::radius::Px12, ui::radius::Px12);
    }
};

// An answer that is not a string, such as an invalid variant, becomes an empty string, which
// show() treats as no choice made.
QString deadlineChoiceOf(const QVariant &v)
{
    return v.typeId() == QMetaType::QString ? v.toString() : QString();
}

// The pointer is tested first, so a destroyed view counts as not shown. show() uses this after its
// waits to decide whether to go on or raise a message.
bool deadlineViewShown(const QPointer<QWidget> &context)
{
    return context && context->isVisible();
}

// Prefers the controller's own last error and uses the fallback when there is none or when the
// controller is gone, so it may be called with null.
QString deadlineErrorText(const StudyCycleController *controller, const QString &fallback)
{
    return controller && controller->lastError() ? *controller->lastError() : fallback;
}

} // namespace

QString DeadlinePassedSheet::headline(const std::optional<QDateTime> &examDate)
{
    return examDate ? QStringLiteral("Sua prova foi dia ") + fmtDayMonth(examDate->date()) + QStringLiteral(". E agora?")
                    : QStringLiteral("A data da prova passou. E agora?");
}

QString DeadlinePassedSheet::explanation()
{
    return QStringLiteral("Enquanto você não escolhe, o ciclo segue sem prazo. Duas semanas depois da prova, este grupo passa a "
                          "ganhar menos tempo, para sobrar para os outros. O que você já dominou continua guardado em qualquer caso.");
}

// Returns a view without a parent, for the presenter to place. asDialog picks the form and
// windowWidth sets the scale of texts and icons; the caller passes the width in, so nothing here
// depends on a live context widget.
QWidget *DeadlinePassedSheet::build(const StudyCycleGroup &group, const std::optional<QDateTime> &examDate, bool asDialog,
                                    int windowWidth)
{
    const Responsive r = Responsive::forWidth(windowWidth);
    const QColor color = parseHexColor(group.colorHex).color();
    if (asDialog) {
        auto *body = new QWidget;
        auto *column = new QVBoxLayout(body);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(ui::space::Px16);
        column->addWidget(cycleText(r, explanation(), 13, ui::FontWeight::Regular, cyclehome::Grey, 0));
        auto *grid = new QGridLayout;
        grid->setSpacing(ui::space::Px10);
        grid->setColumnStretch(0, 1);
        grid->setColumnStretch(1, 1);
        int i = 0;
        for (const DeadlineChoice &c : deadlineChoices()) {
            // The tap action must name the option it closes from, but the option exists only after
            // it has taken the config that holds the action. The shared holder bridges that: it is
            // captured empty and filled right after construction. Its QPointer owns nothing and
            // turns null with the option, so a late tap does nothing.
            auto holder = std::make_shared<QPointer<QWidget>>();
            DesktopDialogOptionConfig config{c.icon, color, QString::fromUtf8(c.title), QString::fromUtf8(c.subtitle)};
            config.onTap = [holder, value = QString::fromLatin1(c.value)] {
                if (*holder)
                    DesktopDialog::close(*holder, value);
            };
            auto *option = new DesktopDialogOption(std::move(config));
            option->setAccessibleName(QString::fromUtf8(c.title));
            *holder = option;
            // Fills the grid row by row: entries 0 to 3 land at (0,0), (0,1), (1,0) and (1,1).
            grid->addWidget(option, i / 2, i % 2);
            ++i;
        }
        column->addLayout(grid);
        DesktopDialogOptions options;
        options.icon = cyclehome::glyph::TriangleAlert;
        options.accent = color;
        options.title = headline(examDate);
        options.subtitle = group.label;
        options.body = body;
        options.maxWidth = kDeadlineDialogWidth;
        return new DesktopDialog(std::move(options));
    }
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px12);
    column->addWidget(cycleText(r, headline(examDate), 20, ui::FontWeight::ExtraBold, cyclehome::White, 0));
    column->addWidget(cycleText(r, explanation(), 13, ui::FontWeight::Regular, cyclehome::Grey, 0));
    auto *rows = new QVBoxLayout;
    rows->setSpacing(0);
    for (const DeadlineChoice &c : deadlineChoices()) {
        auto *row = new DeadlineChoiceRow(r, c, color);
        const QString value = QString::fromLatin1(c.value);
        // Capturing the bare row pointer is enough because the action is stored in that same row;
        // the value is captured as its own copy.
        row->onPressed = [row, value] { closePlanningSheet(row, value); };
        rows->addWidget(row);
    }
    column->addLayout(rows);
    CycleSheetCardStyle style;
    style.margin = QMargins(kDeadlineSheetInset, kDeadlineSheetInset, kDeadlineSheetInset, kDeadlineSheetInset);
    auto *card = new CycleSheetCard(content, style);
    // The limit counts the margin on both sides: 520 + 2 × 12 = 544. show() gives the presenter
    // the same sum, so the two must change together.
    card->setMaximumWidth(kDeadlineSheetMaxWidth + 2 * kDeadlineSheetInset);
    return card;
}

// The group is taken by value so that it lives in the coroutine through the waits. The two objects
// are watched through QPointers, since either may be destroyed while a sheet, the picker or a save
// is pending.
QCoro::Task<bool> DeadlinePassedSheet::show(QWidget *contextWidget, StudyCycleController *controllerObject, StudyCycleGroup group)
{
    QPointer<QWidget> context(contextWidget);
    QPointer<StudyCycleController> controller(controllerObject);
    if (!context || !controller)
        co_return false;
    const std::optional<QDateTime> examDate = group.effectiveTargetDate;
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    PlanningPresentation presentation;
    presentation.label = headline(examDate);
    presentation.framedDialog = true;
    presentation.sheetMaxWidth = kDeadlineSheetMaxWidth + 2 * kDeadlineSheetInset;
    // Named before the wait: this toolchain may destroy a capturing temporary twice inside co_await.
    std::function<QWidget *(bool)> builder = [group, examDate, windowWidth](bool asDialog) {
        return build(group, examDate, asDialog, windowWidth);
    };
    const QVariant answer = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    const QString choice = deadlineChoiceOf(answer);
    // Nothing has been changed up to here, so a dismissed sheet, a hidden view or a lost
    // controller simply ends the flow.
    if (choice.isEmpty() || !deadlineViewShown(context) || !controller)
        co_return false;

    // Both answers need a new date and share this path; they differ only in the stage set after
    // the date is saved.
    if (choice == QLatin1String(kAgain) || choice == QLatin1String(kNextPhase)) {
        // Read once, so the three picker bounds count from the same day even if the day changes in
        // between.
        const QDate today = StudyDay::today();
        PlanningDateRequest request{today.addDays(kDeadlineFirstOffsetDays), today.addDays(kDeadlineLastOffsetDays),
                                    today.addDays(kDeadlineInitialOffsetDays)};
        const std::optional<QDate> picked = co_await PickerService::current().pickDate(context, request);
        if (!picked || !deadlineViewShown(context) || !controller)
            co_return false;
        StudyCycleService::GroupChanges changes;
        changes.targetDate = *picked;
        const bool saved = co_await controller->updateGroup(group.id, changes);
        // Starts true because the stage is tried only after the date was saved; when the save
        // fails, the message below depends on saved alone.
        bool staged = true;
        if (saved && controller)
        {
            const int stage = choice == QLatin1String(kNextPhase) ? kStageNextPhase : kStageAgain;
            staged = co_await controller->setGroupStage(group.id, stage);
        }
        // The changes stand even if the view has gone; just the message is dropped.
        if (!deadlineViewShown(context))
            co_return false;
        // The order separates a date that was not saved from one that was saved without its stage,
        // so the user is told which part to repeat.
        if (!saved)
            AppMessage::error(context, deadlineErrorText(controller, QStringLiteral("Não deu para salvar.")));
        else if (!staged)
            AppMessage::error(context, deadlineErrorText(controller, QStringLiteral("A nova data foi salva, mas a fase não mudou. Tente de novo.")));
        else
            AppMessage::success(context, QStringLiteral("Nova data: ") + fmtDayMonth(*picked) + QStringLiteral("."));
        co_return false;
    }
    if (choice == QLatin1String(kNoDate)) {
        StudyCycleService::GroupChanges changes;
        // Removing the date is asked for with its own flag; targetDate stays unset.
        changes.clearTargetDate = true;
        const bool cleared = co_await controller->updateGroup(group.id, changes);
        // Only a failure is announced here; a cleared date ends without a message.
        if (!cleared && deadlineViewShown(context))
            AppMessage::error(context, deadlineErrorText(controller, QStringLiteral("Não deu para salvar.")));
        co_return false;
    }
    if (choice == QLatin1String(kArchive)) {
        const bool archived = co_await controller->setGroupActive(group.id, false);
        if (!archived && deadlineViewShown(context))
            AppMessage::error(context, deadlineErrorText(controller, QStringLiteral("Não deu para arquivar.")));
        // Returned even when the view has gone in the meantime, because the result tells whether
        // the group was archived, not whether anyone saw it.
        co_return archived;
    }
    co_return false;
}

} // namespace kelvra
