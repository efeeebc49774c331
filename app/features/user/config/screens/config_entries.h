#pragma once
// The settings entries both layouts place, built over a page's ConfigBinder: switch tiles
// that follow the controller, the notification and reminder tiles, the account tiles, the
// sound list, the rankings privacy tile, the guardian entry, the notification permission
// tile, and the support, about and account-action tiles with what their taps open.

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class ConfigBinder;
class ConfigController;
class ConfigTile;

// The sound tiles as the controller holds them now: the master tile, then, while the
// master switch is on, one tile per group (a tap on a group tile plays its sample).
[[nodiscard]] QList<QWidget *> buildSoundConfigTiles(ConfigController &controller);

namespace config_entries {

using Toggle = QCoro::Task<> (ConfigController::*)(bool);

// A tile whose switch shows read() and hands a change to the controller's toggle.
[[nodiscard]] ConfigTile *switchTile(ConfigBinder &binder, char32_t icon, const QString &title, const QString &subtitle,
                                     bool (ConfigController::*read)() const, Toggle toggle);

// "E-mail" and "Login via".
[[nodiscard]] QList<QWidget *> accountTiles(ConfigController &controller);
// The permission tile, "Ativar lembretes inteligentes" and "Notificações do timer".
[[nodiscard]] QList<QWidget *> channelTiles(ConfigBinder &binder);
// The four smart reminders.
[[nodiscard]] QList<QWidget *> reminderTiles(ConfigBinder &binder);
// A section of the sound tiles, built again whenever a sound switch changes.
[[nodiscard]] QWidget *soundSection(ConfigBinder &binder, const QString &title);
// Under the guardian's lock: off, changes ignored, the lock note, a tap to the guardian page.
[[nodiscard]] QWidget *rankingsPrivacyTile(ConfigBinder &binder);
// Nothing when no guardian entry applies; else the "Responsável" section and the space below.
[[nodiscard]] QWidget *guardianConfigSection(ConfigBinder &binder, int bottomSpace);
// Shown only while this machine cannot show notifications; checks again on each return
// to the foreground.
[[nodiscard]] QWidget *notificationPermissionTile(ConfigBinder &binder);

// "Contatar suporte" and "Central de ajuda".
[[nodiscard]] QList<QWidget *> supportTiles(ConfigController &controller);
// "Versão do app", counting towards the debug unlock.
[[nodiscard]] QWidget *versionTile();
// "Termos de uso", "Política de privacidade" and "Licenças de código aberto".
[[nodiscard]] QList<QWidget *> legalTiles();
[[nodiscard]] ConfigTile *logoutTile(ConfigController &controller);
[[nodiscard]] ConfigTile *deleteAccountTile(ConfigController &controller);

// The help centre's short address: the web site's host and "/faq".
[[nodiscard]] QString helpCentreLabel();
// A page of the web site ("/faq", "/termos", "/privacidade") in the browser.
void openSitePage(const QString &path);
// Pushes a location through the router that shows from (else the application's).
void pushFrom(const QWidget *from, const QString &location);

} // namespace config_entries
} // namespace kelvra
