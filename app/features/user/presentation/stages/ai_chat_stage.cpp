/*
 * Plays a scripted chat in a panel: a question is typed out, a pause follows, then the answer is
 * typed. One clock running from 0 to 1 drives it; tickOf() turns its value into a tick, scriptAt()
 * turns the tick into bubbles, and refresh() hands them to the chat area. sync() decides whether
 * the clock rests at the start, jumps to the end or runs, and is called again whenever the active
 * flag, the motion setting or the style changes.
 */
#include "features/user/presentation/stages/ai_chat_stage.h"

#include "core/motion/app_motion.h"
#include "features/user/presentation/stages/stage_fit.h"
#include "features/user/presentation/stages/stage_palette.h"
#include "features/user/presentation/stages/stage_panel.h"
#include "features/user/presentation/stages/stage_text.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/motion.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kChatAiGlyph = 0xE412;   // sparkles
constexpr char32_t kChatSendGlyph = 0xE152; // send
constexpr int kChatBarInsetX = 14;
constexpr int kChatBarInsetY = 12;
constexpr int kChatMarkSide = 22;
constexpr qreal kChatMarkRadius = 7;
constexpr qreal kChatMarkAlpha = 0.2;
constexpr int kChatMarkGap = 9;
constexpr int kChatAreaTop = 16;
constexpr int kChatAreaBottom = 4;
constexpr int kChatFieldTop = 8;
constexpr int kChatFieldBottom = 14;
constexpr int kChatFieldInsetLeft = 14;
constexpr int kChatFieldInset = 9;
constexpr int kChatSendSide = 24;
constexpr qreal kChatFieldFillAlpha = 0.32;

// The header's 22-px rounded square with the AI glyph.
class ChatMark : public QWidget {
public:
    ChatMark() { setFixedSize(kChatMarkSide, kChatMarkSide); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // The fill is the glyph's own colour at 20 % opacity, so the sign stands out on a tint of
        // itself.
        p.setBrush(QColor(stage_palette::Lilac.withAlpha(kChatMarkAlpha)));
        p.drawRoundedRect(rect(), kChatMarkRadius, kChatMarkRadius);
        ui::IconGlyph{kChatAiGlyph, ui::space::Px12, stage_palette::Lilac}.paint(p, rect());
    }
};

// The input pill: a picture of a field, with the send disc at its end.
class ChatField : public QWidget {
public:
    ChatField()
    {
        // Just the pill is painted, so the area outside its round ends shows what lies behind.
        setAttribute(Qt::WA_NoSystemBackground);
        m_placeholder = new StageText(QStringLiteral("Pergunte algo…"), {11}, stage_palette::Caption, this);
        m_placeholder->setMaxLines(1);
        // The disc plus an inset above and below: 24 + 2 * 9 = 42 pixels.
        setFixedHeight(kChatSendSide + 2 * kChatFieldInset);
    }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        const int h = m_placeholder->heightForWidth(width());
        // In a field 300 wide the text gets 300 - 14 - 24 - 18 = 244 pixels and ends at 258; the
        // disc starts at 267, which leaves one inset of 9 between them.
        m_placeholder->setGeometry(kChatFieldInsetLeft, (height() - h) / 2,
                                   width() - kChatFieldInsetLeft - kChatSendSide - 2 * kChatFieldInset, h);
    }
    void paintEvent(QPaintEvent *) override
    {
        using namespace stage_palette;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel inwards, so the 1-pixel outline falls on whole pixels and is not cut off at
        // the widget's edge.
        const QRectF pill = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor(Line), 1));
        p.setBrush(QColor(Shade.withAlpha(kChatFieldFillAlpha)));
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        const QRectF disc(width() - kChatFieldInset - kChatSendSide, kChatFieldInset, kChatSendSide, kChatSendSide);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(Brand));
        p.drawEllipse(disc);
        ui::IconGlyph{kChatSendGlyph, ui::space::Px12, Primary}.paint(p, disc);
    }

private:
    StageText *m_placeholder;
};

// The header's hairline under it.
class ChatBar : public QWidget {
public:
    ChatBar() { setAttribute(Qt::WA_NoSystemBackground); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        // Drawn in the bar's own last row of pixels, so it adds nothing to the height.
        p.fillRect(QRectF(0, height() - 1, width(), 1), QColor(stage_palette::Line));
    }
};
} // namespace

// The chat area exists before the body runs and gets its parent through the layouts. sync() comes
// last because it fills that area through refresh().
AiChatStage::AiChatStage(bool active, QWidget *parent) : QWidget(parent), m_active(active), m_chat(new stage::ChatArea)
{
    auto *panel = new StagePanel(0, stage_palette::Gold);
    QVBoxLayout *column = panel->column();
    column->addWidget(barra());
    auto *area = new QVBoxLayout;
    area->setContentsMargins(ui::space::Px14, kChatAreaTop, ui::space::Px14, kChatAreaBottom);
    area->addWidget(m_chat);
    column->addLayout(area);
    column->addWidget(campo());

    m_fit = new StageFit(panel);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(m_fit);
    connect(&ui::Motion::instance(), &ui::Motion::changed, this, [this] { sync(); });
    sync();
}

QWidget *AiChatStage::barra()
{
    auto *bar = new ChatBar;
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(kChatBarInsetX, kChatBarInsetY, kChatBarInsetX, kChatBarInsetY);
    row->setSpacing(0);
    row->addWidget(new ChatMark);
    row->addSpacing(kChatMarkGap);
    row->addWidget(new StageText(QStringLiteral("Kelvra AI"), {12, ui::FontWeight::SemiBold}, stage_palette::Primary), 1);
    return bar;
}

QWidget *AiChatStage::campo()
{
    // The holder carries the margins because ChatField paints its pill across its whole width.
    auto *holder = new QWidget;
    auto *box = new QVBoxLayout(holder);
    box->setContentsMargins(ui::space::Px14, kChatFieldTop, ui::space::Px14, kChatFieldBottom);
    box->addWidget(new ChatField);
    return holder;
}

QString AiChatStage::question()
{
    return QStringLiteral("não tô entendendo semelhança de triângulos");
}

QString AiChatStage::answer()
{
    return QStringLiteral("Você errou 4 das últimas 6 de semelhança, e todas no mesmo ponto: montou a razão com lados "
                          "que não se correspondem. Vamos por aí.");
}

int AiChatStage::tickOf(double clock)
{
    // Rounded to the nearest tick, so a clock of 1 gives exactly kTotal even if the product falls
    // slightly short.
    return int(std::lround(clock * kTotal));
}

// Depends on nothing but the tick. The question has 42 characters: tick 10 shows "não tô ent" as
// still being typed, tick 42 shows it complete, and tick 42 + kPause + 4 adds the answer's "Você".
// The whole text is shown once the tick reaches both lengths plus kPause.
QList<stage::Bolha> AiChatStage::scriptAt(int tick)
{
    const QString q = question();
    const QString a = answer();
    const int shownQ = std::clamp(tick, 0, int(q.size()));
    // Negative until the question and the pause are over; the clamp turns that into no answer yet.
    const int shownA = std::clamp(tick - int(q.size()) - kPause, 0, int(a.size()));
    QList<stage::Bolha> out;
    // A bubble is added from its first character on, so tick 0 gives an empty list. The last field
    // stays true while characters are still to come.
    if (shownQ > 0)
        out.append({q.left(shownQ), true, shownQ < q.size()});
    if (shownA > 0)
        out.append({a.left(shownA), false, shownA < a.size()});
    return out;
}

void AiChatStage::setActive(bool active)
{
    if (active == m_active)
        return;
    // Stored before sync(), which reads it.
    m_active = active;
    sync();
}

void AiChatStage::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    // A new environment (style, screen) may come with another motion setting.
    if (event->type() == QEvent::StyleChange)
        sync();
}

// A clock that is already running, or has reached 1, is left alone, so repeated calls do not
// restart the script.
void AiChatStage::sync()
{
    if (!m_active) {
        // Rewinds, so that the next activation plays from the first character.
        m_clock.jumpTo(0);
    } else if (AppMotion::isReduced()) {
        // With reduced motion the finished conversation appears at once.
        m_clock.jumpTo(1);
    } else if (!m_clock.animating() && m_clock.value() < 1) {
        // Forward from where it stands, at the script's own pace.
        const auto left = std::chrono::milliseconds(std::lround((1 - m_clock.value()) * kTotal * kTick.count()));
        // The duration covers just the part that remains: from 0.25 it is three quarters of the
        // full time. Linear easing gives each tick the same length.
        m_clock.start([this] { refresh(); }, m_clock.value(), 1, left,
                      {.easing = QEasingCurve::Linear, .keepsDurationWhenReduced = true});
    }
    // Shows the clock's present value right away, which the two jumps above rely on because they
    // pass no callback.
    refresh();
}

void AiChatStage::refresh()
{
    m_chat->setBubbles(scriptAt(tickOf(m_clock.value())));
}

} // namespace kelvra

#include "moc_ai_chat_stage.cpp"
