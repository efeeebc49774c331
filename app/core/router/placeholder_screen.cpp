#include "core/router/placeholder_screen.h"

#include "core/widgets/custom_app_bar.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <algorithm>

namespace kelvra {

namespace {
constexpr char32_t kConstructionGlyph = 0xE3B4; // construction
constexpr qreal kIconSize = 40;
constexpr int kTextWidth = 400;
constexpr ui::TextStyle kPlaceholderScreenTitleStyle = ui::textStyle(ui::FontRole::HeadlineLarge);
constexpr ui::TextStyle kLineStyle{ui::textStyle(ui::FontRole::BodyMedium).px, ui::FontWeight::Regular, 0, 1.5};
} // namespace

PlaceholderScreen::PlaceholderScreen(const QString &screen, QString title, Frame frame, QStringList arguments,
                                     QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_arguments(std::move(arguments)),
      m_titleBlock(m_title, kPlaceholderScreenTitleStyle), m_lineBlock(QString::fromUtf8(kUnderConstruction), kLineStyle)
{
    setObjectName(screen);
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
    const qreal textWidth = std::clamp(width() - 2 * ui::space::PaddingPanel, 1, kTextWidth);
    const qreal titleH = m_titleBlock.layout(textWidth);
    const qreal lineH = m_lineBlock.layout(textWidth);
    const qreal total = kIconSize + ui::space::GapLarge + titleH + ui::space::GapTight + lineH;
    const qreal left = (width() - textWidth) / 2;
    qreal y = top + std::max<qreal>(0, (height() - top - total) / 2);
    m_iconBox = QRectF((width() - kIconSize) / 2, y, kIconSize, kIconSize);
    y += kIconSize + ui::space::GapLarge;
    m_titleAt = QPointF(left, y);
    y += titleH + ui::space::GapTight;
    m_lineAt = QPointF(left, y);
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
