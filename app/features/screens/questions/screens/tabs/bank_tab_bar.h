#pragma once
// The switch between the bank's tabs, under its app bar: the kit's fixed tabs with a
// sliding purple underline on narrow windows, its rounded segments (centred, at most
// 1280 wide) on large ones, both in the bank's palette. With fewer than two visible tabs
// it draws nothing and takes no height.
//
//   narrow:  🏆 OLIMPÍADAS   🎓 ENEM          large:  ╭────────────╮ ╭──────╮
//            ━━━━━━━━━━━━                             │🏆 Olimpíadas│ │🎓 ENEM│
//                                                     ╰────────────╯ ╰──────╯

#include "core/widgets/segmented_tab_bar.h"
#include "features/screens/questions/screens/bank_tab.h"
#include "core/widgets/questions/shared/questions_themed_view.h"

#include <QList>
#include <QPointer>

namespace kelvra {

using BankTabStrip = TabStrip;
using BankMobileTabBar = MobileTabBar;
using BankDesktopSegmented = SegmentedTabs;

[[nodiscard]] char32_t bankTabGlyph(BankTab tab);
// "OLIMPÍADAS" / "ENEM" on the narrow form, "Olimpíadas" / "ENEM" on the large one.
[[nodiscard]] QString bankTabLabel(BankTab tab, bool large);

class BankTabBar : public QuestionsThemedView {
    Q_OBJECT
public:
    static constexpr int kHeight = 48;

    BankTabBar(ui::TabSelection *selection, QList<BankTab> tabs, bool large, QWidget *parent = nullptr);

    // The form shown, none with fewer than two tabs.
    [[nodiscard]] BankTabStrip *strip() const { return m_strip; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void themeChanged() override;

private:
    [[nodiscard]] TabBarLook look(bool large) const;

    QPointer<BankTabStrip> m_strip;
};

} // namespace kelvra
