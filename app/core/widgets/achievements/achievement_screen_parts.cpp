/*
 * Paints the shared achievement widgets directly with QPainter, using theme colours and text
 * styles instead of child labels. The summary and the title row keep their full text for
 * accessibility and shorten it with an ellipsis while painting. The title row measures its text in
 * the same way for its size hint and for painting, so a change to one must be made in the other.
 * achievementErrorView joins the two private widgets, the message block and the retry button, in
 * one column and hands the caller's callback to the button.
 */
#include "core/widgets/achievements/achievement_screen_parts.h"

#include "platform/ui/animation.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QVBoxLayout>
#include <QtMath>

namespace kelvra {

using namespace std::chrono_literals;

namespace {
constexpr char32_t kPartsEmblemGlyph = 0xE04F; // award
constexpr char32_t kPartsAlertGlyph = 0xE077;  // circle-alert
constexpr qreal kSummaryHeight = 52;
constexpr qreal kSummaryIcon = 20;
constexpr ui::TextStyle kSummaryTextStyle{13.5, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kSummaryXpStyle{15, ui::FontWeight::Bold};
constexpr ui::TextStyle kTitleRowStyle{18, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kPillStyle{12, ui::FontWeight::Bold};
constexpr qreal kPillH = 22;
constexpr qreal kAchSpinnerSize = 32;

// Paints its accessible name as its label, so the spoken and the visible text cannot drift apart.
// The size is fixed, so a longer label needs a wider button.
class RetryButton : public ui::Pressable {
public:
    explicit RetryButton(QWidget *parent = nullptr) : ui::Pressable(parent)
    {
        setCursor(Qt::PointingHandCursor);
        // Tab reaches the button, but a click does not move the focus to it.
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Tentar novamente"));
        setFixedSize(160, 36);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(ui::font(ui::TextStyle{14, ui::FontWeight::SemiBold}));
        p.setPen(ui::color::Gold.color());
        p.drawText(rect(), Qt::AlignCenter, accessibleName());
    }
};

// The icon takes y 0 to 40 and the text band y 52 to 76, so the minimum height of 80 holds both.
// Changing one of these numbers means checking the others.
class ErrorBlock : public QWidget {
public:
    ErrorBlock(QString text, QColor icon, QWidget *parent = nullptr) : QWidget(parent), m_text(std::move(text)), m_icon(icon)
    {
        setAccessibleName(m_text);
        setMinimumHeight(80);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        ui::IconGlyph{kPartsAlertGlyph, 40, m_icon}.paint(p, QRectF((width() - 40) / 2.0, 0, 40, 40));
        p.setFont(ui::font(ui::TextStyle{14, ui::FontWeight::Medium}));
        p.setPen(ui::color::TextBody.color());
        p.drawText(QRectF(0, 52, width(), 24), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QColor m_icon;
};
} // namespace

void AchievementPageFill::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
}

AchievementSummary::AchievementSummary(QString text, qint64 xp, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_xp(QStringLiteral("+%1 XP").arg(xp))
{
    setObjectName(QStringLiteral("AchievementSummary"));
    setAccessibleName(m_text + QStringLiteral(" · ") + m_xp);
    setFixedHeight(int(kSummaryHeight));
}

QSize AchievementSummary::sizeHint() const
{
    return {360, int(kSummaryHeight)};
}

void AchievementSummary::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold = ui::color::Gold.color();
    // Half a pixel inwards on each side keeps the whole 1 px border inside the widget; on the bare
    // rect half of the line would be cut off.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(ui::color::Gold.withAlpha(0.10).color());
    p.setPen(QPen(ui::color::Gold.withAlpha(0.32).color(), 1));
    p.drawRoundedRect(box, ui::radius::Card, ui::radius::Card);
    const qreal pad = ui::space::PaddingCard;
    ui::IconGlyph{kPartsEmblemGlyph, kSummaryIcon, gold}.paint(p, QRectF(pad, (height() - kSummaryIcon) / 2, kSummaryIcon, kSummaryIcon));
    const QFont xpFont = ui::font(kSummaryXpStyle);
    // The XP text is measured first because it is drawn whole at the right edge, and the count
    // text gets what remains.
    const qreal xpW = QFontMetricsF(xpFont).horizontalAdvance(m_xp);
    p.setFont(xpFont);
    p.setPen(gold);
    p.drawText(QRectF(width() - pad - xpW, 0, xpW, height()), Qt::AlignVCenter | Qt::AlignRight, m_xp);
    const QFont f = ui::font(kSummaryTextStyle);
    const qreal x = pad + kSummaryIcon + ui::space::Gap;
    // Takes off the left part up to x, the right padding, the XP text and one gap before it. In a
    // narrow widget the count text is therefore the part that shrinks.
    const qreal w = width() - x - pad - xpW - ui::space::Gap;
    p.setFont(f);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(x, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, w));
}

AchievementTitleRow::AchievementTitleRow(QString title, QWidget *parent) : QWidget(parent), m_title(std::move(title))
{
    setAccessibleName(m_title);
    // Mouse events pass through to the widget beneath, so the title does not block clicks or drags
    // there.
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void AchievementTitleRow::setPill(const QString &pill)
{
    m_pill = pill;
    setAccessibleName(pill.isEmpty() ? m_title : m_title + QLatin1Char(' ') + pill);
    // The size hint, which is also the minimum size, depends on the pill, so the layout has to ask
    // again. The update() after it covers the case where the geometry stays the same and only the
    // text differs.
    updateGeometry();
    update();
}

QSize AchievementTitleRow::sizeHint() const
{
    const qreal title = QFontMetricsF(ui::font(kTitleRowStyle)).horizontalAdvance(m_title);
    // The 20 is the pill's inner padding, 10 on each side of its text, and paintEvent adds the
    // same. The gap counts only when there is a pill.
    const qreal pill = m_pill.isEmpty() ? 0 : QFontMetricsF(ui::font(kPillStyle)).horizontalAdvance(m_pill) + 20 + ui::space::GapSmall;
    return {qCeil(title + pill) + 2, 28};
}

void AchievementTitleRow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QFont f = ui::font(kTitleRowStyle);
    const QFontMetricsF m(f);
    const qreal pillW = m_pill.isEmpty() ? 0 : QFontMetricsF(ui::font(kPillStyle)).horizontalAdvance(m_pill) + 20;
    // The title takes its natural width, so the pill sits right after it and not at the right
    // edge. When space is short the title gives way and is elided, while the pill keeps its full
    // width.
    const qreal titleW = std::min(m.horizontalAdvance(m_title), width() - pillW - (pillW > 0 ? ui::space::GapSmall : 0));
    p.setFont(f);
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(0, 0, titleW, height()), Qt::AlignVCenter | Qt::AlignLeft, m.elidedText(m_title, Qt::ElideRight, titleW));
    if (m_pill.isEmpty())
        return;
    // In a row of 28 the pill of 22 starts at y = 3; the corner radius of 11 makes its ends half
    // circles.
    const QRectF pill(titleW + ui::space::GapSmall, (height() - kPillH) / 2, pillW, kPillH);
    p.setPen(Qt::NoPen);
    p.setBrush(ui::color::Gold.color());
    p.drawRoundedRect(pill, kPillH / 2, kPillH / 2);
    p.setFont(ui::font(kPillStyle));
    p.setPen(ui::color::PageBackground.color());
    p.drawText(pill, Qt::AlignCenter, m_pill);
}

AchievementSpinner::AchievementSpinner(QWidget *parent)
    : ui::BusyRing(int(kAchSpinnerSize),
                   {.color = ui::color::Gold.color(), .stroke = 3, .inset = 2, .period = 900ms, .turnsWhenReduced = false,
                    .fixedSize = false},
                   parent)
{
    setObjectName(QStringLiteral("AchievementSpinner"));
    setAccessibleName(QStringLiteral("Carregando"));
    // A lower bound only: a layout may still give the ring more than 32 px.
    setMinimumSize(int(kAchSpinnerSize), int(kAchSpinnerSize));
}

// The view is returned without a parent, so the caller must place it in a layout or delete it. The
// block and the button become its children through the layout. The stretches above and below keep
// the pair vertically centred.
QWidget *achievementErrorView(const QString &text, const QColor &iconColor, std::function<void()> retry)
{
    auto *view = new QWidget;
    view->setObjectName(QStringLiteral("AchievementError"));
    auto *column = new QVBoxLayout(view);
    column->addStretch();
    column->addWidget(new ErrorBlock(text, iconColor));
    auto *button = new RetryButton;
    button->onPressed = std::move(retry);
    column->addWidget(button, 0, Qt::AlignHCenter);
    column->addStretch();
    return view;
}

} // namespace kelvra

#include "moc_achievement_screen_parts.cpp"
