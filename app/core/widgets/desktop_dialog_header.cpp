/*
 * Measures, places and paints the top row of a desktop dialog and supplies its close button.
 * layoutFor works out the geometry for any width without changing the widget, so height queries
 * and the real layout follow the same arithmetic. resizeEvent applies that result to the kept text
 * blocks and the child widgets, and paintEvent draws from the stored values. Colours come from the
 * surrounding dialog's palette at paint time, while closing goes through DesktopDialog::close,
 * which finds the route from the button.
 */
#include "core/widgets/desktop_dialog_header.h"

#include "core/widgets/desktop_dialog.h"
#include "core/widgets/desktop_dialog_palette.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/text_block.h"
#include "platform/ui/tooltip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace kelvra {

namespace {
constexpr QMargins kDesktopDialogHeaderPadding{24, 18, 14, 18};
constexpr int kIconBox = 40;
constexpr qreal kDesktopDialogHeaderIconSize = 19;
constexpr int kDesktopDialogHeaderIconGap = 14;
constexpr int kDesktopDialogHeaderTrailingGap = 12;
constexpr int kCloseGap = 6;
constexpr int kCloseBox = 32;
constexpr qreal kCloseIconSize = 18;
constexpr double kIconFillAlpha = 0.14;
constexpr double kIconBorderAlpha = 0.28;
constexpr char32_t kCloseIcon = 0xE1B2; // x

const ui::TextStyle kDesktopDialogHeaderTitleStyle{17, ui::FontWeight::Bold, 0, 1.25};
const ui::TextStyle kDesktopDialogHeaderSubtitleStyle{13, ui::FontWeight::Regular, 0, 1.4};
} // namespace

// The header's close button: the dialog closes as a back request would close it.
class DesktopDialogCloseButton : public QWidget {
public:
    explicit DesktopDialogCloseButton(QWidget *parent) : QWidget(parent)
    {
        setFixedSize(kCloseBox, kCloseBox);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_NoSystemBackground);
        setAttribute(Qt::WA_Hover);
        ui::setAccessibleRole(this, QAccessible::Button);
        setAccessibleName(QStringLiteral("Fechar"));
        ui::Tooltip::attach(this, QStringLiteral("Fechar (Esc)"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Looked up on each paint, so the button follows the dialog it currently sits in.
        const DesktopDialogPalette palette = DesktopDialogPalette::of(this);
        if (underMouse()) {
            QPainterPath shape;
            shape.addRoundedRect(QRectF(rect()), ui::radius::Control, ui::radius::Control);
            p.fillPath(shape, palette.divider);
        }
        ui::IconGlyph{kCloseIcon, kCloseIconSize, palette.bodyText}.paint(p, QRectF(rect()));
    }
    void enterEvent(QEnterEvent *) override { update(); }
    void leaveEvent(QEvent *) override { update(); }
    // Only a left press arms the button. The base handler is not called, so the event stays
    // accepted and the matching release comes here too.
    void mousePressEvent(QMouseEvent *event) override { m_pressed = event->button() == Qt::LeftButton; }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The flag is cleared on each release, wherever it happens. Dragging off the button before
        // letting go therefore cancels the click and leaves nothing armed for the next one.
        if (std::exchange(m_pressed, false) && rect().contains(event->position().toPoint()))
            DesktopDialog::close(this);
    }

private:
    bool m_pressed = false;
};

// The result of one measurement, in the header's own coordinates. The text position is already
// centred within the row.
struct DesktopDialogHeader::Layout {
    qreal height = 0;
    qreal textLeft = 0;
    qreal textWidth = 0;
    qreal textTop = 0;
    qreal titleHeight = 0;
};

DesktopDialogHeader::DesktopDialogHeader(char32_t icon, QColor accent, QString title, QString subtitle, QWidget *trailing,
                                         QWidget *parent)
    : QWidget(parent), m_icon(icon), m_accent(accent), m_title(std::move(title)), m_subtitle(std::move(subtitle)),
      m_trailing(trailing)
{
    // The dialog has painted its surface underneath, and this row adds only its own content.
    setAttribute(Qt::WA_NoSystemBackground);
    if (trailing)
        trailing->setParent(this);
    m_close = new DesktopDialogCloseButton(this);
    m_titleBlock = ui::TextBlock(m_title, kDesktopDialogHeaderTitleStyle);
    m_subtitleBlock = ui::TextBlock(m_subtitle, kDesktopDialogHeaderSubtitleStyle);
}

DesktopDialogHeader::~DesktopDialogHeader() = default;

void DesktopDialogHeader::setSubtitle(const QString &subtitle)
{
    // An unchanged text returns early, which saves a new layout of the dialog.
    if (subtitle == m_subtitle)
        return;
    m_subtitle = subtitle;
    m_subtitleBlock = ui::TextBlock(m_subtitle, kDesktopDialogHeaderSubtitleStyle);
    // A fresh block has not been laid out, and painting does not do it, so it is done here for the
    // current width.
    m_subtitleBlock.layout(layoutFor(width()).textWidth);
    updateGeometry();
    update();
}

QWidget *DesktopDialogHeader::closeButton() const
{
    // Returned as a plain QWidget, since the button's class is defined only in this source file.
    return m_close;
}

/*
    pad 24 [ icon box 40 ] 14 title ─────────────── 12 [trailing] 6 [×] pad 14
                              3 subtitle
*/
DesktopDialogHeader::Layout DesktopDialogHeader::layoutFor(int width) const
{
    // At width 520 with an icon, the text starts at 24 + 40 + 14 = 78 and the right side takes 14
    // + 32 + 6 = 52, leaving 390. A trailing view 80 wide takes 92 more with its gap, leaving 298.
    Layout l;
    qreal left = kDesktopDialogHeaderPadding.left();
    if (m_icon)
        left += kIconBox + kDesktopDialogHeaderIconGap;
    qreal right = kDesktopDialogHeaderPadding.right() + kCloseBox + kCloseGap;
    if (m_trailing)
        right += m_trailing->sizeHint().width() + kDesktopDialogHeaderTrailingGap;
    l.textLeft = left;
    // Kept at zero or above, as a very narrow header would otherwise give a negative width.
    l.textWidth = std::max<qreal>(0, width - left - right);
    // Measured on temporary blocks, because this method is const and may be asked about a width
    // other than the one being drawn.
    ui::TextBlock title(m_title, kDesktopDialogHeaderTitleStyle);
    l.titleHeight = title.layout(l.textWidth);
    qreal text = l.titleHeight;
    if (!m_subtitle.isEmpty()) {
        ui::TextBlock subtitle(m_subtitle, kDesktopDialogHeaderSubtitleStyle);
        text += ui::space::GapText + subtitle.layout(l.textWidth);
    }
    // The tallest part sets the row, and the close button keeps it at 32 or more. With an icon and
    // text 30 high the row is 40, so the text begins at 18 + 5 = 23 and the header is 76 high.
    qreal row = std::max<qreal>({text, qreal(kCloseBox), m_icon ? qreal(kIconBox) : 0.0,
                                 m_trailing ? qreal(m_trailing->sizeHint().height()) : 0.0});
    l.textTop = kDesktopDialogHeaderPadding.top() + (row - text) / 2;
    // Rounded up, since widget heights are whole numbers and rounding down could cut the last line
    // of text.
    l.height = std::ceil(kDesktopDialogHeaderPadding.top() + row + kDesktopDialogHeaderPadding.bottom());
    return l;
}

int DesktopDialogHeader::heightForWidth(int width) const
{
    return int(layoutFor(width).height);
}

QSize DesktopDialogHeader::sizeHint() const
{
    return {400, heightForWidth(400)};
}

void DesktopDialogHeader::resizeEvent(QResizeEvent *)
{
    const Layout l = layoutFor(width());
    const qreal rowTop = kDesktopDialogHeaderPadding.top();
    // Taken back from the rounded height, so it can be a fraction larger than the row that was
    // measured.
    const qreal row = l.height - kDesktopDialogHeaderPadding.top() - kDesktopDialogHeaderPadding.bottom();
    m_rowHeight = row;
    m_titleBlock.layout(l.textWidth);
    m_subtitleBlock.layout(l.textWidth);
    m_textOrigin = QPointF(l.textLeft, l.textTop);
    // Placed from the right edge inwards. At width 520 the button is at 474 and a trailing view 80
    // wide at 388, which is 12 past the end of the text at 376.
    int x = width() - kDesktopDialogHeaderPadding.right() - kCloseBox;
    m_close->move(x, int(std::round(rowTop + (row - kCloseBox) / 2)));
    if (m_trailing) {
        const QSize hint = m_trailing->sizeHint();
        x -= kCloseGap + hint.width();
        m_trailing->setGeometry(x, int(std::round(rowTop + (row - hint.height()) / 2)), hint.width(), hint.height());
    }
}

void DesktopDialogHeader::paintEvent(QPaintEvent *)
{
    const DesktopDialogPalette palette = DesktopDialogPalette::of(this);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal row = m_rowHeight;
    if (m_icon) {
        const QRectF box(kDesktopDialogHeaderPadding.left(), kDesktopDialogHeaderPadding.top() + (row - kIconBox) / 2, kIconBox, kIconBox);
        const ui::Rgba accent{m_accent.rgba()};
        // Half a hairline inwards keeps the whole border inside the 40 px box.
        const qreal half = ui::space::Hairline / 2.0;
        p.setPen(QPen(accent.withAlpha(kIconBorderAlpha).color(), ui::space::Hairline));
        p.setBrush(accent.withAlpha(kIconFillAlpha).color());
        p.drawRoundedRect(box.adjusted(half, half, -half, -half), ui::radius::Card - half, ui::radius::Card - half);
        ui::IconGlyph{m_icon, kDesktopDialogHeaderIconSize, m_accent}.paint(p, box);
    }
    m_titleBlock.paint(p, m_textOrigin, palette.titleText);
    // The same gap as in layoutFor; the two must change together or the text leaves its measured
    // place.
    if (!m_subtitle.isEmpty())
        m_subtitleBlock.paint(p, m_textOrigin + QPointF(0, m_titleBlock.height() + ui::space::GapText), palette.bodyText);
}

} // namespace kelvra

#include "moc_desktop_dialog_header.cpp"
