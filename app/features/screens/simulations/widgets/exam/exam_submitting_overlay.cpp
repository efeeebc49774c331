#include "features/screens/simulations/widgets/exam/exam_submitting_overlay.h"

#include "platform/ui/tokens.h"

#include <QEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr double kSubmittingVeil = 0.72;
constexpr qreal kSubmittingSpinner = 40;
constexpr qreal kSubmittingSpinnerStroke = 3.5;
constexpr auto kSubmittingTurn = std::chrono::milliseconds(1000);
constexpr ui::TextStyle kSubmittingTitle{16, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kSubmittingNote{13, ui::FontWeight::Regular};
} // namespace

ExamSubmittingOverlay::ExamSubmittingOverlay(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    setAccessibleName(QStringLiteral("Enviando suas respostas..."));
}

void ExamSubmittingOverlay::showEvent(QShowEvent *event)
{
    m_spin.start([this] { update(); }, 0, 1, kSubmittingTurn, {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
    QWidget::showEvent(event);
}

void ExamSubmittingOverlay::hideEvent(QHideEvent *event)
{
    m_spin.stop();
    QWidget::hideEvent(event);
}

bool ExamSubmittingOverlay::event(QEvent *event)
{
    // Nothing under the veil may be reached while the hand-in runs.
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        event->accept();
        return true;
    default: return QWidget::event(event);
    }
}

void ExamSubmittingOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), ui::withAlpha(ui::color::Shadow, kSubmittingVeil));
    const QFont title = ui::font(kSubmittingTitle);
    const QFont note = ui::font(kSubmittingNote);
    const int titleH = QFontMetrics(title).height();
    const int noteH = QFontMetrics(note).height();
    const double block = kSubmittingSpinner + ui::space::GapLarge + titleH + ui::space::GapTight + noteH;
    double y = (height() - block) / 2;
    const QRectF ring((width() - kSubmittingSpinner) / 2, y, kSubmittingSpinner, kSubmittingSpinner);
    p.setPen(QPen(ui::color::Accent.color(), kSubmittingSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
    const int start = int(-m_spin.value() * 360 * 16);
    p.drawArc(ring.adjusted(kSubmittingSpinnerStroke / 2, kSubmittingSpinnerStroke / 2, -kSubmittingSpinnerStroke / 2, -kSubmittingSpinnerStroke / 2), start, 270 * 16);
    y += kSubmittingSpinner + ui::space::GapLarge;
    p.setFont(title);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(0, y, width(), titleH), Qt::AlignCenter, QStringLiteral("Enviando suas respostas..."));
    y += titleH + ui::space::GapTight;
    p.setFont(note);
    p.setPen(ui::color::TextMuted.color());
    p.drawText(QRectF(0, y, width(), noteH), Qt::AlignCenter, QStringLiteral("Não feche o aplicativo."));
}

} // namespace kelvra

#include "moc_exam_submitting_overlay.cpp"
