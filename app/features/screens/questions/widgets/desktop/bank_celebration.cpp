/*
 * Stacks a confetti emitter over a page it adopts and starts a burst when the watched session
 * reports a new celebrated answer. The constructor notes how many entries the session already
 * holds; each change signal then compares the new count with the last one before it looks at the
 * celebration flag. No layout is involved, so resizeEvent keeps both children at the full area and
 * the emitter on top.
 */
#include "features/screens/questions/widgets/desktop/bank_celebration.h"

#include "features/screens/questions/controllers/bank_session.h"
#include "platform/ui/confetti_emitter.h"
#include "platform/ui/motion.h"

#include <numbers>

namespace kelvra {

namespace {
constexpr auto kCelebrationBurst = std::chrono::milliseconds(700);
constexpr int kCelebrationPieces = 14;
constexpr double kCelebrationFrequency = 0.16;
constexpr double kCelebrationMinForce = 8;
constexpr double kCelebrationMaxForce = 18;
constexpr double kCelebrationGravity = 0.28;
constexpr double kCelebrationDrag = 0.05;
constexpr QRgb kCelebrationColours[] = {0xFFECC855, 0xFFAB68C4, 0xFF4CAF50, 0xFFD66BFF, 0xFFFF9600};
} // namespace

ui::ConfettiSpec BankCelebration::confettiSpec()
{
    ui::ConfettiSpec spec;
    spec.burstDuration = kCelebrationBurst;
    spec.emissionFrequency = kCelebrationFrequency;
    spec.particlesPerEmission = kCelebrationPieces;
    spec.minBlastForce = kCelebrationMinForce;
    spec.maxBlastForce = kCelebrationMaxForce;
    spec.gravity = kCelebrationGravity;
    spec.drag = kCelebrationDrag;
    spec.minimumSize = {20, 10};
    spec.maximumSize = {30, 15};
    for (const QRgb c : kCelebrationColours)
        spec.colors.push_back(QColor::fromRgba(c));
    spec.blastDirection = std::numbers::pi / 2;  // straight down
    spec.pauseEmissionWhenSlow = true;
    spec.origin = {0.5, 0};
    return spec;
}

BankCelebration::BankCelebration(BankSession *session, QWidget *page, QWidget *parent)
    : QWidget(parent), m_session(session), m_page(page)
{
    if (m_page)
        m_page->setParent(this);
    m_confetti = new ui::ConfettiEmitter(confettiSpec(), this);
    m_confetti->raise();
    if (m_session) {
        // Answers already there when the page opens are the baseline, so they cannot set off a
        // burst.
        m_lastCount = m_session->entries().size();
        connect(m_session, &BankSession::changed, this, &BankCelebration::onSessionChanged);
    }
}

void BankCelebration::onSessionChanged()
{
    const qsizetype count = m_session->entries().size();
    const qsizetype previous = m_lastCount;
    // Stored before either return, so a celebration skipped while hidden or under reduced motion
    // is not thrown by a later signal.
    m_lastCount = count;
    // The count must grow as well as the flag be set: 5 to 6 entries passes, a further signal at 6
    // stops here.
    if (count <= previous || !m_session->justHitCelebration())
        return;
    if (!isVisible() || ui::Motion::reduced())
        return;
    m_confetti->play();
    Q_EMIT thrown();
}

void BankCelebration::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_page)
        m_page->setGeometry(rect());
    m_confetti->setGeometry(rect());
    m_confetti->raise();
}

} // namespace kelvra

#include "moc_bank_celebration.cpp"
