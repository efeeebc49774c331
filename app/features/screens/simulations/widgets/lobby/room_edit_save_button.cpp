/*
 * Draws the save button and swaps its icon for a spinner while a save runs. setBusy is the single
 * switch: it stops taps, shows the child spinner and makes paintEvent leave out the icon. Both
 * take their place from iconBox, so they share a centre and the label does not move.
 */
#include "features/screens/simulations/widgets/lobby/room_edit_save_button.h"

#include "core/widgets/config_spinner.h"
#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <cmath>

namespace kelvra {

namespace {
constexpr char32_t kGlyphSave = 0xE14D;
constexpr qreal kSaveText = 15;
constexpr qreal kSaveIcon = 18;
constexpr int kSaveSpinner = 16;
constexpr int kSaveHeight = 48;
constexpr int kSavePadH = ui::space::Px24;
constexpr double kSaveHoverLift = 0.35;
const QString kSaveLabel = QStringLiteral("Salvar");
} // namespace

RoomEditSaveButton::RoomEditSaveButton(QWidget *parent) : ConfigTappable(ui::duration::Hover, parent)
{
    setAccessibleName(kSaveLabel);
    setMinimumHeight(kSaveHeight);
    m_spinner = new ConfigSpinner(kSaveSpinner, ui::color::TextPrimary.color(), this);
    m_spinner->hide();
}

void RoomEditSaveButton::setBusy(bool busy)
{
    if (busy == m_busy)
        return;
    m_busy = busy;
    // Still drawn as enabled: only taps stop.
    setTapEnabled(!busy);
    // Set after setTapEnabled so the pointing hand holds while busy, whatever cursor that call
    // leaves.
    setCursor(Qt::PointingHandCursor);
    m_spinner->setVisible(busy);
    update();
}

QSize RoomEditSaveButton::sizeHint() const
{
    const QFontMetrics fm(ui::font(ui::TextStyle{kSaveText, ui::FontWeight::SemiBold}));
    return {int(kSaveIcon) + ui::space::GapSmall + fm.horizontalAdvance(kSaveLabel) + 2 * kSavePadH, kSaveHeight};
}

QRectF RoomEditSaveButton::iconBox() const
{
    const QFontMetrics fm(ui::font(ui::TextStyle{kSaveText, ui::FontWeight::SemiBold}));
    // Icon, gap and label are centred as one group: a content width of 80 in a button 200 wide
    // puts the icon at x = 60. The font must match the one in paintEvent.
    const qreal content = kSaveIcon + ui::space::GapSmall + fm.horizontalAdvance(kSaveLabel);
    return QRectF((width() - content) / 2, (height() - kSaveIcon) / 2, kSaveIcon, kSaveIcon);
}

void RoomEditSaveButton::resizeEvent(QResizeEvent *event)
{
    ConfigTappable::resizeEvent(event);
    const QRectF box = iconBox();
    // Centre on centre: at a height of 48 the icon box runs from 15 to 33, so the spinner of 16
    // starts at 24 - 8 = 16.
    m_spinner->move(int(std::lround(box.center().x() - kSaveSpinner / 2.0)), int(std::lround(box.center().y() - kSaveSpinner / 2.0)));
}

void RoomEditSaveButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // At full hover the colour goes 0.35 of the way to the lighter accent.
    p.setBrush(ui::blend(ui::color::Accent, ui::color::AccentLight, hoverProgress() * kSaveHoverLift));
    p.drawRoundedRect(QRectF(rect()), ui::radius::Card, ui::radius::Card);
    const QRectF icon = iconBox();
    if (!m_busy)
        ui::IconGlyph{kGlyphSave, kSaveIcon, ui::color::TextPrimary}.paint(p, icon);
    p.setFont(ui::font(ui::TextStyle{kSaveText, ui::FontWeight::SemiBold}));
    p.setPen(ui::color::TextPrimary.color());
    p.drawText(QRectF(icon.right() + ui::space::GapSmall, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, kSaveLabel);
}

} // namespace kelvra

#include "moc_room_edit_save_button.cpp"
