/*
 * Builds the bar once, from values fixed at construction: the optional top widget, then a row with
 * the counter and the two move buttons. The counter and the buttons are not changed afterwards, so
 * a new page or a new answer needs a new bar, which PageViewFrame::rebuildQuestion makes. The
 * callbacks go straight to the buttons, and an empty one is what disables its button.
 */
#include "features/screens/questions/widgets/page/page_bottom_bar.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/page/page_nav_button.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kPageCounterSize = 14;
} // namespace

// page counts from 0 and the counter from 1, so page 2 of 20 reads "3/20".
PageBottomBar::PageBottomBar(QWidget *top, int page, int total, std::function<void()> onPrevious,
                             std::function<void()> onNext, QWidget *parent)
    : QWidget(parent), m_counter(QStringLiteral("%1/%2").arg(page + 1).arg(total)), m_top(top)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(ui::space::Px16, ui::space::Px12, ui::space::Px16, ui::space::Px12);
    column->setSpacing(ui::space::Px10);
    if (top) {
        top->setParent(this);
        column->addWidget(top);
    }
    auto *row = new QHBoxLayout;
    row->setSpacing(ui::space::Px8);
    auto *counter = new QLabel(m_counter, this);
    counter->setObjectName(QStringLiteral("pageCounter"));
    counter->setFont(ui::font(ui::TextStyle{kPageCounterSize, ui::FontWeight::Bold}));
    QPalette pal = counter->palette();
    // Read once, at construction, while paintEvent looks its colours up at each paint.
    pal.setColor(QPalette::WindowText, QuestionsThemeScope::of(parent).textPrimary());
    counter->setPalette(pal);
    row->addWidget(counter);
    row->addStretch(1);
    m_previous = new PageNavButton(PageNavButton::Side::previous, std::move(onPrevious), this);
    m_next = new PageNavButton(PageNavButton::Side::next, std::move(onNext), this);
    row->addWidget(m_previous);
    row->addWidget(m_next);
    column->addLayout(row);
    // As high as its contents at the width it gets (the verdict's text may wrap).
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The flag makes the layout around the bar ask for its height at the given width; the Fixed
    // vertical policy leaves the spare height to the question area.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void PageBottomBar::paintEvent(QPaintEvent *)
{
    const QuestionsDisplayNotifier &n = QuestionsThemeScope::of(this);
    QPainter p(this);
    p.fillRect(rect(), n.cardBackground());
    p.fillRect(QRectF(0, 0, width(), ui::space::Hairline), n.borderSubtle());
}

} // namespace kelvra

#include "moc_page_bottom_bar.cpp"
