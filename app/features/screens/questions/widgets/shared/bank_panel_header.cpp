/*
 * Draws the top row of a bank panel and keeps its two buttons in place. Icon, title, count pill
 * and divider are painted straight onto the widget, while the clear and close buttons are child
 * widgets that report through the callbacks given to the constructor. setActiveCount drives the
 * pill and the clear button together, so they appear and vanish as one. Painted parts are laid out
 * from the left edge and buttons from the right, and a resize only has to move the buttons.
 */
#include "features/screens/questions/widgets/shared/bank_panel_header.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/fonts.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/pressable.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kHeaderClearGlyph = 0xE3B5;  // funnel-x
constexpr char32_t kHeaderCloseGlyph = 0xE1B2;  // x
constexpr QRgb kHeaderPurple = 0xFF8B45A3;
constexpr QRgb kHeaderRed = 0xFFEF5350;
constexpr qreal kPanelHeaderIcon = 18;
constexpr qreal kHeaderTitle = 17;
constexpr qreal kHeaderPill = 11;
constexpr qreal kHeaderClearIcon = 14;
constexpr qreal kHeaderClearText = 13;
constexpr qreal kHeaderCloseIcon = 20;
constexpr int kHeaderCloseSide = 36;
constexpr int kHeaderPillHeight = 20;
constexpr qreal kHeaderClearPressed = 0.12;

// Shared by paintEvent and pillRect: the pill starts where the title ends, so measuring and
// drawing must use the same font.
QFont headerTitleFont()
{
    return ui::font(ui::TextStyle{kHeaderTitle, ui::FontWeight::Bold});
}

// The accessible name doubles as the drawn label, and the fixed width is measured from it once, so
// changing the name later would need a new size.
class HeaderClearButton : public ui::Pressable {
public:
    explicit HeaderClearButton(QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Limpar"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        const QFontMetricsF fm(font());
        // Rounded up so that a fractional text width does not cut the last letter: 14 for the
        // icon, 4 for the gap and a 41.3 wide label give 59.3, hence 60, plus 8 on each side makes
        // 76.
        setFixedSize(int(std::ceil(kHeaderClearIcon + ui::space::Px4 + fm.horizontalAdvance(accessibleName()))) + 2 * ui::space::Px8,
                     kHeaderCloseSide);
    }
    // Hides QWidget::font(), which is not virtual; the constructor and paintEvent both measure and
    // draw through this one.
    [[nodiscard]] QFont font() const { return ui::font(ui::TextStyle{kHeaderClearText, ui::FontWeight::SemiBold}); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QColor red(kHeaderRed);
        if (isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(ui::withAlpha(red, kHeaderClearPressed));
            p.drawRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
        }
        const qreal mid = height() / 2.0;
        ui::IconGlyph{kHeaderClearGlyph, kHeaderClearIcon, red}.paint(
            p, QRectF(ui::space::Px8, mid - kHeaderClearIcon / 2, kHeaderClearIcon, kHeaderClearIcon));
        p.setFont(font());
        p.setPen(red);
        // Repeats the offsets that the constructor summed into the width; the two have to change
        // together.
        const qreal x = ui::space::Px8 + kHeaderClearIcon + ui::space::Px4;
        p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter, accessibleName());
    }
};

class HeaderCloseButton : public ui::Pressable {
public:
    explicit HeaderCloseButton(QWidget *parent) : ui::Pressable(parent)
    {
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Fechar"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::TabFocus);
        setFixedSize(kHeaderCloseSide, kHeaderCloseSide);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // Looked up on each paint instead of being stored, so the colours are those of the scope
        // the button sits in at that moment.
        const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (isPressed()) {
            p.setPen(Qt::NoPen);
            p.setBrush(n.surfaceLight());
            p.drawEllipse(QRectF(rect()));
        }
        ui::IconGlyph{kHeaderCloseGlyph, kHeaderCloseIcon, n.textTertiary()}.paint(p, QRectF(rect()));
    }
};
} // namespace

BankPanelHeader::BankPanelHeader(QString title, char32_t icon, std::optional<QColor> iconColor, int sidePadding,
                                 std::function<void()> onClear, std::function<void()> onClose, QWidget *parent)
    : QuestionsThemedView(parent), m_title(std::move(title)), m_icon(icon), m_iconColor(std::move(iconColor)), m_side(sidePadding)
{
    setAccessibleName(m_title);
    ui::setAccessibleRole(this, QAccessible::Heading);
    // The divider gets its own hairline below the 56 of the row, so centring inside the row uses
    // kHeight and not height().
    setFixedHeight(kHeight + ui::space::Hairline);
    m_clear = new HeaderClearButton(this);
    m_clear->onPressed = std::move(onClear);
    // Has to be hidden here: m_count starts at 0, so a first setActiveCount(0) returns early and
    // would leave the button showing.
    m_clear->hide();
    m_close = new HeaderCloseButton(this);
    m_close->onPressed = std::move(onClose);
}

void BankPanelHeader::setActiveCount(int count)
{
    if (count == m_count)
        return;
    m_count = count;
    m_clear->setVisible(m_count > 0);
    // Screen readers get the count as the description, since the pill is only painted; at zero it
    // is cleared.
    setAccessibleDescription(m_count > 0 ? QString::number(m_count) : QString());
    update();
}

void BankPanelHeader::resizeEvent(QResizeEvent *event)
{
    QuestionsThemedView::resizeEvent(event);
    place();
}

// Works inwards from the right edge. At a width of 390 the close button takes 342 to 378 and the
// clear button ends at 338. The clear button is moved even while hidden, so it is already in place
// when a count shows it.
void BankPanelHeader::place()
{
    const int right = width() - ui::space::Px12;
    const int top = (kHeight - kHeaderCloseSide) / 2;
    m_close->move(right - kHeaderCloseSide, top);
    m_clear->move(m_close->x() - ui::space::Px4 - m_clear->width(), top);
}

QRectF BankPanelHeader::pillRect() const
{
    const qreal x = m_side + kPanelHeaderIcon + ui::space::Px8 + QFontMetricsF(headerTitleFont()).horizontalAdvance(m_title) + ui::space::Px8;
    const QFont f = ui::font(ui::TextStyle{kHeaderPill, ui::FontWeight::Bold});
    // Never narrower than it is high, so a single digit sits in a circle; a number 13 wide gives
    // 25 and stretches it into a pill.
    const qreal w = std::max<qreal>(kHeaderPillHeight, QFontMetricsF(f).horizontalAdvance(QString::number(m_count)) + 2 * ui::space::Px6);
    return {x, (kHeight - kHeaderPillHeight) / 2.0, w, qreal(kHeaderPillHeight)};
}

void BankPanelHeader::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = notifier();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal mid = kHeight / 2.0;
    // The fallback accent is resolved while painting, so an icon without a colour of its own
    // follows the theme.
    ui::IconGlyph{m_icon, kPanelHeaderIcon, m_iconColor.value_or(n.primaryAccent())}.paint(
        p, QRectF(m_side, mid - kPanelHeaderIcon / 2, kPanelHeaderIcon, kPanelHeaderIcon));
    p.setFont(headerTitleFont());
    p.setPen(n.textPrimary());
    const qreal x = m_side + kPanelHeaderIcon + ui::space::Px8;
    p.drawText(QRectF(x, 0, width() - x, kHeight), Qt::AlignLeft | Qt::AlignVCenter, m_title);
    if (m_count > 0) {
        const QRectF pill = pillRect();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(kHeaderPurple));
        p.drawRoundedRect(pill, pill.height() / 2, pill.height() / 2);
        p.setFont(ui::font(ui::TextStyle{kHeaderPill, ui::FontWeight::Bold}));
        p.setPen(Qt::white);
        p.drawText(pill, Qt::AlignCenter, QString::number(m_count));
    }
    p.fillRect(QRectF(0, kHeight, width(), ui::space::Hairline), n.borderSubtle());
}

} // namespace kelvra

#include "moc_bank_panel_header.cpp"
