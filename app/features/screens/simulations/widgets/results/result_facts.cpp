/*
 * Shows the three facts of a result as tiles side by side. ResultFacts asks result_figures::facts
 * for the finished texts, colours and icons and gives each to a ResultFact, which only paints them
 * and exposes them to assistive tools. No figure is worked out here, so wording and rounding are
 * changed in result_figures.
 */
#include "features/screens/simulations/widgets/results/result_facts.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"
#include "platform/ui/tooltip.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kFactPad = 12;
constexpr qreal kFactIcon = 16;
constexpr qreal kFactValue = 20;
constexpr qreal kFactLabel = 11;
constexpr qreal kFactHeight = 92;
constexpr qreal kFactMinWidth = 88;
constexpr double kFactBorder = 0.22;
constexpr double kFactFill = 0.07;
} // namespace

ResultFact::ResultFact(result_figures::Fact fact, QWidget *parent) : QWidget(parent), m_fact(std::move(fact))
{
    setAccessibleName(m_fact.value + QLatin1Char(' ') + m_fact.label);
    setAccessibleDescription(m_fact.tooltip);
    ui::Tooltip::attach(this, m_fact.tooltip);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ResultFact::sizeHint() const
{
    // The width is a lower bound, as minimumSizeHint returns the same size; the Expanding policy
    // lets a tile grow beyond it. Three tiles with their gaps thus need 3 × 88 + 2 × 10 = 284 px.
    return {int(kFactMinWidth), int(kFactHeight)};
}

QSize ResultFact::minimumSizeHint() const
{
    return sizeHint();
}

void ResultFact::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const ui::Rgba base{m_fact.colour.rgba()};
    p.setPen(QPen(base.withAlpha(kFactBorder).color(), 1));
    p.setBrush(base.withAlpha(kFactFill).color());
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Card, ui::radius::Card);
    ui::IconGlyph{m_fact.icon, kFactIcon, m_fact.colour}.paint(p, QRectF(kFactPad, kFactPad, kFactIcon, kFactIcon));
    const qreal textWidth = width() - 2 * kFactPad;
    p.setFont(ui::font(ui::TextStyle{kFactValue, ui::FontWeight::Bold}));
    p.setPen(m_fact.colour);
    // The tile stacks from the top: the icon ends at 28, the value runs from 32 to 60 and the
    // label from 60 to 76.5, within a height of 92. A larger font size here needs kFactHeight
    // checked too.
    const QRectF value(kFactPad, kFactPad + kFactIcon + 4, textWidth, kFactValue * 1.4);
    p.drawText(value, Qt::AlignLeft | Qt::AlignVCenter, p.fontMetrics().elidedText(m_fact.value, Qt::ElideRight, int(textWidth)));
    p.setFont(ui::font(ui::TextStyle{kFactLabel, ui::FontWeight::Regular}));
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(kFactPad, value.bottom(), textWidth, kFactLabel * 1.5), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(m_fact.label, Qt::ElideRight, int(textWidth)));
}

ResultFacts::ResultFacts(const SimulationResultModel &result, QWidget *parent) : QWidget(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(kGap);
    for (const result_figures::Fact &fact : result_figures::facts(result))
        row->addWidget(new ResultFact(fact), 1);
}

QList<ResultFact *> ResultFacts::tiles() const
{
    // The layout has made the tiles direct children of this widget, so they can be found without a
    // separate list, in the order they were added.
    return findChildren<ResultFact *>(Qt::FindDirectChildrenOnly);
}

} // namespace kelvra

#include "moc_result_facts.cpp"
