/*
 * Draws the foot of the two-step flow and turns one state into what its dots and buttons show.
 * State comes in through setState alone, which hands the step to the dots and sets the label,
 * enabled state, spinner and visibility of the buttons. Clicks go out as signals and change
 * nothing here, so the owner has to answer them with a new setState call. The dots and the spinner
 * each run on a value animation whose callback only asks for a repaint; the paint methods read the
 * current value.
 */
#include "features/pages/home/widgets/beta_flow_footer.h"

#include "core/motion/app_motion.h"
#include "platform/ui/tokens.h"

#include <QBoxLayout>
#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

namespace kelvra {

namespace {
constexpr qreal kDotHeight = ui::space::Px6;
constexpr qreal kDotWide = 18;
constexpr qreal kDotGap = ui::space::Px6;
constexpr qreal kDotRadius = ui::space::Px3;
constexpr auto kDotChange = std::chrono::milliseconds(220);
constexpr ui::TextStyle kPrimaryText{14, ui::FontWeight::Bold};
constexpr ui::TextStyle kSkipText{14, ui::FontWeight::SemiBold};
constexpr int kPrimaryPadH = ui::space::Px28;
constexpr int kPrimaryPadV = ui::space::Px14;
constexpr qreal kPrimaryRadius = ui::radius::Card;
constexpr qreal kButtonSpinner = 18;
constexpr qreal kButtonSpinnerStroke = ui::space::Px2;
// QPainter::drawArc counts in sixteenths of a degree, so 270 * 16 = 4320 draws three quarters of a
// circle.
constexpr int kButtonSpinnerSweep = 270 * 16;
constexpr auto kSpinnerTurn = std::chrono::milliseconds(900);
constexpr int kSkipPadH = ui::space::Px12;
constexpr int kSkipPadV = ui::space::Px10;
constexpr int kSkipGap = ui::space::Px10;
constexpr int kSheetDotsGap = ui::space::Px8;

// "Pular": a plain text button.
class SkipButton : public QAbstractButton {
public:
    SkipButton()
    {
        setText(QStringLiteral("Pular"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF m(ui::font(kSkipText));
        // Text widths are fractional; rounding up keeps the last pixel column of the label from
        // being cut.
        return {int(std::ceil(m.horizontalAdvance(text()))) + 2 * kSkipPadH, int(std::ceil(m.height())) + 2 * kSkipPadV};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::font(kSkipText));
        p.setPen((isEnabled() ? ui::color::TextBody : ui::color::TextMuted).color());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
    void changeEvent(QEvent *e) override
    {
        QAbstractButton::changeEvent(e);
        if (e->type() == QEvent::EnabledChange)
            setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
    }
};
} // namespace

BetaStepDots::BetaStepDots(QWidget *parent) : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // setStep returns early for step 0, the starting step, so the first accessible name has to be
    // set here.
    setAccessibleName(QStringLiteral("Etapa 1 de 2"));
}

void BetaStepDots::setStep(int step)
{
    // setState passes the step on every state change, including a mere selection; returning here
    // keeps those calls from restarting the animation.
    if (m_step == step)
        return;
    m_step = step;
    setAccessibleName(QStringLiteral("Etapa %1 de 2").arg(step + 1));
    // The span has already been through AppMotion::duration, and a result of zero means jumping to
    // the new step without any frames between.
    const auto span = AppMotion::duration(kDotChange);
    if (span.count() == 0)
        m_progress.jumpTo(step);
    else
        m_progress.animateTo([this] { update(); }, step, span, {.keepsDurationWhenReduced = true});
    update();
}

QSize BetaStepDots::sizeHint() const
{
    // Room for one wide bar, one small dot and a gap after each, which is how paintEvent advances
    // x. The two widths add up to the same sum at each point of the animation, so the hint need
    // not change with it.
    return {int(kDotWide + kDotHeight + 2 * kDotGap), int(kDotHeight)};
}

void BetaStepDots::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = m_progress.value();
    qreal x = 0;
    for (int i = 0; i < 2; ++i) {
        // The two shares add up to 1, so one dot grows as the other shrinks: at t = 0.25 the first
        // is 0.75 current and the second 0.25, which for widths from 6 to 18 gives 15 and 9.
        const double current = i == 0 ? 1 - t : t; // 1 while this dot is the current step's
        const qreal w = ui::lerp(kDotHeight, kDotWide, current);
        QPainterPath path;
        path.addRoundedRect(QRectF(x, 0, w, kDotHeight), kDotRadius, kDotRadius);
        p.fillPath(path, ui::blend(ui::color::Outline, ui::color::Gold, current));
        x += w + kDotGap;
    }
}

BetaPrimaryButton::BetaPrimaryButton(QWidget *parent) : QAbstractButton(parent)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Only swaps the label for the spinner. It does not block clicks; setState disables the button for
// that.
void BetaPrimaryButton::setBusy(bool busy)
{
    if (m_busy == busy)
        return;
    m_busy = busy;
    setAccessibleDescription(busy ? QStringLiteral("Enviando") : QString());
    if (busy)
        m_turn.start([this] { update(); }, 0, 1, kSpinnerTurn,
                     {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
    else
        m_turn.stop();
    update();
}

QSize BetaPrimaryButton::sizeHint() const
{
    const QFontMetricsF m(ui::font(kPrimaryText));
    // Measuring "Avançar" as well as the present label keeps the button from getting narrower when
    // the text becomes "Enviar". The height likewise allows for the spinner, so going busy does
    // not resize it.
    const qreal label = std::max(m.horizontalAdvance(QStringLiteral("Avançar")), m.horizontalAdvance(text()));
    return {int(std::ceil(label)) + 2 * kPrimaryPadH, int(std::ceil(std::max(m.height(), kButtonSpinner))) + 2 * kPrimaryPadV};
}

void BetaPrimaryButton::changeEvent(QEvent *event)
{
    QAbstractButton::changeEvent(event);
    if (event->type() == QEvent::EnabledChange)
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void BetaPrimaryButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool on = isEnabled();
    QPainterPath path;
    path.addRoundedRect(QRectF(rect()), kPrimaryRadius, kPrimaryRadius);
    p.fillPath(path, (on ? ui::color::Accent : ui::color::Hairline).color());
    if (m_busy) {
        // The pen is centred on the arc, so the ring is inset by half the stroke: 18 px with a 2
        // px stroke gives a 16 px path whose outer edge is still 18 px across.
        const QRectF ring(QPointF(width() / 2.0 - kButtonSpinner / 2 + kButtonSpinnerStroke / 2, height() / 2.0 - kButtonSpinner / 2 + kButtonSpinnerStroke / 2),
                          QSizeF(kButtonSpinner - kButtonSpinnerStroke, kButtonSpinner - kButtonSpinnerStroke));
        p.setPen(QPen(ui::color::TextPrimary.color(), kButtonSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        // Positive angles run counter-clockwise in Qt, so the minus sign turns the ring clockwise;
        // a value of 0.25 starts the arc at -1440, a quarter turn.
        p.drawArc(ring, int(-m_turn.value() * 360 * 16), kButtonSpinnerSweep);
        return;
    }
    p.setFont(ui::font(kPrimaryText));
    p.setPen((on ? ui::color::TextPrimary : ui::color::TextMuted).color());
    p.drawText(rect(), Qt::AlignCenter, text());
}

BetaFlowFooter::BetaFlowFooter(bool asSheet, QWidget *parent)
    : QWidget(parent), m_dots(new BetaStepDots), m_primary(new BetaPrimaryButton), m_skip(new SkipButton)
{
    // The three children were created without a parent. Adding them to a layout installed on this
    // widget makes it their parent, and so their owner.
    if (asSheet) {
        auto *column = new QVBoxLayout(this);
        column->setContentsMargins(0, 0, 0, 0);
        column->setSpacing(0);
        column->addWidget(m_primary);
        column->addWidget(m_skip);
        column->addSpacing(kSheetDotsGap);
        column->addWidget(m_dots, 0, Qt::AlignHCenter);
        m_primary->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        m_skip->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    } else {
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        row->addWidget(m_dots, 0, Qt::AlignVCenter);
        row->addStretch(1);
        row->addWidget(m_skip);
        row->addSpacing(kSkipGap);
        row->addWidget(m_primary);
    }
    // m_step is read at the time of the click, so this one connection serves both steps.
    connect(m_primary, &QAbstractButton::clicked, this, [this] {
        if (m_step == 0)
            Q_EMIT nextRequested();
        else
            Q_EMIT sendRequested();
    });
    connect(m_skip, &QAbstractButton::clicked, this, &BetaFlowFooter::skipRequested);
    setState(0, false, false);
}

void BetaFlowFooter::setState(int step, bool hasSelection, bool submitting)
{
    m_step = step;
    m_dots->setStep(step);
    m_primary->setText(step == 0 ? QStringLiteral("Avançar") : QStringLiteral("Enviar"));
    m_primary->setAccessibleName(m_primary->text());
    // The first step can always go on; the second needs an answer and no send in progress. For
    // example (1, true, false) enables the button, while (1, true, true) disables it and shows the
    // spinner.
    m_primary->setEnabled(step == 0 || (hasSelection && !submitting));
    m_primary->setBusy(step == 1 && submitting);
    m_skip->setVisible(step == 1);
    // Disabled during a send, so that a skip cannot be requested on top of it.
    m_skip->setEnabled(!submitting);
}

} // namespace kelvra

#include "moc_beta_flow_footer.cpp"
