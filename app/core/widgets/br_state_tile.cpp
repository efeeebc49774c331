/*
 * Draws one state as a focusable tile and reports a click or key press on it through pressed().
 * The code, the name and both flags are set at construction and stay as they are. Entering and
 * leaving drive m_hover between 0 and 1, and paintEvent() mixes that value into the fill. Pressing
 * does not alter m_selected; the receiver acts on the code.
 */
#include "core/widgets/br_state_tile.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QEnterEvent>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>

namespace kelvra {

namespace {
constexpr int kStateTileHeight = 44;
constexpr int kStateBadgeWidth = 32;
constexpr int kStateBadgeHeight = 22;
constexpr int kStateOwnMarkSize = 14;
constexpr char32_t kStateOwnMarkGlyph = 0xE19F; // Lucide user, as on the "Meu estado" button
constexpr auto kStateTileFade = std::chrono::milliseconds(120);
} // namespace

BrStateTile::BrStateTile(QString code, QString name, bool selected, bool own, QWidget *parent)
    : QWidget(parent)
    , m_code(std::move(code))
    , m_name(std::move(name))
    , m_selected(selected)
    , m_own(own)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_Hover);
    setAccessibleName(m_name);
    setAccessibleDescription(m_own ? QStringLiteral("Seu estado") : m_code);
}

QSize BrStateTile::sizeHint() const
{
    return {160, kStateTileHeight};
}

// ┌──────────────────────────────────────┐
// │ [SP]  São Paulo                   ◉ │   badge 32 wide, name elided, own mark
// └──────────────────────────────────────┘
void BrStateTile::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so the border stroke, centred on this outline, is not cut at the
    // widget's edge.
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor gold = ui::color::Gold;
    QColor fill = ui::color::Hairline;
    QColor border = ui::color::Outline;
    if (m_selected) {
        fill = ui::color::Gold.withAlpha(0.14);
        border = gold;
    } else {
        const double h = m_hover.value();
        // Moves each channel up to 6% of its way to white: at full hover 0.20 becomes 0.20 + 0.80
        // * 0.06 = 0.248.
        fill = QColor::fromRgbF(fill.redF() + (1 - fill.redF()) * 0.06 * h, fill.greenF() + (1 - fill.greenF()) * 0.06 * h,
                                fill.blueF() + (1 - fill.blueF()) * 0.06 * h);
    }
    QPainterPath shape;
    shape.addRoundedRect(box, ui::radius::Control, ui::radius::Control);
    p.fillPath(shape, fill);
    p.setPen(QPen(border, ui::space::Hairline));
    p.drawPath(shape);

    const qreal pad = ui::space::PaddingControl;
    const QRectF badge(pad, (height() - kStateBadgeHeight) / 2.0, kStateBadgeWidth, kStateBadgeHeight);
    QPainterPath badgeShape;
    badgeShape.addRoundedRect(badge, ui::radius::Px4, ui::radius::Px4);
    p.fillPath(badgeShape, QColor(m_selected ? ui::color::Gold.withAlpha(0.22) : ui::color::Surface));
    QFont codeFont = ui::font(ui::FontRole::LabelSmall);
    codeFont.setWeight(QFont::Bold);
    p.setFont(codeFont);
    p.setPen(m_selected ? gold : QColor(ui::color::TextBody));
    p.drawText(badge, Qt::AlignCenter, m_code);

    // The right limit of the name; the own mark moves it left so that the text does not run under
    // the mark.
    qreal right = width() - pad;
    if (m_own) {
        const QRectF mark(right - kStateOwnMarkSize, (height() - kStateOwnMarkSize) / 2.0, kStateOwnMarkSize, kStateOwnMarkSize);
        ui::IconGlyph{kStateOwnMarkGlyph, kStateOwnMarkSize, ui::color::AccentLight}.paint(p, mark);
        right = mark.left() - ui::space::GapSmall;
    }
    QFont nameFont = ui::font(ui::FontRole::BodyMedium);
    if (m_selected)
        nameFont.setWeight(QFont::Bold);
    p.setFont(nameFont);
    p.setPen(m_selected ? gold : QColor(ui::color::TextPrimary));
    // On a tile too narrow for badge and mark the width would go negative; it stops at 0.
    const QRectF nameBox(badge.right() + ui::space::Gap, 0, std::max<qreal>(0, right - badge.right() - ui::space::Gap), height());
    // Measured with the same font it is drawn in, since the bold of a selected tile changes the
    // text's width.
    p.drawText(nameBox, Qt::AlignVCenter | Qt::AlignLeft, QFontMetrics(nameFont).elidedText(m_name, Qt::ElideRight, int(nameBox.width())));
}

void BrStateTile::enterEvent(QEnterEvent *event)
{
    // Runs on a selected tile as well, where paintEvent() ignores the value.
    m_hover.animateTo([this] { update(); }, 1.0, kStateTileFade);
    QWidget::enterEvent(event);
}

void BrStateTile::leaveEvent(QEvent *event)
{
    m_hover.animateTo([this] { update(); }, 0.0, kStateTileFade);
    QWidget::leaveEvent(event);
}

void BrStateTile::mouseReleaseEvent(QMouseEvent *event)
{
    // Letting go outside the tile cancels the press.
    if (rect().contains(event->position().toPoint()))
        Q_EMIT pressed(m_code);
    QWidget::mouseReleaseEvent(event);
}

void BrStateTile::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        Q_EMIT pressed(m_code);
        // Returns without the base handler, so the key does not also go on to the parent.
        return;
    }
    QWidget::keyPressEvent(event);
}

// The own mark's tooltip, over the mark only.
bool BrStateTile::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip && m_own) {
        const auto *help = static_cast<QHelpEvent *>(event);
        // The zone runs from a little left of the mark to the tile's right edge, over its full
        // height.
        if (help->pos().x() >= width() - ui::space::PaddingControl - kStateOwnMarkSize - ui::space::GapTight)
            QToolTip::showText(help->globalPos(), QStringLiteral("Seu estado"), this);
        else
            QToolTip::hideText();
        // Handled even when no text shows, so the default tooltip handling is skipped.
        return true;
    }
    return QWidget::event(event);
}

} // namespace kelvra

#include "moc_br_state_tile.cpp"
