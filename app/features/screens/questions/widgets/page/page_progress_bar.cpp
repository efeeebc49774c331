/*
 * Paints a share of a list as a filled strip. The share is worked out once, at construction, so a
 * move needs a new bar; the accessible name gives it as a whole percentage.
 */
#include "features/screens/questions/widgets/page/page_progress_bar.h"

#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/accessibility.h"
#include "platform/ui/tokens.h"

#include <QPainter>
#include <algorithm>
#include <cmath>

namespace kelvra {

PageProgressBar::PageProgressBar(int page, int total, QWidget *parent) : QWidget(parent), m_value(valueFor(page, total))
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    ui::setAccessibleRole(this, QAccessible::ProgressBar);
    setAccessibleName(QStringLiteral("%1%").arg(int(std::round(m_value * 100))));
}

double PageProgressBar::valueFor(int page, int total)
{
    if (total < 1)
        return 0;
    // The current page counts as done: page 0 of 4 gives 0.25 and page 3 gives 1. The clamp keeps
    // a page outside the list within the strip.
    return std::clamp(double(page + 1) / total, 0.0, 1.0);
}

QSize PageProgressBar::sizeHint() const
{
    return {0, kHeight};
}

void PageProgressBar::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    QPainter p(this);
    p.fillRect(rect(), n.borderSubtle());
    p.fillRect(QRectF(0, 0, width() * m_value, height()), QColor(ui::color::Accent));
}

} // namespace kelvra

#include "moc_page_progress_bar.cpp"
