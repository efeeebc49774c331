/*
 * A number field that paints its own step arrows over what the style draws. The constructor sets
 * the range, the text and a style sheet that lays out the two step cells and blanks their arrows;
 * paintEvent() lets QSpinBox draw, asks the style where each cell is and paints a chevron there.
 * Typing and stepping stay with QSpinBox.
 */
#include "features/screens/timer/widgets/timer_spin_box.h"

#include "platform/ui/icon_glyph.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <QStyleOptionSpinBox>
#include <algorithm>

namespace kelvra {

namespace {
constexpr char32_t kTimerSpinUp = 0xE070;   // chevron-up
constexpr char32_t kTimerSpinDown = 0xE06D; // chevron-down
constexpr qreal kTimerSpinGlyph = 14;

// The field and its two step cells; the style sheet draws no arrows, the widget paints them.
constexpr char kTimerSpinStyle[] =
    "QSpinBox{background:#2E2E2E;color:white;border:1px solid #3D3D3D;border-radius:10px;padding:8px 40px 8px 10px;"
    "selection-background-color:#5A4A12;}"
    "QSpinBox:focus{border-color:#ECC855;}"
    "QSpinBox::up-button,QSpinBox::down-button{subcontrol-origin:border;width:30px;background:#383838;border:none;}"
    "QSpinBox::up-button{subcontrol-position:top right;border-top-right-radius:9px;border-bottom:1px solid #2E2E2E;}"
    "QSpinBox::down-button{subcontrol-position:bottom right;border-bottom-right-radius:9px;}"
    "QSpinBox::up-button:hover,QSpinBox::down-button:hover{background:#454545;}"
    "QSpinBox::up-button:pressed,QSpinBox::down-button:pressed{background:#4F4F4F;}"
    "QSpinBox::up-arrow,QSpinBox::down-arrow{image:none;width:0;height:0;border:none;}";
} // namespace

TimerSpinBox::TimerSpinBox(int min, int max, int value, const QString &suffix, const QString &accessibleName, QWidget *parent)
    : QSpinBox(parent)
{
    // The range comes before the value: a new QSpinBox spans 0 to 99, so a value of 120 set first
    // would be cut to 99.
    setRange(min, max);
    setSuffix(suffix);
    setAccessibleName(accessibleName);
    setValue(std::clamp(value, min, max));
    setFont(ui::font(ui::TextStyle{15, ui::FontWeight::SemiBold}));
    setStyleSheet(QString::fromLatin1(kTimerSpinStyle));
}

void TimerSpinBox::paintEvent(QPaintEvent *event)
{
    // The base class paints first, since its cell backgrounds would otherwise cover the chevrons.
    QSpinBox::paintEvent(event);
    QStyleOptionSpinBox option;
    initStyleOption(&option);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const auto chevron = [&](QStyle::SubControl cell, char32_t glyph, bool can) {
        const QRect box = style()->subControlRect(QStyle::CC_SpinBox, &option, cell, this);
        // A disabled field greys both chevrons, whatever its value.
        const QColor ink = isEnabled() && can ? ui::color::Gold.color() : ui::color::TextMuted.color();
        // QRect::center() is a whole pixel: a cell 19 high from 0 gives 9 while its middle is 9.5,
        // hence the added half.
        const QRectF square(box.center().x() - kTimerSpinGlyph / 2 + 0.5, box.center().y() - kTimerSpinGlyph / 2 + 0.5, kTimerSpinGlyph,
                            kTimerSpinGlyph);
        ui::IconGlyph{glyph, kTimerSpinGlyph, ink}.paint(p, square);
    };
    chevron(QStyle::SC_SpinBoxUp, kTimerSpinUp, value() < maximum());
    chevron(QStyle::SC_SpinBoxDown, kTimerSpinDown, value() > minimum());
}

// The field has no parent yet; the layout that receives it provides one.
QSpinBox *timerSpinBox(int min, int max, int value, const QString &suffix, const QString &accessibleName)
{
    return new TimerSpinBox(min, max, value, suffix, accessibleName);
}

} // namespace kelvra

#include "moc_timer_spin_box.cpp"
