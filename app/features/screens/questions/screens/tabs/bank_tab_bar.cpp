/*
 * Chooses one of two tab strips when the bar is built and keeps it for the bar's life. The strip
 * gets its colours from a callback that reads the notifier on each call, so a theme change needs a
 * repaint and no rebuilding. With fewer than two tabs there is no strip, and the methods that use
 * it check for that.
 */
#include "features/screens/questions/screens/tabs/bank_tab_bar.h"

#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kTabBarOlympiadsGlyph = 0xE373;  // trophy
constexpr char32_t kTabBarEnemGlyph = 0xE234;       // graduation-cap
constexpr qreal kMobileLetterSpacing = 0.3;
constexpr QRgb kIndicatorPurple = 0xFF8B45A3;
constexpr double kTabBarSegmentFill = 0.12;
constexpr double kTabBarSegmentBorder = 0.35;
} // namespace

char32_t bankTabGlyph(BankTab tab)
{
    return tab == BankTab::enem ? kTabBarEnemGlyph : kTabBarOlympiadsGlyph;
}

QString bankTabLabel(BankTab tab, bool large)
{
    if (tab == BankTab::enem)
        return QStringLiteral("ENEM");
    // The capitals are in the text itself, not in the font, so the two forms need separate
    // strings.
    return large ? QStringLiteral("Olimpíadas") : QStringLiteral("OLIMPÍADAS");
}

TabBarLook BankTabBar::look(bool large) const
{
    const QuestionsDisplayNotifier &n = notifier();
    TabBarLook l;
    l.background = n.cardBackground();
    l.divider = n.borderSubtle();
    l.selectedInk = n.primaryAccent();
    l.idleInk = n.textTertiary();
    // A fixed colour, while the others come from the notifier and follow the theme.
    l.indicator = QColor(kIndicatorPurple);
    // Fill and border are the same accent at two strengths, 0.12 and 0.35.
    l.selectedFill = ui::withAlpha(n.primaryAccent(), kTabBarSegmentFill);
    l.selectedBorder = ui::withAlpha(n.primaryAccent(), kTabBarSegmentBorder);
    l.selectedLetterSpacing = large ? 0 : kMobileLetterSpacing;
    return l;
}

BankTabBar::BankTabBar(ui::TabSelection *selection, QList<BankTab> tabs, bool large, QWidget *parent) : QuestionsThemedView(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    // Leaves before a strip is made, so m_strip stays null and sizeHint() gives a height of 0.
    if (tabs.size() < 2) {
        setFixedHeight(0);
        return;
    }
    QList<TabBarItem> items;
    for (BankTab tab : tabs)
        items.append({bankTabGlyph(tab), bankTabLabel(tab, large)});
    // Captures the bar itself, which is sound because the strip is its child and goes with it.
    auto lookFn = [this, large] { return look(large); };
    if (large)
        m_strip = new SegmentedTabs(selection, std::move(items), TabBarGeometry{}, lookFn, kHeight, this);
    else
        m_strip = new MobileTabBar(selection, std::move(items), TabBarGeometry{}, lookFn, kHeight, this);
    row->addWidget(m_strip);
    setFixedHeight(kHeight);
}

QSize BankTabBar::sizeHint() const
{
    // A width of 0 asks for nothing, leaving the width to the surrounding layout;
    // minimumSizeHint() returns the same.
    return {0, m_strip ? kHeight : 0};
}

void BankTabBar::themeChanged()
{
    update();
    if (m_strip)
        m_strip->update();
}

} // namespace kelvra

#include "moc_bank_tab_bar.cpp"
