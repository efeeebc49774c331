/*
 * Draws an under-construction page: an icon, the title and one line as a centred group, with
 * optional links or views stacked below and, in the page frame, an app bar on top. The geometry
 * comes from resizeEvent, which lays out the text blocks and stores their positions; paintEvent
 * only draws there. Adding a link or view changes the height of the group and therefore runs the
 * layout again.
 */
#include "core/router/placeholder_screen.h"

#include "core/widgets/custom_app_bar.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kConstructionGlyph = 0xE3B4; // construction
constexpr qreal kIconSize = 40;
constexpr int kTextWidth = 400;
constexpr ui::TextStyle kPlaceholderScreenTitleStyle = ui::textStyle(ui::FontRole::HeadlineLarge);
constexpr ui::TextStyle kLineStyle{ui::textStyle(ui::FontRole::BodyMedium).px, ui::FontWeight::Regular, 0, 1.5};
constexpr ui::TextStyle kPlaceholderLinkStyle = ui::textStyle(ui::FontRole::LabelLarge);
constexpr int kPlaceholderLinkHeight = 40;

// An outlined pill with its label; a tap runs its action.
class PlaceholderLink : public QWidget {
public:
    PlaceholderLink(const QString &label, std::function<void()> onTap, QWidget *parent)
        : QWidget(parent), m_label(label, kPlaceholderLinkStyle), m_onTap(std::move(onTap))
    {
        setCursor(Qt::PointingHandCursor);
        setAccessibleName(label);
        // Laid out once with practically no width limit, so the label stays on one line and
        // naturalWidth() is ready for sizeHint() and painting.
        m_label.layout(QWIDGETSIZE_MAX);
    }
    [[nodiscard]] QSize sizeHint() const override
    {
        // Rounded up so a fractional text width is not cut: 61.2 counts as 62.
        return {int(std::ceil(m_label.naturalWidth())) + 2 * ui::space::PaddingPanel, kPlaceholderLinkHeight};
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // Half a pixel in on each side, so a one-pixel outline falls within the widget and is not
        // clipped.
        const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(ui::color::Gold.color(), ui::space::Hairline));
        p.setBrush(ui::color::Surface.color());
        p.drawRoundedRect(box, box.height() / 2, box.height() / 2);
        m_label.paint(p, QPointF((width() - m_label.naturalWidth()) / 2, (height() - m_label.height()) / 2),
                      ui::color::Gold);
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // Releasing outside the pill cancels the tap, and an empty action is ignored.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
            m_onTap();
    }

private:
    ui::TextBlock m_label;
    std::function<void()> m_onTap;
};
} // namespace

QWidget *PlaceholderScreen::addLink(const QString &label, std::function<void()> onTap)
{
    // Owned by this page through the Qt parent; m_links only sets the stacking order.
    auto *link = new PlaceholderLink(label, std::move(onTap), this);
    m_links << link;
    link->show();
    // Adding a child does not resize the page, so the layout is run directly; the handler ignores
    // its event, which is why null works.
    resizeEvent(nullptr);
    return link;
}

void PlaceholderScreen::addView(QWidget *view)
{
    // Reparenting hides a widget, hence show() below, and hands it to this page for deletion.
    view->setParent(this);
    m_links << view;
    view->show();
    resizeEvent(nullptr);
}

PlaceholderScreen::PlaceholderScreen(const QString &screen, QString title, Frame frame, QStringList arguments,
                                     QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_arguments(std::move(arguments)),
      m_titleBlock(m_title, kPlaceholderScreenTitleStyle), m_lineBlock(QString::fromUtf8(kUnderConstruction), kLineStyle)
{
    setObjectName(screen);
    // Promises Qt that each paint covers the whole widget; the fill in paintEvent keeps that
    // promise.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAccessibleName(m_title);
    setAccessibleDescription(QString::fromUtf8(kUnderConstruction));
    m_titleBlock.setAlignment(Qt::AlignHCenter);
    m_lineBlock.setAlignment(Qt::AlignHCenter);
    if (frame == Frame::page) {
        CustomAppBarOptions options;
        options.showAiButton = false;
        m_bar = new CustomAppBar(std::move(options), this);
    }
}

//   [app bar, page frame only]
//
//            construction icon (40, gold)
//            ↕ 16
//            title (headline large, white), centred
//            ↕ 4
//            one line (body medium, body text), wrapped at 400, centred
//
// The group sits in the middle of the space under the bar.
void PlaceholderScreen::resizeEvent(QResizeEvent *)
{
    int top = 0;
    if (m_bar) {
        m_bar->setGeometry(0, 0, width(), m_bar->preferredHeight());
        top = m_bar->height();
    }
    // At least 1, even when the page is narrower than its padding, and at most 400.
    const qreal textWidth = std::clamp(width() - 2 * ui::space::PaddingPanel, 1, kTextWidth);
    const qreal titleH = m_titleBlock.layout(textWidth);
    const qreal lineH = m_lineBlock.layout(textWidth);
    qreal linksH = 0;
    for (QWidget *link : std::as_const(m_links))
        linksH += ui::space::GapLarge + link->sizeHint().height();
    const qreal total = kIconSize + ui::space::GapLarge + titleH + ui::space::GapTight + lineH + linksH;
    const qreal left = (width() - textWidth) / 2;
    // Centred while it fits; with 300 px of room and a 340 px group the offset would be -20, so 0
    // keeps the icon below the bar.
    qreal y = top + std::max<qreal>(0, (height() - top - total) / 2);
    m_iconBox = QRectF((width() - kIconSize) / 2, y, kIconSize, kIconSize);
    y += kIconSize + ui::space::GapLarge;
    m_titleAt = QPointF(left, y);
    y += titleH + ui::space::GapTight;
    m_lineAt = QPointF(left, y);
    y += lineH;
    for (QWidget *link : std::as_const(m_links)) {
        y += ui::space::GapLarge;
        const QSize hint = link->sizeHint();
        link->setGeometry((width() - hint.width()) / 2, int(y), hint.width(), hint.height());
        y += hint.height();
    }
}

void PlaceholderScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), ui::color::PageBackground.color());
    ui::IconGlyph{kConstructionGlyph, kIconSize, ui::color::Gold}.paint(p, m_iconBox);
    m_titleBlock.paint(p, m_titleAt, ui::color::TextPrimary);
    m_lineBlock.paint(p, m_lineAt, ui::color::TextBody);
}

} // namespace kelvra

#include "moc_placeholder_screen.cpp"
