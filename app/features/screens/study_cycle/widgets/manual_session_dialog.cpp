/*
 * Lets the user log study minutes by hand for one topic and passes the resulting credit back to
 * the caller. The slider, the minute chips and the day row each change the dialog's minutes or
 * date, then refresh() pushes that state into the widgets. Saving hands minutes, date and topic to
 * the controller; on success the credit goes into an optional shared with show() before the route
 * closes with true. Both coroutines check after their await that the dialog still exists before
 * touching its members. While a save runs, the saving flag blocks edits.
 */
#include "features/screens/study_cycle/widgets/manual_session_dialog.h"

#include "core/utils/study_day.h"
#include "core/widgets/app_message.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_pickers.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/study_cycle_controller.h"
#include "features/screens/study_cycle/widgets/cycle_flow_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_flow_parts.h"
#include "platform/async/async.h"
#include "platform/async/clock.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/pressable.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr qreal kManualTrack = 4;
// A radius, not a diameter: the circle spans 18 pixels, which fits the 32-pixel slider height. It
// also sets the margin at both ends of the track.
constexpr qreal kManualThumb = 9;
constexpr int kManualSliderHeight = 32;
constexpr qreal kManualDisabled = 0.5;
constexpr int kManualDayRowHeight = 48;
constexpr qreal kManualDayIcon = 18;
constexpr qreal kManualDayText = 14;
constexpr int kManualDialogInset = 24;

// The day row: a dark tile with the calendar, "Quando: " + the day and a chevron.
class ManualDayRow : public ui::Pressable {
public:
    explicit ManualDayRow(QLabel *label)
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        ui::setAccessibleRole(this, QAccessible::Button);
        setFixedHeight(kManualDayRowHeight);
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(ui::space::Px14, 0, ui::space::Px14, 0);
        row->setSpacing(ui::space::Gap);
        row->addWidget(glyph(cycleflow::glyph::CalendarDays, planning::SecondaryText.color()));
        row->addWidget(label, 1);
        row->addWidget(glyph(cycleflow::glyph::ChevronRight, planning::MutedText.color()));
        // Presses must land on the row itself, so the labels let mouse events through. This has to
        // follow the addWidget calls, which make the labels children of the row; run earlier, the
        // loop would miss them.
        for (QWidget *child : findChildren<QWidget *>())
            child->setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        ui::Pressable::changeEvent(event);
        // The disabled look is painted by hand below, so a change of the enabled state needs an
        // explicit repaint.
        if (event->type() == QEvent::EnabledChange)
            update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Dims just the tile drawn here; the labels are child widgets and paint themselves.
        if (!isEnabled())
            p.setOpacity(kManualDisabled);
        p.setPen(QPen(planning::ControlFill.color(), planning::BorderIdle));
        p.setBrush(isHovered() && isEnabled() ? planning::ControlFill.color() : ui::color::PageBackground.color());
        // The pen is centred on the path, so without the half-pixel inset part of the outline
        // would be cut off at the widget's edge.
        p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    }

private:
    static QLabel *glyph(char32_t code, const QColor &color)
    {
        // Built from UCS-4 because an icon's code point may not fit into a single 16-bit QChar.
        auto *icon = new QLabel(QString::fromUcs4(&code, 1));
        icon->setFont(ui::iconFont(kManualDayIcon));
        planning::setLabelColor(icon, color);
        return icon;
    }
};

} // namespace

// ---- the slider ----

ManualMinutesSlider::ManualMinutesSlider(QColor accent, QWidget *parent) : QWidget(parent), m_accent(std::move(accent))
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Slider);
    setAccessibleName(QStringLiteral("Minutos"));
}

// Clamps first, then rounds to the nearest of the equal steps counted from kMin. As an
// illustration, a range of 0 to 100 in 20 divisions has a step of 5, so 37 becomes 35 and 120
// becomes 100.
double ManualMinutesSlider::snap(double value)
{
    const double step = double(kMax - kMin) / kDivisions;
    const double held = std::clamp(value, double(kMin), double(kMax));
    return kMin + std::round((held - kMin) / step) * step;
}

// For values set by the program: it clamps but neither snaps nor calls onChanged. A chip or
// suggested value between two steps therefore keeps its exact place, and refresh() can call this
// from inside onChanged without starting a loop.
void ManualMinutesSlider::setValue(double value)
{
    const double v = std::clamp(value, double(kMin), double(kMax));
    if (v == m_value)
        return;
    m_value = v;
    update();
}

// For user input from mouse and keys. The value is stored before onChanged runs, because the
// callback comes back through refresh() into setValue(), which compares against it.
void ManualMinutesSlider::dragTo(double value)
{
    const double v = snap(value);
    m_value = v;
    update();
    if (onChanged)
        onChanged(v);
}

QSize ManualMinutesSlider::sizeHint() const
{
    return {240, kManualSliderHeight};
}

QRectF ManualMinutesSlider::track() const
{
    // Inset by the thumb radius so the circle stays inside the widget at both ends. At 240 by 32
    // the track starts at x 9, y 14 and is 222 wide; below 18 pixels of width it shrinks to zero
    // instead of going negative.
    return QRectF(kManualThumb, (height() - kManualTrack) / 2, std::max<qreal>(0, width() - 2 * kManualThumb), kManualTrack);
}

double ManualMinutesSlider::valueAt(qreal x) const
{
    const QRectF t = track();
    // The inverse of the mapping in paintEvent. With a 240-wide slider, x 120 gives (120 - 9) /
    // 222 = 0.5, the middle of the range. Positions past either end are held there, and an empty
    // track yields kMin instead of dividing by zero.
    const double f = t.width() > 0 ? std::clamp((x - t.left()) / t.width(), 0.0, 1.0) : 0.0;
    return kMin + f * (kMax - kMin);
}

void ManualMinutesSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && isEnabled())
        dragTo(valueAt(event->position().x()));
}

void ManualMinutesSlider::mouseMoveEvent(QMouseEvent *event)
{
    // Move events report no single button, so the held buttons are tested instead of button().
    if ((event->buttons() & Qt::LeftButton) && isEnabled())
        dragTo(valueAt(event->position().x()));
}

void ManualMinutesSlider::keyPressEvent(QKeyEvent *event)
{
    const double step = double(kMax - kMin) / kDivisions;
    // Going through dragTo() snaps the result, so a key press from an off-step value lands on a
    // step: with a step of 5 from zero, 37 plus 5 is 42 and becomes 40. At the ends the clamp
    // holds the value.
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        dragTo(m_value - step);
    else if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        dragTo(m_value + step);
    else
        QWidget::keyPressEvent(event);
}

void ManualMinutesSlider::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        update();
}

void ManualMinutesSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(kManualDisabled);
    const QRectF t = track();
    const double f = (m_value - kMin) / double(kMax - kMin);
    const qreal x = t.left() + f * t.width();
    p.setPen(Qt::NoPen);
    p.setBrush(planning::ControlFill.color());
    p.drawRoundedRect(t, kManualTrack / 2, kManualTrack / 2);
    p.setBrush(m_accent);
    // The filled part is drawn over the full track and the thumb last, so each covers the one
    // before.
    p.drawRoundedRect(QRectF(t.left(), t.top(), x - t.left(), t.height()), kManualTrack / 2, kManualTrack / 2);
    p.drawEllipse(QPointF(x, t.center().y()), kManualThumb, kManualThumb);
}

// ---- the dialog ----

QString ManualSessionDialog::dateLabel(const QDateTime &date, const QDateTime &now)
{
    // Both moments go through StudyDay::dateOf, so today and yesterday are compared as study days.
    // If today is 10 March, 9 March reads "Ontem" and 8 March reads "08/03".
    const QDate day = StudyDay::dateOf(date);
    if (day == StudyDay::dateOf(now))
        return QStringLiteral("Hoje");
    if (day == StudyDay::dateOf(now).addDays(-1))
        return QStringLiteral("Ontem");
    return day.toString(QStringLiteral("dd/MM"));
}

QCoro::Task<std::optional<StudyCreditResult>> ManualSessionDialog::show(QWidget *context, QColor accent,
                                                                        StudyCycleController *controllerObject, QString topicId,
                                                                        int suggestedMinutes, QString topicName, QString subjectName)
{
    if (!context || !controllerObject)
        co_return std::nullopt;
    // The route's answer carries just a bool, so the credit travels through this shared optional.
    // Shared ownership keeps it readable here after the dialog is gone.
    auto result = std::make_shared<std::optional<StudyCreditResult>>();
    auto *dialog = new ManualSessionDialog(accent, controllerObject, topicId, suggestedMinutes, topicName, subjectName, result);
    ui::DialogOptions options;
    options.barrierLabel = QStringLiteral("Registrar estudo");
    options.insets = QMargins(kManualDialogInset, kManualDialogInset, kManualDialogInset, kManualDialogInset);
    options.maxWidth = kMaxWidth;
    ui::ModalRoute *route = ui::DialogRoute::show(context, dialog, options);
    // Taken before the first suspension: the route deletes itself once it has closed.
    QCoro::Task<QVariant> closed = route->result();
    const QVariant answer = co_await std::move(closed);
    // Anything but a true bool counts as closed without saving. save() fills the optional before
    // it closes with true, so the order there matters.
    if (answer.typeId() != QMetaType::Bool || !answer.toBool())
        co_return std::nullopt;
    const std::optional<StudyCreditResult> credit = *result;
    co_return credit;
}

// The suggested minutes are clamped to the dialog's range and the date starts at the current local
// time. refresh() comes last because it uses the widgets created above it.
ManualSessionDialog::ManualSessionDialog(QColor accent, StudyCycleController *controller, QString topicId, int suggestedMinutes,
                                         QString topicName, QString subjectName,
                                         std::shared_ptr<std::optional<StudyCreditResult>> result, QWidget *parent)
    : QWidget(parent), m_accent(std::move(accent)), m_controller(controller), m_topicId(std::move(topicId)), m_result(std::move(result)),
      m_minutes(std::clamp(suggestedMinutes, kMinMinutes, kMaxMinutes)), m_date(Clock::now().toLocalTime())
{
    setObjectName(QStringLiteral("ManualSessionDialog"));
    setMaximumWidth(kMaxWidth);
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::GapLarge);
    column->addWidget(cycleFlowHeader(cycleflow::glyph::PencilLine, m_accent, QStringLiteral("Registrar estudo"),
                                      subjectName + QStringLiteral(" › ") + topicName));
    m_amount = cycleFlowAmount(m_accent);
    column->addWidget(m_amount);
    m_slider = new ManualMinutesSlider(m_accent);
    m_slider->onChanged = [this](double v) {
        m_minutes = int(std::lround(v));
        refresh();
    };
    column->addWidget(m_slider);

    auto *chips = new QWidget;
    auto *chipRow = new QHBoxLayout(chips);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(ui::space::GapSmall);
    for (int minutes : kChoices) {
        auto *chip = new PlanningChip(QString::number(minutes) + QStringLiteral("min"));
        // Ignoring the text's width and giving each chip the same stretch makes them equally wide.
        chip->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        chip->onPressed = [this, minutes] {
            if (m_saving)
                return;
            m_minutes = minutes;
            refresh();
        };
        // Appended in the order of kChoices; refresh() and chip() rely on matching indexes.
        m_chips.append(chip);
        chipRow->addWidget(chip, 1);
    }
    column->addWidget(chips);

    m_dayLabel = planning::label(QString(), kManualDayText, ui::color::TextPrimary.color(), ui::FontWeight::SemiBold);
    auto *day = new ManualDayRow(m_dayLabel);
    day->onPressed = [this] { fireAndForget(pickDate(), "manual study day"); };
    m_dayRow = day;
    column->addWidget(day);
    column->addWidget(cycleFlowInfoLine(QStringLiteral(
        "Registro manual conta para o ciclo e para sua ofensiva, mas o XP por tempo vem só de sessões do cronômetro.")));

    m_cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
    m_cancel->setOutlined(true);
    m_cancel->onPressed = [this] { closePlanningSheet(this); };
    m_save = new PlanningMainButton(QStringLiteral("Registrar"), cycleflow::glyph::Check, QStringLiteral("Salvando..."));
    m_save->setAccent(m_accent);
    m_save->onPressed = [this] { fireAndForget(save(), "manual study save"); };
    auto *buttons = new QHBoxLayout;
    buttons->setSpacing(ui::space::Gap);
    buttons->addWidget(m_cancel, 1);
    buttons->addWidget(m_save, 2);
    column->addLayout(buttons);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(cycleFlowCard(content, true));
    refresh();
}

QString ManualSessionDialog::amountText() const
{
    return m_amount ? m_amount->text() : QString();
}

QString ManualSessionDialog::dayText() const
{
    return m_dayLabel ? m_dayLabel->text() : QString();
}

PlanningChip *ManualSessionDialog::chip(int minutes) const
{
    for (int i = 0; i < int(kChoices.size()); ++i)
        if (kChoices[size_t(i)] == minutes)
            return m_chips.value(i);
    return nullptr;
}

// The one place where state reaches the widgets, so call it after changing minutes, date or the
// saving flag. It does not trigger onChanged.
void ManualSessionDialog::refresh()
{
    const bool enabled = !m_saving;
    m_amount->setText(QString::number(m_minutes) + QStringLiteral(" min"));
    // Clamped for the slider alone: m_minutes keeps its value, and the amount text and the save
    // use that.
    m_slider->setValue(std::clamp(m_minutes, ManualMinutesSlider::kMin, ManualMinutesSlider::kMax));
    m_slider->setEnabled(enabled);
    for (int i = 0; i < m_chips.size(); ++i) {
        // Compares the minutes, not the last chip pressed, so dragging the slider onto a choice
        // also selects its chip.
        const bool selected = kChoices[size_t(i)] == m_minutes;
        m_chips[i]->setPaint(cycleFlowChipPaint(m_accent, selected));
        m_chips[i]->setSelected(selected);
        m_chips[i]->setEnabled(enabled);
    }
    const QString day = QStringLiteral("Quando: ") + dateLabel(m_date, Clock::now());
    m_dayLabel->setText(day);
    m_dayRow->setAccessibleName(day);
    m_dayRow->setEnabled(enabled);
    m_cancel->setEnabled(enabled);
    m_save->setBusy(m_saving);
}

QCoro::Task<> ManualSessionDialog::pickDate()
{
    // Refuses a second picker while one is open, and any picker during a save.
    if (m_saving || m_picking)
        co_return;
    PlanningLiveness live(this);
    m_picking = true;
    const QDateTime now = Clock::now();
    const QDate today = StudyDay::dateOf(now);
    PlanningDateRequest request{today.addDays(-kDaysBack), today, StudyDay::dateOf(m_date),
                                QStringLiteral("Quando você estudou?")};
    const std::optional<QDate> picked = co_await PickerService::current().pickDate(this, request);
    if (!live.alive())
        co_return;
    // Cleared before the cancel check, or a dismissed picker would block the day row from then on.
    m_picking = false;
    // A save may have started while the picker was open; its date is already taken, so the choice
    // is dropped.
    if (!picked || m_saving)
        co_return;
    // Compares with the same day that bounded the request, even if the day has changed meanwhile.
    // Today keeps the actual time; an earlier day gets a fixed hour counted from its start, where
    // an hour value of 12 would add 43200 seconds.
    if (*picked == today)
        m_date = now;
    else
        m_date = StudyDay::startOf(*picked).addSecs(qint64(kEarlierDayHour) * 3600);
    refresh();
}

QCoro::Task<> ManualSessionDialog::save()
{
    if (m_saving || !m_controller)
        co_return;
    PlanningLiveness live(this);
    // A local guarded pointer lives in the coroutine and turns null if the controller is destroyed
    // during the await.
    QPointer<StudyCycleController> controller = m_controller;
    m_saving = true;
    refresh();
    const QString topicId = m_topicId;
    const int minutes = m_minutes;
    const QDateTime date = m_date;
    const std::optional<StudyCreditResult> credit = co_await controller->markStudied(minutes, date, topicId);
    // The dialog may have been destroyed during the await, so no member may be touched before this
    // check.
    if (!live.alive())
        co_return;
    // On success m_saving stays true, so a second press cannot save again while the dialog closes.
    if (credit) {
        *m_result = credit;
        closePlanningSheet(this, true);
        co_return;
    }
    // On failure the dialog stays open with its minutes and date intact, unlocked for another try.
    m_saving = false;
    refresh();
    const std::optional<QString> error = controller ? controller->lastError() : std::nullopt;
    AppMessage::error(this, error.value_or(QStringLiteral("Não foi possível registrar.")));
}

} // namespace kelvra

#include "moc_manual_session_dialog.cpp"
