/*
 * Lays out the wide settings view and swaps its content when a sidebar item is pressed. A press
 * runs select, which records the page, marks its item, builds the page anew and hands it to the
 * fade stack under a string key. Each page carries its own ConfigBinder as a child, so the updates
 * of its tiles end when the page is destroyed. One table supplies the sidebar entries and the page
 * headings, and it is read by position, so its order ties the enum, the items and the pages
 * together.
 */
#include "features/user/config/screens/config_desktop_screen.h"

#include "core/widgets/custom_app_bar.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/screens/academic_profile_section.h"
#include "features/user/config/screens/account_danger_zone.h"
#include "features/user/config/screens/ai_config_section.h"
#include "features/user/config/screens/birth_date_section.h"
#include "features/user/config/screens/username_section.h"
#include "features/user/config/screens/config_binder.h"
#include "features/user/config/screens/config_entries.h"
#include "features/user/config/widgets/config_fade_stack.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/config_section.h"
#include "features/user/config/widgets/config_sidebar_item.h"
#include "features/user/config/widgets/config_tile.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {

constexpr int kSidebarHeadingPx = 20;
constexpr int kContentTitlePx = 22;
constexpr int kContentSubtitlePx = 13;

// The texts are UTF-8 char pointers so that the table can be constexpr; they pass through
// QString::fromUtf8 before display, which keeps their accents.
struct PageText {
    ConfigDesktopScreen::Page page;
    char32_t icon;
    const char *label;
    const char *subtitle;
};

// The rows must follow the order of the Page enum, with no gaps: buildPage casts the page to an
// index and select pairs row i with sidebar item i. Page::support, for instance, is 5, and row 5
// holds "Suporte". A page added to the enum needs its row at the same position.
constexpr PageText kPages[] = {
    {ConfigDesktopScreen::Page::account, config_glyph::User, "Conta", "Informações da sua conta e método de login"},
    {ConfigDesktopScreen::Page::metrics, config_glyph::GraduationCap, "Perfil Acadêmico",
     "Seu cartão de atleta e o que o app usa para montar seu treino"},
    {ConfigDesktopScreen::Page::notifications, config_glyph::Bell, "Notificações", "Controle quais alertas você recebe"},
    {ConfigDesktopScreen::Page::soundMedia, config_glyph::VolumeOn, "Som e Mídia", "Escolha quais efeitos sonoros o app toca"},
    {ConfigDesktopScreen::Page::privacy, config_glyph::Privacy, "Privacidade", "Controle sua visibilidade no app"},
    {ConfigDesktopScreen::Page::support, config_glyph::Headphones, "Suporte", "Precisa de ajuda? Entre em contato"},
    {ConfigDesktopScreen::Page::about, config_glyph::Info, "Sobre", "Informações do app e links legais"},
};

// Returns a label without a parent; the layout it is added to must give it one. Word wrap makes
// its height depend on its width, which is why the pages need a width that follows the window.
QLabel *desktopLabel(const QString &text, qreal px, ui::FontWeight weight, const QColor &colour)
{
    auto *label = new QLabel(text);
    label->setWordWrap(true);
    label->setFont(ui::font(ui::TextStyle{.px = px, .weight = weight}));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    return label;
}

// The sidebar's background and its right border.
class ConfigSidebar : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), ui::color::PageBackground.color());
        // The border takes the last Hairline pixels on the right. The sidebar layout keeps a right
        // margin of the same size, so no item covers it.
        p.fillRect(QRect(width() - ui::space::Hairline, 0, ui::space::Hairline, height()), ui::color::Hairline.color());
    }
};

// A page: a scrolling column at most 600 px wide with the title, the subtitle and the
// page's sections.
QWidget *contentWrapper(const PageText &text, const QList<QWidget *> &children)
{
    auto *column = new QWidget;
    column->setMaximumWidth(ConfigDesktopScreen::kContentMaxWidth);
    column->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto *stack = new QVBoxLayout(column);
    stack->setContentsMargins(0, 0, 0, 0);
    stack->setSpacing(ui::space::GapSection);
    auto *heading = new QVBoxLayout;
    heading->setSpacing(ui::space::Px4);
    heading->addWidget(desktopLabel(QString::fromUtf8(text.label), kContentTitlePx, ui::FontWeight::Bold, ui::color::TextPrimary));
    heading->addWidget(desktopLabel(QString::fromUtf8(text.subtitle), kContentSubtitlePx, ui::FontWeight::Regular, ui::color::TextBody));
    // The two labels had no parent widget while heading stood alone; joining it to the column's
    // layout makes them children of column.
    stack->addLayout(heading);
    for (QWidget *child : children)
        stack->addWidget(child);
    // Takes up the spare height of a page shorter than the viewport, so its sections stay together
    // at the top.
    stack->addStretch(1);

    auto *holder = new QWidget;
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(ui::space::Px32, ui::space::Px32, ui::space::Px32, ui::space::Px32);
    // Centred by the stretches beside it, not by an alignment: an aligned item gets only its
    // size hint's width (a narrow column on a wide window) and a height measured for the
    // whole row's width, which cut the last lines of wrapped texts.
    row->addStretch(1);
    // The weight of 1000 against 1 and 1 gives the column nearly all the width until its maximum
    // stops it. In a 1002 px row it would get 1000, is held at 600, and the stretches share the
    // other 402 as 201 on each side; in a 500 px row it gets about 499.
    row->addWidget(column, 1000);
    row->addStretch(1);

    auto *scroll = new QScrollArea;
    scroll->setFrameShape(QFrame::NoFrame);
    // The holder follows the viewport's width, so texts wrap again as the window narrows. That
    // matters because the horizontal bar is off and anything wider could not be scrolled to.
    scroll->setWidgetResizable(true);
    scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scroll->viewport()->setAutoFillBackground(false);
    scroll->setAutoFillBackground(true);
    QPalette palette = scroll->palette();
    // The holder inherits this Window colour, and setWidget below turns on its background fill, so
    // the scroll area and the page inside it share one background.
    palette.setColor(QPalette::Window, ui::color::PageBackground);
    scroll->setPalette(palette);
    scroll->setWidget(holder);
    return scroll;
}

} // namespace

ConfigDesktopScreen::ConfigDesktopScreen(ConfigController &controller, QWidget *parent)
    : QWidget(parent), m_controller(controller)
{
    setObjectName(QStringLiteral("ConfigDesktopScreen"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new CustomAppBar({}));

    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebar = new ConfigSidebar;
    auto *side = new QVBoxLayout(m_sidebar);
    side->setContentsMargins(0, ui::space::Px24, ui::space::Hairline, ui::space::GapLarge);
    side->setSpacing(ui::space::Px2);
    QLabel *heading = desktopLabel(QStringLiteral("Configurações"), kSidebarHeadingPx, ui::FontWeight::Bold, ui::color::TextPrimary);
    heading->setContentsMargins(ui::space::Px24, 0, ui::space::Px16, ui::space::GapLarge);
    side->addWidget(heading);
    auto *itemsBox = new QWidget;
    auto *itemsColumn = new QVBoxLayout(itemsBox);
    itemsColumn->setContentsMargins(0, 0, 0, 0);
    itemsColumn->setSpacing(ui::space::Px2);
    // Items are appended in table order, which select relies on when it compares m_items with
    // kPages by index.
    for (const PageText &text : kPages) {
        auto *item = new ConfigSidebarItem(text.icon, QString::fromUtf8(text.label));
        const Page page = text.page;
        // Capturing this is sound because the item becomes a descendant of the screen and is
        // destroyed with it.
        item->onPressed = [this, page] { select(page); };
        itemsColumn->addWidget(item);
        m_items << item;
    }
    itemsColumn->addStretch(1);
    auto *itemsScroll = new QScrollArea;
    itemsScroll->setFrameShape(QFrame::NoFrame);
    itemsScroll->setWidgetResizable(true);
    itemsScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    itemsScroll->viewport()->setAutoFillBackground(false);
    itemsScroll->setWidget(itemsBox);
    // The scroll area turns the fill on; the sidebar paints its own background.
    itemsBox->setAutoFillBackground(false);
    // The stretch gives the list all the spare height. In a low window the page items scroll while
    // the sign-out item below stays in view.
    side->addWidget(itemsScroll, 1);
    m_logout = new ConfigSidebarItem(config_glyph::LogOut, QStringLiteral("Sair da conta"), true);
    m_logout->onPressed = [this, c = QPointer<ConfigController>(&controller)] {
        if (c)
            fireAndForget(AccountDangerZone::confirmLogout(this, *c), "sign-out");
    };
    side->addWidget(m_logout);
    row->addWidget(m_sidebar);

    m_content = new ConfigFadeStack;
    row->addWidget(m_content, 1);
    // Adding the row to root makes the sidebar and the fade stack children of this screen; until
    // then they have no parent.
    root->addLayout(row, 1);

    // The first item is the right one only because m_page starts at account and account is the
    // first row of kPages.
    m_items.first()->setSelected(true);
    m_content->showPage(keyOf(m_page), buildPage(m_page));
}

void ConfigDesktopScreen::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The width tested is the screen widget's own. At 1024 the sidebar takes 260 and leaves 764
    // for the content; at 1023 it takes 220 and leaves 803, so the content grows by 39 px when the
    // window crosses the limit downwards.
    m_sidebar->setFixedWidth(width() >= kWideFrom ? kSidebarWide : kSidebarNarrow);
}

// The key identifies a page to the fade stack, so each page needs a different one. Sound's key is
// "sound", shorter than its enumerator; the empty result is reached only by a value outside the
// enum.
QString ConfigDesktopScreen::keyOf(Page page)
{
    switch (page) {
    case Page::account: return QStringLiteral("account");
    case Page::metrics: return QStringLiteral("metrics");
    case Page::notifications: return QStringLiteral("notifications");
    case Page::soundMedia: return QStringLiteral("sound");
    case Page::privacy: return QStringLiteral("privacy");
    case Page::support: return QStringLiteral("support");
    case Page::about: return QStringLiteral("about");
    }
    return {};
}

// Builds a new page on every call, even for the page already selected, so nothing held only in the
// old page's widgets carries over.
void ConfigDesktopScreen::select(Page page)
{
    m_page = page;
    for (int i = 0; i < m_items.size(); ++i)
        m_items.at(i)->setSelected(kPages[i].page == page);
    m_content->showPage(keyOf(page), buildPage(page));
}

QWidget *ConfigDesktopScreen::buildPage(Page page)
{
    using namespace config_entries;
    // The binder lives with the page it keeps in step.
    auto *holder = new QWidget;
    auto *fill = new QVBoxLayout(holder);
    fill->setContentsMargins(0, 0, 0, 0);
    // Being a child of holder, the binder is destroyed with the page, which also ends its
    // connection to the controller. Tiles on other pages have binders of their own.
    auto *binder = new ConfigBinder(m_controller, holder);
    ConfigBinder &b = *binder;
    QList<QWidget *> children;
    switch (page) {
    case Page::account:
        children << new ConfigSection(QStringLiteral("Informações"), accountTiles(m_controller));
        // No bottom space is asked for, since the column's own spacing separates the sections.
        // With no guardian entry the host is hidden and the layout skips it, leaving no double
        // gap.
        children << guardianConfigSection(b, 0);
        children << new UsernameSection;
        children << new BirthDateSection;
        children << new ConfigSection(QStringLiteral("Zona de perigo"), {deleteAccountTile(m_controller)});
        break;
    case Page::metrics:
        children << new AcademicProfileSection(true);
        break;
    case Page::notifications:
        children << new ConfigSection(QStringLiteral("Canais"), channelTiles(b));
        children << new ConfigSection(QStringLiteral("Lembretes Inteligentes"), reminderTiles(b));
        break;
    case Page::soundMedia:
        children << soundSection(b, QStringLiteral("Áudio"));
        break;
    case Page::privacy:
        children << new AiConfigSection;
        children << new ConfigSection(QStringLiteral("Rankings"), {rankingsPrivacyTile(b)});
        break;
    case Page::support:
        children << new ConfigSection(QStringLiteral("Contato"), supportTiles(m_controller));
        break;
    case Page::about: {
        children << new ConfigSection(QStringLiteral("App"), {versionTile()});
        children << new ConfigSection(QStringLiteral("Legal"), legalTiles());
        break;
    }
    }
    fill->addWidget(contentWrapper(kPages[int(page)], children));
    return holder;
}

} // namespace kelvra

#include "moc_config_desktop_screen.cpp"
