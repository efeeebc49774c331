#pragma once
// The "/eu" tab: the signed-in student's own profile, without a top bar of its own. Owns
// its ProfileController from creation; reloads in place after every edit of the own
// profile (the profile revision) and revalidates each time the tab becomes current again.

#include "features/user/profile/controllers/profile_controller.h"

#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class ProfileBody;

class ProfileScreen : public QWidget {
    Q_OBJECT
public:
    static inline const QString kFallbackError = QStringLiteral("Erro ao carregar perfil.");

    explicit ProfileScreen(QWidget *parent = nullptr);
    ~ProfileScreen() override;

    // The home shell's tab flag (also read from its "tabActive" property).
    void setActive(bool active);
    [[nodiscard]] ProfileController *controller() const { return m_ctrl; }
    [[nodiscard]] ProfileBody *body() const { return m_body; }

protected:
    bool event(QEvent *event) override;

private:
    QPointer<ProfileController> m_ctrl;
    ProfileBody *m_body = nullptr;
    std::optional<bool> m_active;
};

} // namespace kelvra
