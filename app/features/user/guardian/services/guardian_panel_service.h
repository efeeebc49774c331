#pragma once
// The single client of the guardian side. The guardian service's JSON routes (the
// invitation, the sign-in code, the signed account deletion) on the guardian API's base
// address, which the student's invitations use too, and the backend's one-time sign-in
// and "guardian_" procedures. Every expected failure throws GuardianPanelException with
// a sentence ready for the user; it keeps no state. The operations are virtual so that
// the panel controller's tests can script them.

#include "core/user/guardian/guardian_account.h"
#include "core/user/guardian/guardian_panel_exception.h"
#include "core/user/guardian/guardian_records.h"
#include "platform/backend_client/auth_session.h"

#include <QCoroTask>
#include <QUrl>
#include <optional>

namespace kelvra {

class GuardianPanelService {
public:
    static constexpr char kDeleteConfirmation[] = "OFKHJXL DVSBQ NUZWO";

    static GuardianPanelService &instance();
    GuardianPanelService() = default;
    virtual ~GuardianPanelService() = default;
    GuardianPanelService(const GuardianPanelService &) = delete;
    GuardianPanelService &operator=(const GuardianPanelService &) = delete;

    virtual QCoro::Task<GuardianInviteView> viewInvite(QString token);
    // The single-use sign-in the service answers for the new guardian, if any.
    virtual QCoro::Task<std::optional<QString>> acceptInvite(QString name, QString token);
    virtual QCoro::Task<> declineInvite(QString token);
    virtual QCoro::Task<> requestLoginCode(QString email);
    // Both open the application's one backend session, now the guardian's.
    virtual QCoro::Task<> verifyCode(QString email, QString code);
    virtual QCoro::Task<> verifyTokenHash(QString tokenHash);

    virtual QCoro::Task<GuardianMe> fetchMe();
    virtual QCoro::Task<GuardianTeenDetail> fetchTeen(QString teenId);
    // changes: one control key with its new value.
    virtual QCoro::Task<GuardianControls> updateControls(QString teenId, Json changes);
    // Whether the corrected birth date ended the supervision.
    virtual QCoro::Task<bool> setTeenBirthDate(QString teenId, int month, int year);
    virtual QCoro::Task<> endLink(QString teenId);
    virtual QCoro::Task<> updateName(QString name);
    virtual QCoro::Task<> deleteAccount();

    [[nodiscard]] static QString messageFor(const QString &code);

    // Where the guardian service is; by default the guardian API's base. Tests point it
    // elsewhere (an empty address fails as without a connection).
    void setBaseUrlForTests(std::optional<QUrl> base) { m_baseOverride = std::move(base); }

private:
    [[nodiscard]] QUrl baseUrl() const;
    QCoro::Task<Json> postPublic(QString path, Json body);
    QCoro::Task<Json> rpc(QString name, Json params);

    std::optional<QUrl> m_baseOverride;
};

} // namespace kelvra
