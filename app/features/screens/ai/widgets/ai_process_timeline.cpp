/*
 * Shows the steps behind a reply as a list that folds, with one line standing in for it while it
 * is shut. setInput, toggle and a layout change all lead to rebuild, which chooses the visible
 * parts, matches the rows to the steps and steers the reveal animation. The reveal value then
 * feeds both heightForWidth and place, which must agree for the list to fit the height the parent
 * gives. The user's own choice to open or shut wins over the default taken from the layout.
 */
#include "features/screens/ai/widgets/ai_process_timeline.h"

#include "core/utils/br_numbers.h"
#include "features/screens/ai/widgets/ai_chat_icons.h"
#include "features/screens/ai/widgets/ai_shimmer_label.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kTimelineIconPx = 13;
constexpr qreal kTimelineIconGap = 7;
constexpr qreal kTimelineChevronGap = 4;
constexpr qreal kTimelineTextPx = 12;
constexpr qreal kTimelineLineHeight = 1.4;
constexpr int kTimelineRail = 14;
constexpr qreal kTimelineDot = 5;
constexpr qreal kTimelineDotTop = 6;
constexpr int kTimelineRowBelow = ui::space::Px6;
constexpr int kTimelineIndent = ui::space::Px2;
constexpr int kTimelineHeaderBelow = ui::space::Px6;
constexpr qint64 kTimelineMinMs = 500;

ui::TextStyle timelineTextStyle()
{
    return {kTimelineTextPx, ui::FontWeight::Regular, 0, kTimelineLineHeight};
}

QColor timelineGrey(double opacity)
{
    return ui::color::TextMuted.withAlpha(opacity);
}
} // namespace

AiTimelineHeader::AiTimelineHeader(QWidget *parent) : ui::Pressable(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::Button);
}

void AiTimelineHeader::setState(bool processing, bool expanded, const QString &label)
{
    m_processing = processing;
    // The label is part of the size hint, so the parent layout is told only when it changes.
    if (label != m_label) {
        m_label = label;
        updateGeometry();
    }
    setAccessibleName(label);
    setAccessibleDescription(expanded ? QStringLiteral("Etapas abertas") : QStringLiteral("Etapas fechadas"));
    ui::setAccessibleChecked(this, expanded);
    // The chevron turns only on a real change; repeated updates with the same state leave a
    // running turn alone.
    if (expanded != m_expanded) {
        m_expanded = expanded;
        m_turn.animateTo([this] { update(); }, expanded ? 1 : 0, kTurn, {.easing = QEasingCurve::Linear});
    }
    update();
}

QSize AiTimelineHeader::sizeHint() const
{
    const QFontMetricsF fm(ui::font(timelineTextStyle()));
    const qreal w = kTimelineIconPx + kTimelineIconGap + fm.horizontalAdvance(m_label) + kTimelineChevronGap + kTimelineIconPx;
    return {int(std::ceil(w)), int(std::ceil(kTimelineTextPx * kTimelineLineHeight))};
}

QSize AiTimelineHeader::minimumSizeHint() const
{
    // Two icons and their gaps, 13 × 2 + 7 + 4 = 37, with no room for text: the label may be
    // elided away entirely in a narrow column.
    return {int(kTimelineIconPx * 2 + kTimelineIconGap + kTimelineChevronGap), sizeHint().height()};
}

void AiTimelineHeader::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool lit = isHovered();
    const qreal h = height();
    const QRectF icon(0, (h - kTimelineIconPx) / 2, kTimelineIconPx, kTimelineIconPx);
    ui::IconGlyph::of(m_processing ? ai_icon::Loading : ai_icon::Sparkle, kTimelineIconPx, timelineGrey(lit ? 1 : 0.8))
        .paint(p, icon);
    const qreal textX = icon.right() + kTimelineIconGap;
    // What remains after both icons and gaps: at a width of 200 the text starts at 20 and gets 200
    // − 20 − 4 − 13 = 163. The floor of 0 covers widths too small for the icons.
    const qreal textRoom = std::max<qreal>(0, width() - textX - kTimelineChevronGap - kTimelineIconPx);
    const QFont f = ui::font(timelineTextStyle());
    const QFontMetricsF fm(f);
    const QString shown = fm.elidedText(m_label, Qt::ElideRight, textRoom);
    p.setFont(f);
    p.setPen(timelineGrey(lit ? 1 : 0.9));
    p.drawText(QRectF(textX, 0, textRoom, h), Qt::AlignLeft | Qt::AlignVCenter, shown);
    // Measured from the elided text, so the chevron follows the visible words and does not stick
    // to the right edge.
    const qreal chevronX = textX + fm.horizontalAdvance(shown) + kTimelineChevronGap;
    const QRectF chevron(chevronX, (h - kTimelineIconPx) / 2, kTimelineIconPx, kTimelineIconPx);
    p.save();
    // Moving the origin to the chevron's centre makes it turn in place; a turn value of 0.5 is 90
    // degrees and 1 points it the other way.
    p.translate(chevron.center());
    p.rotate(180 * m_turn.value());
    p.translate(-chevron.center());
    ui::IconGlyph::of(ai_icon::Chevron, kTimelineIconPx, timelineGrey(lit ? 1 : 0.7)).paint(p, chevron);
    p.restore();
}

AiTimelineStepRow::AiTimelineStepRow(QWidget *parent) : QWidget(parent), m_text(QString(), timelineTextStyle())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    ui::setAccessibleRole(this, QAccessible::ListItem);
}

void AiTimelineStepRow::setState(const QString &label, bool active, bool last)
{
    m_label = label;
    m_active = active;
    m_last = last;
    m_text.setText(label);
    setAccessibleName(label);
    setAccessibleDescription(active ? QStringLiteral("Em andamento") : QString());
    // An active row hands its text to a shimmer child and paintEvent then draws only the dot and
    // the rail. The child is kept while the row stays active, so a new label does not start a new
    // widget, and is deleted when the step is done.
    if (active) {
        if (!m_shimmer) {
            m_shimmer = new AiShimmerLabel(label, {}, this);
            m_shimmer->show();
        } else {
            m_shimmer->setText(label);
        }
    } else if (m_shimmer) {
        delete m_shimmer;
        m_shimmer = nullptr;
    }
    updateGeometry();
    update();
}

int AiTimelineStepRow::heightForWidth(int width) const
{
    // An active label counts as one line, 12 × 1.4 = 16.8, so the row is 17 + 6 = 23 high. A
    // finished label wraps in the width right of the rail, kept at 1 or more for very narrow rows.
    const qreal textH = m_active ? kTimelineTextPx * kTimelineLineHeight : m_text.layout(std::max(1, width - kTimelineRail));
    return int(std::ceil(textH)) + kTimelineRowBelow;
}

QSize AiTimelineStepRow::sizeHint() const
{
    return {200, heightForWidth(200)};
}

void AiTimelineStepRow::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_shimmer)
        m_shimmer->setGeometry(kTimelineRail, 0, width() - kTimelineRail, m_shimmer->sizeHint().height());
}

void AiTimelineStepRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The centre is at x = 5, so the dot of 5 spans 2.5 to 7.5.
    const qreal cx = kTimelineRail / 2.0 - 2;
    p.setPen(Qt::NoPen);
    p.setBrush(m_active ? QColor(ui::color::Accent) : timelineGrey(0.55));
    p.drawEllipse(QPointF(cx, kTimelineDotTop + kTimelineDot / 2), kTimelineDot / 2, kTimelineDot / 2);
    // The line starts 2 below the dot, at y = 13, and runs to the row's bottom through the space
    // below the text, so it leads on to the next step. The last row has nothing to lead to.
    if (!m_last)
        p.fillRect(QRectF(cx - 0.5, kTimelineDotTop + kTimelineDot + 2, 1, height() - kTimelineDotTop - kTimelineDot - 2),
                   ui::color::Outline);
    if (!m_active) {
        // Laid out again before painting because heightForWidth uses the same text block and may
        // last have run for another width, such as the 200 of sizeHint.
        m_text.layout(std::max(1, width() - kTimelineRail));
        m_text.paint(p, QPointF(kTimelineRail, 0), timelineGrey(0.8));
    }
}

AiProcessTimeline::AiProcessTimeline(QWidget *parent)
    : QWidget(parent), m_header(new AiTimelineHeader(this)), m_folded(new AiShimmerLabel(QString(), {}, this)),
      m_steps(new QWidget(this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred); // height for width: a fixed policy would cap it at the size hint
    setAccessibleName(QStringLiteral("Etapas da resposta"));
    m_header->onPressed = [this] { toggle(); };
    m_folded->setOnTap([this] { toggle(); });
    rebuild();
}

QString AiProcessTimeline::doneLabel(std::optional<qint64> thinkingMs, const std::optional<QString> &autoLevelLabel)
{
    const QString suffix = autoLevelLabel ? QStringLiteral(" · Auto: ") + *autoLevelLabel : QString();
    // A missing or very short time gets the general label instead of a figure.
    if (!thinkingMs || *thinkingMs < kTimelineMinMs)
        return QStringLiteral("Como cheguei nisso") + suffix;
    const double seconds = double(*thinkingMs) / 1000.0;
    QString figure;
    // From 10 seconds on the figure is whole: 12600 ms reads "Pensou por 13s". Below that it keeps
    // one decimal.
    if (seconds >= 10)
        figure = QString::number(std::llround(seconds));
    else
        figure = brDecimal(seconds, 1);
    return QStringLiteral("Pensou por ") + figure + QStringLiteral("s") + suffix;
}

bool AiProcessTimeline::defaultExpanded() const
{
    // Open by default only while the reply is being made and the layout is wide, so an untouched
    // list shuts by itself when processing ends.
    return m_input.isProcessing && isWide(AiLayoutScope::of(this));
}

bool AiProcessTimeline::isExpanded() const
{
    return m_choice.value_or(defaultExpanded());
}

void AiProcessTimeline::toggle()
{
    // Stores the opposite of what is shown now, default included. setInput leaves this choice
    // alone, so it outlasts the end of processing.
    m_choice = !isExpanded();
    rebuild();
}

void AiProcessTimeline::setInput(const AiProcessTimelineInput &input)
{
    m_input = input;
    rebuild();
}

void AiProcessTimeline::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The scope is found through the parents, which may not be in place at construction, so
    // listening waits for the first show. The flag keeps later shows from adding a second
    // connection.
    if (m_listening)
        return;
    m_listening = true;
    AiLayoutScope::listen(this, [this](AiLayout) { rebuild(); });
    // The constructor's rebuild may have used another layout than the one found now that the
    // widget is in its tree.
    rebuild();
}

void AiProcessTimeline::rebuild()
{
    const QList<AiProcessStep> &steps = m_input.steps;
    const bool expanded = isExpanded();
    // Three cases follow: no steps shows nothing; processing while shut shows the shimmer line
    // with the latest step; otherwise the header shows, with the rows below it as far as they are
    // revealed.
    const bool folded = steps.isEmpty() || (m_input.isProcessing && !expanded);
    const QString lastLabel = steps.isEmpty() ? QString() : steps.last().label;

    m_folded->setVisible(!steps.isEmpty() && folded);
    m_header->setVisible(!folded);
    m_steps->setVisible(!folded);
    if (!steps.isEmpty() && folded)
        m_folded->setText(lastLabel);
    if (!folded)
        m_header->setState(m_input.isProcessing, expanded,
                           m_input.isProcessing ? lastLabel : doneLabel(m_input.thinkingMs, m_input.autoLevelLabel));

    // Rows are matched to steps by position and reused, so a new step adds one row at the end and
    // leaves the others in place.
    while (m_rows.size() > steps.size())
        delete m_rows.takeLast();
    while (m_rows.size() < steps.size()) {
        auto *row = new AiTimelineStepRow(m_steps);
        // A child added to a parent that is already visible stays hidden until it is shown.
        row->show();
        m_rows << row;
    }
    for (int i = 0; i < steps.size(); ++i) {
        const bool last = i == steps.size() - 1;
        m_rows[i]->setState(steps[i].label, m_input.isProcessing && last, last);
    }

    const double target = (!folded && expanded) ? 1 : 0;
    // In the folded cases header and rows are hidden, so there is nothing to animate. Otherwise an
    // animation starts only for a new target or when the value rests away from it: a step arriving
    // at 0.4 on the way to 1 lets the running one go on.
    if (folded)
        m_reveal.jumpTo(0);
    else if (m_reveal.target() != target || (!m_reveal.animating() && m_reveal.value() != target))
        m_reveal.animateTo([this] {
            // Each frame changes the wanted height, so the parent layout has to ask again as well
            // as the children being placed.
            updateGeometry();
            place();
        }, target, kReveal, {.easing = QEasingCurve::OutCubic});
    updateGeometry();
    place();
}

int AiProcessTimeline::stepsHeight(int width) const
{
    int h = 0;
    for (const AiTimelineStepRow *row : m_rows)
        h += row->heightForWidth(width - kTimelineIndent);
    return h;
}

int AiProcessTimeline::heightForWidth(int width) const
{
    if (m_input.steps.isEmpty())
        return 0;
    // Asks for the line's own visible flag relative to this widget, which also answers correctly
    // while the timeline itself is not on screen.
    if (m_folded->isVisibleTo(this))
        return m_folded->sizeHint().height();
    // The gap under the header is revealed together with the rows. One row of 23 at half way gives
    // ceil((6 + 23) × 0.5) = 15, and with a header of 17 a height of 32.
    const int reveal = int(std::ceil((kTimelineHeaderBelow + stepsHeight(width)) * m_reveal.value()));
    return m_header->sizeHint().height() + reveal;
}

QSize AiProcessTimeline::sizeHint() const
{
    const int w = std::max(width(), 240);
    return {w, heightForWidth(w)};
}

void AiProcessTimeline::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    place();
}

void AiProcessTimeline::place()
{
    const int w = width();
    // Both one-line parts are no wider than their content, so the empty space to their right does
    // not react to a tap.
    m_folded->setGeometry(0, 0, std::min(w, m_folded->sizeHint().width()), m_folded->sizeHint().height());
    const QSize header = m_header->sizeHint();
    m_header->setGeometry(0, 0, std::min(w, header.width()), header.height());
    const int top = header.height() + kTimelineHeaderBelow;
    const int full = stepsHeight(w);
    // The same rounded product as in heightForWidth, less the gap already counted in top: 15 − 6 =
    // 9, and 23 + 9 ends at the same 32. Early in the reveal the product is smaller than the gap,
    // hence the floor of 0.
    const int shown = std::max(0, int(std::ceil((kTimelineHeaderBelow + full) * m_reveal.value())) - kTimelineHeaderBelow);
    m_steps->setGeometry(kTimelineIndent, top, w - kTimelineIndent, shown);
    int y = 0;
    for (AiTimelineStepRow *row : m_rows) {
        // Rows keep their full height while m_steps is still short and clips them, so the list is
        // uncovered from the top and not squeezed.
        const int h = row->heightForWidth(w - kTimelineIndent);
        row->setGeometry(0, y, w - kTimelineIndent, h);
        y += h;
    }
}

} // namespace kelvra

#include "moc_ai_process_timeline.cpp"
