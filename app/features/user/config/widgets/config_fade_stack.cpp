#include "features/user/config/widgets/config_fade_stack.h"

#include "platform/ui/entrance_effect.h"

namespace kelvra {

ConfigFadeStack::ConfigFadeStack(QWidget *parent) : QWidget(parent) {}

void ConfigFadeStack::showPage(const QString &name, QWidget *page)
{
    if (m_current && name == m_name) {
        delete page;
        return;
    }
    if (QWidget *old = m_current.data()) {
        old->setAttribute(Qt::WA_TransparentForMouseEvents);
        ui::EntranceEffect *out = ui::EntranceEffect::play(old, {.duration = kFade, .fadeFrom = 0}, ui::Animated::No);
        connect(out, &ui::EntranceEffect::exited, old, &QObject::deleteLater);
        out->reverse();
    }
    m_name = name;
    m_current = page;
    page->setParent(this);
    page->setGeometry(rect());
    page->show();
    page->raise();
    ui::EntranceEffect::play(page, {.duration = kFade, .curve = QEasingCurve::OutCubic, .fadeFrom = 0});
}

void ConfigFadeStack::resizeEvent(QResizeEvent *)
{
    for (QObject *child : children()) {
        if (auto *w = qobject_cast<QWidget *>(child))
            w->setGeometry(rect());
    }
}

} // namespace kelvra

#include "moc_config_fade_stack.cpp"
