/*
 * Paints one line of muted text, cut with an ellipsis at the right when it does not fit. The text
 * is fixed at construction, either composed from a question or handed over by the caller.
 * Measuring and painting use the same scaled size, so a theme change renews the geometry and
 * repaints.
 */
#include "core/widgets/questions/question/simple_meta_line.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/question/question_header_labels.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QFontMetricsF>
#include <QPainter>
#include <cmath>

namespace kelvra {

SimpleMetaLine::SimpleMetaLine(const QuestionModel &question, QWidget *parent)
    : SimpleMetaLine(simpleMetaText(question), parent)
{
}

SimpleMetaLine::SimpleMetaLine(QString text, QWidget *parent) : QuestionsThemedView(parent), m_text(std::move(text))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::StaticText);
    // The accessible name holds the whole text, even when the painted line is elided.
    setAccessibleName(m_text);
}

QSize SimpleMetaLine::sizeHint() const
{
    const QFontMetricsF fm(ui::font(ui::TextStyle{notifier().scaledFont(kTextSize)}));
    // Rounded up: a text 100.4 wide given only 100 would be elided by paintEvent.
    return {int(std::ceil(fm.horizontalAdvance(m_text))), int(std::ceil(fm.height()))};
}

void SimpleMetaLine::themeChanged()
{
    updateGeometry();
    update();
}

void SimpleMetaLine::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QFont f = ui::font(ui::TextStyle{notifier().scaledFont(kTextSize)});
    p.setFont(f);
    p.setPen(notifier().textTertiary());
    const QString shown = QFontMetricsF(f).elidedText(m_text, Qt::ElideRight, width());
    p.drawText(rect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
}

} // namespace kelvra

#include "moc_simple_meta_line.cpp"
