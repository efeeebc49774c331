/*
 * Stacks an icon, a wrapped message and a retry button in one centred column. The icon and button
 * paint themselves with glyphs at fixed sizes, so only the message label adapts to the width. The
 * view holds no loading state: the caller's callback moves into the button, and a press goes
 * straight to it.
 */
#include "features/user/profile/screens/profile_error_state.h"

#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kErrorStateGlyph = 0xE1A3;
constexpr char32_t kErrorRetryGlyph = 0xE145;
constexpr qreal kErrorStateIcon = 48;
constexpr qreal kErrorRetryIcon = 16;
constexpr int kErrorRetryWidth = 190;
constexpr int kErrorRetryHeight = 40;

class ErrorStateIcon : public QWidget {
public:
    ErrorStateIcon() { setFixedSize(int(kErrorStateIcon), int(kErrorStateIcon)); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        ui::IconGlyph{kErrorStateGlyph, kErrorStateIcon, ui::color::TextMuted}.paint(p, QRectF(rect()));
    }
};

class ErrorRetryButton : public ui::Pressable {
public:
    ErrorRetryButton()
    {
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setAccessibleName(QStringLiteral("Tentar novamente"));
        setFixedSize(kErrorRetryWidth, kErrorRetryHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QFont f = ui::font(ui::TextStyle{14, ui::FontWeight::SemiBold});
        // The accessible name doubles as the visible label, so measuring and drawing stay in step
        // with what screen readers announce.
        const qreal textWidth = QFontMetricsF(f).horizontalAdvance(accessibleName());
        const qreal total = kErrorRetryIcon + ui::space::GapSmall + textWidth;
        // Centres icon, gap and text as one group: a total of 150 in the 190 width starts at x =
        // 20. A total above 190 would make x negative and cut both ends.
        const qreal x = (width() - total) / 2;
        ui::IconGlyph{kErrorRetryGlyph, kErrorRetryIcon, ui::color::AccentLight}.paint(
            p, QRectF(x, (height() - kErrorRetryIcon) / 2, kErrorRetryIcon, kErrorRetryIcon));
        p.setFont(f);
        p.setPen(ui::color::AccentLight.color());
        // The extra unit of width keeps rounding from clipping the last letter.
        p.drawText(QRectF(x + kErrorRetryIcon + ui::space::GapSmall, 0, textWidth + 1, height()), Qt::AlignVCenter,
                   accessibleName());
    }
};
} // namespace

ProfileErrorState::ProfileErrorState(QString message, std::function<void()> retry, QWidget *parent)
    : QWidget(parent), m_message(std::move(message)), m_retry(new ErrorRetryButton)
{
    setObjectName(QStringLiteral("ProfileErrorState"));
    // Reads the member because the parameter was already moved from in the initialiser list.
    setAccessibleName(m_message);
    auto *column = new QVBoxLayout(this);
    column->setSpacing(ui::space::Gap);
    // Pairs with the equal stretch at the end to centre the content vertically.
    column->addStretch(1);
    column->addWidget(new ErrorStateIcon, 0, Qt::AlignHCenter);
    auto *label = new QLabel(m_message);
    // Shows any markup in the message literally; QLabel would otherwise detect and render rich
    // text.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{15, ui::FontWeight::Medium}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, ui::color::TextBody.color());
    label->setPalette(palette);
    column->addWidget(label);
    m_retry->onPressed = std::move(retry);
    // The button was created without a parent; adding it here makes this view its owner.
    column->addWidget(m_retry, 0, Qt::AlignHCenter);
    column->addStretch(1);
}

} // namespace kelvra

#include "moc_profile_error_state.cpp"
