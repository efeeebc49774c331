#include "features/user/config/widgets/config_fade_stack.h"

#include "platform/ui/entrance_effect.h"
#include "platform/ui/fade_out_picture.h"

namespace kelvra {

ConfigFadeStack::ConfigFadeStack(QWidget *parent) : QWidget(parent) {}

void ConfigFadeStack::showPage(const QString &name, QWidget *page)
{
    if (m_current && name == m_name) {
        delete page;
        return;
    }
    if (QWidget *old = m_current.data()) {
        // The page going out fades as one picture of it at rest, so each frame of the fade
        // draws the incoming page alone; the page itself goes now.
        if (ui::EntranceEffect *entrance = ui::EntranceEffect::of(old))
            entrance->finish();
        ui::FadeOutPicture::cover(old, kFade);
        old->hide();
        old->deleteLater();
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
