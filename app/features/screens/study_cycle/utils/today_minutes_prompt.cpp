/*
 * Asks for today's minutes in one of two forms and brings the answer back as an optional integer.
 * askTodayMinutes picks the form, gives the presenter a builder for it and decodes the QVariant
 * that the closed form returns. In both forms a control answers by closing its host with its own
 * int, so the special values 0 and -1 must mean the same in each. The dialog's widgets have to
 * exist before its base class is constructed, which is why makeParts creates them first and a
 * private constructor passes them on.
 */
#include "features/screens/study_cycle/utils/today_minutes_prompt.h"

#include "core/utils/responsive.h"
#include "core/widgets/desktop_dialog_option.h"
#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_presenter.h"
#include "core/widgets/planning/planning_sheet_frame.h"
#include "core/widgets/planning/planning_style.h"
#include "features/screens/study_cycle/utils/block_flows.h"
#include "features/screens/study_cycle/widgets/home/cycle_button.h"
#include "features/screens/study_cycle/widgets/home/cycle_home_palette.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {

constexpr char32_t kMinutesClockGlyph = 0xE087;  // clock
constexpr char32_t kMinutesNoTimeGlyph = 0xE096; // coffee
constexpr char32_t kMinutesResetGlyph = 0xE148;  // rotate-ccw
constexpr int kMinutesDialogWidth = 580;
constexpr int kMinutesSheetWidth = 520;
constexpr int kMinutesColumns = 4;
constexpr qreal kMinutesCellAspect = 1.7;
constexpr int kMinutesGridGap = 10;
constexpr int kMinutesOptionGap = 14;
constexpr qreal kMinutesLabelPx = 17;
constexpr qreal kMinutesSelectedFill = 0.16;
constexpr qreal kMinutesSelectedBorder = 1.5;
constexpr qreal kMinutesHoverBorderAlpha = 0.5;
constexpr std::chrono::milliseconds kMinutesHoverFade{140};
constexpr char kMinutesTitle[] = "Quanto tempo você tem hoje?";
constexpr char kMinutesLine[] = "Muda só a agenda de hoje. Amanhã volta ao seu horário normal.";
constexpr char kMinutesNoTime[] = "Hoje não dá";
constexpr char kMinutesReset[] = "Voltar ao meu horário normal";

QList<int> minutesChoiceList()
{
    return QList<int>(kTodayMinutesChoices.begin(), kTodayMinutesChoices.end());
}

// Blends the four channels separately, alpha included, so a translucent colour can fade into an
// opaque one: t = 0 gives a and t = 1 gives b.
QColor minutesMix(const QColor &a, const QColor &b, qreal t)
{
    return QColor::fromRgbF(float(ui::lerp(a.redF(), b.redF(), t)), float(ui::lerp(a.greenF(), b.greenF(), t)),
                            float(ui::lerp(a.blueF(), b.blueF(), t)), float(ui::lerp(a.alphaF(), b.alphaF(), t)));
}

// Returns a button without a parent, so the caller has to place it. Its scale comes from the
// dialog's fixed width even when it is shown in the sheet, which keeps it the same in both forms.
CycleButton *minutesResetButton(std::function<void()> onTap)
{
    CycleButtonStyle style;
    style.foreground = cyclehome::Lilac.color();
    style.textPx = 13;
    style.iconPx = 15;
    auto *button = new CycleButton(Responsive::forWidth(kMinutesDialogWidth), QString::fromUtf8(kMinutesReset), kMinutesResetGlyph,
                                   style, std::move(onTap));
    button->setAccessibleName(QString::fromUtf8(kMinutesReset));
    return button;
}

} // namespace

// The rest is not padded: 65 reads 1h5 here, while formatCycleMinutes writes 1h05. The two formats
// are not interchangeable.
QString todayMinutesLabel(int minutes)
{
    if (minutes < 60)
        return QString::number(minutes) + QStringLiteral(" min");
    const int h = minutes / 60;
    const int r = minutes % 60;
    const QString hours = QString::number(h) + QLatin1Char('h');
    return r == 0 ? hours : hours + QString::number(r);
}

QCoro::Task<std::optional<int>> askTodayMinutes(QWidget *context, std::optional<int> currentOverride)
{
    if (!context)
        co_return std::nullopt;
    // The builders capture this list and the override by value, so they stay valid wherever the
    // presenter keeps them.
    const QList<int> choices = minutesChoiceList();
    QVariant answer;
    if (DesktopDialog::applies(context)) {
        // Named builders: GCC 12 may destroy a temporary std::function argument of a
        // co_await twice (docs/async.md, coroutine pitfalls).
        std::function<QWidget *()> builder = [choices, currentOverride]() -> QWidget * {
            return new TodayMinutesDialog(choices, currentOverride);
        };
        answer = co_await DesktopDialog::show(context, std::move(builder));
    } else {
        PlanningPresentation presentation;
        presentation.label = QString::fromUtf8(kMinutesTitle);
        presentation.sheetMaxWidth = kMinutesSheetWidth;
        // Named and moved for the same reason as the dialog's builder above.
        std::function<QWidget *(bool)> builder = [choices, currentOverride](bool) -> QWidget * {
            return new TodayMinutesSheet(choices, currentOverride);
        };
        answer = co_await presentPlanningSheet(context, std::move(builder), std::move(presentation));
    }
    // Tests the type before converting, because toInt() on an empty QVariant gives 0, which would
    // turn a dismissal into "Hoje não dá". It also means every control must close with a plain
    // int: another integer type would read as dismissed.
    if (answer.typeId() != QMetaType::Int)
        co_return std::nullopt;
    co_return answer.toInt();
}

// ---- the sheet ----

TodayMinutesSheet::TodayMinutesSheet(QList<int> choices, std::optional<int> currentOverride, QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("TodayMinutesSheet"));
    setAccessibleName(QString::fromUtf8(kMinutesTitle));
    const QColor accent = cyclehome::Purple.color();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(ui::space::Px8);
    column->addWidget(planning::label(QString::fromUtf8(kMinutesTitle), planning::text::Title, ui::color::TextPrimary.color(),
                                      ui::FontWeight::Bold));
    column->addWidget(planning::label(QString::fromUtf8(kMinutesLine), planning::text::Body, planning::SecondaryText.color()));
    column->addSpacing(ui::space::Px8);
    auto *chipBox = new QWidget;
    auto *flow = new ui::FlowLayout(ui::space::Px8, chipBox);
    flow->setContentsMargins(0, 0, 0, 0);
    auto addChip = [&](const QString &label, int value) {
        auto *chip = new PlanningChip(label);
        // An empty optional equals no number, so without an override no chip is selected, while an
        // override of 0 selects the "Hoje não dá" chip.
        const bool selected = currentOverride == value;
        chip->setPaint(planningChoicePaint(accent, selected));
        chip->setSelected(selected);
        // Captures copies, since the callback runs after addChip and the constructor have returned
        // and their locals are gone.
        chip->onPressed = [chip, value] { closePlanningSheet(chip, value); };
        flow->addWidget(chip);
        m_chips << chip;
    };
    for (const int minutes : choices)
        addChip(todayMinutesLabel(minutes), minutes);
    addChip(QString::fromUtf8(kMinutesNoTime), 0);
    column->addWidget(chipBox);
    // Tests that an override is present, not that it is nonzero: after "Hoje não dá" the override
    // is 0 and the way back must still be offered.
    if (currentOverride) {
        CycleButton *reset = minutesResetButton([this] { closePlanningSheet(this, -1); });
        column->addWidget(reset, 0, Qt::AlignLeft);
        m_reset = reset;
    }
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(new PlanningSheetFrame(nullptr, content, nullptr,
                                            {.grabBar = true, .padding = ui::space::Px20, .margin = ui::space::Px12, .border = true}));
}

// ---- the dialog's cards ----

MinutesCard::MinutesCard(QString label, bool selected, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_selected(selected), m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // Makes the card reachable by Tab as well as by click; without focus keyPressEvent would not
    // be called.
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_label);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // sizePolicy() returns a copy, so the changed policy has to be set again to take effect.
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

// Keeps the card's proportions at any column width: 120 px wide gives 120 / 1.7 = 70.6, rounded to
// 71 px high.
int MinutesCard::heightForWidth(int width) const
{
    return int(std::lround(width / kMinutesCellAspect));
}

QSize MinutesCard::sizeHint() const
{
    return {120, heightForWidth(120)};
}

QColor MinutesCard::fillColor() const
{
    const DesktopDialogPalette palette = DesktopDialogPalette::of(this);
    // A selected card ignores the hover value, so its look stays fixed while the pointer crosses
    // it.
    if (m_selected)
        return planning::withShare(cyclehome::Purple.color(), kMinutesSelectedFill);
    return minutesMix(palette.optionBackground, palette.optionHoverBackground, m_hover.value());
}

QColor MinutesCard::borderColor() const
{
    if (m_selected)
        return cyclehome::Purple.color();
    // The hover outline stops at half opacity, which keeps it distinct from the full accent of a
    // selected card.
    QColor hovered = cyclehome::Purple.color();
    hovered.setAlphaF(kMinutesHoverBorderAlpha);
    return minutesMix(DesktopDialogPalette::of(this).border, hovered, m_hover.value());
}

void MinutesCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal border = m_selected ? kMinutesSelectedBorder : ui::space::Hairline;
    // A pen is centred on its path, so the box shrinks by half the stroke on each side: 0.75 px
    // for the 1.5 px border. Otherwise the outer half would be clipped at the widget's edge.
    const QRectF box = QRectF(rect()).adjusted(border / 2, border / 2, -border / 2, -border / 2);
    p.setPen(QPen(borderColor(), border));
    p.setBrush(fillColor());
    p.drawRoundedRect(box, ui::radius::Px12, ui::radius::Px12);
    p.setPen(m_selected ? cyclehome::Lilac.color() : ui::color::TextPrimary.color());
    p.setFont(ui::font(ui::TextStyle{kMinutesLabelPx, ui::FontWeight::ExtraBold}));
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

// m_hovered flips at once, while m_hover moves towards the new state over the fade and repaints
// the card on the way. The early return keeps a repeated call from restarting the animation.
void MinutesCard::setHovered(bool hovered)
{
    if (m_hovered == hovered)
        return;
    m_hovered = hovered;
    m_hover.animateTo([this] { update(); }, hovered ? 1.0 : 0.0, kMinutesHoverFade);
}

void MinutesCard::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void MinutesCard::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

// The release must fall inside the card, so dragging off it before letting go cancels the tap. The
// callback can close the dialog, so it stays the last thing done here.
void MinutesCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void MinutesCard::keyPressEvent(QKeyEvent *event)
{
    // Handled keys return without reaching the base class, which would ignore the event and let it
    // travel on to the parent. Other keys, such as Escape, do take that path.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
        m_onTap();
        return;
    }
    QWidget::keyPressEvent(event);
}

// ---- the dialog ----

struct TodayMinutesDialog::Parts {
    // Holds the grid of cards and the "Hoje não dá" option; the two pointers to them below are
    // kept for the accessors.
    QWidget *body = nullptr;
    QList<MinutesCard *> cards;
    QWidget *noTime = nullptr;
    // Sits outside the body, in the dialog's footer; null when no override is set.
    QWidget *reset = nullptr;
};

namespace {

DesktopDialogOptions minutesDialogOptions(QWidget *body, QWidget *reset)
{
    DesktopDialogOptions o;
    o.icon = kMinutesClockGlyph;
    o.accent = cyclehome::Purple.color();
    o.title = QString::fromUtf8(kMinutesTitle);
    o.subtitle = QString::fromUtf8(kMinutesLine);
    o.body = body;
    o.maxWidth = kMinutesDialogWidth;
    o.footerLeading = reset;
    return o;
}

} // namespace

// Static because it runs as an argument of the delegating constructor, before the dialog object is
// built. Its callbacks therefore capture the body, not this.
TodayMinutesDialog::Parts TodayMinutesDialog::makeParts(const QList<int> &choices, std::optional<int> currentOverride)
{
    Parts parts;
    parts.body = new QWidget;
    // Every control of the body closes the dialog that holds the body.
    QWidget *body = parts.body;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(kMinutesOptionGap);
    auto *gridBox = new QWidget;
    auto *grid = new QGridLayout(gridBox);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(kMinutesGridGap);
    for (int i = 0; i < choices.size(); ++i) {
        const int minutes = choices.at(i);
        auto *card = new MinutesCard(todayMinutesLabel(minutes), currentOverride == minutes,
                                     [body, minutes] { DesktopDialog::close(body, minutes); });
        parts.cards << card;
        // Fills the grid row by row: index 5 lands in row 1, column 1, and the seven choices make
        // a row of four and a row of three.
        grid->addWidget(card, i / kMinutesColumns, i % kMinutesColumns);
    }
    // Equal stretches share the width evenly, so the shorter last row keeps its cards as wide as
    // those above.
    for (int c = 0; c < kMinutesColumns; ++c)
        grid->setColumnStretch(c, 1);
    column->addWidget(gridBox);
    DesktopDialogOptionConfig noTime;
    noTime.icon = kMinutesNoTimeGlyph;
    noTime.accent = cyclehome::Purple.color();
    noTime.title = QString::fromUtf8(kMinutesNoTime);
    noTime.selected = currentOverride == 0;
    noTime.onTap = [body] { DesktopDialog::close(body, 0); };
    auto *option = new DesktopDialogOption(noTime);
    option->setAccessibleName(QString::fromUtf8(kMinutesNoTime));
    parts.noTime = option;
    column->addWidget(option);
    if (currentOverride) {
        // Not added to the column: the pointer travels through Parts to footerLeading in the
        // dialog's options.
        parts.reset = minutesResetButton([body] { DesktopDialog::close(body, -1); });
    }
    return parts;
}

// Delegating lets one makeParts result feed both the base class options and the members. Calling
// it once for each would create separate widgets, and the accessors would point to ones that are
// not on screen.
TodayMinutesDialog::TodayMinutesDialog(QList<int> choices, std::optional<int> currentOverride, QWidget *parent)
    : TodayMinutesDialog(makeParts(choices, currentOverride), parent)
{
}

TodayMinutesDialog::TodayMinutesDialog(const Parts &parts, QWidget *parent)
    : DesktopDialog(minutesDialogOptions(parts.body, parts.reset), parent), m_cards(parts.cards), m_noTime(parts.noTime),
      m_reset(parts.reset)
{
    setObjectName(QStringLiteral("TodayMinutesDialog"));
}

} // namespace kelvra

#include "moc_today_minutes_prompt.cpp"
