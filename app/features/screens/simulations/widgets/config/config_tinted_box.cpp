/*
 * Lays an icon beside a caller's widget and paints a rounded background behind both, deriving
 * fill, outline and icon from a single colour.
 */
#include "features/screens/simulations/widgets/config/config_tinted_box.h"

#include "platform/ui/icon_glyph_view.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QPainter>

namespace kelvra {

namespace {
constexpr double kTintedFill = 0.10;
constexpr double kTintedBorder = 0.30;
constexpr qreal kTintedIcon = 18;
} // namespace

ConfigTintedBox::ConfigTintedBox(QColor tint, char32_t icon, QWidget *content, QWidget *parent) : QWidget(parent), m_tint(tint)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(ui::space::PaddingControl, ui::space::Px10, ui::space::PaddingControl, ui::space::Px10);
    row->setSpacing(ui::space::Px10);
    row->addWidget(new ui::IconGlyphView(ui::IconGlyph{icon, kTintedIcon, tint}), 0, Qt::AlignTop);
    // The stretch of 1 gives the content the width the icon leaves. Adding it to the layout also
    // makes this box its parent, so the box deletes it.
    row->addWidget(content, 1);
}

void ConfigTintedBox::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(ui::withAlpha(m_tint, kTintedBorder), ui::space::Hairline));
    p.setBrush(ui::withAlpha(m_tint, kTintedFill));
    // The half-pixel inset keeps the outline's centre within the widget: at a width of 100 it runs
    // from 0.5 to 99.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), ui::radius::Px10, ui::radius::Px10);
}

} // namespace kelvra

#include "moc_config_tinted_box.cpp"
