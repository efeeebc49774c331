/*
 * Leaves layout and painting to the base view; the constructor adds only that mouse events pass
 * through.
 */
#include "features/user/presentation/stages/stage_text.h"

namespace kelvra {

StageText::StageText(const QString &text, const ui::TextStyle &style, const QColor &color, QWidget *parent)
    : ui::TextBlockView(text, style, color, 0, parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

} // namespace kelvra

#include "moc_stage_text.cpp"
