#include "features/screens/questions/screens/questions_app_bar.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/questions/screens/bank_filter_icon.h"
#include "features/screens/questions/screens/bank_search_toggle.h"
#include "features/screens/questions/screens/tabs/bank_tab_bar.h"
#include "features/screens/questions/services/questions_display_notifier.h"
#include "features/screens/questions/widgets/menu/question_actions_popup.h"
#include "platform/async/async.h"

#include <QHBoxLayout>

namespace kelvra {

namespace {
constexpr char32_t kBankFeatureGlyph = 0xE05F;  // book-open
constexpr char32_t kAttachGlyph = 0xE12D;       // paperclip
constexpr char32_t kPdfGlyph = 0xE0CC;          // file-text
constexpr char32_t kSettingsGlyph = 0xE154;     // settings
constexpr char32_t kMoreGlyph = 0xE0B7;         // ellipsis-vertical
constexpr qreal kBarTitle = 20;
constexpr qreal kMoreIcon = 20;
constexpr int kTrailingGap = 4;
// The overflow menu's rows: 48 high, a 17-px icon and 12-pt labels.
constexpr QuestionActionsLook kOverflowLook{17, 12, 48, 200};
} // namespace

QString bankAppBarTitle(bool large, bool attachMode, int attachCount, int attachLimit)
{
    if (attachMode && attachCount >= 1)
        return QStringLiteral("Anexar %1 de %2").arg(attachCount).arg(attachLimit);
    return large ? QStringLiteral("Banco de Questões") : QStringLiteral("Questões");
}

BankAppBar buildBankAppBar(const BankAppBarInputs &in, QuestionsDisplayNotifier &display, QWidget *parent)
{
    BankAppBar out;
    const QPointer<QuestionsDisplayNotifier> n(&display);
    CustomAppBarOptions o;
    o.title = bankAppBarTitle(in.large, in.attachMode, in.attachCount, in.attachLimit);
    o.showBack = true;
    o.showAiButton = true;
    o.background = [n](const QWidget *) { return n ? n->cardBackground() : QColor(); };
    o.titleStyle = [n](const QWidget *) {
        return AppBarTitleStyle{ui::TextStyle{kBarTitle, ui::FontWeight::SemiBold}, n ? n->textPrimary() : QColor()};
    };
    o.iconColor = [n](const QWidget *) { return n ? n->textPrimary() : QColor(); };
    o.featureIcon = kBankFeatureGlyph;
    o.featureIconColor = display.primaryAccent();

    // From 1024 px.
    if (in.attachMode) {
        const int count = in.attachCount;
        const auto confirm = in.confirmAttach;
        o.desktopActions.append(DesktopAppBarAction{
            kAttachGlyph, count >= 1 ? QStringLiteral("Anexar (%1)").arg(count) : QStringLiteral("Anexar"),
            [count, confirm, parent] {
                if (count >= 1) {
                    if (confirm)
                        confirm();
                } else {
                    AppMessage::info(parent, QString::fromUtf8(kAttachNothingChosen));
                }
            }});
    }
    o.desktopActions.append(DesktopAppBarAction{kPdfGlyph, QStringLiteral("Gerar PDF"), in.exportPdf});
    o.desktopActions.append(DesktopAppBarAction{kSettingsGlyph, QStringLiteral("Configurações"), in.openSettings});

    // Below 1024 px.
    auto *actions = new QWidget;
    auto *row = new QHBoxLayout(actions);
    row->setContentsMargins(0, 0, kTrailingGap, 0);
    row->setSpacing(0);
    if (!in.large) {
        auto *filter = new BankFilterButton(BankFilterIcon{in.filterCount, display.textSecondary(), display.primaryAccent()});
        filter->onPressed = in.openFilter;
        row->addWidget(filter);
        out.filterButton = filter;
    }
    auto *more = new AppBarIconButton(kMoreGlyph, QStringLiteral("Mais opções"));
    more->setIcon(kMoreIcon, display.textSecondary());
    const QList<QuestionMenuEntry> entries{
        QuestionMenuEntry{kSettingsGlyph, QStringLiteral("Configurações"), std::nullopt, in.openSettings},
        QuestionMenuEntry{kPdfGlyph, QStringLiteral("Gerar PDF"), std::nullopt, in.exportPdf}};
    more->onPressed = [more, entries] {
        fireAndForget(showQuestionActionsMenu(more, entries, kOverflowLook), "bank overflow menu");
    };
    row->addWidget(more);
    out.menuButton = more;
    if (!in.large) {
        auto *search = new BankSearchToggle(in.searchOpen);
        search->onPressed = in.toggleSearch;
        row->addWidget(search);
        out.searchButton = search;
    }
    o.actions = {actions};
    o.bottom = new BankTabBar(in.tabs, in.visibleTabs, in.large);
    out.bar = new CustomAppBar(std::move(o), parent);
    return out;
}

} // namespace kelvra
