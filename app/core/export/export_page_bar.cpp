/*
 * Arranges and paints the top bar of an export page. resizeEvent places the close button and the
 * trailing view and lays the texts out in the space between them; paintEvent then reads the
 * button's geometry and the text heights it left. The close button only emits closeRequested(), so
 * closing the page is up to whoever listens.
 */
#include "core/export/export_page_bar.h"

#include "core/export/export_glyphs.h"
#include "core/widgets/app_bar_icon_button.h"
#include "platform/ui/tokens.h"

#include <QPainter>

namespace kelvra {

namespace {
constexpr int kExportPageBarHeight = 60;
constexpr qreal kCloseGlyph = 22;
constexpr ui::TextStyle kTitleStyle{16, ui::FontWeight::SemiBold};
constexpr ui::TextStyle kSubtitleStyle{12, ui::FontWeight::Regular};
} // namespace

//  ┌───────────────────────────────────────────────┐
//  │ [x]  Title                         [trailing] │  60 high
//  │      subtitle…                                │
//  └───────────────────────────────────────────────┘  hairline
ExportPageBar::ExportPageBar(QString title, QString subtitle, QWidget *parent)
    : QWidget(parent), m_title(title, kTitleStyle), m_subtitle(subtitle, kSubtitleStyle)
{
    m_title.setMaxLines(1);
    m_subtitle.setMaxLines(1);
    m_close = new AppBarIconButton(glyph::Close, QStringLiteral("Fechar"), this);
    m_close->setIcon(kCloseGlyph, ui::color::TextPrimary);
    // The button is a child of the bar and is destroyed with it, so the callback can hold a plain
    // this.
    m_close->onPressed = [this] { Q_EMIT closeRequested(); };
}

// Deletes the previous view and adopts the new one; null leaves the right end empty and gives its
// room back to the texts.
void ExportPageBar::setTrailing(QWidget *trailing)
{
    delete m_trailing;
    m_trailing = trailing;
    if (trailing)
        trailing->setParent(this);
    // The bar's own size has not changed, so Qt would send no resize event. The null event means
    // "place everything again", and resizeEvent keeps it from the base class.
    resizeEvent(nullptr);
}

QSize ExportPageBar::sizeHint() const
{
    return {ui::space::Px48 * 8, kExportPageBarHeight};
}

void ExportPageBar::resizeEvent(QResizeEvent *event)
{
    if (event)
        QWidget::resizeEvent(event);
    const QSize close = m_close->sizeHint();
    m_close->setGeometry(ui::space::Px8, (height() - close.height()) / 2, close.width(), close.height());
    int right = width() - ui::space::GapLarge;
    if (m_trailing) {
        const QSize t = m_trailing->sizeHint();
        m_trailing->setGeometry(right - t.width(), (height() - t.height()) / 2, t.width(), t.height());
        // setParent() hides a widget, so an adopted view has to be shown explicitly.
        m_trailing->show();
        // The texts stop a gap before the trailing view. In a bar 400 wide, with an end margin of
        // 16, a view of 80 and a gap of 12, right goes from 384 to 292.
        right -= t.width() + ui::space::Gap;
    }
    // paintEvent derives the same left edge; the two must change together or the texts run past
    // the width they were laid out for.
    const qreal left = m_close->geometry().right() + ui::space::GapSmall;
    m_title.layout(std::max<qreal>(1, right - left));
    m_subtitle.layout(std::max<qreal>(1, right - left));
    update();
}

void ExportPageBar::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(ui::color::PageBackground));
    const qreal left = m_close->geometry().right() + ui::space::GapSmall;
    // An empty subtitle takes no height, so a title on its own sits in the vertical middle.
    const qreal block = m_title.height() + (m_subtitle.text().isEmpty() ? 0 : m_subtitle.height());
    const qreal top = (height() - block) / 2;
    m_title.paint(p, QPointF(left, top), ui::color::TextPrimary);
    if (!m_subtitle.text().isEmpty())
        m_subtitle.paint(p, QPointF(left, top + m_title.height()), ui::color::TextBody);
    p.fillRect(QRectF(0, height() - ui::space::Hairline, width(), ui::space::Hairline), QColor(ui::color::Hairline));
}

} // namespace kelvra

#include "moc_export_page_bar.cpp"
