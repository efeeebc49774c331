#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"

#include "core/utils/audio_helper.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEvent>
#include <QPainter>
#include <QPushButton>

namespace kelvra {

namespace {
constexpr char32_t kSubmittedCheckGlyph = 0xE226;
constexpr QRgb kSubmittedVeil = 0xEB1A1A1A; // the page colour at 92 %
constexpr qreal kSubmittedRing = 80;
constexpr qreal kSubmittedRingBorder = 2.5;
constexpr double kSubmittedRingFill = 0.12;
constexpr double kSubmittedRingEdge = 0.35;
constexpr qreal kSubmittedCheck = 40;
constexpr qreal kSubmittedSpinner = 22;
constexpr qreal kSubmittedSpinnerStroke = 2.5;
constexpr double kSubmittedScaleFrom = 0.8;
constexpr int kSubmittedButtonsGap = 12;
constexpr int kSubmittedButtonsLineGap = 8;
constexpr ui::TextStyle kSubmittedTitle{22, ui::FontWeight::Bold};
constexpr ui::TextStyle kSubmittedStatus{14, ui::FontWeight::Regular};
constexpr ui::TextStyle kSubmittedNote{13, ui::FontWeight::Regular};

int lineHeightSubmitted(const ui::TextStyle &style)
{
    return QFontMetrics(ui::font(style)).height();
}
} // namespace

ExamSubmittedOverlay::ExamSubmittedOverlay(bool resultsReady, std::function<void()> onContinue, std::function<void()> onHome,
                                           TimerSource &timers, QWidget *parent)
    : QWidget(parent), m_resultsReady(resultsReady), m_onContinue(std::move(onContinue)), m_onHome(std::move(onHome))
{
    setAttribute(Qt::WA_NoMousePropagation);
    setAccessibleName(QStringLiteral("Respostas enviadas!"));
    m_slowTimer = timers.singleShot(kSlowAfter, [this] { becomeSlow(); });
}

void ExamSubmittedOverlay::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (m_entered)
        return;
    m_entered = true;
    ui::AnimationOptions fade;
    fade.easing = QEasingCurve::Linear;
    m_entrance.start([this] { update(); }, 0, 1, kEntrance, fade);
    m_spin.start([this] { update(); }, 0, 1, std::chrono::milliseconds(1000),
                 {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
    fireAndForget(AudioHelper::play(QStringLiteral("success")), "hand-in sound");
    system::Haptics::current().mediumImpact();
}

bool ExamSubmittedOverlay::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
        event->accept();
        return true;
    default: return QWidget::event(event);
    }
}

QString ExamSubmittedOverlay::statusLine() const
{
    return m_resultsReady ? QStringLiteral("Carregando seus resultados...") : QStringLiteral("Aguardando outros participantes terminarem...");
}

void ExamSubmittedOverlay::setResultsReady(bool ready)
{
    if (ready == m_resultsReady)
        return;
    m_resultsReady = ready;
    if (m_continue) {
        // The button's label is fixed at creation: a new one in its place.
        delete m_continue;
        m_continue = nullptr;
        becomeSlow();
    }
    update();
}

void ExamSubmittedOverlay::becomeSlow()
{
    m_slowTimer.reset();
    m_slow = true;
    if (!m_continue) {
        m_continue = new CustomDialogButton(m_resultsReady ? QStringLiteral("Ver resultados") : QStringLiteral("Ir para a sala de espera"),
                                            0, true, false, this);
        m_continue->onPressed = [this] {
            if (m_onContinue)
                m_onContinue();
        };
        m_continue->show();
    }
    if (!m_home) {
        m_home = new QPushButton(QStringLiteral("Ir para o início"), this);
        m_home->setFlat(true);
        m_home->setCursor(Qt::PointingHandCursor);
        m_home->setFont(ui::font(ui::FontRole::LabelLarge));
        m_home->setStyleSheet(QStringLiteral("QPushButton { color: #B0B0B0; border: none; padding: 10px 14px; background: transparent; }"
                                             "QPushButton:hover { color: #FFFFFF; }"));
        connect(m_home, &QPushButton::clicked, this, [this] {
            if (m_onHome)
                m_onHome();
        });
        m_home->show();
    }
    placeButtons();
    update();
}

void ExamSubmittedOverlay::resizeEvent(QResizeEvent *)
{
    placeButtons();
}

double ExamSubmittedOverlay::blockHeight() const
{
    double h = kSubmittedRing + ui::space::GapSection + lineHeightSubmitted(kSubmittedTitle) + ui::space::GapSmall + lineHeightSubmitted(kSubmittedStatus) + ui::space::GapLarge + kSubmittedSpinner;
    if (m_slow)
        h += ui::space::GapLarge + lineHeightSubmitted(kSubmittedNote) + ui::space::GapLarge + (m_continue ? m_continue->sizeHint().height() : 0);
    return h;
}

void ExamSubmittedOverlay::placeButtons()
{
    if (!m_continue || !m_home)
        return;
    const QSize a = m_continue->sizeHint();
    const QSize b = m_home->sizeHint();
    const double top = (height() - blockHeight()) / 2 + blockHeight() - a.height();
    const int avail = width() - 2 * ui::space::GapLarge;
    if (a.width() + kSubmittedButtonsGap + b.width() <= avail) {
        const int x = (width() - (a.width() + kSubmittedButtonsGap + b.width())) / 2;
        m_continue->setGeometry(x, int(top), a.width(), a.height());
        m_home->setGeometry(x + a.width() + kSubmittedButtonsGap, int(top) + (a.height() - b.height()) / 2, b.width(), b.height());
    } else {
        // Too narrow for one row: the home action wraps under the first.
        m_continue->setGeometry((width() - a.width()) / 2, int(top), a.width(), a.height());
        m_home->setGeometry((width() - b.width()) / 2, int(top) + a.height() + kSubmittedButtonsLineGap, b.width(), b.height());
    }
}

void ExamSubmittedOverlay::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(kSubmittedVeil));

    const double t = m_entrance.value();
    const double opacity = QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t);
    const double scale = ui::lerp(kSubmittedScaleFrom, 1.0, QEasingCurve(QEasingCurve::OutElastic).valueForProgress(t));
    const double block = blockHeight();
    const QPointF centre(width() / 2.0, height() / 2.0);
    p.save();
    p.setOpacity(opacity);
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);

    double y = (height() - block) / 2;
    const QRectF ring((width() - kSubmittedRing) / 2, y, kSubmittedRing, kSubmittedRing);
    p.setBrush(ui::withAlpha(ui::color::Success, kSubmittedRingFill));
    p.setPen(QPen(ui::withAlpha(ui::color::Success, kSubmittedRingEdge), kSubmittedRingBorder));
    p.drawEllipse(ring.adjusted(kSubmittedRingBorder / 2, kSubmittedRingBorder / 2, -kSubmittedRingBorder / 2, -kSubmittedRingBorder / 2));
    ui::IconGlyph{kSubmittedCheckGlyph, kSubmittedCheck, ui::color::Success}.paint(p, QRectF(ring.center() - QPointF(kSubmittedCheck / 2, kSubmittedCheck / 2), QSizeF(kSubmittedCheck, kSubmittedCheck)));
    y += kSubmittedRing + ui::space::GapSection;

    const auto line = [&](const QString &text, const ui::TextStyle &style, const QColor &colour) {
        const int h = lineHeightSubmitted(style);
        p.setFont(ui::font(style));
        p.setPen(colour);
        p.drawText(QRectF(ui::space::GapLarge, y, width() - 2 * ui::space::GapLarge, h), Qt::AlignCenter, text);
        y += h;
    };
    line(QStringLiteral("Respostas enviadas!"), kSubmittedTitle, ui::color::TextPrimary);
    y += ui::space::GapSmall;
    line(statusLine(), kSubmittedStatus, ui::color::TextBody);
    y += ui::space::GapLarge;

    const QRectF spinner((width() - kSubmittedSpinner) / 2, y, kSubmittedSpinner, kSubmittedSpinner);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(ui::color::Accent.color(), kSubmittedSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(spinner.adjusted(kSubmittedSpinnerStroke, kSubmittedSpinnerStroke, -kSubmittedSpinnerStroke, -kSubmittedSpinnerStroke), int(-m_spin.value() * 360 * 16), 270 * 16);
    y += kSubmittedSpinner;
    if (m_slow) {
        y += ui::space::GapLarge;
        line(QStringLiteral("Está demorando mais que o normal."), kSubmittedNote, ui::color::TextMuted);
    }
    p.restore();
}

} // namespace kelvra

#include "moc_exam_submitted_overlay.cpp"
