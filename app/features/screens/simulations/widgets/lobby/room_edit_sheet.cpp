/*
 * Shows a form for a room's settings and saves the changes, inside a dialog on desktop and a
 * bottom sheet elsewhere. The static show picks the form and waits until it closes. Input flows
 * from the controls' callbacks into RoomEditController, and its changed signal runs refresh, which
 * writes values, limits and the busy state back to the controls. save awaits the controller and
 * then closes the sheet or reports the failure.
 */
#include "features/screens/simulations/widgets/lobby/room_edit_sheet.h"

#include "core/widgets/app_message.h"
#include "core/widgets/custom_dialog_button.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/controllers/room_edit_controller.h"
#include "features/screens/simulations/widgets/config/config_duration_picker.h"
#include "features/screens/simulations/widgets/config/config_room_style_section.h"
#include "features/screens/simulations/widgets/config/config_text.h"
#include "features/screens/simulations/widgets/config/config_text_field.h"
#include "features/screens/simulations/widgets/lobby/room_edit_save_button.h"
#include "features/screens/simulations/widgets/lobby/room_edit_stepper.h"
#include "features/screens/simulations/widgets/lobby/room_edit_switch.h"
#include "platform/async/async.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tokens.h"

#include <QGuiApplication>
#include <QInputMethod>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kGlyphEdit = 0xE172; // square-pen
constexpr qreal kEditLabelText = 11.5;
constexpr qreal kEditLabelSpacing = 0.8;
constexpr qreal kEditHeading = 20;
constexpr qreal kEditNote = 13;
constexpr int kEditLabelAbove = ui::space::Px16;
constexpr int kEditLabelBelow = ui::space::Px8;
constexpr int kEditSheetMargin = ui::space::Px16;
constexpr int kEditTitleMax = 100;
const QString kEditTitle = QStringLiteral("Editar sala");
const QString kEditSubtitle = QStringLiteral("Muda para todo mundo que já entrou.");
const QString kEditSaved = QStringLiteral("Sala atualizada. Todo mundo já vê.");
} // namespace

// The room is taken by value because a coroutine can outlive the caller's object once it suspends.
QCoro::Task<> RoomEditSheet::show(QWidget *context, SimulationRoom room, qint64 listedMembers)
{
    if (!context)
        co_return;
    if (DesktopDialog::applies(context)) {
        // The builder captures copies, so it does not depend on this function's variables when the
        // dialog calls it.
        std::function<QWidget *()> builder = [room, listedMembers]() -> QWidget * {
            auto *sheet = new RoomEditSheet(room, listedMembers, true);
            DesktopDialogOptions options;
            options.icon = kGlyphEdit;
            options.accent = ui::color::Accent.color();
            options.title = kEditTitle;
            options.subtitle = kEditSubtitle;
            options.body = sheet;
            // The dialog shows these two in its footer while the sheet keeps its pointers to them,
            // so refresh can still set the busy state.
            options.actions = {sheet->cancelButton(), sheet->saveButton()};
            options.maxWidth = kDialogMaxWidth;
            return new DesktopDialog(options);
        };
        (void)co_await DesktopDialog::show(context, std::move(builder), true);
        co_return;
    }
    ui::SheetOptions options;
    options.dismissible = true;
    options.draggable = true;
    options.maxHeightFraction = kSheetMaxHeight;
    options.barrierLabel = kEditTitle;
    ui::SheetRoute *route = ui::SheetRoute::show(context, new RoomEditSheet(std::move(room), listedMembers, false), options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> result = route->result();
    (void)co_await std::move(result);
}

// The controller is made in the initialiser list because buildForm reads its values in the body.
// As a child of the sheet it is deleted with it.
RoomEditSheet::RoomEditSheet(SimulationRoom room, qint64 listedMembers, bool desktop, QWidget *parent)
    : QWidget(parent), m_desktop(desktop), m_controller(new RoomEditController(std::move(room), listedMembers, this))
{
    setObjectName(QStringLiteral("RoomEditSheet"));
    // Starts without a parent: the dialog's footer or the inner column below takes it over,
    // depending on the form.
    m_save = new RoomEditSaveButton;
    // save is a coroutine and a tap cannot wait for it, so it is started and left to finish by
    // itself.
    m_save->onTap = [this] { fireAndForget(save(), "room edit save"); };
    QWidget *form = buildForm();
    auto *column = new QVBoxLayout(this);
    if (desktop) {
        auto *cancel = new CustomDialogButton(QStringLiteral("Cancelar"), 0, false, false);
        cancel->onPressed = [this] { closeSheet(); };
        m_cancel = cancel;
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(form);
    } else {
        setAttribute(Qt::WA_StyledBackground, false);
        m_inner = new QWidget;
        auto *inner = new QVBoxLayout(m_inner);
        inner->setContentsMargins(kEditSheetMargin, kEditSheetMargin, kEditSheetMargin, kEditSheetMargin);
        inner->setSpacing(0);
        inner->addWidget(configLabel(kEditTitle, kEditHeading, ui::color::TextPrimary, ui::FontWeight::Bold));
        inner->addSpacing(ui::space::GapTight);
        inner->addWidget(configLabel(kEditSubtitle, kEditNote, ui::color::TextMuted));
        inner->addWidget(form);
        inner->addSpacing(ui::space::GapLarge);
        inner->addWidget(m_save);
        m_scroll = new QScrollArea;
        m_scroll->setFrameShape(QFrame::NoFrame);
        // The content follows the viewport's width, so scrolling is needed in the vertical
        // direction alone.
        m_scroll->setWidgetResizable(true);
        m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // A thin bar in the sheet's own colours instead of the platform's.
        m_scroll->verticalScrollBar()->setStyleSheet(
            QStringLiteral("QScrollBar:vertical{background:transparent;width:6px;margin:2px;}"
                           "QScrollBar::handle:vertical{background:%1;border-radius:2px;min-height:24px;}"
                           "QScrollBar::add-line,QScrollBar::sub-line{height:0;}"
                           "QScrollBar::add-page,QScrollBar::sub-page{background:transparent;}")
                .arg(ui::color::Outline.color().name()));
        m_scroll->setWidget(m_inner);
        // QScrollArea::setWidget turns on background filling for its widget, so this must come
        // after it. A filled viewport or content would cover the rounded shape that paintEvent
        // draws.
        m_scroll->viewport()->setAutoFillBackground(false);
        m_inner->setAutoFillBackground(false);
        column->setContentsMargins(0, 0, 0, 0);
        column->addWidget(m_scroll);
        QInputMethod *input = QGuiApplication::inputMethod();
        // The sheet is the connection's context, so Qt drops the connection when the sheet is
        // destroyed, though the input method lives on.
        connect(input, &QInputMethod::keyboardRectangleChanged, this,
                [this, input] { setKeyboardInset(int(std::ceil(input->keyboardRectangle().height()))); });
        // The keyboard may be open already, in which case no signal comes for it. Rounding up,
        // 300.2 to 301, keeps the last row of pixels from being covered.
        setKeyboardInset(int(std::ceil(input->keyboardRectangle().height())));
    }
    connect(m_controller, &RoomEditController::changed, this, &RoomEditSheet::refresh);
    // The first run fills the controls; buildForm gives a starting value to the title alone.
    refresh();
}

RoomEditSheet::~RoomEditSheet()
{
    // A dialog-form sheet that never reached its dialog still owns its footer buttons.
    if (m_save && !m_save->parent())
        delete m_save;
    if (m_cancel && !m_cancel->parent())
        delete m_cancel;
}

void RoomEditSheet::addLabel(QVBoxLayout *column, const QString &text)
{
    column->addSpacing(kEditLabelAbove);
    auto *label = configLabel(text, kEditLabelText, ui::color::TextBody, ui::FontWeight::Bold);
    // Starts from the label's own font so the size and weight set by configLabel survive the
    // change of spacing.
    QFont font = label->font();
    font.setLetterSpacing(QFont::AbsoluteSpacing, kEditLabelSpacing);
    label->setFont(font);
    column->addWidget(label);
    column->addSpacing(kEditLabelBelow);
    m_labels.append(label);
}

// The room's fields decide once, here, which controls exist. A control that does not apply stays
// null, and refresh tests for that. Labels are added in the order that sectionLabels later
// reports.
QWidget *RoomEditSheet::buildForm()
{
    const RoomEditValues &v = m_controller->values();
    const RoomEditFields fields = v.fields();
    m_formHost = new QWidget;
    auto *column = new QVBoxLayout(m_formHost);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    addLabel(column, QStringLiteral("NOME DA SALA"));
    m_title = new ConfigTextField({.maxChars = kEditTitleMax, .multiLine = false, .counter = false});
    // Filled before onChanged is set, so the starting text does not reach the controller as an
    // edit.
    m_title->fill(v.title);
    // Recorded, not edited: the field already shows what was typed.
    m_title->onChanged = [this](const QString &text) { m_controller->record([&](RoomEditValues &e) { e.title = text; }); };
    column->addWidget(m_title);

    if (fields.count) {
        addLabel(column, QStringLiteral("QUESTÕES"));
        m_count = new RoomEditStepper;
        m_count->onChanged = [this](qint64 n) { m_controller->edit([n](RoomEditValues &e) { e.setCount(n); }); };
        column->addWidget(m_count);
    }
    if (fields.time) {
        addLabel(column, QStringLiteral("TEMPO"));
        m_duration = new ConfigDurationPicker;
        m_duration->onChanged = [this](qint64 s) { m_controller->edit([s](RoomEditValues &e) { e.duration = s; }); };
        column->addWidget(m_duration);
    }
    if (fields.order) {
        column->addSpacing(ui::space::GapSmall);
        m_order = new RoomEditSwitch(QStringLiteral("Da mais fácil para a mais difícil"));
        m_order->onToggled = [this](bool on) { m_controller->edit([on](RoomEditValues &e) { e.progressive = on; }); };
        column->addWidget(m_order);
    }
    // Progress and style come with any group room, while places and shuffling also need their own
    // flags.
    if (fields.group) {
        if (fields.members) {
            addLabel(column, QStringLiteral("VAGAS"));
            m_members = new RoomEditStepper;
            m_members->onChanged = [this](qint64 n) { m_controller->edit([n](RoomEditValues &e) { e.members = n; }); };
            column->addWidget(m_members);
        }
        column->addSpacing(ui::space::GapSmall);
        m_progress = new RoomEditSwitch(QStringLiteral("Mostrar o progresso de cada um"));
        m_progress->onToggled = [this](bool on) { m_controller->edit([on](RoomEditValues &e) { e.showProgress = on; }); };
        column->addWidget(m_progress);
        if (fields.shuffle) {
            m_shuffle = new RoomEditSwitch(QStringLiteral("Embaralhar as alternativas"));
            m_shuffle->onToggled = [this](bool on) { m_controller->edit([on](RoomEditValues &e) { e.shuffle = on; }); };
            column->addWidget(m_shuffle);
        }
        addLabel(column, QStringLiteral("SALA COM A SUA CARA"));
        m_style = new ConfigRoomStyleSection;
        m_style->onColorChanged = [this](std::optional<QString> key) {
            // The key is captured by reference, which relies on edit running the function before
            // it returns.
            m_controller->edit([&key](RoomEditValues &e) { e.color = key; });
        };
        m_style->onIconChanged = [this](std::optional<QString> key) {
            m_controller->edit([&key](RoomEditValues &e) { e.icon = key; });
        };
        // The note field holds its own text: recording it needs no redraw.
        m_style->onMessageChanged = [this](const QString &text) {
            m_controller->record([&text](RoomEditValues &e) { e.message = text; });
        };
        column->addWidget(m_style);
    }
    return m_formHost;
}

// The title field is left out, so a refresh while typing does not touch its text or cursor. Limits
// are asked for again at each run, since one setting can change the range of another.
void RoomEditSheet::refresh()
{
    const RoomEditValues &v = m_controller->values();
    if (m_count)
        m_count->setValues({v.count, v.minCount(), v.maxCount(), QStringLiteral("questão"), QStringLiteral("questões")});
    if (m_duration)
        m_duration->setValues({.current = v.duration,
                               .presets = v.presets(),
                               .minimum = v.minDuration(),
                               .maximum = v.maxDuration(),
                               .customAllowed = v.customDuration(),
                               .suggested = std::nullopt});
    if (m_order)
        m_order->setChecked(v.progressive);
    if (m_members)
        m_members->setValues({v.members, v.minMembers(), v.maxMembers(), QStringLiteral("pessoa"), QStringLiteral("pessoas")});
    if (m_progress)
        m_progress->setChecked(v.showProgress);
    if (m_shuffle)
        m_shuffle->setChecked(v.shuffle);
    if (m_style)
        m_style->setValues({v.color, v.icon, v.message});
    m_save->setBusy(m_controller->saving());
}

QStringList RoomEditSheet::sectionLabels() const
{
    QStringList out;
    for (const QLabel *label : m_labels)
        out << label->text();
    return out;
}

// The sheet can be closed and destroyed while the reply is pending. After the await, self must be
// tested before a member is touched.
QCoro::Task<> RoomEditSheet::save()
{
    QPointer<RoomEditSheet> self(this);
    // Taken before the await, while the sheet is sure to be in its window; the success message
    // needs it once the sheet is closing.
    QPointer<QWidget> window(this->window());
    const std::optional<RoomEditSaveOutcome> outcome = co_await m_controller->save();
    // Closed before the reply came (or a save already running): nothing more to do.
    if (!self || !outcome)
        co_return;
    switch (outcome->kind) {
    // Nothing was changed, so the sheet closes without a message.
    case RoomEditSaveOutcome::Kind::nothingToSend:
        closeSheet();
        break;
    case RoomEditSaveOutcome::Kind::saved:
        closeSheet();
        // Shown on the window, because a message tied to the sheet could go away with it. The
        // window may be gone too, hence the test.
        if (window)
            AppMessage::success(window, kEditSaved);
        break;
    case RoomEditSaveOutcome::Kind::failed:
        // The sheet stays open, so the entries are kept and the host can try again.
        AppMessage::error(this, outcome->message);
        break;
    }
}

// Does nothing while the sheet is not inside a route.
void RoomEditSheet::closeSheet()
{
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->close();
}

// Lifts the content above the on-screen keyboard by giving the column a bottom margin of the same
// height. The early return avoids a new layout when the keyboard reports a change that leaves its
// height as it was.
void RoomEditSheet::setKeyboardInset(int inset)
{
    if (inset == m_keyboard)
        return;
    m_keyboard = inset;
    if (auto *column = qobject_cast<QVBoxLayout *>(layout()))
        column->setContentsMargins(0, 0, 0, inset);
    // heightForWidth and minimumSizeHint both include the inset, so the geometry is announced as
    // changed before the route is updated.
    updateGeometry();
    if (ui::ModalRoute *route = ui::ModalRoute::of(this))
        route->update();
}

// Measures the content inside the scroll area, because the scroll area's own hint does not stand
// for the full height of a long form. Content of 500 with a keyboard of 300 asks for 800. The
// desktop form has no scroll area here and uses the default.
int RoomEditSheet::heightForWidth(int width) const
{
    if (m_desktop || !m_inner)
        return QWidget::heightForWidth(width);
    const int inner = m_inner->hasHeightForWidth() ? m_inner->heightForWidth(width) : m_inner->sizeHint().height();
    return inner + m_keyboard;
}

QSize RoomEditSheet::minimumSizeHint() const
{
    if (m_desktop)
        return QWidget::minimumSizeHint();
    // Kept small on purpose of scrolling: the sheet may become much shorter than its form, and the
    // scroll area takes up the difference. The keyboard's height is added because that part shows
    // no content.
    return {0, kEditSheetMargin * 2 + m_keyboard};
}

void RoomEditSheet::paintEvent(QPaintEvent *)
{
    // The dialog around the desktop form supplies the background.
    if (m_desktop)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    const qreal r = ui::radius::Sheet;
    QPainterPath path;
    path.moveTo(box.left(), box.bottom());
    path.lineTo(box.left(), box.top() + r);
    // The corner is the control point of the curve, which rounds the two top corners. The bottom
    // ones stay square, so the sheet sits flush on the lower edge.
    path.quadTo(box.topLeft(), QPointF(box.left() + r, box.top()));
    path.lineTo(box.right() - r, box.top());
    path.quadTo(box.topRight(), QPointF(box.right(), box.top() + r));
    path.lineTo(box.bottomRight());
    path.closeSubpath();
    p.fillPath(path, ui::color::PageBackground.color());
}

} // namespace kelvra

#include "moc_room_edit_sheet.cpp"
