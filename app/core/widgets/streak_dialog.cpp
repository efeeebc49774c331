#include "core/widgets/streak_dialog.h"

#include "core/widgets/streak_celebration_body.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/tokens.h"

#include <QLinearGradient>
#include <QPainter>
#include <QToolButton>

namespace kelvra {

namespace {
constexpr qreal kStreakDialogRadius = ui::radius::Px28;
constexpr double kStreakBorderOpacity = 0.26;
constexpr double kTopBlendCelebrating = 0.1;
constexpr double kTopBlendOther = 0.03;
constexpr int kCloseButton = 40;
constexpr qreal kStreakCloseIcon = 24;
constexpr char32_t kStreakCloseGlyph = 0xE1B2;

// The close button at the right of the bar above the content.
class StreakCloseBar : public QWidget {
public:
    explicit StreakCloseBar(QWidget *parent = nullptr) : QWidget(parent)
    {
        setFixedHeight(kCloseButton);
        auto *close = new QToolButton(this);
        close->setIcon(ui::IconGlyph{kStreakCloseGlyph, kStreakCloseIcon, ui::color::TextMuted.color()}.icon());
        close->setIconSize(QSize(int(kStreakCloseIcon), int(kStreakCloseIcon)));
        close->setAutoRaise(true);
        close->setToolTip(QStringLiteral("Fechar"));
        close->setAccessibleName(QStringLiteral("Fechar"));
        close->setCursor(Qt::PointingHandCursor);
        close->setStyleSheet(QStringLiteral("QToolButton { border: none; background: transparent; }"));
        close->setFixedSize(kCloseButton, kCloseButton);
        m_close = close;
        connect(close, &QToolButton::clicked, this, [this] {
            if (auto *route = ui::ModalRoute::of(this))
                route->close();
        });
    }

protected:
    void resizeEvent(QResizeEvent *) override { m_close->move(width() - kCloseButton, 0); }

private:
    QWidget *m_close = nullptr;
};
} // namespace

StreakDialog::StreakDialog(const StreakResult &result, std::optional<int> xpGained, bool forced, QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_NoSystemBackground);
    setMaximumWidth(kMaxWidth);
    const auto celebration = StreakCelebration::of(result, xpGained, forced, StreakCelebration::todayIndex());
    m_body = new StreakCelebrationBody(celebration, QMargins(ui::space::Px28, ui::space::Px8, ui::space::Px28, ui::space::Px24),
                                       new StreakCloseBar, false, this);
    setAccessibleName(m_body->accessibleName());
}

int StreakDialog::heightForWidth(int width) const
{
    return m_body->heightForWidth(width);
}

QSize StreakDialog::sizeHint() const
{
    return {kMaxWidth, heightForWidth(kMaxWidth)};
}

void StreakDialog::resizeEvent(QResizeEvent *)
{
    m_body->setGeometry(rect());
}

void StreakDialog::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const StreakCelebration &c = m_body->celebration();
    const QRectF card = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QLinearGradient g(card.topLeft(), card.bottomLeft());
    g.setColorAt(0, ui::blend(ui::color::Surface.color(), c.accent, c.celebrates ? kTopBlendCelebrating : kTopBlendOther));
    g.setColorAt(0.5, ui::color::Surface.color());
    g.setColorAt(1, ui::color::Surface.color());
    p.setPen(QPen(ui::withAlpha(c.accent, kStreakBorderOpacity), ui::space::Hairline));
    p.setBrush(g);
    p.drawRoundedRect(card, kStreakDialogRadius, kStreakDialogRadius);
}

} // namespace kelvra

#include "moc_streak_dialog.cpp"
