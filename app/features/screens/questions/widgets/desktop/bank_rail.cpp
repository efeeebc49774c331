/*
 * Holds the open panel and the strip at the same corner and shows one of them, while the width it
 * reports moves between their two sizes. setState swaps the visible child and drives the width;
 * each step emits widthChanged, and the owner has to read currentWidth and resize the rail, as
 * nothing here does so. Both children get the same toggle action.
 */
#include "features/screens/questions/widgets/desktop/bank_rail.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/rail_open.h"
#include "features/screens/questions/widgets/desktop/rail_strip.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr auto kRailWidthDuration = std::chrono::milliseconds(220);

QEasingCurve railEaseOutCubic()
{
    QEasingCurve curve(QEasingCurve::BezierSpline);
    curve.addCubicBezierSegment(QPointF(0.215, 0.61), QPointF(0.355, 1.0), QPointF(1, 1));
    return curve;
}
} // namespace

BankRail::BankRail(const QString &label, char32_t icon, QuestionsDisplayNotifier *display, std::function<void()> toggle, QWidget *content,
                   QWidget *parent)
    : QWidget(parent), m_display(display ? display : &QuestionsThemeScope::fallback())
{
    m_openPanel = new RailOpen(label, icon, m_display, toggle, content, this);
    m_strip = new RailStrip(label, icon, m_display, toggle, this);
    m_strip->hide();
    connect(m_display, &QuestionsDisplayNotifier::changed, this, [this] { update(); });
}

int BankRail::currentWidth() const
{
    return int(std::lround(m_width.value()));
}

void BankRail::setState(bool open, int activeCount, bool cannotFit)
{
    // Passed on before the early return, because the count or the fit can change while the rail
    // stays as it is.
    m_strip->setState(activeCount, cannotFit);
    // m_open starts as true, so without m_placed a first call with open set would return here and
    // never announce its width.
    if (open == m_open && m_placed)
        return;
    m_open = open;
    // The panel switches at once; the width follows and clips it meanwhile.
    m_openPanel->setVisible(open);
    m_strip->setVisible(!open);
    if (!m_placed) {
        // The first state is where the page opens: no easing into it.
        m_placed = true;
        m_width.jumpTo(open ? kOpenWidth : kStripWidth);
        Q_EMIT widthChanged();
        return;
    }
    m_width.animateTo([this] { Q_EMIT widthChanged(); }, open ? kOpenWidth : kStripWidth, kRailWidthDuration, {.easing = railEaseOutCubic()});
}

void BankRail::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // Each child keeps its full width whatever the rail's width is, so at 164 px the open panel is
    // cut off rather than laid out again.
    m_openPanel->setGeometry(0, 0, kOpenWidth, height());
    m_strip->setGeometry(0, 0, kStripWidth, height());
}

void BankRail::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_display->cardBackground());
    p.fillRect(QRect(width() - ui::space::Hairline, 0, ui::space::Hairline, height()), m_display->borderSubtle());
}

} // namespace kelvra

#include "moc_bank_rail.cpp"
