/*
 * Shows the sheet that asks how well a block's content was learned, sends the chosen answer to the
 * controller and hands back the result. show() creates a shared result slot, lets the presenter
 * build the sheet and waits for it to close. A tap on an answer row starts answer(), which marks
 * that answer as in flight, awaits submitCheckin and, once accepted, fills the slot before closing
 * with true. refresh() derives the look of the rows and of the later button from m_inFlight alone,
 * so it has to follow each change of that field.
 */
#include "features/screens/study_cycle/widgets/mastery_checkin_sheet.h"

#include "core/utils/audio_helper.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/controllers/study_block_controller.h"
#include "core/models/parse_hex_color.h"
#include "features/screens/study_cycle/widgets/cycle_flow_glyphs.h"
#include "features/screens/study_cycle/widgets/cycle_flow_parts.h"
#include "platform/async/async.h"
#include "platform/ui/accessibility.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kAnswerRowHeight = 56;
constexpr qreal kAnswerEmoji = 22;
constexpr qreal kAnswerLabel = 15;
constexpr qreal kAnswerChevron = 18;
constexpr qreal kAnswerSpinner = 18;
constexpr qreal kAnswerSpinnerStroke = 2;
constexpr qreal kAnswerDimmed = 0.4;
constexpr auto kAnswerSpinTurn = std::chrono::milliseconds(900);
constexpr qreal kCheckinContext = 13;
constexpr qreal kCheckinTitle = 18;
constexpr qreal kCheckinLater = 14;
constexpr int kCheckinLaterHeight = 40;
constexpr int kCheckinTile = 40;
constexpr qreal kCheckinTileIcon = 20;
constexpr ui::Rgba kCheckinRowFill = ui::color::Hairline;

// "Agora não": a grey text button.
class CheckinLaterButton : public ui::Pressable {
public:
    // Created without a parent; the layout it is added to gives it one.
    CheckinLaterButton()
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Agora não"));
        setFixedHeight(kCheckinLaterHeight);
    }

protected:
    void changeEvent(QEvent *event) override
    {
        ui::Pressable::changeEvent(event);
        // paintEvent dims the text by isEnabled(), so a change of that state asks for a repaint.
        if (event->type() == QEvent::EnabledChange)
            update();
    }
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        if (!isEnabled())
            p.setOpacity(kAnswerDimmed);
        p.setFont(ui::font(ui::TextStyle{kCheckinLater, ui::FontWeight::SemiBold}));
        p.setPen(isHovered() ? ui::color::TextPrimary.color() : planning::SecondaryText.color());
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Agora não"));
    }
};

} // namespace

// ---- an answer row ----

CheckinAnswerOption::CheckinAnswerOption(QString emoji, QString label, QWidget *parent)
    : ui::Pressable(parent), m_emoji(std::move(emoji)), m_label(std::move(label))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(m_label);
}

// refresh() calls this on each row, also on rows whose state stays the same; the early return
// keeps a running spinner from being started again from 0.
void CheckinAnswerOption::setState(bool loading, bool dimmed)
{
    if (m_loading == loading && m_dimmed == dimmed)
        return;
    m_loading = loading;
    m_dimmed = dimmed;
    // One full turn, 0 to 360 degrees, takes 900 ms at constant speed and repeats until stop().
    // Each step only requests a repaint; paintEvent reads the angle from m_spin.
    if (loading)
        m_spin.start([this] { update(); }, 0, 360, kAnswerSpinTurn, {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_spin.stop();
    update();
}

// The label's own width plus a fixed 120, since paintEvent also needs room beside it for the pads,
// the emoji and the chevron. The size policy lets the row grow wider but keeps the height at 56.
QSize CheckinAnswerOption::sizeHint() const
{
    return {QFontMetrics(ui::font(ui::TextStyle{kAnswerLabel, ui::FontWeight::SemiBold})).horizontalAdvance(m_label) + 120,
            kAnswerRowHeight};
}

void CheckinAnswerOption::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (m_dimmed)
        p.setOpacity(kAnswerDimmed);
    // The pen is centred on the path, so half a pixel of inset keeps an outline up to 1 wide from
    // being cut at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(planning::ControlOutline.color(), planning::BorderIdle));
    QColor fill = kCheckinRowFill.color();
    // The row stays enabled while an answer is in flight, so the hover highlight has to be ruled
    // out by the two state flags as well.
    if ((isHovered() || isPressed()) && isEnabled() && !m_dimmed && !m_loading)
        fill = fill.lighter(125);
    p.setBrush(fill);
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    const int pad = ui::space::Px16;
    QFont emoji = ui::font(ui::TextStyle{kAnswerEmoji, ui::FontWeight::Regular});
    p.setFont(emoji);
    p.setPen(ui::color::TextPrimary.color());
    // The emoji's slot comes from its font size rather than from measuring the glyph, so the
    // labels of all rows start at the same x.
    const qreal emojiWidth = kAnswerEmoji + ui::space::Px8;
    p.drawText(QRectF(pad, 0, emojiWidth, height()), Qt::AlignVCenter | Qt::AlignLeft, m_emoji);
    p.setFont(ui::font(ui::TextStyle{kAnswerLabel, ui::FontWeight::SemiBold}));
    const qreal textX = pad + emojiWidth + ui::space::Px8;
    p.drawText(QRectF(textX, 0, width() - textX - pad - kAnswerChevron - ui::space::Px8, height()), Qt::AlignVCenter | Qt::AlignLeft,
               m_label);
    // The chevron and the spinner share this square at the right end, so the label keeps its place
    // when one replaces the other.
    const QRectF end(width() - pad - kAnswerChevron, (height() - kAnswerChevron) / 2.0, kAnswerChevron, kAnswerChevron);
    if (m_loading) {
        p.setPen(QPen(planning::DefaultAccent.color(), kAnswerSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // The ring is centred in the square and drawn 1 further in, half of the 2-wide stroke.
        // With both sizes at 18 the inset is 0 + 1, which gives a 16-wide ring whose stroke ends
        // exactly at the square's edge.
        const QRectF ring = end.adjusted((kAnswerChevron - kAnswerSpinner) / 2 + 1, (kAnswerChevron - kAnswerSpinner) / 2 + 1,
                                         -(kAnswerChevron - kAnswerSpinner) / 2 - 1, -(kAnswerChevron - kAnswerSpinner) / 2 - 1);
        // drawArc counts in sixteenths of a degree and runs counter-clockwise, so the negated
        // angle makes the ring turn clockwise: at 90 degrees the start is -1440. The span of 270 *
        // 16 leaves a quarter of the circle open.
        p.drawArc(ring, int(-m_spin.value() * 16), 270 * 16);
    } else {
        const char32_t chevron = cycleflow::glyph::ChevronRight;
        p.setFont(ui::iconFont(kAnswerChevron));
        p.setPen(planning::MutedText.color());
        p.drawText(end, Qt::AlignCenter, QString::fromUcs4(&chevron, 1));
    }
}

// ---- the sheet ----

const std::array<CheckinAnswer, 3> &MasteryCheckinSheet::answers()
{
    // The order here is the order on screen. The wire value is what submitCheckin receives and
    // what answerRow() looks up, and answer() compares it with "yes" for the sound, so changing
    // one touches all three uses.
    static const std::array<CheckinAnswer, 3> list{{
        {"😕", "Ainda não entendi", "no"},
        {"😐", "Preciso revisar", "partial"},
        {"😊", "Dominei", "yes"},
    }};
    return list;
}

// Names the subject when the block's topic is only implicit. Without a reason the line is the bare
// name; with topicEnd and the topic "Funções" it reads "Você terminou uma passada inteira de
// Funções."
QString MasteryCheckinSheet::contextLine(const StudyBlock &block)
{
    const QString name = block.topicImplicit ? block.subjectName : block.topicName;
    if (!block.checkinReason)
        return name;
    switch (*block.checkinReason) {
    case CheckinReason::topicEnd: return QStringLiteral("Você terminou uma passada inteira de ") + name + QLatin1Char('.');
    case CheckinReason::review: return QStringLiteral("Você revisou ") + name + QStringLiteral(". Ainda lembrava bem?");
    case CheckinReason::slow: return QStringLiteral("Esse bloco de ") + name + QStringLiteral(" levou bem mais tempo que o planejado.");
    case CheckinReason::fast: return QStringLiteral("Esse bloco de ") + name + QStringLiteral(" fechou bem mais rápido que o planejado.");
    }
    // Reached only by a reason that matches no case above; the bare name is still a usable line.
    return name;
}

// Returns a code point of the icon font, so the caller must draw it with ui::iconFont. A block
// without a reason gets the Questions glyph.
char32_t MasteryCheckinSheet::reasonIcon(const StudyBlock &block)
{
    if (!block.checkinReason)
        return cycleflow::glyph::Questions;
    switch (*block.checkinReason) {
    case CheckinReason::topicEnd: return cycleflow::glyph::Flag;
    case CheckinReason::review: return cycleflow::glyph::Review;
    case CheckinReason::slow: return cycleflow::glyph::Hourglass;
    case CheckinReason::fast: return cycleflow::glyph::Zap;
    }
    return cycleflow::glyph::Questions;
}

QCoro::Task<std::optional<StudyCheckinResult>> MasteryCheckinSheet::show(QWidget *context, StudyBlock block,
                                                                         StudyBlockController *controllerObject)
{
    if (!context || !controllerObject)
        co_return std::nullopt;
    // The controller is held weakly because it may be destroyed before the builder runs; the
    // builder then returns no widget.
    QPointer<StudyBlockController> controller(controllerObject);
    // Shared by this coroutine and the sheet, so the answer can still be read here after the sheet
    // is gone.
    auto result = std::make_shared<std::optional<StudyCheckinResult>>();
    std::function<QWidget *(bool)> builder = [block, controller, result](bool asDialog) -> QWidget * {
        if (!controller)
            return nullptr;
        return new MasteryCheckinSheet(block, controller, asDialog, result);
    };
    PlanningPresentation presentation;
    presentation.label = QStringLiteral("Como você saiu desse conteúdo?");
    presentation.dialogMaxWidth = kMaxWidth;
    const QVariant closed = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    // The type is checked first because toBool() would also turn other values, such as the number
    // 1, into true. Any close that does not carry a true bool counts as no answer.
    if (closed.typeId() != QMetaType::Bool || !closed.toBool())
        co_return std::nullopt;
    const std::optional<StudyCheckinResult> answer = *result;
    co_return answer;
}

MasteryCheckinSheet::MasteryCheckinSheet(StudyBlock block, StudyBlockController *controller, bool asDialog,
                                         std::shared_ptr<std::optional<StudyCheckinResult>> result, QWidget *parent)
    : QWidget(parent), m_block(std::move(block)), m_controller(controller), m_result(std::move(result))
{
    setObjectName(QStringLiteral("MasteryCheckinSheet"));
    setMaximumWidth(kMaxWidth);
    const QColor groupColor = parseHexColor(m_block.groupColor).color();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Gap);

    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Gap);
    const char32_t icon = reasonIcon(m_block);
    auto *tile = new QLabel(QString::fromUcs4(&icon, 1));
    tile->setFixedSize(kCheckinTile, kCheckinTile);
    tile->setAlignment(Qt::AlignCenter);
    tile->setFont(ui::iconFont(kCheckinTileIcon));
    tile->setStyleSheet(QStringLiteral("background:%1;border-radius:10px;").arg(planning::withShare(groupColor, planning::tint::Faint).name(QColor::HexArgb)));
    planning::setLabelColor(tile, groupColor);
    row->addWidget(tile, 0, Qt::AlignTop);
    row->addWidget(planning::label(contextLine(m_block), kCheckinContext, planning::SecondaryText.color(), ui::FontWeight::SemiBold), 1);
    // The row had no parent widget while it was filled; adding it to the column makes content the
    // parent of its labels.
    column->addLayout(row);
    column->addWidget(planning::label(QStringLiteral("Como você saiu desse conteúdo?"), kCheckinTitle, ui::color::TextPrimary.color(),
                                      ui::FontWeight::Bold));

    // Each row carries its wire value as a dynamic property, which answerRow() and refresh() use
    // to tell the rows apart. The handler captures its own copy of the string, as the loop
    // variable is gone by the time of a tap.
    for (const CheckinAnswer &a : answers()) {
        auto *option = new CheckinAnswerOption(QString::fromUtf8(a.emoji), QString::fromUtf8(a.label));
        const QString wire = QString::fromLatin1(a.wire);
        option->setProperty("wire", wire);
        option->onPressed = [this, wire] { fireAndForget(answer(wire), "check-in answer"); };
        m_rows.append(option);
        column->addWidget(option);
    }
    auto *later = new CheckinLaterButton;
    later->onPressed = [this] {
        if (!m_inFlight)
            closePlanningSheet(this);
    };
    // The button's class is local to this file, so the member holds it as a plain QWidget.
    m_later = later;
    column->addWidget(later);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(cycleFlowCard(content, asDialog));
    // Has to come after the rows and m_later exist, because refresh() dereferences m_later.
    refresh();
}

// Compares the exact wire value; an unknown one gives nullptr, which the caller has to expect.
CheckinAnswerOption *MasteryCheckinSheet::answerRow(const QString &wire) const
{
    for (CheckinAnswerOption *row : m_rows)
        if (row->property("wire").toString() == wire)
            return row;
    return nullptr;
}

void MasteryCheckinSheet::refresh()
{
    for (CheckinAnswerOption *row : std::as_const(m_rows)) {
        // With "partial" in flight, that row gets loading and the other two get dimmed; with
        // nothing in flight, all three get neither.
        const bool loading = m_inFlight && *m_inFlight == row->property("wire").toString();
        row->setState(loading, m_inFlight && !loading);
    }
    m_later->setEnabled(!m_inFlight);
}

// Takes the wire value by copy, so it lives in the coroutine's frame across the await even if the
// row that started it is destroyed.
QCoro::Task<> MasteryCheckinSheet::answer(QString wire)
{
    // This check is what makes taps on the dimmed rows do nothing, since refresh() leaves them
    // enabled.
    if (m_inFlight || !m_controller)
        co_return;
    PlanningLiveness live(this);
    QPointer<StudyBlockController> controller = m_controller;
    m_inFlight = wire;
    refresh();
    // A local copy, so the id passed to submitCheckin does not depend on the sheet staying alive
    // during the await.
    const QString blockId = m_block.id;
    const bool accepted = co_await controller->submitCheckin(blockId, wire);
    // The sheet may have been destroyed during the await; from here on members are touched only if
    // it still exists.
    if (!live.alive())
        co_return;
    // A controller that went away meanwhile is handled like a refusal, as there is no check-in
    // result left to read. Clearing m_inFlight makes the rows take taps again.
    if (!accepted || !controller) {
        m_inFlight.reset();
        refresh();
        co_return;
    }
    // The sound is started without being awaited, so it does not hold up the close. m_inFlight
    // stays set on this path, which keeps the rows locked while the sheet goes away.
    if (wire == QLatin1String("yes"))
        fireAndForget(AudioHelper::play(QStringLiteral("success")), "check-in sound");
    *m_result = controller->lastCheckin();
    // Must follow the write to m_result: show() reads the slot once this close, carrying true,
    // ends its wait.
    closePlanningSheet(this, true);
}

} // namespace kelvra

#include "moc_mastery_checkin_sheet.cpp"
