/*
 * Shows one typeset formula, or a child widget in its place when typesetting fails. setFormula
 * stores the result, then rebuildError drops the old error widget and makes a new one if needed.
 * The size hints and heightForWidth follow whichever is present, while painting handles only a
 * valid formula.
 */
#include "platform/text/math_view.h"

#include "platform/text/markdown_style.h"

#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>
#include <cmath>

namespace kelvra {

MathView::MathView(QWidget *parent) : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Width may shrink below the hint; height is left to heightForWidth.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

MathView::MathView(const QString &source, MathStyle style, qreal fontSize, const QColor &color, QWidget *parent)
    : MathView(parent)
{
    setFormula(source, style, fontSize, color);
}

void MathView::setFormula(const QString &source, MathStyle style, qreal fontSize, const QColor &color)
{
    m_formula = MathFormula::typeset(source, style, fontSize, color);
    setAccessibleName(source);
    // Reads m_formula, so it must come after the assignment.
    rebuildError();
    updateGeometry();
    update();
}

void MathView::setErrorBuilder(ErrorBuilder builder)
{
    m_errorBuilder = std::move(builder);
    rebuildError();
}

void MathView::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    update();
}

void MathView::rebuildError()
{
    // Deleting also clears the QPointer, so m_error stays null for a valid formula.
    delete m_error.data();
    if (m_formula.isValid() || m_formula.source().isNull())
        return;
    // The builder may return null to get the default label. A widget it does return becomes this
    // view's child and is deleted on the next rebuild.
    QWidget *w = m_errorBuilder ? m_errorBuilder(m_formula.source(), m_formula.errorMessage(), this) : nullptr;
    if (!w) {
        auto *label = new QLabel(this);
        // Keeps '<' or '&' in the source from being read as rich text.
        label->setTextFormat(Qt::PlainText);
        label->setText(m_formula.source());
        label->setWordWrap(true);
        QFont mono;
        mono.setFamilies({QStringLiteral("monospace")});
        mono.setStyleHint(QFont::Monospace);
        label->setFont(fontAtPixelSize(mono, m_formula.fontSize()));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, QColor(0xd3, 0x2f, 0x2f));
        label->setPalette(pal);
        label->setToolTip(m_formula.errorMessage());
        w = label;
    }
    m_error = w;
    layout()->addWidget(w);
}

qreal MathView::drawScale() const
{
    if (!m_formula.isValid() || m_formula.width() <= 0)
        return 1;
    return std::min<qreal>(1, width() / m_formula.width());
}

QSize MathView::sizeHint() const
{
    if (m_error)
        return QWidget::sizeHint();
    return QSize(int(std::ceil(m_formula.width())), int(std::ceil(m_formula.height())));
}

QSize MathView::minimumSizeHint() const
{
    if (m_error)
        return QWidget::minimumSizeHint();
    return QSize(1, 1);
}

bool MathView::hasHeightForWidth() const
{
    return true;
}

int MathView::heightForWidth(int width) const
{
    if (m_error)
        return m_error->hasHeightForWidth() ? m_error->heightForWidth(width) : m_error->sizeHint().height();
    if (!m_formula.isValid())
        return 0;
    // Uses the proposed width, not the current one as drawScale does. A 400 by 50 formula offered
    // 300 scales by 0.75 and needs 38 pixels.
    const qreal scale = m_formula.width() > 0 ? std::min<qreal>(1, width / m_formula.width()) : 1;
    return int(std::ceil(m_formula.height() * scale));
}

void MathView::paintEvent(QPaintEvent *)
{
    if (!m_formula.isValid())
        return;
    QPainter painter(this);
    const qreal scale = drawScale();
    const qreal w = m_formula.width() * scale;
    qreal x = 0;
    if (m_alignment & Qt::AlignHCenter)
        x = (width() - w) / 2;
    else if (m_alignment & Qt::AlignRight)
        x = width() - w;
    const qreal h = m_formula.height() * scale;
    // If the widget is too short, the top stays visible and the bottom is cut.
    const qreal top = std::max<qreal>(0, (height() - h) / 2);
    // Moves the origin to the baseline before scaling, so the offsets stay in widget pixels.
    painter.translate(x, top + m_formula.ascent() * scale);
    painter.scale(scale, scale);
    m_formula.paint(painter, QPointF(0, 0));
}

void MathView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    update();
}

} // namespace kelvra

#include "moc_math_view.cpp"
