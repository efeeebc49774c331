#pragma once
// The guardian panel's state for the signed-in guardian: the overview of the linked
// teens, the selected teen and its detail, whether the first load runs, the last error
// and the control being saved. It talks to the backend only through GuardianPanelService
// and shows nothing itself: operations answer the message of what failed, and the
// calling card shows it. Anything else that fails (a reply of the wrong shape) ends the
// same way with the general message, so the panel never stays on a spinner.
//
// Made through create() and held by a shared pointer: an operation keeps the controller
// alive until it ends, and after dispose() it still changes the fields but wakes nobody.

#include "features/user/guardian/services/guardian_panel_service.h"

#include <QObject>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class GuardianPanelController : public QObject, public std::enable_shared_from_this<GuardianPanelController> {
    Q_OBJECT
public:
    using SignOut = std::function<QCoro::Task<>()>;
    static inline const QString kGeneralFailure = QStringLiteral("Não deu certo agora. Tenta de novo.");

    // signOut: the application's sign-out (AuthService::signOut) when empty.
    [[nodiscard]] static std::shared_ptr<GuardianPanelController> create(GuardianPanelService &service = GuardianPanelService::instance(),
                                                                         SignOut signOut = {});
    ~GuardianPanelController() override;

    [[nodiscard]] const std::optional<GuardianMe> &overview() const { return m_overview; }
    [[nodiscard]] const std::optional<QString> &selectedTeen() const { return m_selected; }
    [[nodiscard]] const std::optional<GuardianTeenDetail> &detail() const { return m_detail; }
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] const std::optional<QString> &error() const { return m_error; }
    [[nodiscard]] const std::optional<QString> &savingKey() const { return m_savingKey; }
    [[nodiscard]] bool isDisposed() const { return m_disposed; }

    QCoro::Task<> load();
    QCoro::Task<> select(QString teenId);
    // key: "allow_rankings", "allow_profile_details", "allow_ai", "allow_reminders" with a
    // boolean, "daily_limit_minutes" with minutes or null. None on success or when ignored.
    QCoro::Task<std::optional<QString>> setControl(QString key, Json value);
    // (error message or none, whether the link ended)
    QCoro::Task<std::pair<std::optional<QString>, bool>> setBirthDate(int month, int year);
    QCoro::Task<std::optional<QString>> endLink();
    QCoro::Task<std::optional<QString>> rename(QString name);
    QCoro::Task<std::optional<QString>> deleteAccount();
    QCoro::Task<> signOut();
    void dispose();

Q_SIGNALS:
    void changed();

private:
    GuardianPanelController(GuardianPanelService &service, SignOut signOut);
    void notify();
    QCoro::Task<> loadDetail(QString teenId);
    QCoro::Task<> runSignOut();

    GuardianPanelService &m_service;
    SignOut m_signOut;
    std::optional<GuardianMe> m_overview;
    std::optional<QString> m_selected;
    std::optional<GuardianTeenDetail> m_detail;
    bool m_loading = true;
    std::optional<QString> m_error;
    std::optional<QString> m_savingKey;
    bool m_disposed = false;
};

} // namespace kelvra
