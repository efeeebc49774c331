#pragma once
// "/responsavel/convite?t=…", a guardian invitation. It reads the invitation without a
// session (a token that is not 43 characters is not sent at all) and shows, first that
// applies: a spinner; the declined block; "Convite indisponível"; an invitation that is
// no longer open ("Ir para o painel" only for an accepted one); an address that belongs
// to a student account; a student signed in on this device ("Sair desta conta", after
// which the form shows without a new read); the form. Accepting checks the name, then
// the consent, links the accounts and signs the guardian in when the service answered a
// sign-in; declining asks first. The token stays in memory only.

#include "features/user/guardian/screens/guardian_home_screen.h"
#include "core/user/guardian/guardian_records.h"

#include <QPointer>
#include <QWidget>
#include <optional>

class QCheckBox;
class QLabel;
class QLineEdit;

namespace kelvra {

class GuardianButton;
class GuardianSplitLayout;
class GuardianTextField;

class GuardianInviteScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTokenLength = 43;
    static constexpr int kNameMax = 80;
    static inline const QString kLinkedNotice = QStringLiteral("Pronto, as contas estão ligadas. Entre com o seu e-mail.");

    enum class Shows { Loading, Declined, Unavailable, Closed, StudentAddress, StudentHere, Form };

    explicit GuardianInviteScreen(std::optional<QString> token, GuardianScreenParts parts = {}, QWidget *parent = nullptr);
    ~GuardianInviteScreen() override;

    [[nodiscard]] Shows shows() const;
    [[nodiscard]] bool isBusy() const { return m_busy; }
    [[nodiscard]] const std::optional<QString> &formError() const { return m_formError; }
    [[nodiscard]] GuardianSplitLayout *layoutPage() const { return m_layout; }
    [[nodiscard]] QLineEdit *nameEdit() const;
    [[nodiscard]] QCheckBox *consentBox() const { return m_consentBox; }

    void accept();
    void decline();

private:
    QCoro::Task<> load();
    QCoro::Task<> doAccept(QString name);
    QCoro::Task<> doDecline();
    void render();
    void rebuildContent(Shows shows);
    QWidget *message(const QString &title, const QString &text, GuardianButton *action = nullptr);
    QWidget *buildForm();
    void renderForm();
    void openSitePage(const QString &path);

    std::optional<QString> m_token;
    GuardianScreenParts m_parts;
    std::optional<GuardianInviteView> m_invite;
    std::optional<QString> m_loadError;
    bool m_loading = true;
    bool m_consent = false;
    bool m_busy = false;
    bool m_declined = false;
    std::optional<QString> m_formError;

    GuardianSplitLayout *m_layout = nullptr;
    QWidget *m_contentHost = nullptr;
    QPointer<QWidget> m_content;
    std::optional<Shows> m_shown;
    QString m_shownKey;
    // The form's parts, while the form is shown; the name survives the form's rebuilds.
    GuardianTextField *m_name = nullptr;
    QString m_nameText;
    QCheckBox *m_consentBox = nullptr;
    QLabel *m_errorLabel = nullptr;
    GuardianButton *m_acceptButton = nullptr;
    GuardianButton *m_declineButton = nullptr;
};

} // namespace kelvra
