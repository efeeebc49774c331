/*
 * Paints a banner with an info icon and wrapping text, and leaves the closing cross to a real
 * child button. Measuring and painting share one font and the same spacing constants, so the
 * height given to a layout fits the text drawn later. resizeEvent places the cross, and paintEvent
 * reads its position to know where the text must stop.
 */
#include "features/screens/questions/screens/tabs/bank_focused_not_found.h"

#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/questions/screens/tabs/bank_warm_banner.h"
#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kNotFoundInfoGlyph = 0xE0F9;   // info
constexpr char32_t kNotFoundCloseGlyph = 0xE1B2;  // x
constexpr qreal kNotFoundCloseIcon = 16;
constexpr int kNotFoundCloseSide = ui::space::Px32;
constexpr qreal kNotFoundPadH = ui::space::Px12;
constexpr qreal kNotFoundPadV = ui::space::Px6;
constexpr qreal kNotFoundGap = ui::space::Px8;

QFont notFoundFont()
{
    return ui::font(ui::TextStyle{kWarmBannerText, ui::FontWeight::Regular});
}
} // namespace

BankFocusedNotFound::BankFocusedNotFound(std::function<void()> dismiss, QWidget *parent) : QuestionsThemedView(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    setAccessibleName(QString::fromUtf8(kText));
    m_close = new AppBarIconButton(kNotFoundCloseGlyph, QString::fromUtf8(kCloseName), this);
    m_close->setFixedSize(kNotFoundCloseSide, kNotFoundCloseSide);
    // The banner does not hide itself: pressing the cross only runs dismiss, so the caller decides
    // what happens next.
    m_close->onPressed = std::move(dismiss);
    // Needs m_close to exist, because it sets the cross's icon and colour.
    themeChanged();
}

QSize BankFocusedNotFound::sizeHint() const
{
    const QFontMetricsF fm(notFoundFont());
    return {int(std::ceil(fm.horizontalAdvance(QString::fromUtf8(kText)) + 2 * kNotFoundPadH + kWarmBannerIcon + kNotFoundGap + kNotFoundCloseSide)),
            int(std::ceil(std::max<qreal>(fm.height(), kNotFoundCloseSide) + 2 * kNotFoundPadV))};
}

bool BankFocusedNotFound::hasHeightForWidth() const
{
    return true;
}

int BankFocusedNotFound::heightForWidth(int width) const
{
    const QFontMetricsF fm(notFoundFont());
    // The floor of 1 keeps the wrap width positive in a very narrow banner. At width 400 this
    // leaves 328 less the icon; the painted box gets 334 less the icon, so the drawn text never
    // has less room than was measured.
    const qreal textW = std::max<qreal>(1, width - 2 * kNotFoundPadH - kWarmBannerIcon - 2 * kNotFoundGap - kNotFoundCloseSide);
    // The 10000 is only a height tall enough not to limit the wrapped text.
    const QRectF text = fm.boundingRect(QRectF(0, 0, textW, 10000), Qt::TextWordWrap, QString::fromUtf8(kText));
    // One line of text is usually lower than the cross, so the cross's side sets the minimum
    // height.
    return int(std::ceil(std::max<qreal>(text.height(), kNotFoundCloseSide) + 2 * kNotFoundPadV));
}

void BankFocusedNotFound::themeChanged()
{
    m_close->setIcon(kNotFoundCloseIcon, notifier().textTertiary());
    update();
}

void BankFocusedNotFound::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    // Half the side padding is left to the right of the cross: at width 400 its left edge is at
    // 362.
    m_close->move(int(width() - kNotFoundPadH / 2 - kNotFoundCloseSide), (height() - kNotFoundCloseSide) / 2);
}

void BankFocusedNotFound::paintEvent(QPaintEvent *)
{
    QuestionsDisplayNotifier &pal = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    paintWarmBanner(p, QRectF(rect()), ui::radius::Px8, pal.accentWarm());
    const qreal cy = height() / 2.0;
    ui::IconGlyph{kNotFoundInfoGlyph, kWarmBannerIcon, pal.accentWarm()}.paint(p, QRectF(kNotFoundPadH, cy - kWarmBannerIcon / 2, kWarmBannerIcon, kWarmBannerIcon));
    const qreal x = kNotFoundPadH + kWarmBannerIcon + kNotFoundGap;
    // Taking the right edge from the cross's actual position keeps the text off it.
    const QRectF textBox(x, 0, m_close->x() - kNotFoundGap - x, height());
    p.setFont(notFoundFont());
    p.setPen(pal.textSecondary());
    p.drawText(textBox, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap, QString::fromUtf8(kText));
}

} // namespace kelvra

#include "moc_bank_focused_not_found.cpp"
