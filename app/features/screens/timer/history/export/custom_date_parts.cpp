/*
 * Draws the dialog's controls by hand and turns left-button releases into callbacks. Each
 * constructor stores its callback and goes through setButtonRole for the cursor and the accessible
 * name and role. Setters store the new state and ask for a repaint, and the paint methods read
 * that state afresh. A tap never changes a control's own look: the callback's owner has to call
 * setSelected, setValue or setEnabled for anything to show.
 */
#include "features/screens/timer/history/export/custom_date_parts.h"

#include "platform/ui/accessibility.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>

namespace kelvra {

namespace {
constexpr QRgb kPartsPurple = 0xFF8B45A3;
constexpr QRgb kPartsPurpleLight = 0xFFAB68C4;
constexpr QRgb kPartsGold = 0xFFECC855;
constexpr QRgb kPartsField = 0xFF1C1C1C;

// Accepts the release before testing it, so even a rejected one does not travel on to the parent
// widget. The position is local to w, which lets a user cancel by dragging off the control before
// letting go.
bool isTap(QMouseEvent *event, const QWidget *w)
{
    event->accept();
    return event->button() == Qt::LeftButton && w->rect().contains(event->position().toPoint());
}

void setButtonRole(QWidget *w, const QString &name)
{
    w->setCursor(Qt::PointingHandCursor);
    w->setAccessibleName(name);
    ui::setAccessibleRole(w, QAccessible::Button);
}
} // namespace

DateChip::DateChip(QString label, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_onTap(std::move(onTap))
{
    setButtonRole(this, m_label);
}

void DateChip::setSelected(bool selected)
{
    m_selected = selected;
    update();
}

// Measures with the same font paintEvent uses; change both together or the label stops fitting.
// The 28 leaves 14 on each side, and the cast drops the fraction: a label 50.6 wide gives 78.
QSize DateChip::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    return {int(fm.horizontalAdvance(m_label) + 28), 34};
}

void DateChip::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on each side puts the 1-wide outline on whole pixels and inside the widget.
    // An 80 × 34 chip gets a frame from 0.5 to 79.5 across and 33 high, so its ends are half
    // circles of radius 16.5.
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (m_selected) {
        QLinearGradient fill(frame.topLeft(), frame.bottomRight());
        fill.setColorAt(0, QColor(kPartsPurple));
        fill.setColorAt(1, QColor(kPartsPurpleLight));
        p.setPen(Qt::NoPen);
        p.setBrush(fill);
    } else {
        p.setPen(QPen(QColor(ui::color::Outline), 1));
        p.setBrush(QColor(kPartsField));
    }
    p.drawRoundedRect(frame, frame.height() / 2, frame.height() / 2);
    p.setFont(ui::font(ui::TextStyle{13, ui::FontWeight::SemiBold}));
    p.setPen(m_selected ? QColor(ui::color::TextPrimary) : QColor(ui::color::TextBody));
    p.drawText(rect(), Qt::AlignCenter, m_label);
}

void DateChip::mouseReleaseEvent(QMouseEvent *event)
{
    // isTap goes first because it also accepts the event; an empty callback makes the tap do
    // nothing.
    if (isTap(event, this) && m_onTap)
        m_onTap();
}

ManualDateCard::ManualDateCard(QString label, QString placeholder, char32_t icon, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_label(std::move(label)), m_placeholder(std::move(placeholder)), m_icon(icon), m_onTap(std::move(onTap))
{
    setButtonRole(this, m_label);
    setMinimumHeight(68);
}

void ManualDateCard::setValue(const QString &value, bool active)
{
    m_value = value;
    m_active = active;
    // Screen readers hear what the card shows: the placeholder while the value is empty, otherwise
    // the value.
    setAccessibleDescription(value.isEmpty() ? m_placeholder : value);
    update();
}

void ManualDateCard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor gold(kPartsGold);
    const QRectF frame = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(m_active ? ui::withAlpha(gold, 0.08) : QColor(kPartsField));
    // The active outline is thicker as well as gold, so the state does not rest on colour alone.
    p.setPen(QPen(m_active ? ui::withAlpha(gold, 0.7) : QColor(ui::color::Outline), m_active ? 1.5 : 1));
    p.drawRoundedRect(frame, 12, 12);
    const QColor labelInk = m_active ? gold : QColor(ui::color::TextMuted);
    ui::IconGlyph{m_icon, 14, labelInk}.paint(p, QRectF(12, 14, 14, 14));
    p.setFont(ui::font(ui::TextStyle{12, ui::FontWeight::SemiBold}));
    p.setPen(labelInk);
    p.drawText(QRectF(32, 10, width() - 44, 22), Qt::AlignLeft | Qt::AlignVCenter, m_label);
    // An empty value is the only sign of an unset boundary; it switches font size, weight, ink and
    // text together.
    const bool empty = m_value.isEmpty();
    p.setFont(ui::font(ui::TextStyle{empty ? 13.0 : 16.0, empty ? ui::FontWeight::Regular : ui::FontWeight::Bold}));
    p.setPen(empty ? QColor(ui::color::TextMuted) : QColor(ui::color::TextPrimary));
    p.drawText(QRectF(12, 34, width() - 24, 24), Qt::AlignLeft | Qt::AlignVCenter, empty ? m_placeholder : m_value);
}

void ManualDateCard::mouseReleaseEvent(QMouseEvent *event)
{
    if (isTap(event, this) && m_onTap)
        m_onTap();
}

DateDialogButton::DateDialogButton(QString text, Kind kind, char32_t glyph, std::function<void()> onTap, QWidget *parent)
    : QWidget(parent), m_text(std::move(text)), m_kind(kind), m_glyph(glyph), m_onTap(std::move(onTap))
{
    setButtonRole(this, m_text);
    setMinimumHeight(52);
}

// Qt also sends EnabledChange when a parent is enabled or disabled, so the cursor and the fill
// follow both cases.
void DateDialogButton::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::EnabledChange) {
        setCursor(isEnabled() ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
}

void DateDialogButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The 4.5 inset leaves room for the halo painted below. At 200 × 52 the frame spans 4.5 to
    // 195.5 across and ends at 47.5, while the halo reaches 198.5 and 51.5, still inside the
    // widget.
    const QRectF frame = QRectF(rect()).adjusted(4.5, 4.5, -4.5, -4.5);
    QColor ink(ui::color::TextPrimary);
    // Tested before the enabled state, so an outlined button looks the same when disabled.
    if (m_kind == Kind::outlined) {
        p.setPen(QPen(QColor(ui::color::Outline), 1));
        p.setBrush(Qt::NoBrush);
        ink = QColor(ui::color::TextBody);
    } else if (isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(ui::withAlpha(QColor(kPartsPurple), 0.25));
        // Drawn before the gradient fill, which then covers its middle and leaves only a soft rim,
        // deepest at the bottom.
        p.drawRoundedRect(frame.adjusted(-3, -1, 3, 4), 16, 16);
        QLinearGradient fill(frame.topLeft(), frame.bottomRight());
        fill.setColorAt(0, QColor(kPartsPurple));
        fill.setColorAt(1, QColor(kPartsPurpleLight));
        p.setBrush(fill);
    } else {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(0xFF2E2E2E));
        ink = QColor(ui::color::TextMuted);
    }
    p.drawRoundedRect(frame, 14, 14);
    const QFont font = ui::font(ui::TextStyle{15, ui::FontWeight::Bold});
    const QFontMetricsF fm(font);
    const qreal glyphSide = m_glyph ? 18 : 0;
    const qreal gap = m_glyph ? 8 : 0;
    // Room left for the text after 12 of padding on each side. A frame 191 wide leaves 141 with a
    // glyph and 167 without one.
    const qreal maxText = frame.width() - 24 - glyphSide - gap;
    const QString text = fm.elidedText(m_text, Qt::ElideRight, maxText);
    // Measured after eliding, so glyph and text are centred as one group even when the text was
    // cut.
    const qreal total = glyphSide + gap + fm.horizontalAdvance(text);
    const qreal left = frame.center().x() - total / 2;
    if (m_glyph)
        ui::IconGlyph{m_glyph, glyphSide, ink}.paint(p, QRectF(left, frame.center().y() - glyphSide / 2, glyphSide, glyphSide));
    p.setFont(font);
    p.setPen(ink);
    p.drawText(QRectF(left + glyphSide + gap, frame.top(), total, frame.height()), Qt::AlignLeft | Qt::AlignVCenter, text);
}

void DateDialogButton::mouseReleaseEvent(QMouseEvent *event)
{
    if (isTap(event, this) && isEnabled() && m_onTap)
        m_onTap();
}

} // namespace kelvra

#include "moc_custom_date_parts.cpp"
