/*
 * Lets the user ask for a fixed weekly study time for one subject and answers it in minutes. The
 * arithmetic derives the limits from the block length and the weekly pool, the slider turns
 * pointer and key input into values between them, and the sheet holds the current minutes in
 * m_minutes and shows them. A user's move runs from the slider through onChanged to moveSlider()
 * and back through refresh(), which sets the slider silently. show() presents the sheet and waits;
 * confirming closes it with an int, and any other result counts as no answer.
 */
#include "features/screens/study_cycle/widgets/weekly_lock_sheet.h"

#include "core/utils/responsive.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/planning/planning_main_button.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/utils/cycle_minutes_text.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "features/screens/study_cycle/widgets/home/cycle_section_title.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/text_block_view.h"

#include <QAccessible>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kLockSheetGlyph = 0xE10B; // lock
constexpr ui::Rgba kLockGold{0xFFECC855};
// Floor and ceiling bound the smallest lock on offer, not the lock itself. The headroom keeps the
// slider's range usable when the pool is barely larger than that minimum.
constexpr int kLockMinFloor = 15;
constexpr int kLockMinCeiling = 100;
constexpr int kLockMaxHeadroom = 45;
constexpr int kLockMaxDivisions = 200;
constexpr qreal kLockTrackHeight = 4;
constexpr qreal kLockThumbRadius = 9;
constexpr qreal kLockSliderHeight = 48;
constexpr qreal kLockLabelGap = 8;
constexpr int kLockSheetInset = 12;

} // namespace

// ---- arithmetic ----

int WeeklyLockMath::minLock(int blockMinutes)
{
    return std::clamp(int(std::ceil(blockMinutes / 2.0)), kLockMinFloor, kLockMinCeiling);
}

// Starts from the subject's present weekly target, to the nearest minute: 5400 seconds give 90. A
// subject without a target starts at minLock.
double WeeklyLockMath::initialMinutes(int targetSecondsWeek, int minLock)
{
    return double(std::clamp<qint64>(std::llround(targetSecondsWeek / 60.0), minLock, kMaxLock));
}

// The slider's right end is the pool, but at least 45 minutes above minLock: a pool of 60 with a
// minLock of 25 gives 70. std::clamp needs its lower bound not above the upper one, so kMaxLock
// must stay at least 145, the highest minLock plus the headroom.
int WeeklyLockMath::maximum(int poolMinutes, int minLock)
{
    return poolMinutes > 0 ? std::clamp(poolMinutes, minLock + kLockMaxHeadroom, kMaxLock) : kNoPoolMaximum;
}

// One stop per kStep, rounded when the range is not a multiple of it. The lower bound of 1 keeps
// the slider from dividing by zero; above 200 stops the spacing grows beyond kStep instead.
int WeeklyLockMath::divisions(int maximum, int minLock)
{
    return std::clamp(int(std::llround((maximum - minLock) / double(kStep))), 1, kLockMaxDivisions);
}

// Limits the thumb alone. Minutes beyond the slider's right end stay as they are in the sheet, so
// a large target is still shown in full while the thumb rests at the end.
double WeeklyLockMath::position(double minutes, int minLock, int maximum)
{
    return std::clamp(minutes, double(minLock), double(maximum));
}

QString WeeklyLockMath::shown(double minutes)
{
    return formatCycleMinutes(std::llround(minutes));
}

// Rounds to kStep first and clamps afterwards, so a value rounded below minLock comes back up to
// it even where minLock is no multiple of kStep. The upper limit is kMaxLock, not the slider's
// maximum, so a larger starting target is not cut down to the slider's range.
int WeeklyLockMath::chosen(double minutes, int minLock)
{
    return int(std::clamp<qint64>(std::llround(minutes / kStep) * kStep, minLock, kMaxLock));
}

// ---- the slider ----

WeeklyLockSlider::WeeklyLockSlider(double minimum, double maximum, int divisions, QWidget *parent)
    : QWidget(parent), m_min(minimum), m_max(std::max(maximum, minimum)), m_divisions(std::max(1, divisions)), m_value(minimum)
{
    ui::setAccessibleRole(this, QAccessible::Slider);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setFixedHeight(int(kLockSliderHeight));
}

// Does not call onChanged and does not snap to a stop. The silence matters because the sheet calls
// this from its own onChanged handler, which would otherwise call itself again.
void WeeklyLockSlider::setPosition(double value)
{
    m_value = std::clamp(value, m_min, m_max);
    update();
}

// The text goes to the accessible description in either case; shownWhileHeld decides just whether
// the bubble is drawn.
void WeeklyLockSlider::setValueLabel(QString label, bool shownWhileHeld)
{
    m_label = std::move(label);
    m_labelWhileHeld = shownWhileHeld;
    setAccessibleDescription(m_label);
    update();
}

// The track is inset by the thumb's radius at both sides so that the thumb is not cut off at the
// ends, and lies low to leave room for the bubble: at a height of 48 its centre is at 35. The
// minimum width of 1 protects the division in valueAt().
QRectF WeeklyLockSlider::track() const
{
    const qreal y = height() - kLockThumbRadius - 4;
    return QRectF(kLockThumbRadius, y - kLockTrackHeight / 2, std::max<qreal>(1, width() - 2 * kLockThumbRadius), kLockTrackHeight);
}

// Snaps to the nearest stop. With a range of 25 to 70 and 9 divisions, the middle of the track is
// 4.5 stops, rounded to 5, which gives 50.
double WeeklyLockSlider::valueAt(qreal x) const
{
    const QRectF t = track();
    const double fraction = std::clamp((x - t.left()) / t.width(), 0.0, 1.0);
    const double step = std::round(fraction * m_divisions) / m_divisions;
    return m_min + step * (m_max - m_min);
}

void WeeklyLockSlider::moveTo(double value)
{
    value = std::clamp(value, m_min, m_max);
    if (value == m_value)
        return;
    // Stored before the callback runs, since the handler may call setPosition() and read back the
    // new state.
    m_value = value;
    update();
    if (onChanged)
        onChanged(value);
}

QSize WeeklyLockSlider::sizeHint() const
{
    return QSize(240, int(kLockSliderHeight));
}

void WeeklyLockSlider::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    m_held = true;
    moveTo(valueAt(event->position().x()));
    // moveTo() returns without a repaint when the value is unchanged, yet the bubble has to appear
    // on the press.
    update();
}

void WeeklyLockSlider::mouseMoveEvent(QMouseEvent *event)
{
    if (m_held)
        moveTo(valueAt(event->position().x()));
}

void WeeklyLockSlider::mouseReleaseEvent(QMouseEvent *)
{
    m_held = false;
    update();
}

void WeeklyLockSlider::keyPressEvent(QKeyEvent *event)
{
    // Steps from the current value rather than from the nearest stop, so a starting value between
    // two stops keeps its offset until a limit or the pointer moves it.
    const double step = (m_max - m_min) / m_divisions;
    if (event->key() == Qt::Key_Right || event->key() == Qt::Key_Up)
        moveTo(m_value + step);
    else if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Down)
        moveTo(m_value - step);
    else
        QWidget::keyPressEvent(event);
}

//   [1h30]        value label over the thumb while held
//  ━━━━━━━━●─────────
void WeeklyLockSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF t = track();
    const double fraction = m_max > m_min ? (m_value - m_min) / (m_max - m_min) : 0.0;
    const qreal x = t.left() + t.width() * fraction;
    const QColor gold = kLockGold.color();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(cyclehome::BarTrack));
    p.drawRoundedRect(t, t.height() / 2, t.height() / 2);
    p.setBrush(gold);
    p.drawRoundedRect(QRectF(t.left(), t.top(), x - t.left(), t.height()), t.height() / 2, t.height() / 2);
    p.drawEllipse(QPointF(x, t.center().y()), kLockThumbRadius, kLockThumbRadius);
    if (m_labelWhileHeld && m_held && !m_label.isEmpty()) {
        QFont font = cyclehome::font(Responsive(this), 12, ui::FontWeight::Bold);
        p.setFont(font);
        const QFontMetricsF fm(font);
        const qreal w = fm.horizontalAdvance(m_label) + 16;
        const qreal h = fm.height() + 6;
        // Centred over the thumb but kept inside the widget; the outer max comes last, so a bubble
        // wider than the widget starts at 0.
        const QRectF bubble(std::max(0.0, std::min(x - w / 2, width() - w)), t.top() - kLockThumbRadius - kLockLabelGap - h, w, h);
        p.setBrush(gold);
        p.drawRoundedRect(bubble, ui::radius::Px4, ui::radius::Px4);
        p.setPen(QColor(cyclehome::ButtonText));
        p.drawText(bubble, Qt::AlignCenter, m_label);
    }
}

// ---- the sheet ----

QString WeeklyLockSheet::title(const StudyCycleSubject &subject)
{
    return QStringLiteral("Travar ") + subject.name;
}

QString WeeklyLockSheet::explanation()
{
    return QStringLiteral("As outras matérias dividem o tempo que sobrar. É um pedido, não uma garantia: se a soma das travas passar "
                          "do seu tempo semanal, todas são reduzidas proporcionalmente.");
}

QString WeeklyLockSheet::minimumNote(int minLock)
{
    return QStringLiteral("Mínimo de ") + formatCycleMinutes(minLock)
        + QStringLiteral(", abaixo disso a trava não garante nem meio bloco de estudo por semana.");
}

// The minutes are read from m_subject because the parameter has already been moved from. Members
// are initialised in declaration order, so m_subject and m_minLock must be declared before
// m_minutes.
WeeklyLockSheet::WeeklyLockSheet(int blockMinutes, int poolMinutes, StudyCycleSubject subject, bool desktop, int windowWidth,
                                 QWidget *parent)
    : QWidget(parent), m_subject(std::move(subject)), m_poolMinutes(poolMinutes), m_desktop(desktop),
      m_minLock(WeeklyLockMath::minLock(blockMinutes)),
      m_minutes(WeeklyLockMath::initialMinutes(m_subject.targetSecondsWeek, m_minLock))
{
    setObjectName(QStringLiteral("WeeklyLockSheet"));
    const Responsive r = Responsive::forWidth(windowWidth);
    const QColor gold = kLockGold.color();

    // Both buttons start without a parent: the phone footer's layout adopts them below, while
    // build() passes them to the dialog.
    m_lock = new PlanningMainButton(QStringLiteral("Travar"), kLockSheetGlyph);
    m_lock->setAccent(gold);
    m_lock->onPressed = [this] { confirm(); };
    if (m_desktop) {
        m_cancel = CycleButton::text(r, QStringLiteral("Cancelar"), cyclehome::Grey, [this] { closePlanningSheet(this); });
    } else {
        auto *cancel = new PlanningMainButton(QStringLiteral("Cancelar"), 0);
        cancel->setOutlined(true);
        cancel->onPressed = [this] { closePlanningSheet(this); };
        m_cancel = cancel;
    }

    m_slider = new WeeklyLockSlider(m_minLock, maximum(), divisions());
    m_slider->onChanged = [this](double v) { moveSlider(v); };

    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px12);
    auto *valueRow = new QHBoxLayout;
    valueRow->setSpacing(ui::space::Px8);
    m_value = cycleText(r, shownValue(), 30, ui::FontWeight::ExtraBold, gold, 1);
    if (m_desktop) {
        valueRow->addWidget(m_value, 0, Qt::AlignBaseline);
        valueRow->addWidget(cycleText(r, QStringLiteral("por semana"), 14, ui::FontWeight::Regular, cyclehome::Grey, 1), 0,
                            Qt::AlignBaseline);
        valueRow->addStretch(1);
    } else {
        valueRow->addStretch(1);
        valueRow->addWidget(m_value);
        valueRow->addStretch(1);
    }
    column->addLayout(valueRow);
    column->addWidget(m_slider);
    column->addWidget(cycleText(r, minimumNote(m_minLock), 12, ui::FontWeight::Regular, cyclehome::GreyDim, 0));

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The dialog form holds the body alone, as build() gives title, explanation and buttons to the
    // DesktopDialog around it.
    if (m_desktop) {
        m_lock->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        m_cancel->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        outer->addWidget(body);
    } else {
        auto *header = new QWidget;
        auto *headerColumn = new QVBoxLayout(header);
        headerColumn->setContentsMargins(0, 0, 0, 0);
        headerColumn->setSpacing(ui::space::Px6);
        headerColumn->addWidget(cycleText(r, title(m_subject), 18, ui::FontWeight::Bold, cyclehome::White, 2));
        headerColumn->addWidget(cycleText(r, explanation(), 12.5, ui::FontWeight::Regular, cyclehome::Grey, 0));
        auto *footer = new QWidget;
        auto *buttons = new QHBoxLayout(footer);
        buttons->setContentsMargins(0, 0, 0, 0);
        buttons->setSpacing(ui::space::Gap);
        buttons->addWidget(m_cancel, 1);
        buttons->addWidget(m_lock, 1);
        auto *frame = new PlanningSheetFrame(header, body, footer, {.grabBar = true, .padding = 20, .margin = 0, .allCorners = false});
        outer->addWidget(frame);
    }
    // The slider was created at its minimum; this moves the thumb to the starting minutes.
    refresh();
}

WeeklyLockSheet::~WeeklyLockSheet()
{
    // The dialog form hands both buttons to its footer; a sheet built alone still owns them.
    if (m_lock && !m_lock->parent())
        delete m_lock;
    if (m_cancel && !m_cancel->parent())
        delete m_cancel;
}

int WeeklyLockSheet::maximum() const
{
    return WeeklyLockMath::maximum(m_poolMinutes, m_minLock);
}

int WeeklyLockSheet::divisions() const
{
    return WeeklyLockMath::divisions(maximum(), m_minLock);
}

double WeeklyLockSheet::position() const
{
    return WeeklyLockMath::position(m_minutes, m_minLock, maximum());
}

QString WeeklyLockSheet::shownValue() const
{
    return WeeklyLockMath::shown(m_minutes);
}

int WeeklyLockSheet::chosen() const
{
    return WeeklyLockMath::chosen(m_minutes, m_minLock);
}

// The one place that changes m_minutes after construction, so confirming without moving the slider
// starts from the subject's own target.
void WeeklyLockSheet::moveSlider(double value)
{
    m_minutes = value;
    refresh();
}

void WeeklyLockSheet::confirm()
{
    // chosen() must stay an int: show() tests for exactly that type and would take another number
    // type for a cancel.
    closePlanningSheet(this, chosen());
}

void WeeklyLockSheet::refresh()
{
    m_slider->setPosition(position());
    m_slider->setValueLabel(shownValue(), m_desktop);
    if (auto *text = qobject_cast<ui::TextBlockView *>(m_value))
        text->setText(shownValue());
}

QWidget *WeeklyLockSheet::build(int blockMinutes, int poolMinutes, const StudyCycleSubject &subject, bool desktop, int windowWidth)
{
    auto *sheet = new WeeklyLockSheet(blockMinutes, poolMinutes, subject, desktop, windowWidth);
    if (!desktop)
        return sheet;
    DesktopDialogOptions options;
    options.icon = kLockSheetGlyph;
    options.accent = kLockGold.color();
    options.title = title(subject);
    options.subtitle = explanation();
    options.body = sheet;
    options.actions = {sheet->cancelButton(), sheet->lockButton()};
    options.maxWidth = kDialogMaxWidth;
    return new DesktopDialog(options);
}

// The subject is taken by value because a reference could dangle once the coroutine is suspended;
// the builder holds its own copy for the same reason.
QCoro::Task<std::optional<int>> WeeklyLockSheet::show(QWidget *context, int blockMinutes, int poolMinutes, StudyCycleSubject subject)
{
    if (!context)
        co_return std::nullopt;
    // Measured here from the context, since the sheet has no parent when its constructor picks the
    // responsive sizes.
    const int windowWidth = context->window() ? context->window()->width() : context->width();
    std::function<QWidget *(bool)> builder = [blockMinutes, poolMinutes, subject, windowWidth](bool asDialog) {
        return build(blockMinutes, poolMinutes, subject, asDialog, windowWidth);
    };
    PlanningPresentation presentation;
    presentation.label = title(subject);
    presentation.framedDialog = true;
    presentation.sheetMaxWidth = kSheetMaxWidth;
    const QVariant result = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    if (result.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return result.toInt();
}

} // namespace kelvra

#include "moc_weekly_lock_sheet.cpp"
