#include "core/utils/responsive.h"

#include "core/utils/neutral_media.h"

namespace kelvra {

namespace {
constexpr double kSmallPhone = 375, kPhone = 600, kDesktop = 1024;
}

Responsive Responsive::forWidth(double width)
{
    return Responsive(width);
}

double Responsive::width() const
{
    if (m_fixedWidth >= 0)
        return m_fixedWidth;
    if (!m_context || inNeutralMedia(m_context))
        return 0;
    const QWidget *window = m_context->window();
    return window ? window->width() : m_context->width();
}

double Responsive::scaleFactor() const
{
    if (isDesktop())
        return 1.2;
    if (isTablet())
        return 1.1;
    return isSmallPhone() ? 0.95 : 1.0;
}

double Responsive::text(double size) const
{
    if (isDesktop())
        return size * 1.1;
    if (isTablet())
        return size * 1.05;
    return isSmallPhone() ? size * 0.95 : size;
}

double Responsive::icon(double size) const
{
    if (isDesktop())
        return size * 1.15;
    if (isTablet())
        return size * 1.1;
    return isSmallPhone() ? size * 0.95 : size;
}

double Responsive::sideInset() const
{
    if (isDesktop())
        return 32;
    if (isTablet())
        return 24;
    return isSmallPhone() ? 12 : 16;
}

QMarginsF Responsive::padding() const
{
    const double p = sideInset();
    return {p, p, p, p};
}

QMarginsF Responsive::paddingH() const
{
    const double p = sideInset();
    return {p, 0, p, 0};
}

QMarginsF Responsive::paddingAll() const
{
    const double p = 24 * scaleFactor();
    return {p, p, p, p};
}

double Responsive::maxWidth() const
{
    if (isDesktop())
        return 1200;
    return isTablet() ? 800 : width();
}

double Responsive::maxFormWidth() const
{
    if (isDesktop())
        return 500;
    return isTablet() ? 600 : width();
}

QWidget *Responsive::center(QWidget *child) const
{
    // The box asks its own window at layout time, so it follows later resizes too.
    auto *box = new CenteredBox(child, {});
    const double fixed = m_fixedWidth;
    box->setMaxWidth([box, fixed] {
        return fixed >= 0 ? Responsive::forWidth(fixed).maxWidth() : Responsive(box).maxWidth();
    });
    return box;
}

QWidget *Responsive::gap(double w, double h) const
{
    auto *spacer = new QWidget;
    spacer->setFixedSize(qRound(space(w)), qRound(space(h)));
    spacer->setAttribute(Qt::WA_TransparentForMouseEvents);
    return spacer;
}

CenteredBox::CenteredBox(QWidget *child, std::function<double()> maxWidth, QWidget *parent)
    : SingleChildHost(parent), m_maxWidth(std::move(maxWidth))
{
    // Said in the policy too: a scroll area reads it there to give the box its height for
    // the width (else the box is as tall as the viewport and the rest cannot be reached).
    QSizePolicy policy = sizePolicy();
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setChild(child);
}

int CenteredBox::childWidth(int boxWidth) const
{
    return m_maxWidth ? qMin(boxWidth, int(m_maxWidth())) : boxWidth;
}

QSize CenteredBox::sizeHint() const
{
    return child() ? child()->sizeHint() : QSize();
}

int CenteredBox::heightForWidth(int w) const
{
    const QWidget *c = child();
    if (!c)
        return 0;
    return c->hasHeightForWidth() ? c->heightForWidth(childWidth(w)) : c->sizeHint().height();
}

bool CenteredBox::event(QEvent *event)
{
    if (event->type() == QEvent::LayoutRequest) {
        // The child's contents changed after it was placed: its new height reaches the
        // layout or scroll area around the box, and the child is placed again.
        updateGeometry();
        if (QWidget *c = child())
            c->setGeometry(childGeometry());
    }
    return SingleChildHost::event(event);
}

QRect CenteredBox::childGeometry() const
{
    const int cw = childWidth(width());
    return {(width() - cw) / 2, 0, cw, height()};
}

} // namespace kelvra

#include "moc_responsive.cpp"
