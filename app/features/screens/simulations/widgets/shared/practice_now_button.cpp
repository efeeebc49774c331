/*
 * Paints the practice button and ties its look to its controller. A click hands the stored source
 * to the controller's press() and does not wait for it. The controller's busyChanged signal then
 * leads to onBusy(), which disables the button and runs the spin animation, whose ticks repaint
 * it. paintEvent() picks spinner or icon from m_busy, so the look changes with the signal and not
 * with the click.
 */
#include "features/screens/simulations/widgets/shared/practice_now_button.h"

#include "features/screens/simulations/controllers/practice_now_controller.h"
#include "platform/async/async.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr char32_t kGlyphPractice = 0xE180; // target, the practice mode's icon
constexpr qreal kPracticeHeight = 44;
constexpr qreal kPracticeRadius = 12;
constexpr qreal kPracticeGap = 8;
constexpr qreal kPracticeLabelSize = 14;
constexpr int kPracticeSpinArc = 270;
// QPainter::drawArc() takes angles in sixteenths of a degree, so the 270 degree arc is passed as
// 4320.
constexpr int kPracticeArcUnit = 16;
constexpr std::chrono::milliseconds kPracticeSpinTurn{900};

QFont practiceLabelFont()
{
    return ui::font(ui::TextStyle{kPracticeLabelSize, ui::FontWeight::SemiBold});
}
} // namespace

PracticeNowButton::PracticeNowButton(std::optional<QString> source, QColor, QWidget *parent)
    : QAbstractButton(parent), m_source(std::move(source)), m_controller(new PracticeNowController(this))
{
    setText(QString::fromLatin1(kLabel));
    setAccessibleName(text());
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(m_controller, &PracticeNowController::busyChanged, this, &PracticeNowButton::onBusy);
    connect(this, &QAbstractButton::clicked, this, [this] {
        // A second press while one request runs does nothing (the controller checks too).
        if (!m_controller->busy())
            fireAndForget(m_controller->press(m_source, this), "practice now");
    });
}

QColor PracticeNowButton::color()
{
    return QColor(0xFFEF5350);
}

QSize PracticeNowButton::sizeHint() const
{
    // The corner radius doubles as the side padding. Rounding up keeps a fractional label width
    // from being cut.
    const QFontMetricsF metrics(practiceLabelFont());
    return {int(std::ceil(kIconSize + kPracticeGap + metrics.horizontalAdvance(text()) + 2 * kPracticeRadius)), int(kPracticeHeight)};
}

void PracticeNowButton::onBusy(bool busy)
{
    m_busy = busy;
    setEnabled(!busy);
    // The value runs from 0 to 1 for each turn. Linear easing keeps the speed even where the loop
    // starts again.
    if (busy)
        m_spin.start([this] { update(); }, 0, 1, kPracticeSpinTurn, {.easing = QEasingCurve::Linear, .loop = true});
    else
        m_spin.stop();
    update();
}

void PracticeNowButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor red = color();
    // The pen is centred on the path, so moving in by half its width keeps the whole border inside
    // the widget.
    const QRectF box = QRectF(rect()).adjusted(kBorderWidth / 2, kBorderWidth / 2, -kBorderWidth / 2, -kBorderWidth / 2);
    p.setPen(QPen(ui::Rgba{red.rgba()}.withAlpha(kBorderOpacity).color(), kBorderWidth));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(box, kPracticeRadius, kPracticeRadius);

    const QFont font = practiceLabelFont();
    const qreal labelWidth = QFontMetricsF(font).horizontalAdvance(text());
    const qreal left = (width() - (kIconSize + kPracticeGap + labelWidth)) / 2;
    const QRectF icon(left, (height() - kIconSize) / 2, kIconSize, kIconSize);
    if (busy()) {
        // Shrunk by the stroke so that the painted circle, with half the stroke outside the path,
        // measures kSpinnerSize across: 12 + 2 = 14.
        const QRectF spinner = QRectF(0, 0, kSpinnerSize - kSpinnerStroke, kSpinnerSize - kSpinnerStroke).translated(
            icon.center() - QPointF((kSpinnerSize - kSpinnerStroke) / 2, (kSpinnerSize - kSpinnerStroke) / 2));
        p.setPen(QPen(red, kSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        // Positive angles run counter-clockwise in Qt, so the minus sign turns the arc clockwise.
        // A value of 0.25 gives -90 degrees, passed as -1440.
        const int start = -int(m_spin.value() * 360) * kPracticeArcUnit;
        p.drawArc(spinner, start, kPracticeSpinArc * kPracticeArcUnit);
    } else {
        ui::IconGlyph{kGlyphPractice, kIconSize, red}.paint(p, icon);
    }
    p.setFont(font);
    p.setPen(red);
    // The extra unit of width leaves room for rounding in the measured label.
    p.drawText(QRectF(icon.right() + kPracticeGap, 0, labelWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter, text());
}

} // namespace kelvra

#include "moc_practice_now_button.cpp"
