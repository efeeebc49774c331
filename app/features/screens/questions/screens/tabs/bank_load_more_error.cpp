/*
 * A pressable widget that paints its own pill, as wide as its text needs and centred in the space
 * it gets. pillSize is the one source of the wrapped size: heightForWidth uses it to ask for room
 * and pillRect to draw, so the two agree. The press area is the widget itself, margins included,
 * not just the painted pill.
 */
#include "features/screens/questions/screens/tabs/bank_load_more_error.h"

#include "features/screens/questions/screens/tabs/bank_warm_banner.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kLoadMoreGlyph = 0xE193;  // triangle-alert
constexpr qreal kLoadMorePadH = ui::space::Px14;
constexpr qreal kLoadMorePadV = ui::space::Px10;
constexpr qreal kLoadMoreGap = ui::space::Px8;
constexpr int kLoadMoreMargin = ui::space::Px16;

QFont loadMoreFont()
{
    return ui::font(ui::TextStyle{kWarmBannerText, ui::FontWeight::Regular});
}
} // namespace

// The suffix is joined to the message here, so measuring, painting and the accessible name all use
// the same full text.
BankLoadMoreError::BankLoadMoreError(const QString &message, std::function<void()> retry, QWidget *parent)
    : ui::Pressable(parent), m_text(message + QString::fromUtf8(kTapSuffix))
{
    onPressed = std::move(retry);
    setCursor(Qt::PointingHandCursor);
    // Strong focus lets the pill be reached with Tab as well as by clicking.
    setFocusPolicy(Qt::StrongFocus);
    ui::setAccessibleRole(this, QAccessible::Button);
    setAccessibleName(m_text);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize BankLoadMoreError::sizeHint() const
{
    const QFontMetricsF fm(loadMoreFont());
    const qreal w = kLoadMorePadH * 2 + kWarmBannerIcon + kLoadMoreGap + fm.horizontalAdvance(m_text);
    // The hint is for unwrapped text; narrower widths are handled by heightForWidth.
    return {int(std::ceil(w)) + 2 * kLoadMoreMargin, int(std::ceil(kLoadMorePadV * 2 + fm.height())) + 2 * kLoadMoreMargin};
}

QSizeF BankLoadMoreError::pillSize(qreal width) const
{
    const QFontMetricsF fm(loadMoreFont());
    const qreal chrome = kLoadMorePadH * 2 + kWarmBannerIcon + kLoadMoreGap;
    // The extra 1 keeps rounding from wrapping text that fits on one line. Otherwise the text
    // takes what the margins and chrome leave, and never less than 1, so the wrap width stays
    // positive.
    const qreal textW = std::min(fm.horizontalAdvance(m_text) + 1, std::max<qreal>(1, width - 2 * kLoadMoreMargin - chrome));
    const QRectF text = fm.boundingRect(QRectF(0, 0, textW, 10000), Qt::TextWordWrap, m_text);
    // The icon sets the minimum height, so it cannot stick out of the padding when the text is
    // lower.
    return {chrome + textW, kLoadMorePadV * 2 + std::max(text.height(), kWarmBannerIcon)};
}

bool BankLoadMoreError::hasHeightForWidth() const
{
    return true;
}

int BankLoadMoreError::heightForWidth(int width) const
{
    // Rounded up before the margins are added, so a fractional text height is not cut off.
    return int(std::ceil(pillSize(width).height())) + 2 * kLoadMoreMargin;
}

QRectF BankLoadMoreError::pillRect() const
{
    const QSizeF s = pillSize(width());
    return QRectF((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
}

void BankLoadMoreError::paintEvent(QPaintEvent *)
{
    // The palette comes from the theme scope around this widget, since its base is Pressable and
    // not QuestionsThemedView.
    QuestionsDisplayNotifier &pal = QuestionsThemeScope::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pill = pillRect();
    paintWarmBanner(p, pill, ui::radius::Px12, pal.accentWarm());
    qreal x = pill.left() + kLoadMorePadH;
    ui::IconGlyph{kLoadMoreGlyph, kWarmBannerIcon, pal.accentWarm()}.paint(p, QRectF(x, pill.center().y() - kWarmBannerIcon / 2, kWarmBannerIcon, kWarmBannerIcon));
    x += kWarmBannerIcon + kLoadMoreGap;
    p.setFont(loadMoreFont());
    p.setPen(pal.textSecondary());
    // What remains after the padding, icon and gap is exactly the text width from pillSize, so the
    // lines break as they were measured.
    const QRectF textBox(x, pill.top(), pill.right() - kLoadMorePadH - x, pill.height());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, m_text);
}

} // namespace kelvra

#include "moc_bank_load_more_error.cpp"
