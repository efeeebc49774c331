#pragma once
// The first answer page: the avatar row (signed in only) opening the avatar editor, the
// name and @ fields (side by side from 620), the birth month and year lists with the
// age preview and its notes, and the optional bio (from 16 only). Every change hands the
// controller the trimmed texts and whether this page's own rules are met; the @ is
// looked up on the backend as it is typed.

#include "core/user/age/age_bracket.h"
#include "features/user/onboarding/steps/step_page.h"
#include "features/user/onboarding/steps/username_check.h"
#include "platform/json/json.h"

#include <QDate>
#include <functional>
#include <optional>

class QBoxLayout;
class QLabel;
class QPushButton;

namespace kelvra {

class BirthDropdown;
class IdentityAvatarFlow;
class IdentityField;
class UserAvatarWidget;

namespace ui {
class IconGlyphView;
}

class IdentityStep : public StepPage {
    Q_OBJECT
public:
    using Today = std::function<QDate()>;

    // today: the device's local date unless given (tests); timers: the system's unless given.
    explicit IdentityStep(OnboardingController *controller, Today today = {}, QWidget *parent = nullptr,
                          TimerSource *timers = nullptr);

    [[nodiscard]] IdentityField *nameField() const { return m_name; }
    [[nodiscard]] IdentityField *usernameField() const { return m_user; }
    [[nodiscard]] IdentityField *bioField() const { return m_bio; }
    [[nodiscard]] BirthDropdown *monthList() const { return m_month; }
    [[nodiscard]] BirthDropdown *yearList() const { return m_year; }
    // Null without a signed-in user.
    [[nodiscard]] QWidget *avatarRow() const { return m_avatarRow; }
    [[nodiscard]] UserAvatarWidget *avatar() const { return m_avatar; }
    [[nodiscard]] QPushButton *editButton() const { return m_edit; }
    [[nodiscard]] QWidget *nicknameTip() const { return m_tip; }
    [[nodiscard]] QWidget *tooYoungNote() const { return m_tooYoung; }

    [[nodiscard]] std::optional<int> agePreview() const;
    [[nodiscard]] std::optional<AgeBracket> bracket() const;

    // The refused field marked with the backend's reason and focused; the mark holds, and
    // the page cannot be passed, until that field changes.
    void showRefusal(const OnboardingRefusal &refusal) override;
    // The reason shown under the birth lists; empty when none.
    [[nodiscard]] QString birthRefusalText() const { return m_birthRefusal.value_or(QString()); }

    // The editor for the signed-in user, stacked; the configuration read again once it
    // closes after a save or a removal.
    void editAvatar();

protected:
    void refresh() override;
    void arrange(bool wide) override;
    void showEvent(QShowEvent *event) override;

private:
    void buildAvatarRow();
    void onName();
    void onUser();
    void onBio();
    void showCheck();
    void showBirthRefusal();
    void sync();
    void syncAvatar();

    Today m_today;
    IdentityAvatarFlow *m_avatarFlow;
    UsernameCheck m_check;
    IdentityField *m_name;
    IdentityField *m_user;
    IdentityField *m_bio;
    BirthDropdown *m_month;
    BirthDropdown *m_year;
    QBoxLayout *m_fields;
    QWidget *m_avatarRow = nullptr;
    UserAvatarWidget *m_avatar = nullptr;
    QLabel *m_avatarLine = nullptr;
    QPushButton *m_edit = nullptr;
    QWidget *m_tip;
    QWidget *m_tooYoung;
    QWidget *m_birthRefusalSlot;
    ui::IconGlyphView *m_birthCheck;
    bool m_nameOk = false;
    std::optional<QString> m_nameRefusal;
    std::optional<QString> m_bioRefusal;
    QString m_bioRefused; // the bio text the refusal is about
    std::optional<QString> m_birthRefusal;
    bool m_starting = true;
    bool m_focusedOnce = false;
    std::optional<int> m_lastBirthKey;
    std::optional<Json> m_avatarShown; // the configuration the avatar was last given
    QString m_avatarName;
};

} // namespace kelvra
