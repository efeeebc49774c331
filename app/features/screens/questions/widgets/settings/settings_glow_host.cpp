/*
 * Paints the glows of descendant options on a shared ancestor, behind the options themselves. An
 * option calls touch() when its glow changes; that invalidates an area on the nearest host, whose
 * paint pass asks the sources for their current glow.
 */
#include "features/screens/questions/widgets/settings/settings_glow_host.h"

#include "platform/ui/shadow_painter.h"

#include <QPainter>
#include <QPaintEvent>
#include <cmath>

namespace kelvra {

namespace {
constexpr int kGlowReach = ui::space::Px20;
} // namespace

SettingsGlowHost::SettingsGlowHost(QWidget *parent) : QWidget(parent)
{
    setAutoFillBackground(false);
}

void SettingsGlowHost::touch(QWidget *source)
{
    // The nearest host wins; with none among the ancestors, or a null source, nothing happens.
    for (QWidget *w = source ? source->parentWidget() : nullptr; w; w = w->parentWidget()) {
        if (auto *host = qobject_cast<SettingsGlowHost *>(w)) {
            const QRect box(source->mapTo(host, QPoint(0, 0)), source->size());
            host->update(box.adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach));
            return;
        }
    }
}

void SettingsGlowHost::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (QWidget *w : findChildren<QWidget *>()) {
        const auto *source = dynamic_cast<const SettingsGlowSource *>(w);
        if (!source || !w->isVisibleTo(this))
            continue;
        const std::optional<ui::ShadowSpec> glow = source->glow();
        if (!glow)
            continue;
        const QRect box(w->mapTo(this, QPoint(0, 0)), w->size());
        // The same reach as in touch(), so a repaint beside an option still draws its glow.
        if (!event->rect().intersects(box.adjusted(-kGlowReach, -kGlowReach, kGlowReach, kGlowReach)))
            continue;
        ui::paintShadow(p, QRectF(box), source->glowRadius(), *glow);
    }
}

} // namespace kelvra

#include "moc_settings_glow_host.cpp"
