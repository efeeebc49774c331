/*
 * Shows a formula's source as wrapped text in the shared error style, and gives the same source to
 * screen readers.
 */
#include "core/widgets/questions/question/formula_error_view.h"

#include "core/widgets/questions/question/math_text_content.h"

namespace kelvra {

FormulaErrorView::FormulaErrorView(const QString &source, qreal size, QWidget *parent) : QLabel(parent)
{
    const TextRunStyle style = formulaErrorStyle(size);
    // Otherwise QLabel guesses the format, and a source that looks like HTML would be rendered as
    // markup.
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setFont(style.font);
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, style.color);
    setPalette(pal);
    setText(source);
    setAccessibleName(source);
}

} // namespace kelvra

#include "moc_formula_error_view.cpp"
