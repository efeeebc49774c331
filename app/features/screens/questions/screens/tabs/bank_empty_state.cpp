/*
 * Chooses wording for an empty result in a pure function, then builds an icon, message, optional
 * hint and optional clear button from it. The constructor runs that function once, so a view's
 * texts stay fixed for its lifetime, and a different search or filter needs a new view.
 * themeChanged gives the built parts their colours.
 */
#include "features/screens/questions/screens/tabs/bank_empty_state.h"

#include "features/screens/questions/screens/tabs/bank_state_style.h"
#include "core/services/questions/questions_display_notifier.h"
#include "platform/ui/icon_glyph_view.h"

#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kEmptyFilteredGlyph = 0xE3B5;  // funnel-x, as the rail's clear button
constexpr char32_t kEmptyNothingGlyph = 0xE0F7;   // inbox
} // namespace

BankEmptyStateTexts bankEmptyStateTexts(bool hasFilters, const QString &search, bool canClear)
{
    // A search of only spaces trims to empty and counts as no search, so it gets neither quotes
    // nor a hint.
    const QString term = search.trimmed();
    const bool hasSearch = !term.isEmpty();
    BankEmptyStateTexts t;
    const QString quoted = QLatin1Char('"') + term + QLatin1Char('"');
    if (hasSearch && hasFilters)
        t.message = QStringLiteral("Nada com ") + quoted + QStringLiteral(" dentro desses filtros.");
    else if (hasSearch)
        t.message = QStringLiteral("Nada com ") + quoted + QLatin1Char('.');
    else if (hasFilters)
        t.message = QStringLiteral("Nenhuma questão encontrada com esses filtros.");
    else
        t.message = QStringLiteral("Nenhuma questão disponível no momento.");
    t.filteredIcon = hasSearch || hasFilters;
    if (hasSearch)
        t.hint = QStringLiteral("Tente menos palavras, ou o nome da matéria.");
    // With the search "abc" and filters set, the label names both; with nothing to undo, or no way
    // to clear, it stays empty and no button is built.
    if (canClear && (hasSearch || hasFilters))
        t.buttonLabel = hasSearch && hasFilters ? QStringLiteral("Limpar busca e filtros")
                        : hasSearch            ? QStringLiteral("Limpar busca")
                                               : QStringLiteral("Limpar filtros");
    return t;
}

// m_texts is declared before m_clear, so bool(clear) is read before clear is moved from; keep that
// member order.
BankEmptyState::BankEmptyState(bool hasFilters, const QString &search, std::function<void()> clear, QWidget *parent)
    : QuestionsThemedView(parent), m_texts(bankEmptyStateTexts(hasFilters, search, bool(clear))), m_clear(std::move(clear))
{
    auto *col = bankStateColumn(this);
    m_icon = bankStateIcon(col, m_texts.filteredIcon ? kEmptyFilteredGlyph : kEmptyNothingGlyph);
    m_message = bankStateMessage(col, m_texts.message);
    if (!m_texts.hint.isEmpty())
        m_hint = bankStateMessage(col, m_texts.hint);
    if (!m_texts.buttonLabel.isEmpty()) {
        m_button = bankStateButton(col, m_texts.buttonLabel);
        // No check is needed: a label exists only when clear held a function.
        connect(m_button, &QPushButton::clicked, this, [this] { m_clear(); });
    }
    col->addStretch(1);
    // Must come last, as it dereferences the icon and message.
    themeChanged();
}

void BankEmptyState::themeChanged()
{
    QuestionsDisplayNotifier &pal = notifier();
    m_icon->setColor(pal.textTertiary());
    styleBankStateText(m_message, pal.textSecondary(), kBankStateMessageSize);
    if (m_hint)
        styleBankStateText(m_hint, pal.textTertiary(), kBankStateSmallSize);
    if (m_button)
        styleBankStateTextButton(m_button, pal);
}

} // namespace kelvra

#include "moc_bank_empty_state.cpp"
