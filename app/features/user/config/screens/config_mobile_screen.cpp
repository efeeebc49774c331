/*
 * Builds the narrow settings page once, in the constructor: sections come from the shared entry
 * functions or are widgets of their own, are gathered in m_entries and then go into one column
 * inside a scroll area. The binder belongs to the screen and serves the guardian, channel,
 * reminder, sound and rankings entries, while the account, support and account-action tiles take
 * the controller directly. The order of the appends is the order on the page.
 */
#include "features/user/config/screens/config_mobile_screen.h"

#include "core/widgets/custom_app_bar.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/screens/academic_profile_section.h"
#include "features/user/config/screens/ai_config_section.h"
#include "features/user/config/screens/birth_date_section.h"
#include "features/user/config/screens/username_section.h"
#include "features/user/config/screens/config_binder.h"
#include "features/user/config/screens/config_entries.h"
#include "features/user/config/widgets/config_section.h"
#include "features/user/config/widgets/config_tile.h"
#include "kelvra/build_config.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr int kMobileFooterPx = 11;
} // namespace

ConfigMobileScreen::ConfigMobileScreen(ConfigController &controller, QWidget *parent)
    : QWidget(parent), m_binder(new ConfigBinder(controller, this))
{
    setObjectName(QStringLiteral("ConfigMobileScreen"));
    using namespace config_entries;
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    root->addWidget(new CustomAppBar({.title = QStringLiteral("Configurações")}));

    // Has no parent yet; setWidget() below hands it to the scroll area, which owns it from then
    // on.
    auto *list = new QWidget;
    list->setAutoFillBackground(false);
    auto *column = new QVBoxLayout(list);
    column->setContentsMargins(ui::space::GapLarge, ui::space::GapLarge, ui::space::GapLarge, ui::space::Px32);
    column->setSpacing(ui::space::GapSection);
    ConfigBinder &b = *m_binder;
    m_entries << new ConfigSection(QStringLiteral("Conta"), accountTiles(controller));
    m_entries << guardianConfigSection(b, 0);
    m_entries << new UsernameSection;
    m_entries << new BirthDateSection;
    m_entries << new AcademicProfileSection(false);
    m_entries << new ConfigSection(QStringLiteral("Notificações"), channelTiles(b));
    m_entries << new ConfigSection(QStringLiteral("Lembretes Inteligentes"), reminderTiles(b));
    m_entries << soundSection(b, QStringLiteral("Som e Mídia"));
    m_entries << new AiConfigSection;
    m_entries << new ConfigSection(QStringLiteral("Privacidade"), {rankingsPrivacyTile(b)});
    m_entries << new ConfigSection(QStringLiteral("Suporte"), supportTiles(controller));
    QList<QWidget *> about{versionTile()};
    about << legalTiles();
    m_entries << new ConfigSection(QStringLiteral("Sobre"), about);
    m_entries << new ConfigSection(QString(), {logoutTile(controller), deleteAccountTile(controller)});
    auto *footer = new QLabel(QStringLiteral("Kelvra v") + QString::fromLatin1(build::kVersionName));
    footer->setAlignment(Qt::AlignHCenter);
    footer->setFont(ui::font(ui::TextStyle{.px = kMobileFooterPx}));
    // A QLabel draws its text with the WindowText role, so the muted colour goes in there.
    QPalette palette = footer->palette();
    palette.setColor(QPalette::WindowText, ui::color::TextMuted);
    footer->setPalette(palette);
    m_entries << footer;
    // Adding an entry to the column also makes it a child of the list widget, which then owns it;
    // m_entries keeps plain pointers and deletes nothing.
    for (QWidget *entry : std::as_const(m_entries))
        column->addWidget(entry);
    // Takes the height left over, so a short list stays at the top instead of its sections
    // spreading out.
    column->addStretch(1);

    m_scroll = new QScrollArea;
    m_scroll->setFrameShape(QFrame::NoFrame);
    // The list takes the viewport's width, and with the horizontal bar off the sections have to
    // fit in it.
    m_scroll->setWidgetResizable(true);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->viewport()->setAutoFillBackground(false);
    m_scroll->setWidget(list);
    // The scroll area turns the fill on; the settings screen paints the page behind.
    list->setAutoFillBackground(false);
    root->addWidget(m_scroll, 1);
}

} // namespace kelvra

#include "moc_config_mobile_screen.cpp"
