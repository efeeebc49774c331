/*
 * Covers the screen after the hand-in with a card that confirms it and keeps a spinner turning.
 * The overlay owns the timing: the first show starts the entrance, and a one-shot timer begun in
 * the constructor calls becomeSlow(), which makes the card add a note and two buttons. The card
 * paints its texts and icons itself and uses child widgets only for the buttons, so blockHeight(),
 * paintEvent() and placeButtons() must agree on one vertical order. When readiness or slowness
 * changes, the overlay runs the base's resize step again.
 */
#include "features/screens/simulations/widgets/exam/exam_submitted_overlay.h"

#include "core/utils/audio_helper.h"
#include "core/widgets/custom_dialog_button.h"
#include "platform/async/async.h"
#include "platform/system/haptics.h"
#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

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
constexpr int kSubmittedWidth = 480;
constexpr ui::TextStyle kSubmittedTitle{22, ui::FontWeight::Bold};
constexpr ui::TextStyle kSubmittedStatus{14, ui::FontWeight::Regular};
constexpr ui::TextStyle kSubmittedNote{13, ui::FontWeight::Regular};

int lineHeightSubmitted(const ui::TextStyle &style)
{
    return QFontMetrics(ui::font(style)).height();
}
} // namespace

// What the overlay shows in its centre: drawn faded and scaled with the entrance, the
// buttons below once the wait is slow.
class ExamSubmittedCard : public QWidget {
public:
    ExamSubmittedCard(bool ready, std::function<void()> onContinue, std::function<void()> onHome)
        : m_ready(ready), m_onContinue(std::move(onContinue)), m_onHome(std::move(onHome))
    {
        setAttribute(Qt::WA_NoSystemBackground);
    }

    bool ready() const { return m_ready; }
    bool slow() const { return m_slow; }
    CustomDialogButton *continueButton() const { return m_continue; }
    QPushButton *homeButton() const { return m_home; }
    QString statusLine() const
    {
        return m_ready ? QStringLiteral("Carregando seus resultados...") : QStringLiteral("Aguardando outros participantes terminarem...");
    }

    void enter()
    {
        // The run itself is linear because paintEvent() bends the same progress with two curves,
        // one for the scale and one for the opacity; an easing here would be applied on top of
        // both.
        ui::AnimationOptions linear;
        linear.easing = QEasingCurve::Linear;
        m_entrance.start([this] { update(); }, 0, 1, ExamSubmittedOverlay::kEntrance, linear);
        m_spin.start([this] { update(); }, 0, 1, std::chrono::milliseconds(1000),
                     {.easing = QEasingCurve::Linear, .loop = true, .keepsDurationWhenReduced = true});
    }

    void setReady(bool ready)
    {
        if (ready == m_ready)
            return;
        m_ready = ready;
        if (m_continue) {
            // The button's label is fixed at creation: a new one in its place.
            delete m_continue;
            m_continue = nullptr;
            addButtons();
        }
        update();
    }

    void setSlow()
    {
        // Set before addButtons(), which announces a new size: blockHeight() counts the note and
        // the buttons only with this flag.
        m_slow = true;
        addButtons();
        update();
    }

    QSize sizeHint() const override
    {
        // Leaves a GapLarge margin on both sides of a narrow parent. The height is worked out for
        // that same width because the buttons may need two lines.
        const int width = parentWidget() ? std::min(kSubmittedWidth, parentWidget()->width() - 2 * ui::space::GapLarge) : kSubmittedWidth;
        return {width, int(blockHeight(width))};
    }

protected:
    void resizeEvent(QResizeEvent *) override { placeButtons(); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // OutElastic overshoots, so the card grows from 0.8 past full size and settles at 1, while
        // OutCubic raises the opacity without overshoot: halfway through it is 0.875. The shift to
        // the centre and back makes the card scale around its middle. None of this reaches the
        // child buttons, which paint themselves.
        const double t = m_entrance.value();
        const QPointF centre(width() / 2.0, height() / 2.0);
        const double scale = ui::lerp(kSubmittedScaleFrom, 1.0, QEasingCurve(QEasingCurve::OutElastic).valueForProgress(t));
        p.setOpacity(QEasingCurve(QEasingCurve::OutCubic).valueForProgress(t));
        p.translate(centre);
        p.scale(scale, scale);
        p.translate(-centre);

        double y = 0;
        const QRectF ring((width() - kSubmittedRing) / 2, y, kSubmittedRing, kSubmittedRing);
        // A pen is centred on its path, so the ellipse is pulled in by half the border, 1.25, and
        // the stroke ends at the edge of the 80 box instead of being cut at the card's top.
        const qreal inset = kSubmittedRingBorder / 2;
        p.setBrush(ui::withAlpha(ui::color::Success, kSubmittedRingFill));
        p.setPen(QPen(ui::withAlpha(ui::color::Success, kSubmittedRingEdge), kSubmittedRingBorder));
        p.drawEllipse(ring.adjusted(inset, inset, -inset, -inset));
        ui::IconGlyph{kSubmittedCheckGlyph, kSubmittedCheck, ui::color::Success}.paint(
            p, QRectF(ring.center() - QPointF(kSubmittedCheck / 2, kSubmittedCheck / 2), QSizeF(kSubmittedCheck, kSubmittedCheck)));
        y += kSubmittedRing + ui::space::GapSection;
        const auto line = [&](const QString &text, const ui::TextStyle &style, const QColor &colour) {
            const int h = lineHeightSubmitted(style);
            p.setFont(ui::font(style));
            p.setPen(colour);
            p.drawText(QRectF(0, y, width(), h), Qt::AlignCenter, text);
            y += h;
        };
        line(QStringLiteral("Respostas enviadas!"), kSubmittedTitle, ui::color::TextPrimary);
        y += ui::space::GapSmall;
        line(statusLine(), kSubmittedStatus, ui::color::TextBody);
        y += ui::space::GapLarge;
        const QRectF spinner((width() - kSubmittedSpinner) / 2, y, kSubmittedSpinner, kSubmittedSpinner);
        const qreal s = kSubmittedSpinnerStroke;
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ui::color::Accent.color(), s, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arc angles in sixteenths of a degree, counterclockwise. The negated start
        // makes the arc turn clockwise: at 0.25 it starts at -1440, which is -90 degrees. The span
        // of 270 degrees leaves a quarter open.
        p.drawArc(spinner.adjusted(s, s, -s, -s), int(-m_spin.value() * 360 * 16), 270 * 16);
        y += kSubmittedSpinner;
        if (m_slow) {
            y += ui::space::GapLarge;
            line(QStringLiteral("Está demorando mais que o normal."), kSubmittedNote, ui::color::TextMuted);
        }
    }

private:
    // Ring, title, status, spinner; with the slow state the note and the buttons.
    double blockHeight(int width) const
    {
        // Must add up the same steps and gaps as paintEvent(); a section drawn there but missing
        // here would run into the buttons or past the card's edge.
        double h = kSubmittedRing + ui::space::GapSection + lineHeightSubmitted(kSubmittedTitle) + ui::space::GapSmall
                 + lineHeightSubmitted(kSubmittedStatus) + ui::space::GapLarge + kSubmittedSpinner;
        if (m_slow && m_continue && m_home) {
            const QSize a = m_continue->sizeHint();
            const QSize b = m_home->sizeHint();
            // The same test as in placeButtons(). Buttons 200 and 150 wide need 362 and share a
            // row at 480, so the taller one counts; at 340 they stack, and both heights plus the
            // gap of 8 count.
            const bool oneRow = a.width() + kSubmittedButtonsGap + b.width() <= width;
            h += ui::space::GapLarge + lineHeightSubmitted(kSubmittedNote) + ui::space::GapLarge
               + (oneRow ? std::max(a.height(), b.height()) : a.height() + kSubmittedButtonsLineGap + b.height());
        }
        return h;
    }

    // Creates only what is missing, so it serves both the first slow state and setReady(), which
    // replaces the first button and leaves the home button as it is.
    void addButtons()
    {
        if (!m_continue) {
            m_continue = new CustomDialogButton(m_ready ? QStringLiteral("Ver resultados") : QStringLiteral("Ir para a sala de espera"), 0,
                                                true, false, this);
            m_continue->onPressed = [this] {
                if (m_onContinue)
                    m_onContinue();
            };
            // A child made after its parent became visible stays hidden until it is shown.
            m_continue->show();
        }
        if (!m_home) {
            m_home = new QPushButton(QStringLiteral("Ir para o início"), this);
            m_home->setFlat(true);
            m_home->setCursor(Qt::PointingHandCursor);
            m_home->setFont(ui::font(ui::FontRole::LabelLarge));
            m_home->setStyleSheet(QStringLiteral("QPushButton { color: #B0B0B0; border: none; padding: 10px 14px; background: transparent; }"
                                                 "QPushButton:hover { color: #FFFFFF; }"));
            QObject::connect(m_home, &QPushButton::clicked, this, [this] {
                if (m_onHome)
                    m_onHome();
            });
            m_home->show();
        }
        updateGeometry();
        placeButtons();
    }

    void placeButtons()
    {
        if (!m_continue || !m_home)
            return;
        const QSize a = m_continue->sizeHint();
        const QSize b = m_home->sizeHint();
        if (a.width() + kSubmittedButtonsGap + b.width() <= width()) {
            // The buttons sit on the card's bottom edge, below the painted note. With widths 200
            // and 150 in a card of 480, x is (480 - 362) / 2 = 59 and the home button starts at
            // 271.
            const int top = height() - std::max(a.height(), b.height());
            const int x = (width() - (a.width() + kSubmittedButtonsGap + b.width())) / 2;
            m_continue->setGeometry(x, top, a.width(), a.height());
            m_home->setGeometry(x + a.width() + kSubmittedButtonsGap, top + (a.height() - b.height()) / 2, b.width(), b.height());
        } else {
            // Too narrow for one row: the home action wraps under the first.
            const int top = height() - (a.height() + kSubmittedButtonsLineGap + b.height());
            m_continue->setGeometry((width() - a.width()) / 2, top, a.width(), a.height());
            m_home->setGeometry((width() - b.width()) / 2, top + a.height() + kSubmittedButtonsLineGap, b.width(), b.height());
        }
    }

    bool m_ready;
    std::function<void()> m_onContinue;
    std::function<void()> m_onHome;
    bool m_slow = false;
    ui::ValueAnimation m_entrance{0};
    ui::ValueAnimation m_spin{0};
    CustomDialogButton *m_continue = nullptr;
    QPushButton *m_home = nullptr;
};

// The card goes to the base as its content, and m_card is that object read back with its real
// type. The cast holds only while content() returns the widget given here.
ExamSubmittedOverlay::ExamSubmittedOverlay(bool resultsReady, std::function<void()> onContinue, std::function<void()> onHome,
                                           TimerSource &timers, QWidget *parent)
    : FullscreenOverlay(new ExamSubmittedCard(resultsReady, std::move(onContinue), std::move(onHome)), parent,
                        QColor::fromRgba(kSubmittedVeil)),
      m_card(static_cast<ExamSubmittedCard *>(content()))
{
    setAccessibleName(QStringLiteral("Respostas enviadas!"));
    m_slowTimer = timers.singleShot(kSlowAfter, [this] { becomeSlow(); });
}

ExamSubmittedOverlay::~ExamSubmittedOverlay() = default;

bool ExamSubmittedOverlay::resultsReady() const { return m_card->ready(); }
bool ExamSubmittedOverlay::isSlow() const { return m_card->slow(); }
QString ExamSubmittedOverlay::statusLine() const { return m_card->statusLine(); }
CustomDialogButton *ExamSubmittedOverlay::continueButton() const { return m_card->continueButton(); }
QPushButton *ExamSubmittedOverlay::homeButton() const { return m_card->homeButton(); }

void ExamSubmittedOverlay::setResultsReady(bool ready)
{
    m_card->setReady(ready);
    // A new button label may need another width or a second row, so the card is laid out again.
    // The base's handler gets a null event and must work without one.
    FullscreenOverlay::resizeEvent(nullptr);
}

void ExamSubmittedOverlay::showEvent(QShowEvent *event)
{
    FullscreenOverlay::showEvent(event);
    // A widget can be shown more than once; the entrance, the sound and the haptic belong to the
    // first time only.
    if (m_entered)
        return;
    m_entered = true;
    m_card->enter();
    fireAndForget(AudioHelper::play(QStringLiteral("success")), "hand-in sound");
    system::Haptics::current().mediumImpact();
}

void ExamSubmittedOverlay::becomeSlow()
{
    m_slowTimer.reset();
    m_card->setSlow();
    // The card grew: centred again.
    FullscreenOverlay::resizeEvent(nullptr);
}

} // namespace kelvra

#include "moc_exam_submitted_overlay.cpp"
