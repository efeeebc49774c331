#pragma once
// A full page for any student's profile, own included ("/profile/:username"): the top
// bar titled "Perfil" during the first load, then "@username", with "Editar perfil" on
// the viewer's own profile or "Denunciar perfil" on another's once loaded (the feature
// bar's labelled actions from 1024 px), over the shared profile body. An edit of the own
// profile refreshes the page only while it shows the viewer's own profile.

#include "features/user/profile/controllers/profile_controller.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class CustomAppBar;
class ProfileBody;

class ProfileViewScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr char32_t kEditGlyph = 0xE1F9;
    static constexpr char32_t kReportGlyph = 0xE0D1;
    static constexpr char32_t kFeatureGlyph = 0xE19F;

    explicit ProfileViewScreen(QString username, QWidget *parent = nullptr);
    ~ProfileViewScreen() override;

    [[nodiscard]] const QString &username() const { return m_username; }
    [[nodiscard]] ProfileController *controller() const { return m_ctrl; }
    [[nodiscard]] ProfileBody *body() const { return m_body; }
    [[nodiscard]] CustomAppBar *appBar() const { return m_bar; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] bool offersEdit() const;
    [[nodiscard]] bool offersReport() const;

private:
    void rebuildBar();
    void openEdit();
    void openReport();

    QString m_username;
    QPointer<ProfileController> m_ctrl;
    ProfileBody *m_body = nullptr;
    CustomAppBar *m_bar = nullptr;
    QString m_barKey;
};

} // namespace kelvra
