#pragma once
// What a bank tab shows when loading ended with no question: the message, an optional
// hint and an optional button that clears the search and the filters, chosen by the
// trimmed search and whether a filter is set.

#include "core/widgets/questions/shared/questions_themed_view.h"

#include <functional>

class QLabel;
class QPushButton;

namespace kelvra {

namespace ui {
class IconGlyphView;
}

struct BankEmptyStateTexts {
    QString message;
    QString hint;         // empty: no hint
    QString buttonLabel;  // empty: no button
    bool filteredIcon = false;
};

// The texts for a search (trimmed here), whether filters are set and whether the tab can
// clear anything at all.
[[nodiscard]] BankEmptyStateTexts bankEmptyStateTexts(bool hasFilters, const QString &search, bool canClear);

class BankEmptyState : public QuestionsThemedView {
    Q_OBJECT
public:
    BankEmptyState(bool hasFilters, const QString &search, std::function<void()> clear, QWidget *parent = nullptr);

    [[nodiscard]] const BankEmptyStateTexts &texts() const { return m_texts; }

protected:
    void themeChanged() override;

private:
    BankEmptyStateTexts m_texts;
    std::function<void()> m_clear;
    ui::IconGlyphView *m_icon = nullptr;
    QLabel *m_message = nullptr;
    QLabel *m_hint = nullptr;
    QPushButton *m_button = nullptr;
};

} // namespace kelvra
