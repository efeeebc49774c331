#pragma once
// "/config/update-profile": the onboarding's answer pages of one ProfileUpdateSection in
// the onboarding shells (the phone one below an available width of 820, the desktop one
// from there), filled with the student's current answers. A spinner on the onboarding's
// background while those load; "Salvar" on the last page saves the whole answer set and
// closes with true, then shows "Perfil atualizado!" over the page beneath. The close
// button leaves without a result. Saving waits for the current profile to have been
// read, so a failed read never sends empty answers over the stored ones.

#include "features/user/config/models/profile_update_section.h"
#include "features/user/onboarding/onboarding_shell_props.h"

#include <QCoroTask>
#include <QList>
#include <QWidget>
#include <optional>

namespace kelvra {

namespace ui {
class PageSwitcher;
}

class OnboardingShell;
class ProfileUpdateController;

class ProfileUpdateScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kWideFrom = 820;

    explicit ProfileUpdateScreen(ProfileUpdateSection section, QWidget *parent = nullptr);
    ~ProfileUpdateScreen() override;

    [[nodiscard]] ProfileUpdateController *controller() const { return m_controller; }
    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] bool profileRead() const { return m_profileRead; }
    // Null while loading.
    [[nodiscard]] OnboardingShell *shell() const { return m_shell; }
    [[nodiscard]] const QList<QWidget *> &pages() const { return m_pages; }

    [[nodiscard]] OnboardingShellProps props();
    // The forward button: on, or the save on the last page; and the warning of a refused one.
    void forward();
    void explainBlocked();
    // The warning a refused forward shows on the page shown; none when it shows nothing.
    [[nodiscard]] std::optional<QString> blockedWarning() const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QCoro::Task<> load();
    QCoro::Task<> save();
    void chooseShell();
    void render();
    void leave(bool saved);

    ui::PageSwitcher *m_switcher;
    ProfileUpdateController *m_controller;
    QList<QWidget *> m_pages;
    QWidget *m_spinner = nullptr;
    OnboardingShell *m_shell = nullptr;
    bool m_wide = false;
    bool m_loading = true;
    bool m_saving = false;
    bool m_profileRead = false;
};

} // namespace kelvra
