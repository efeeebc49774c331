#include "features/screens/questions/widgets/shared/questions_spinner.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr qreal kQuestionsSpinnerStroke = 3;
constexpr int kQuestionsSpinnerSpan = 270;  // degrees of the ring that are drawn
constexpr std::chrono::milliseconds kQuestionsSpinnerTurn{900};
} // namespace

QuestionsSpinner::QuestionsSpinner(QWidget *parent) : QWidget(parent)
{
    ui::setAccessibleRole(this, QAccessible::Animation);
    setAccessibleName(QStringLiteral("Carregando"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void QuestionsSpinner::showEvent(QShowEvent *event)
{
    m_turn.start([this] { update(); }, 0, 1, kQuestionsSpinnerTurn,
                 ui::AnimationOptions{.easing = QEasingCurve(QEasingCurve::Linear), .loop = true});
    QWidget::showEvent(event);
}

void QuestionsSpinner::hideEvent(QHideEvent *event)
{
    m_turn.stop();
    QWidget::hideEvent(event);
}

void QuestionsSpinner::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal side = std::min(width(), height()) > kSide ? kSide : std::min(width(), height());
    const QRectF ring((width() - side) / 2 + kQuestionsSpinnerStroke, (height() - side) / 2 + kQuestionsSpinnerStroke,
                      side - 2 * kQuestionsSpinnerStroke, side - 2 * kQuestionsSpinnerStroke);
    p.setPen(QPen(QColor(ui::color::Accent), kQuestionsSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, int(-m_turn.value() * 360 * 16), kQuestionsSpinnerSpan * 16);
}

} // namespace kelvra

#include "moc_questions_spinner.cpp"
