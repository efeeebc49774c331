#include "features/screens/timer/widgets/timer_spin_box.h"

#include "platform/ui/tokens.h"

#include <QSpinBox>
#include <algorithm>

namespace kelvra {

namespace {
// Drawn by the style sheet alone: the chevrons are border triangles, so no image is needed.
constexpr char kTimerSpinStyle[] =
    "QSpinBox{background:#2E2E2E;color:white;border:1px solid #3D3D3D;border-radius:10px;padding:8px 40px 8px 10px;"
    "selection-background-color:#5A4A12;}"
    "QSpinBox:focus{border-color:#ECC855;}"
    "QSpinBox::up-button,QSpinBox::down-button{subcontrol-origin:border;width:30px;background:#383838;border:none;}"
    "QSpinBox::up-button{subcontrol-position:top right;border-top-right-radius:9px;border-bottom:1px solid #2E2E2E;}"
    "QSpinBox::down-button{subcontrol-position:bottom right;border-bottom-right-radius:9px;}"
    "QSpinBox::up-button:hover,QSpinBox::down-button:hover{background:#454545;}"
    "QSpinBox::up-button:pressed,QSpinBox::down-button:pressed{background:#4F4F4F;}"
    "QSpinBox::up-arrow{width:0;height:0;border-left:5px solid transparent;border-right:5px solid transparent;"
    "border-bottom:6px solid #ECC855;}"
    "QSpinBox::down-arrow{width:0;height:0;border-left:5px solid transparent;border-right:5px solid transparent;"
    "border-top:6px solid #ECC855;}"
    "QSpinBox::up-arrow:disabled,QSpinBox::up-arrow:off{border-bottom-color:#6B6B6B;}"
    "QSpinBox::down-arrow:disabled,QSpinBox::down-arrow:off{border-top-color:#6B6B6B;}";
} // namespace

QSpinBox *timerSpinBox(int min, int max, int value, const QString &suffix, const QString &accessibleName)
{
    auto *s = new QSpinBox;
    s->setRange(min, max);
    s->setSuffix(suffix);
    s->setAccessibleName(accessibleName);
    s->setValue(std::clamp(value, min, max));
    s->setFont(ui::font(ui::TextStyle{15, ui::FontWeight::SemiBold}));
    s->setStyleSheet(QString::fromLatin1(kTimerSpinStyle));
    return s;
}

} // namespace kelvra
