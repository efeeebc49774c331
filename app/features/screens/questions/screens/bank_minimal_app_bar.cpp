/*
 * Assembles the app bar once from a bundle of inputs and forwards its presses to the callbacks in
 * that bundle. The constructor makes the icon buttons the width calls for, gathers them and the
 * desktop actions into the options of one CustomAppBar, and lays that bar out alone in a column.
 * Handlers hold a guarded pointer to this widget and test it and the callback, so a late press or
 * an unset callback does nothing. Icon button colours are read once during construction, while the
 * bar gets functions for its background, icon and title colours.
 */
#include "features/screens/questions/screens/bank_minimal_app_bar.h"

#include "core/widgets/app_bar_icon_button.h"
#include "core/widgets/app_message.h"
#include "core/widgets/custom_app_bar.h"
#include "features/screens/questions/services/questions_display_notifier.h"
#include "platform/ui/tokens.h"

#include <QMenu>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr char32_t kBankBarFilterGlyph = 0xE0DC;   // funnel
constexpr char32_t kBankBarActiveFilterGlyph = 0xE3B5; // funnel-x
constexpr char32_t kBankBarMenuGlyph = 0xE0B7;     // ellipsis-vertical
constexpr char32_t kBankBarSearchGlyph = 0xE151;   // search
constexpr char32_t kBankBarCloseGlyph = 0xE1B2;    // x
constexpr char32_t kBankBarAttachGlyph = 0xE12D;   // paperclip
constexpr char32_t kBankBarPdfGlyph = 0xE0CC;      // file-text
constexpr char32_t kBankBarSettingsGlyph = 0xE154; // settings
constexpr char32_t kBankBarFeatureGlyph = 0xE100;  // library
constexpr qreal kBankBarIconSize = 20;
constexpr ui::TextStyle kBankBarTitleStyle{20, ui::FontWeight::SemiBold};

} // namespace

QString BankMinimalAppBar::title(bool large, bool attach, int count, int limit)
{
    // With 3 chosen of 10 this gives "Anexar 3 de 10". With nothing chosen yet, attach mode keeps
    // the ordinary title for the width.
    if (attach && count >= 1)
        return QStringLiteral("Anexar %1 de %2").arg(count).arg(limit);
    return large ? QStringLiteral("Banco de Questões") : QStringLiteral("Questões");
}

QString BankMinimalAppBar::attachLabel(int count)
{
    return count >= 1 ? QStringLiteral("Anexar (%1)").arg(count) : QStringLiteral("Anexar");
}

BankMinimalAppBar::BankMinimalAppBar(BankAppBarInputs inputs, QWidget *parent) : QWidget(parent), m_in(std::move(inputs))
{
    setObjectName(QStringLiteral("BankAppBar"));
    // Dereferenced here and kept by the colour functions below, so it must not be null and must
    // outlive the bar.
    QuestionsDisplayNotifier *n = m_in.display;
    const QPointer<BankMinimalAppBar> self(this);

    QList<QWidget *> actions;
    if (!m_in.large) {
        m_filter = new AppBarIconButton(m_in.filterCount > 0 ? kBankBarActiveFilterGlyph : kBankBarFilterGlyph,
                                        QStringLiteral("Filtrar"));
        m_filter->setIcon(kBankBarIconSize, m_in.filterCount > 0 ? n->primaryAccent() : n->textSecondary());
        if (m_in.filterCount > 0)
            m_filter->setAccessibleDescription(QString::number(m_in.filterCount));
        m_filter->onPressed = [self] {
            if (self && self->m_in.openFilter)
                self->m_in.openFilter();
        };
        actions << m_filter;
    }
    m_menu = new AppBarIconButton(kBankBarMenuGlyph, QStringLiteral("Mais opções"));
    m_menu->setIcon(kBankBarIconSize, n->textSecondary());
    m_menu->onPressed = [self] {
        if (!self || !self->m_menu)
            return;
        // Owned by the button, so it goes when the button does; deleting on close keeps repeated
        // presses from piling up menus.
        auto *menu = new QMenu(self->m_menu);
        menu->setAttribute(Qt::WA_DeleteOnClose);
        // Passing the bar as the context object also drops the connection when the bar is
        // destroyed.
        menu->addAction(QStringLiteral("Configurações"), self, [self] {
            if (self && self->m_in.openSettings)
                self->m_in.openSettings();
        });
        menu->addAction(QStringLiteral("Gerar PDF"), self, [self] {
            if (self && self->m_in.exportPdf)
                self->m_in.exportPdf();
        });
        // popup returns at once, so the menu outlives this handler; that is why it lives on the
        // heap and its actions hold their own copies of the guard. The mapped point is the
        // button's lower left corner, which places the menu beneath it.
        menu->popup(self->m_menu->mapToGlobal(QPoint(0, self->m_menu->height())));
    };
    // The list order is filter, menu, search on narrow windows and the menu alone on large ones.
    actions << m_menu;
    if (!m_in.large) {
        // searchOpen picks the glyph, the label and the colour together. A press only reports to
        // the page; the button does not switch its own look.
        m_search = new AppBarIconButton(m_in.searchOpen ? kBankBarCloseGlyph : kBankBarSearchGlyph,
                                        m_in.searchOpen ? QStringLiteral("Fechar") : QStringLiteral("Pesquisar"));
        m_search->setIcon(kBankBarIconSize, m_in.searchOpen ? n->primaryAccent() : n->textSecondary());
        m_search->onPressed = [self] {
            if (self && self->m_in.toggleSearch)
                self->m_in.toggleSearch();
        };
        actions << m_search;
    }

    CustomAppBarOptions o;
    o.title = title(m_in.large, m_in.attach, m_in.attachCount, m_in.attachLimit);
    o.showBack = true;
    o.showAiButton = true;
    o.actions = actions;
    o.bottom = m_in.tabSwitch;
    o.featureIcon = kBankBarFeatureGlyph;
    o.background = [n](const QWidget *) { return n->cardBackground(); };
    o.iconColor = [n](const QWidget *) { return n->textPrimary(); };
    o.titleStyle = [n](const QWidget *) { return AppBarTitleStyle{kBankBarTitleStyle, n->textPrimary()}; };
    // Goes through pressAttach rather than straight to confirmAttach, so that a press with nothing
    // chosen gets a message. It is appended first to lead the desktop actions.
    if (m_in.attach)
        o.desktopActions << DesktopAppBarAction{kBankBarAttachGlyph, attachLabel(m_in.attachCount), [self] {
                                                    if (self)
                                                        self->pressAttach();
                                                }};
    o.desktopActions << DesktopAppBarAction{kBankBarPdfGlyph, QStringLiteral("Gerar PDF"), [self] {
                                                if (self && self->m_in.exportPdf)
                                                    self->m_in.exportPdf();
                                            }};
    o.desktopActions << DesktopAppBarAction{kBankBarSettingsGlyph, QStringLiteral("Configurações"), [self] {
                                                if (self && self->m_in.openSettings)
                                                    self->m_in.openSettings();
                                            }};
    // The options are moved from here, so o must not be read afterwards.
    m_bar = new CustomAppBar(std::move(o), this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(m_bar);
}

QWidget *BankMinimalAppBar::filterButton() const
{
    // Null stands for a button that was not made, was destroyed or is not visible. isVisible stays
    // false until the ancestors are shown too, so a call right after construction also gives null.
    return m_filter && m_filter->isVisible() ? m_filter.data() : nullptr;
}

QWidget *BankMinimalAppBar::menuButton() const
{
    return m_menu && m_menu->isVisible() ? m_menu.data() : nullptr;
}

QWidget *BankMinimalAppBar::searchButton() const
{
    return m_search && m_search->isVisible() ? m_search.data() : nullptr;
}

void BankMinimalAppBar::pressAttach()
{
    // Keeps the promise that confirmAttach runs only with at least one question chosen: a count of
    // 0 ends here with a hint to the student.
    if (m_in.attachCount < 1) {
        AppMessage::info(this, QStringLiteral("Marque pelo menos uma questão para anexar."));
        return;
    }
    if (m_in.confirmAttach)
        m_in.confirmAttach();
}

} // namespace kelvra

#include "moc_bank_minimal_app_bar.cpp"
