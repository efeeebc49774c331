/*
 * Keeps the full text in m_full and shows a copy cut to the current width, renewed on each resize
 * and by setFullText.
 */
#include "core/widgets/elided_label.h"

namespace kelvra {

ElidedLabel::ElidedLabel(QString text, QWidget *parent) : QLabel(parent), m_full(std::move(text))
{
    setTextFormat(Qt::PlainText);
    // Ignored lets a layout make the label narrower than its text.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setText(m_full);
}

void ElidedLabel::setFullText(const QString &text)
{
    m_full = text;
    elide();
}

void ElidedLabel::resizeEvent(QResizeEvent *event)
{
    QLabel::resizeEvent(event);
    elide();
}

void ElidedLabel::elide()
{
    setText(width() > 0 ? fontMetrics().elidedText(m_full, Qt::ElideRight, width()) : m_full);
}

} // namespace kelvra

#include "moc_elided_label.cpp"
