/*
 * Covers a parent widget with a translucent backdrop that swallows pointer input, and centres one
 * content widget on it. An event filter on the parent keeps the overlay at the parent's size, and
 * each resize places the content again from its sizeHint. loading() supplies a spinner with a
 * message as content, whose animation is started by its show event and stopped by its hide event.
 */
#include "core/widgets/fullscreen_overlay.h"

#include "core/utils/responsive.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kLoadingSpinner = 40;
constexpr qreal kLoadingSpinnerStroke = 3;
constexpr double kSpinnerGap = 20;
constexpr double kLoadingText = 16;
constexpr int kSpinnerArcDegrees = 270;
constexpr std::chrono::milliseconds kLoadingSpinTurn{1000};
constexpr int kLoadingDefaultWidth = 260;

// Used for both measuring and painting, so the text always fits the size that was computed for it.
ui::TextStyle loadingStyle(const QWidget *w)
{
    return {r(w).text(kLoadingText), ui::FontWeight::SemiBold};
}
} // namespace

FullscreenOverlay::FullscreenOverlay(QWidget *content, QWidget *parent, QColor backdrop)
    : QWidget(parent), m_content(content), m_backdrop(backdrop)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_NoMousePropagation);
    // Makes moves without a pressed button arrive here too, where event() ends them.
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    content->setParent(this);
    if (parent) {
        // The filter only reports later resizes, so the present size has to be taken over at once.
        parent->installEventFilter(this);
        setGeometry(parent->rect());
    }
    // Puts the overlay above the siblings that exist now; one created later is stacked over it
    // unless raise is called again.
    raise();
}

FullscreenOverlay *FullscreenOverlay::loading(QWidget *parent)
{
    return new FullscreenOverlay(new FullscreenLoadingContent(QStringLiteral("Carregando simulado...")), parent);
}

bool FullscreenOverlay::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize)
        setGeometry(parentWidget()->rect());
    // The parent's resize is only observed, not consumed, so the parent still handles it itself.
    return QWidget::eventFilter(watched, event);
}

bool FullscreenOverlay::event(QEvent *event)
{
    // Nothing under the overlay may be touched: every pointer event ends here.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        event->accept();
        return true;
    default:
        // Keys, focus, resize and paint take this way; without it resizeEvent and paintEvent would
        // not be called.
        return QWidget::event(event);
    }
}

void FullscreenOverlay::resizeEvent(QResizeEvent *)
{
    // In a small window the content shrinks to the overlay: a hint 320 wide in an overlay of 280
    // becomes 280, so the offsets below never turn negative.
    const QSize hint = m_content->sizeHint().boundedTo(size());
    m_content->setGeometry(QRect(QPoint((width() - hint.width()) / 2, (height() - hint.height()) / 2), hint));
}

void FullscreenOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), m_backdrop);
}

FullscreenLoadingContent::FullscreenLoadingContent(const QString &message, QWidget *parent)
    : QWidget(parent), m_message(message)
{
    setAttribute(Qt::WA_NoSystemBackground);
    ui::setAccessibleRole(this, QAccessible::Animation);
    setAccessibleName(message);
}

QSize FullscreenLoadingContent::sizeHint() const
{
    const QFontMetricsF fm(ui::font(loadingStyle(this)));
    // At least 260 wide; a longer message widens the box by its own width plus a small margin.
    const int w = std::max(kLoadingDefaultWidth, int(std::ceil(fm.horizontalAdvance(m_message))) + ui::space::Px8);
    return {w, int(std::ceil(kLoadingSpinner + r(this).space(kSpinnerGap) + fm.height()))};
}

void FullscreenLoadingContent::showEvent(QShowEvent *)
{
    // A progress indicator keeps turning under reduced motion: it tells that work goes on.
    m_spin.start([this] { update(); }, 0, 1, kLoadingSpinTurn,
                 {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
}

void FullscreenLoadingContent::hideEvent(QHideEvent *)
{
    // Ends the looping animation, which would otherwise keep asking for repaints of a hidden
    // widget.
    m_spin.stop();
}

void FullscreenLoadingContent::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Inset by half the stroke on each side, so the 3 wide line stays inside the 40 box: offset
    // 1.5, side 37.
    const QRectF spinner((width() - kLoadingSpinner) / 2.0 + kLoadingSpinnerStroke / 2, kLoadingSpinnerStroke / 2, kLoadingSpinner - kLoadingSpinnerStroke,
                         kLoadingSpinner - kLoadingSpinnerStroke);
    p.setPen(QPen(ui::color::Accent.color(), kLoadingSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
    // The negative start angle turns the arc clockwise: a value of 0.25 gives -1440 sixteenths, a
    // quarter turn. The sweep stays at 270 degrees.
    p.drawArc(spinner, int(-m_spin.value() * 360 * 16), kSpinnerArcDegrees * 16);
    p.setFont(ui::font(loadingStyle(this)));
    p.setPen(Qt::white);
    // The same spinner and gap that sizeHint adds up, so the text line ends at the hinted height.
    const qreal top = kLoadingSpinner + r(this).space(kSpinnerGap);
    p.drawText(QRectF(0, top, width(), height() - top), Qt::AlignHCenter | Qt::AlignTop, m_message);
}

} // namespace kelvra

#include "moc_fullscreen_overlay.cpp"
