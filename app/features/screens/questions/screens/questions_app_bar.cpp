/*
 * Puts the bank page's app bar together once, in the constructor, from a struct of values and
 * callbacks. Desktop actions are handed to the shared bar as descriptions, the compact ones as a
 * finished row of buttons, and the tab bar goes underneath. The background, title and general icon
 * colours are functions that ask the display notifier whenever they are called; the others are
 * fixed when the bar is built, so a new theme needs a new bar.
 */
#include "features/screens/questions/screens/questions_app_bar.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/questions/screens/bank_filter_icon.h"
#include "features/screens/questions/screens/bank_search_toggle.h"
#include "features/screens/questions/screens/tabs/bank_tab_bar.h"
#include "core/services/questions/questions_display_notifier.h"
#include "core/widgets/questions/menu/question_actions_popup.h"
#include "platform/async/async.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kAppBarBankFeatureGlyph = 0xE05F;  // book-open
constexpr char32_t kAppBarAttachGlyph = 0xE12D;       // paperclip
constexpr char32_t kAppBarPdfGlyph = 0xE0CC;          // file-text
constexpr char32_t kAppBarSettingsGlyph = 0xE154;     // settings
constexpr char32_t kAppBarMoreGlyph = 0xE0B7;         // ellipsis-vertical
constexpr qreal kAppBarBarTitle = 20;
constexpr qreal kAppBarMoreIcon = 20;
constexpr int kAppBarTrailingGap = 4;
// The overflow menu's rows: 48 high, a 17-px icon and 12-pt labels.
constexpr QuestionActionsLook kAppBarOverflowLook{17, 12, 48, 200};
} // namespace

QString QuestionsAppBar::title(bool large, bool attachMode, int attachCount, int attachLimit)
{
    // In attach mode with nothing picked yet the ordinary title stays; with two of five picked it
    // reads "Anexar 2 de 5".
    if (attachMode && attachCount >= 1)
        return QStringLiteral("Anexar %1 de %2").arg(attachCount).arg(attachLimit);
    return large ? QStringLiteral("Banco de Questões") : QStringLiteral("Questões");
}

QuestionsAppBar::QuestionsAppBar(BankAppBarInputs inputs, QWidget *parent) : QWidget(parent), m_in(std::move(inputs))
{
    // The notifier must not be null here, as it is read during construction. The colour functions
    // hold a guarded pointer to it and return an invalid colour once it is gone.
    QuestionsDisplayNotifier &display = *m_in.display;
    const QPointer<QuestionsDisplayNotifier> n(m_in.display);
    const QPointer<QuestionsAppBar> self(this);
    CustomAppBarOptions o;
    o.title = title(m_in.large, m_in.attachMode, m_in.attachCount, m_in.attachLimit);
    o.showBack = true;
    o.showAiButton = true;
    o.background = [n](const QWidget *) { return n ? n->cardBackground() : QColor(); };
    o.titleStyle = [n](const QWidget *) {
        return AppBarTitleStyle{ui::TextStyle{kAppBarBarTitle, ui::FontWeight::SemiBold}, n ? n->textPrimary() : QColor()};
    };
    o.iconColor = [n](const QWidget *) { return n ? n->textPrimary() : QColor(); };
    o.featureIcon = kAppBarBankFeatureGlyph;
    o.featureIconColor = display.primaryAccent();

    // From 1024 px.
    if (m_in.attachMode) {
        // The count is written into the label, "Anexar (3)" for three, and does not follow later
        // picks.
        const int count = m_in.attachCount;
        o.desktopActions.append(DesktopAppBarAction{
            kAppBarAttachGlyph, count >= 1 ? QStringLiteral("Anexar (%1)").arg(count) : QStringLiteral("Anexar"), [self] {
                if (self)
                    self->pressAttach();
            }});
    }
    o.desktopActions.append(DesktopAppBarAction{kAppBarPdfGlyph, QStringLiteral("Gerar PDF"), m_in.exportPdf});
    o.desktopActions.append(DesktopAppBarAction{kAppBarSettingsGlyph, QStringLiteral("Configurações"), m_in.openSettings});

    // Below 1024 px.
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, kAppBarTrailingGap, 0);
    row->setSpacing(0);
    // Wide windows leave out the filter and the search toggle, so m_filter and m_search stay null.
    // A window 800 wide counts as large but is below 1024, and shows only the overflow button in
    // this row.
    if (!m_in.large) {
        auto *filter =
            new BankFilterButton(BankFilterIcon{m_in.filterCount, display.textSecondary(), display.primaryAccent()});
        filter->onPressed = m_in.openFilter;
        row->addWidget(filter);
        m_filter = filter;
    }
    auto *more = new AppBarIconButton(kAppBarMoreGlyph, QStringLiteral("Mais opções"));
    more->setIcon(kAppBarMoreIcon, display.textSecondary());
    const QList<QuestionMenuEntry> entries{
        QuestionMenuEntry{kAppBarSettingsGlyph, QStringLiteral("Configurações"), std::nullopt, m_in.openSettings},
        QuestionMenuEntry{kAppBarPdfGlyph, QStringLiteral("Gerar PDF"), std::nullopt, m_in.exportPdf}};
    // The button stores this function itself, so the plain pointer to it cannot outlive it; the
    // entries are copied in.
    more->onPressed = [more, entries] {
        fireAndForget(showQuestionActionsMenu(more, entries, kAppBarOverflowLook), "bank overflow menu");
    };
    row->addWidget(more);
    m_menu = more;
    if (!m_in.large) {
        auto *search = new BankSearchToggle(m_in.searchOpen);
        search->onPressed = m_in.toggleSearch;
        row->addWidget(search);
        m_search = search;
    }
    o.actions = {actions};
    m_tabBar = new BankTabBar(m_in.tabs, m_in.visibleTabs, m_in.large);
    o.bottom = m_tabBar;
    // The options are moved away here, so the action row and the tab bar have to be in them by
    // now.
    m_bar = new CustomAppBar(std::move(o), this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
}

void QuestionsAppBar::pressAttach()
{
    // This test is what keeps the promise that confirmAttach is called with at least one question.
    // A callback that was not set is passed over silently.
    if (m_in.attachCount < 1) {
        AppMessage::info(this, QString::fromUtf8(kAttachNothingChosen));
        return;
    }
    if (m_in.confirmAttach)
        m_in.confirmAttach();
}

} // namespace kelvra

#include "moc_questions_app_bar.cpp"
