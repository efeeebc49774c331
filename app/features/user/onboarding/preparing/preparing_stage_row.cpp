/*
 * Shows one stage as a painted circle beside a text label. setState switches the label's font and
 * colour at once, while two animations drive the circle: one blends the previous look into the new
 * one, the other turns the spinner as long as the stage is active. Both ask for repaints, and
 * paintEvent reads their present values.
 */
#include "features/user/onboarding/preparing/preparing_stage_row.h"

#include "core/widgets/athlete_card/athlete_card_look.h"
#include "platform/ui/icon_glyph.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

namespace kelvra {

namespace {
constexpr int kStageCircle = 26;
constexpr int kStageGap = ui::space::Px14;
constexpr auto kStageChange = ui::duration::Ms300;
constexpr std::chrono::milliseconds kStageTurn{900};
constexpr double kStageActiveFill = 0.25;
constexpr qreal kStageSpinner = 12;
constexpr qreal kStageSpinnerStroke = 2;
constexpr int kStageSpinnerSpan = 270 * 16; // degrees × 16
constexpr qreal kStageCheck = 15;
constexpr char32_t kStageCheckGlyph = 0xE06C; // check
constexpr ui::Rgba kStageIdleFill = ui::color::Surface;
constexpr ui::TextStyle kStageText{14, ui::FontWeight::Regular};
constexpr ui::TextStyle kStageActiveText{14, ui::FontWeight::SemiBold};

struct CircleLook {
    QColor fill;
    QColor border;
};

CircleLook stageLookOf(PreparingStageRow::State s)
{
    switch (s) {
    case PreparingStageRow::State::Done: return {athlete_card_look::Gold, athlete_card_look::Gold};
    case PreparingStageRow::State::Active:
        return {ui::withAlpha(athlete_card_look::Purple, kStageActiveFill), athlete_card_look::Purple};
    case PreparingStageRow::State::Todo: break;
    }
    return {kStageIdleFill, athlete_card_look::DotOff};
}
} // namespace

PreparingStageRow::PreparingStageRow(const QString &text, QWidget *parent) : QWidget(parent), m_label(new QLabel(text))
{
    auto *row = new QHBoxLayout(this);
    // The circle is painted rather than laid out, so the left margin keeps its width and the gap
    // free of text.
    row->setContentsMargins(kStageCircle + kStageGap, 0, 0, 0);
    row->addWidget(m_label, 1);
    setMinimumHeight(kStageCircle);
    setAccessibleName(text);
    m_state = State::Active; // so that the first setState applies
    setState(State::Todo);
    // Puts the blend begun by the line above at its end; otherwise a new row would first be seen
    // fading out of the Active look.
    m_change.jumpTo(1);
}

QRectF PreparingStageRow::circle() const
{
    return QRectF(0, (height() - kStageCircle) / 2.0, kStageCircle, kStageCircle);
}

void PreparingStageRow::setState(State state)
{
    if (state == m_state)
        return;
    // paintEvent blends from the full look of the state being left, so it has to be kept before
    // m_state is overwritten.
    m_from = m_state;
    m_state = state;
    m_label->setFont(ui::font(state == State::Active ? kStageActiveText : kStageText));
    QPalette pal = m_label->palette();
    pal.setColor(QPalette::WindowText, state == State::Todo ? QColor(athlete_card_look::Muted) : QColor(ui::color::TextPrimary));
    m_label->setPalette(pal);
    m_change.start([this] { update(); }, 0, 1, kStageChange);
    if (state == State::Active) {
        ui::AnimationOptions loop;
        loop.loop = true;
        // An even speed over one full turn lets each round run into the next without a visible
        // jump or slowdown.
        loop.easing = QEasingCurve(QEasingCurve::Linear);
        m_turn.start([this] { update(); }, 0, 1, kStageTurn, loop);
    } else {
        m_turn.stop();
    }
}

void PreparingStageRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = circle().adjusted(0.5, 0.5, -0.5, -0.5);
    const double t = m_change.value();
    const CircleLook from = stageLookOf(m_from);
    const CircleLook to = stageLookOf(m_state);
    p.setPen(QPen(ui::blend(from.border, to.border, t), 1.5));
    p.setBrush(ui::blend(from.fill, to.fill, t));
    p.drawEllipse(c);
    if (m_state == State::Done) {
        // The check fades in with the blend, over a circle already drawn at full opacity.
        p.setOpacity(t);
        ui::IconGlyph{kStageCheckGlyph, kStageCheck, athlete_card_look::FaceBottom}.paint(p, c);
    } else if (m_state == State::Active) {
        const QRectF s(c.center().x() - kStageSpinner / 2, c.center().y() - kStageSpinner / 2, kStageSpinner, kStageSpinner);
        p.setPen(QPen(QColor(athlete_card_look::PurpleLight), kStageSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Arc angles count sixteenths of a degree and grow counter-clockwise, so the minus turns
        // the spinner clockwise: at a turn of 0.25 the arc starts at -1440, a quarter turn on.
        p.drawArc(s, int(-m_turn.value() * 360 * 16), kStageSpinnerSpan);
    }
}

} // namespace kelvra

#include "moc_preparing_stage_row.cpp"
