#pragma once
// The display settings panel's content: the header ("Configurações" and the close button)
// over a scrolling body of sections, each a SettingsSectionLabel over its options: card
// style, theme, font size, then the layout (wide panel) or the view mode (narrow panel),
// then, unless for the exam, the tab visibility, and the note that settings are saved at
// once. Every tap calls one setter of the notifier handed in; the content follows the
// notifier, so marks move, locks follow and colours change as soon as it notifies.

#include "features/screens/questions/widgets/shared/bank_panel_content.h"

#include <QList>
#include <QPointer>

namespace kelvra {

class CardStyleOption;
class FontSizeChip;
class SettingsSectionLabel;
class TabToggleTile;
class ThemeCard;
class ViewModeOption;

class SettingsContent : public BankPanelContent {
    Q_OBJECT
public:
    SettingsContent(QuestionsDisplayNotifier *notifier, bool wide, bool forExam, QWidget *parent = nullptr);

    [[nodiscard]] bool isWide() const { return m_wide; }
    [[nodiscard]] bool isForExam() const { return m_forExam; }
    // The section titles in display order.
    [[nodiscard]] QStringList sectionTitles() const;
    [[nodiscard]] QList<CardStyleOption *> cardStyles() const { return m_styles; }
    [[nodiscard]] QList<ThemeCard *> themeCards() const { return m_themes; }
    [[nodiscard]] QList<FontSizeChip *> fontChips() const { return m_fonts; }
    [[nodiscard]] QList<ViewModeOption *> layoutOptions() const { return m_layouts; }
    [[nodiscard]] QList<TabToggleTile *> tabTiles() const { return m_tabs; }

protected:
    void themeChanged() override;

private:
    void build();
    void sync();

    QPointer<QuestionsDisplayNotifier> m_notifier;
    bool m_wide;
    bool m_forExam;
    QList<SettingsSectionLabel *> m_labels;
    QList<CardStyleOption *> m_styles;
    QList<ThemeCard *> m_themes;
    QList<FontSizeChip *> m_fonts;
    QList<ViewModeOption *> m_layouts;
    QList<TabToggleTile *> m_tabs;
};

} // namespace kelvra
