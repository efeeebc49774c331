/*
 * Shows a message and an optional retry button below a mark that is painted by hand. The layout
 * holds only the text and the button, while its top margin keeps free the square in which
 * paintEvent draws the icon or the spinner's arc. While busy, a looping animation supplies the
 * arc's angle and asks for repaints. Icon and busy flag are fixed at construction, so another
 * state needs another widget.
 */
#include "features/user/onboarding/widgets/step_status.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QIcon>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kRetryGlyph = 0xE148; // rotate-ccw
constexpr int kSpace = ui::space::Px48;
constexpr int kMarkBox = 34; // the icon's size; the spinner sits centred in it
constexpr qreal kSpinner = 26;
constexpr qreal kStepStatusSpinnerStroke = 2.4;
constexpr int kMessageGap = ui::space::Px14;
constexpr int kStepStatusButtonGap = ui::space::Px16;
constexpr int kButtonIcon = 15;
constexpr auto kTurn = std::chrono::milliseconds(1000);
constexpr int kArcSpan = 270 * 16; // of a circle, in Qt's sixteenths of a degree

} // namespace

StepStatus::StepStatus(char32_t icon, const QString &message, std::function<void()> retry, bool busy, QWidget *parent)
    : QWidget(parent), m_icon(icon), m_busy(busy)
{
    auto *column = new QVBoxLayout(this);
    // The top margin leaves room for the mark, which paintEvent places at kSpace. Change both
    // together, or the text runs into the mark.
    column->setContentsMargins(0, kSpace + kMarkBox + kMessageGap, 0, kSpace);
    column->setSpacing(0);
    auto *text = new QLabel(message);
    text->setAlignment(Qt::AlignHCenter);
    text->setWordWrap(true);
    // Plain text, so that a message with markup characters is shown as written.
    text->setTextFormat(Qt::PlainText);
    text->setFont(ui::font(ui::FontRole::BodyMedium));
    QPalette pal = text->palette();
    pal.setColor(QPalette::WindowText, ui::color::TextBody);
    text->setPalette(pal);
    column->addWidget(text);
    if (retry) {
        auto *button = new QPushButton(ui::IconGlyph{kRetryGlyph, qreal(kButtonIcon), ui::color::Gold}.icon(), QStringLiteral("Tentar de novo"));
        button->setObjectName(QStringLiteral("StepRetry"));
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("QPushButton#StepRetry { color: %1; background: transparent; border: 1px solid %1;"
                                             " border-radius: %2px; padding: 8px 16px; }")
                                  .arg(QColor(ui::color::Gold).name())
                                  .arg(int(ui::radius::Card)));
        button->setFont(ui::font(ui::FontRole::LabelLarge));
        // The connection owns the callback from here on. The test of retry has to come before this
        // move, which leaves the parameter in an unspecified state.
        connect(button, &QPushButton::clicked, this, [retry = std::move(retry)] { retry(); });
        column->addSpacing(kStepStatusButtonGap);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    if (m_busy) {
        ui::AnimationOptions loop;
        // Linear keeps the speed even, so the jump from 1 back to 0 does not show.
        loop.easing = QEasingCurve::Linear;
        loop.loop = true;
        m_turn.start([this] { update(); }, 0, 1, kTurn, loop);
    }
}

void StepStatus::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF markBox((width() - kMarkBox) / 2.0, kSpace, kMarkBox, kMarkBox);
    if (!m_busy) {
        ui::IconGlyph{m_icon, qreal(kMarkBox), ui::color::TextMuted}.paint(p, markBox);
        return;
    }
    // The pen is centred on the path, so half the stroke comes off each side: the path is 26 - 2.4
    // = 23.6 across and the painted ring 26.
    const QRectF ring = QRectF(markBox.center() - QPointF(kSpinner / 2, kSpinner / 2), QSizeF(kSpinner, kSpinner))
                            .adjusted(kStepStatusSpinnerStroke / 2, kStepStatusSpinnerStroke / 2, -kStepStatusSpinnerStroke / 2, -kStepStatusSpinnerStroke / 2);
    p.setPen(QPen(QColor(ui::color::Gold), kStepStatusSpinnerStroke, Qt::SolidLine, Qt::RoundCap));
    // Qt counts positive angles counter-clockwise, so the minus sign makes the arc turn clockwise.
    // At value 0.25 it starts at -1440 sixteenths, which is -90 degrees.
    p.drawArc(ring, int(-m_turn.value() * 360 * 16), kArcSpan);
}

} // namespace kelvra

#include "moc_step_status.cpp"
