/*
 * Builds the settings tiles and wires them to the controller in three ways. Plain tiles read their
 * texts once, when built. Switch tiles pass a press to a controller toggle and register a binder
 * update that reads the getter back on each change. Entries whose shape can change sit in a
 * ConfigRebuildHost, which compares a string key made from the controller's state and builds them
 * again when it differs. The callbacks hold the controller through a QPointer, and the widgets
 * returned have no parent until the caller places them in a layout.
 */
#include "features/user/config/screens/config_entries.h"

#include "core/app/contact_addresses.h"
#include "core/app/service_addresses.h"
#include "core/motion/debug_unlock.h"
#include "core/router/app_router.h"
#include "core/utils/open_url.h"
#include "features/user/config/controllers/config_controller.h"
#include "features/user/config/screens/account_danger_zone.h"
#include "features/user/config/screens/config_binder.h"
#include "features/user/config/screens/support_bottom_sheet.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/config_section.h"
#include "core/widgets/config_switch.h"
#include "features/user/config/widgets/config_tile.h"
#include "core/user/guardian/guardian_ui.h"
#include "kelvra/build_config.h"
#include "platform/async/async.h"
#include "platform/router/router.h"

#include <QGuiApplication>
#include <QPointer>
#include <QVBoxLayout>

namespace kelvra {

namespace {

// A tile whose tap receives the tile itself (the context of what it opens).
ConfigTile *tappable(ConfigTileParams params, std::function<void(QWidget *)> tap)
{
    // The tap callback must be in params before the tile exists, so it shares a slot that is
    // filled once the tile has been built. The slot is a QPointer, so it holds no ownership and a
    // tap after the tile's destruction does nothing.
    auto holder = std::make_shared<QPointer<ConfigTile>>();
    params.onTap = [holder, tap = std::move(tap)] {
        if (*holder)
            tap(holder->data());
    };
    auto *tile = new ConfigTile(std::move(params));
    *holder = tile;
    return tile;
}

struct SoundGroupText {
    SoundGroup group;
    const char *title;
    const char *subtitle;
    char32_t icon;
};

// The order here is both the order of the tiles on screen and the order of the digits in soundKey.
// A group missing from this table gets no tile, and its change would not cause a rebuild.
constexpr SoundGroupText kSoundGroups[] = {
    {SoundGroup::feedback, "Acerto e erro", "Ao responder questão, fechar sessão de foco ou entregar simulado",
     config_glyph::CircleCheck},
    {SoundGroup::reward, "XP e nível", "Ao ganhar XP, manter a ofensiva ou subir de nível", config_glyph::Zap},
    {SoundGroup::achievement, "Conquistas", "Ao desbloquear conquista e nas comemorações", config_glyph::Trophy},
    {SoundGroup::countdown, "Contagem regressiva", "Nos últimos 5 segundos do cronômetro em tela cheia",
     config_glyph::Hourglass},
};

// Packs the state that the sound tiles show into one digit each, the master switch first. With the
// master on and only feedback and countdown enabled the key is "11001"; turning reward on makes it
// "11101", which differs and so triggers a rebuild. Group digits are included even while the
// master is off.
QString soundKey(const ConfigController &c)
{
    QString key = c.soundEffectsEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    for (const SoundGroupText &g : kSoundGroups)
        key += c.soundGroupEnabled(g.group) ? QLatin1Char('1') : QLatin1Char('0');
    return key;
}

} // namespace

// Takes a snapshot: the icons, texts and switch values are read once and no update is registered.
// soundSection keeps them current by calling this again when soundKey changes.
QList<QWidget *> buildSoundConfigTiles(ConfigController &controller)
{
    const QPointer<ConfigController> c(&controller);
    const bool master = controller.soundEffectsEnabled();
    QList<QWidget *> tiles;
    auto *masterSwitch = new ConfigSwitch(master, [c](bool v) {
        if (c)
            fireAndForget(c->toggleSoundEffects(v), "sound switch");
    });
    tiles << new ConfigTile({.icon = master ? config_glyph::VolumeOn : config_glyph::VolumeOff,
                             .title = QStringLiteral("Efeitos sonoros"),
                             .subtitle = master ? QStringLiteral("Escolha abaixo quais sons o app pode tocar")
                                                : QStringLiteral("O app fica em silêncio total"),
                             .trailing = masterSwitch});
    // Off gives the master tile alone; on gives five tiles, the master and the four groups. The
    // stored group choices are not touched here, so they show again when the master returns.
    if (!master)
        return tiles;
    for (const SoundGroupText &g : kSoundGroups) {
        const SoundGroup group = g.group;
        // The loop's group is copied into both callbacks, so each tile toggles and previews its
        // own group after the loop has moved on.
        auto *groupSwitch = new ConfigSwitch(controller.soundGroupEnabled(group), [c, group](bool v) {
            if (c)
                fireAndForget(c->toggleSoundGroup(group, v), "sound group switch");
        });
        tiles << new ConfigTile({.icon = g.icon,
                                 .title = QString::fromUtf8(g.title),
                                 .subtitle = QString::fromUtf8(g.subtitle) + QStringLiteral(" · toque para ouvir"),
                                 .trailing = groupSwitch,
                                 .onTap = [c, group] {
                                     if (c)
                                         fireAndForget(c->previewSound(group), "sound preview");
                                 }});
    }
    return tiles;
}

namespace config_entries {

// The getter and the toggle come as member pointers, so one function serves every simple on/off
// setting. The two must belong to the same setting, or the switch would show one value and change
// another.
ConfigTile *switchTile(ConfigBinder &binder, char32_t icon, const QString &title, const QString &subtitle,
                       bool (ConfigController::*read)() const, Toggle toggle)
{
    const QPointer<ConfigController> c(&binder.controller());
    auto *control = new ConfigSwitch((binder.controller().*read)(), [c, toggle](bool v) {
        if (c)
            fireAndForget(((*c).*toggle)(v), "settings switch");
    });
    auto *tile = new ConfigTile({.icon = icon, .title = title, .subtitle = subtitle, .trailing = control});
    // Reads the value back from the controller on each change, so the switch also follows changes
    // made elsewhere. The update stays in the binder's list, so it tests both pointers in case the
    // switch or the controller has gone. It also runs once right here, repeating the value the
    // switch was built with.
    binder.add([control = QPointer<ConfigSwitch>(control), c, read] {
        if (control && c)
            control->setValue(((*c).*read)());
    });
    return tile;
}

// Both values are optional and are read once, with fixed words standing in for a missing one. No
// binder is involved, so a change of address shows only after the page is built again.
QList<QWidget *> accountTiles(ConfigController &controller)
{
    const QColor info = ui::color::Info;
    return {new ConfigTile({.icon = config_glyph::Mail,
                            .iconColor = info,
                            .title = QStringLiteral("E-mail"),
                            .subtitle = controller.userEmail().value_or(QStringLiteral("Não disponível"))}),
            new ConfigTile({.icon = config_glyph::LogIn,
                            .iconColor = info,
                            .title = QStringLiteral("Login via"),
                            .subtitle = controller.authProvider().value_or(QStringLiteral("Desconhecido"))})};
}

// The permission tile comes first but is hidden while notifications work, so usually the reader
// sees two switches. The text of the first switch speaks of "the group below", so a layout must
// place the reminder tiles after these.
QList<QWidget *> channelTiles(ConfigBinder &binder)
{
    return {notificationPermissionTile(binder),
            switchTile(binder, config_glyph::Bell, QStringLiteral("Ativar lembretes inteligentes"),
                       QStringLiteral("Liga ou desliga tudo do grupo abaixo de uma vez"),
                       &ConfigController::notificationsEnabled, &ConfigController::toggleNotifications),
            switchTile(binder, config_glyph::Timer, QStringLiteral("Notificações do timer"),
                       QStringLiteral("Alerta ao fim de cada sessão de foco"), &ConfigController::timerNotificationsEnabled,
                       &ConfigController::toggleTimerNotifications)};
}

// The hours are only display text: none of them is passed to the controller, so a changed reminder
// time must also be edited here. The four tiles are built whether or not the main reminder switch
// is on.
QList<QWidget *> reminderTiles(ConfigBinder &binder)
{
    return {switchTile(binder, config_glyph::Flame, QStringLiteral("Lembrete de ofensiva"),
                       QStringLiteral("Avisa às 20h se você ainda não ativou a ofensiva"),
                       &ConfigController::streakReminderEnabled, &ConfigController::toggleStreakReminder),
            switchTile(binder, config_glyph::Target, QStringLiteral("Meta de estudos"),
                       QStringLiteral("Lembrete às 19h da sua meta diária de estudo"),
                       &ConfigController::studyGoalReminderEnabled, &ConfigController::toggleStudyGoalReminder),
            switchTile(binder, config_glyph::Sun, QStringLiteral("Motivação diária"),
                       QStringLiteral("Mensagem motivacional às 8h para começar o dia"),
                       &ConfigController::dailyMotivationEnabled, &ConfigController::toggleDailyMotivation),
            switchTile(binder, config_glyph::CalendarCheck, QStringLiteral("Resumo semanal"),
                       QStringLiteral("Lembrete todo domingo às 18h para ver seu progresso"),
                       &ConfigController::weeklyRecapEnabled, &ConfigController::toggleWeeklyRecap)};
}

// A press on the master switch changes the key, for example from "11111" to "01111", and the whole
// section is replaced, including the switch that was pressed. A group press does the same, so no
// tile here needs an update of its own.
QWidget *soundSection(ConfigBinder &binder, const QString &title)
{
    const QPointer<ConfigController> c(&binder.controller());
    return new ConfigRebuildHost(
        binder, [c] { return c ? soundKey(*c) : QString(); },
        [c, title]() -> QWidget * { return c ? new ConfigSection(title, buildSoundConfigTiles(*c)) : nullptr; });
}

// Uses a rebuild because the guardian's lock changes the icon, the subtitle and what a tap does,
// which setting a switch value could not do.
QWidget *rankingsPrivacyTile(ConfigBinder &binder)
{
    const QPointer<ConfigController> c(&binder.controller());
    auto key = [c] {
        if (!c)
            return QString();
        // The prefixes keep the two states apart: "open:1" and "open:0" follow the stored choice,
        // while "locked:" carries the note, so that a new note text also causes a rebuild.
        return c->rankingsAllowed() ? QStringLiteral("open:%1").arg(c->showInRankings())
                                    : QStringLiteral("locked:") + c->guardianLockNote();
    };
    auto build = [c]() -> QWidget * {
        if (!c)
            return nullptr;
        const QString title = QStringLiteral("Aparecer em rankings");
        if (c->rankingsAllowed()) {
            auto *control = new ConfigSwitch(c->showInRankings(), [c](bool v) {
                if (c)
                    fireAndForget(c->toggleShowInRankings(v), "rankings switch");
            });
            return new ConfigTile({.icon = config_glyph::Trophy,
                                   .title = title,
                                   .subtitle = QStringLiteral("Exibir seu perfil nos rankings de XP e timer"),
                                   .trailing = control});
        }
        // The switch shows off whatever showInRankings holds, and its empty handler passes nothing
        // to the controller. The stored choice is not altered and is read again once the lock is
        // lifted.
        return tappable({.icon = config_glyph::ShieldLocked,
                         .title = title,
                         .subtitle = c->guardianLockNote(),
                         .trailing = new ConfigSwitch(false, [](bool) {})},
                        [](QWidget *tile) { pushFrom(tile, QStringLiteral("/config/responsavel")); });
    };
    return new ConfigRebuildHost(binder, key, build);
}

QWidget *guardianConfigSection(ConfigBinder &binder, int bottomSpace)
{
    const QPointer<ConfigController> c(&binder.controller());
    auto key = [c] {
        const auto entry = c ? c->guardianEntry() : std::nullopt;
        // The line break keeps the parts distinct: "ab" with "c" and "a" with "bc" would otherwise
        // give the same key. It also means that an existing entry never yields the empty key that
        // stands for no entry, even when both texts are empty.
        return entry ? entry->title + QLatin1Char('\n') + entry->subtitle : QString();
    };
    auto build = [c, bottomSpace]() -> QWidget * {
        const auto entry = c ? c->guardianEntry() : std::nullopt;
        if (!entry)
            return nullptr;
        auto *tile = tappable({.icon = config_glyph::Shield,
                               .iconColor = guardian_color::Teal.color(),
                               .title = entry->title,
                               .subtitle = entry->subtitle,
                               .chevron = true},
                              [](QWidget *t) { pushFrom(t, QStringLiteral("/config/responsavel")); });
        // The bottom space belongs to the box rather than to the caller's layout, so it disappears
        // together with the section when there is no entry.
        auto *box = new QWidget;
        auto *column = new QVBoxLayout(box);
        column->setContentsMargins(0, 0, 0, bottomSpace);
        column->addWidget(new ConfigSection(QStringLiteral("Responsável"), {tile}));
        return box;
    };
    return new ConfigRebuildHost(binder, key, build);
}

// Returns a warning tile whose visibility, not its content, follows the controller. The checks
// only ask the controller to look again; the tile changes when the binder next runs its updates.
QWidget *notificationPermissionTile(ConfigBinder &binder)
{
    ConfigController &controller = binder.controller();
    auto *tile = new ConfigTile({.icon = config_glyph::BellOff,
                                 .iconColor = ui::color::Warning.color(),
                                 .title = QStringLiteral("Notificações indisponíveis"),
                                 .subtitle = QStringLiteral("Este computador não mostra notificações agora. Os lembretes "
                                                            "voltam quando o serviço de notificações do sistema estiver ativo.")});
    tile->setObjectName(QStringLiteral("NotificationPermissionTile"));
    const QPointer<ConfigController> c(&controller);
    // On creation, and on every return to the foreground.
    controller.checkNotificationPermission();
    // The tile is the connection's context object, so the connection ends with the tile. Without
    // that, each visit to the page would leave another handler on the application object.
    QObject::connect(qGuiApp, &QGuiApplication::applicationStateChanged, tile, [c](Qt::ApplicationState state) {
        if (c && state == Qt::ApplicationActive)
            c->checkNotificationPermission();
    });
    binder.add([tile = QPointer<ConfigTile>(tile), c] {
        // The negation matters: the tile is visible when canNotify is false. Registering the
        // update runs it at once, which sets the first state.
        if (tile && c)
            tile->setVisible(!c->canNotify());
    });
    return tile;
}

QList<QWidget *> supportTiles(ConfigController &controller)
{
    // The support tap needs its tile as the widget to open the form from, while the help tap goes
    // to the browser and ignores it.
    const QPointer<ConfigController> c(&controller);
    return {tappable({.icon = config_glyph::Headphones,
                      .title = QStringLiteral("Contatar suporte"),
                      .subtitle = supportEmailAddress(),
                      .chevron = true},
                     [c](QWidget *tile) { fireAndForget(SupportBottomSheet::present(tile, c), "support form"); }),
            tappable({.icon = config_glyph::Help,
                      .title = QStringLiteral("Central de ajuda"),
                      .subtitle = helpCentreLabel(),
                      .chevron = true},
                     [](QWidget *) { openSitePage(QStringLiteral("/faq")); })};
}

QWidget *versionTile()
{
    auto *tile = new ConfigTile({.icon = config_glyph::Info,
                                 .iconColor = ui::color::TextBody.color(),
                                 .title = QStringLiteral("Versão do app"),
                                 .subtitle = QStringLiteral("v") + QString::fromLatin1(build::kVersionName)});
    // The wrapper is what the caller receives and must place; the tile is handed over to it.
    return new DebugUnlockTap(tile);
}

QList<QWidget *> legalTiles()
{
    // The first two open pages of the web site, while the licences are a location inside the app
    // and so need the tile to find a router.
    return {tappable({.icon = config_glyph::FileText, .title = QStringLiteral("Termos de uso"), .chevron = true},
                     [](QWidget *) { openSitePage(QStringLiteral("/termos")); }),
            tappable({.icon = config_glyph::Privacy, .title = QStringLiteral("Política de privacidade"), .chevron = true},
                     [](QWidget *) { openSitePage(QStringLiteral("/privacidade")); }),
            tappable({.icon = config_glyph::Code,
                      .title = QStringLiteral("Licenças de código aberto"),
                      .subtitle = QStringLiteral("Bibliotecas e pacotes utilizados no app"),
                      .chevron = true},
                     [](QWidget *tile) { pushFrom(tile, QStringLiteral("/config/licencas")); })};
}

// Hands its own tile to the confirmation, where the desktop sidebar hands over the whole screen.
ConfigTile *logoutTile(ConfigController &controller)
{
    const QPointer<ConfigController> c(&controller);
    return tappable({.icon = config_glyph::LogOut,
                     .title = QStringLiteral("Sair da conta"),
                     .subtitle = QStringLiteral("Encerrar sessão e voltar ao login"),
                     .destructive = true},
                    [c](QWidget *tile) {
                        if (c)
                            fireAndForget(AccountDangerZone::confirmLogout(tile, *c), "sign-out");
                    });
}

ConfigTile *deleteAccountTile(ConfigController &controller)
{
    const QPointer<ConfigController> c(&controller);
    // The tap starts a confirmation and deletes nothing by itself.
    return tappable({.icon = config_glyph::Trash,
                     .title = QStringLiteral("Excluir conta"),
                     .subtitle = QStringLiteral("Remove permanentemente sua conta e todos os dados"),
                     .destructive = true},
                    [c](QWidget *tile) {
                        if (c)
                            fireAndForget(AccountDangerZone::confirmDeleteAccount(tile, *c), "account deletion");
                    });
}

QString helpCentreLabel()
{
    const QUrl site = ServiceAddresses::fromBuild().webSiteUrl;
    // port() is -1 when the URL names no port, so a port appears only if it was written out:
    // "localhost" with 8080 gives "localhost:8080/faq", and without a port "localhost/faq". The
    // scheme and any base path are left out of this label, though openSitePage keeps them.
    QString host = site.host();
    if (site.port() > 0)
        host += QLatin1Char(':') + QString::number(site.port());
    return host + QStringLiteral("/faq");
}

void openSitePage(const QString &path)
{
    // The path must begin with a slash, since it is simply appended. Stripping keeps a base path
    // such as "/site/" from giving "/site//faq"; it becomes "/site/faq".
    const QString base = ServiceAddresses::fromBuild().webSiteUrl.toString(QUrl::StripTrailingSlash);
    try {
        openURL(base + path);
    } catch (const OpenUrlError &) {
        // Nothing opened: there is nothing more to say than the browser not opening.
    }
}

void pushFrom(const QWidget *from, const QString &location)
{
    // Looks first for the router that holds the widget, so the new page opens where the tap was
    // made. The application's router is asked for only after checking that it exists, and with
    // neither the call does nothing.
    Router *router = Router::of(from);
    if (!router && appRouterExists())
        router = &appRouter();
    if (!router)
        return;
    // The router and the location are passed as parameters, not captured, because a coroutine
    // keeps copies of its parameters in its own frame. Captures would live in the temporary
    // lambda, which is gone after this statement while the push may still be waiting. The push's
    // result is dropped.
    fireAndForget([](QPointer<Router> r, QString to) -> QCoro::Task<> {
        if (r)
            (void)co_await r->push(to);
    }(router, location),
                  "settings push");
}

} // namespace config_entries
} // namespace kelvra
