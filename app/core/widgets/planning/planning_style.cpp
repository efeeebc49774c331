/*
 * Makes the sheets' text labels: plain text, so markup in a title is shown as typed, and
 * word-wrapped, so their height follows their width.
 */
#include "core/widgets/planning/planning_style.h"

#include <QLabel>
#include <QPalette>

namespace kelvra::planning {

QLabel *label(const QString &text, qreal px, const QColor &color, ui::FontWeight weight, QWidget *parent)
{
    auto *out = new QLabel(text, parent);
    out->setTextFormat(Qt::PlainText);
    out->setWordWrap(true);
    out->setFont(ui::font(ui::TextStyle{px, weight}));
    setLabelColor(out, color);
    return out;
}

void setLabelColor(QLabel *label, const QColor &color)
{
    // Starts from the label's own palette, so its other colour roles stay as they are.
    QPalette pal = label->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::Text, color);
    label->setPalette(pal);
}

} // namespace kelvra::planning
