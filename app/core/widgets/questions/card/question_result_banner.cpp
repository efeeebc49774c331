/*
 * Builds the verdict row: icon, heading with an optional XP badge below it, and an optional pill
 * that leads on. The wording and colour come from static helpers that depend on their arguments
 * alone, and the constructor passes their results to the child widgets and to accessibility. The
 * constructor and later callers go through the same setOnNext, which adds, re-aims or removes the
 * pill without rebuilding the rest. The callback is kept in the banner, not in the pill, and runs
 * one event loop turn after the press.
 */
#include "core/widgets/questions/card/question_result_banner.h"

#include "core/widgets/questions/card/xp_badge.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QTimer>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

namespace {
constexpr qreal kResultBannerRadius = 14;
constexpr qreal kResultBannerIcon = 26;
constexpr qreal kResultBannerTitle = 15;
constexpr qreal kBannerTint = 0.10;
constexpr qreal kBannerBorder = 0.40;
constexpr qreal kNextLabel = 13;
constexpr qreal kNextIcon = 16;
constexpr char32_t kRightGlyph = 0xE07C;  // circle-check-big
constexpr char32_t kWrongGlyph = 0xE084;  // circle-x
constexpr char32_t kNextGlyph = 0xE049;   // arrow-right

// A hand-painted pill. sizeHint and paintEvent lay out the same sequence, padding, text, gap,
// icon, padding, so a change to one needs the same change in the other.
class NextPill : public ui::Pressable {
public:
    NextPill(QColor color, QWidget *parent) : ui::Pressable(parent), m_color(std::move(color))
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Próxima"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF fm(font());
        return {int(std::ceil(ui::space::Px14 * 2 + fm.horizontalAdvance(QStringLiteral("Próxima")) + ui::space::Px6 +
                              kNextIcon)),
                int(std::ceil(std::max<qreal>(fm.height(), kNextIcon) + ui::space::Px8 * 2))};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        p.setPen(Qt::NoPen);
        p.setBrush(isPressed() ? m_color.darker(115) : m_color);
        // A radius of half the height makes both ends full semicircles.
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        const QFont f = font();
        p.setFont(f);
        p.setPen(Qt::white);
        const qreal textWidth = QFontMetricsF(f).horizontalAdvance(QStringLiteral("Próxima"));
        p.drawText(QRectF(ui::space::Px14, 0, textWidth + 1, height()), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("Próxima"));
        ui::IconGlyph{kNextGlyph, kNextIcon, Qt::white}.paint(
            p, QRectF(ui::space::Px14 + textWidth + ui::space::Px6, (height() - kNextIcon) / 2, kNextIcon, kNextIcon));
    }
    // Hides QWidget::font() so that measuring and painting in this class use one and the same
    // font.
    QFont font() const { return ui::font(ui::TextStyle{kNextLabel, ui::FontWeight::SemiBold}); }

private:
    QColor m_color;
};
} // namespace

QString QuestionResultBanner::title(bool isCorrect, const std::optional<QString> &correctLetter)
{
    // A correct answer ignores the letter; a wrong one without a letter gets the general sentence.
    if (isCorrect)
        return QStringLiteral("Parabéns, você acertou!");
    if (correctLetter)
        return QStringLiteral("Ops! A correta era a alternativa ") + *correctLetter + QStringLiteral(".");
    return QStringLiteral("Ops! Resposta errada.");
}

QString QuestionResultBanner::xpText(bool isCorrect, const std::optional<qint64> &xpEarned, XpWording wording)
{
    // Null, zero and negative amounts give an empty string, which the constructor takes as a sign
    // to add no badge.
    if (!xpEarned || *xpEarned < 1)
        return {};
    // The suffix needs both a wrong answer and the attempt wording: 5 XP for a correct answer
    // reads "+5 XP" under either wording.
    const bool attempt = !isCorrect && wording == XpWording::attempt;
    return QStringLiteral("+%1 XP").arg(*xpEarned) + (attempt ? QStringLiteral(" pela tentativa") : QString());
}

QColor QuestionResultBanner::stateColor(bool isCorrect)
{
    return QColor(isCorrect ? kGreen : kRed);
}

QuestionResultBanner::QuestionResultBanner(bool isCorrect, std::optional<QString> correctLetter,
                                           std::optional<qint64> xpEarned, std::function<void()> onNext,
                                           QWidget *parent)
    : QuestionResultBanner(XpWording::attempt, isCorrect, std::move(correctLetter), xpEarned, std::move(onNext), parent)
{
}

QuestionResultBanner::QuestionResultBanner(XpWording wording, bool isCorrect, std::optional<QString> correctLetter,
                                           std::optional<qint64> xpEarned, std::function<void()> onNext,
                                           QWidget *parent)
    : QuestionsThemedView(parent), m_isCorrect(isCorrect)
{
    const QColor color = stateColor(isCorrect);
    const QString heading = title(isCorrect, correctLetter);
    const QString xp = xpText(isCorrect, xpEarned, wording);
    // Assistive tools get the banner as one text, with the heading as its name and the XP as its
    // description.
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(heading);
    setAccessibleDescription(xp);

    // The row is kept in a member because setOnNext adds the pill to it later.
    auto *row = m_row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::Px16, ui::space::Px14, ui::space::Px16, ui::space::Px14);
    row->setSpacing(ui::space::Px12);
    auto *icon = new ui::IconGlyphView(ui::IconGlyph{isCorrect ? kRightGlyph : kWrongGlyph, kResultBannerIcon, color}, this);
    icon->setFixedSize(int(kResultBannerIcon), int(kResultBannerIcon));
    // Aligned to the top, the icon stays beside the first line when the heading wraps.
    row->addWidget(icon, 0, Qt::AlignTop);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(ui::space::Px6);
    auto *label = new QLabel(heading, this);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{kResultBannerTitle, ui::FontWeight::Bold}));
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
    texts->addWidget(label);
    if (!xp.isEmpty())
        texts->addWidget(new XpBadge(xp, this), 0, Qt::AlignLeft);
    // The stretch gives the texts the spare width and pushes the pill to the right end.
    row->addLayout(texts, 1);
    // Must come after the texts are in the row: the pill is appended, so an earlier call would put
    // it on their left.
    setOnNext(std::move(onNext));
}

// A callback without a pill creates one, an empty callback removes it, and a callback with a pill
// already there just replaces the stored one. That is enough because the pill reads m_onNext when
// it is pressed.
void QuestionResultBanner::setOnNext(std::function<void()> onNext)
{
    m_onNext = std::move(onNext);
    if (m_onNext && !m_next) {
        auto *next = new NextPill(stateColor(m_isCorrect), this);
        // Runs after the press: the owner may replace this banner from inside it.
        next->onPressed = [this] {
            // The timer holds its own copy of the callback, so a change of m_onNext before it
            // fires does no harm; destroying the banner cancels the call.
            if (m_onNext)
                QTimer::singleShot(0, this, m_onNext);
        };
        m_row->addWidget(next, 0, Qt::AlignVCenter);
        m_next = next;
    } else if (!m_onNext && m_next) {
        // Hiding frees the space in the row at once, while deletion waits for the event loop in
        // case the pill is still handling an event. Clearing m_next lets a later offer build a new
        // pill.
        m_next->hide();
        m_next->deleteLater();
        m_next = nullptr;
    }
}

void QuestionResultBanner::paintEvent(QPaintEvent *)
{
    const QColor color = stateColor(m_isCorrect);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::withAlpha(color, kBannerBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(color, kBannerTint));
    // The half-pixel inset keeps a one-pixel border inside the widget and sharp on its straight
    // edges.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), kResultBannerRadius, kResultBannerRadius);
}

} // namespace kelvra

#include "moc_question_result_banner.cpp"
