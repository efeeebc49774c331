/*
 * Builds word-wrapping labels whose text is shown literally, so markup in it is not interpreted,
 * and recolours them through the palette.
 */
#include "features/screens/simulations/widgets/config/config_text.h"

#include <QLabel>

namespace kelvra {

QLabel *configLabel(const QString &text, qreal px, ui::Rgba color, ui::FontWeight weight, QWidget *parent)
{
    auto *label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{px, weight}));
    setConfigLabelColor(label, color.color());
    return label;
}

void setConfigLabelColor(QLabel *label, const QColor &color)
{
    // Starting from the label's own palette keeps its other colour roles.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    label->setPalette(pal);
}

} // namespace kelvra
