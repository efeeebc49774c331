/*
 * Builds one titled chip group and updates it with as little replacement as it can. setChips()
 * compares the labels and the overflow count with those on screen. If they match, the live chips
 * take new states and callbacks in place; otherwise clearFlow() empties the flow and fresh chips
 * are made. The section starts hidden and shows itself once it is given chips.
 */
#include "features/screens/questions/widgets/desktop/filter_rail_section.h"

#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/desktop/rail_overflow_chip.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/flow_layout.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kSectionTitlePx = 9.5;
constexpr qreal kSectionTitleSpacing = 1.1;
constexpr int kSectionTitleGap = 9;
constexpr int kSectionChipGap = ui::space::Px6;
constexpr int kSectionBottom = 18;
} // namespace

FilterRailSection::FilterRailSection(QString title, QuestionsDisplayNotifier *display, QWidget *parent)
    : QWidget(parent), m_title(std::move(title)), m_display(display ? display : &QuestionsThemeScope::fallback())
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, kSectionBottom);
    column->setSpacing(kSectionTitleGap);
    m_titleLabel = new QLabel(m_title.toUpper(), this);
    m_titleLabel->setFont(ui::font(ui::TextStyle{kSectionTitlePx, ui::FontWeight::Bold, kSectionTitleSpacing}));
    column->addWidget(m_titleLabel);
    m_flowBox = new QWidget(this);
    new ui::FlowLayout(kSectionChipGap, m_flowBox);
    column->addWidget(m_flowBox);
    connect(m_display, &QuestionsDisplayNotifier::changed, this, &FilterRailSection::applyTheme);
    applyTheme();
    setVisible(false);
}

void FilterRailSection::applyTheme()
{
    QPalette pal = m_titleLabel->palette();
    pal.setColor(QPalette::WindowText, m_display->textTertiary());
    m_titleLabel->setPalette(pal);
}

QList<FilterRailChip *> FilterRailSection::chips() const
{
    // A chip destroyed elsewhere reads as null here and is left out, so the list can be shorter
    // than m_chips.
    QList<FilterRailChip *> out;
    for (const auto &c : m_chips)
        if (c)
            out << c.data();
    return out;
}

void FilterRailSection::clearFlow()
{
    QLayout *flow = m_flowBox->layout();
    while (QLayoutItem *item = flow->takeAt(0)) {
        // Later: the tap that led here may still be running in one of these chips.
        if (QWidget *w = item->widget()) {
            // Hidden at once because deleteLater() waits for the event loop; until then the old
            // chip would still be seen among the new ones.
            w->hide();
            w->deleteLater();
        }
        delete item;
    }
    m_chips.clear();
    m_overflow = nullptr;
}

void FilterRailSection::setChips(const QList<FilterRailChipSpec> &chips, int hiddenCount, std::function<void()> more)
{
    // Without more there is no "+N" whatever the count, and a negative count becomes 0: 5 values
    // against a limit of 12 give -7, so 0.
    const int hidden = more ? std::max(0, hiddenCount) : 0;
    bool sameChips = m_chips.size() == chips.size() && hidden == m_hidden;
    // Position matters: the same labels in another order force a rebuild, and so does a chip that
    // has gone.
    for (int i = 0; sameChips && i < chips.size(); ++i)
        sameChips = m_chips[i] && m_chips[i]->label() == chips[i].label;
    if (sameChips) {
        // The callbacks are replaced too, since an equal label may now stand for another value.
        for (int i = 0; i < chips.size(); ++i)
            m_chips[i]->setState(chips[i].selected, chips[i].accent, chips[i].onTap);
        if (m_overflow)
            m_overflow->onPressed = std::move(more);
        setVisible(!chips.isEmpty());
        return;
    }
    clearFlow();
    m_hidden = hidden;
    QLayout *flow = m_flowBox->layout();
    for (const FilterRailChipSpec &spec : chips) {
        auto *chip = new FilterRailChip(spec.label, spec.selected, m_display, spec.onTap, spec.accent, m_flowBox);
        flow->addWidget(chip);
        m_chips << chip;
    }
    if (hidden > 0 && !chips.isEmpty()) {
        m_overflow = new RailOverflowChip(hidden, m_display, std::move(more), m_flowBox);
        flow->addWidget(m_overflow);
    }
    setVisible(!chips.isEmpty());
    // Drops the sizes the flow has cached, then tells the parent layout that this section's height
    // may have changed.
    flow->invalidate();
    updateGeometry();
}

} // namespace kelvra

#include "moc_filter_rail_section.cpp"
