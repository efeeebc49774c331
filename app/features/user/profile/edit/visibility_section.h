#pragma once
// The visibility switches of the edit screen: ten switches in three groups, two columns
// from 520 px ("Quem você é" and "Estudo" on the left, "Vitrine" on the right), stacked
// below. A switch the age bracket or the guardian locks shows a lock, its note and off,
// and does not react; the stored value is kept and saved unchanged.

#include "core/user/age/age_bracket.h"

#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace kelvra {

class ConfigSwitch;
class ProfileEditController;

struct VisibilitySwitchInfo {
    const char *group;
    const char *label;
    const char *key;
};

// The ten switches in table order.
[[nodiscard]] const QList<VisibilitySwitchInfo> &visibilitySwitches();
// The lock note of a switch for that age bracket and guardian permission; none: unlocked.
[[nodiscard]] std::optional<QString> visibilityLockNote(const QString &key, AgeBracket bracket, bool guardianAllowsDetails);
// The controller's stored switch for a key.
[[nodiscard]] bool visibilityValue(const ProfileEditController &controller, const QString &key);

class VisibilityToggle : public QWidget {
    Q_OBJECT
public:
    VisibilityToggle(const QString &label, bool on, std::optional<QString> lockNote, std::function<void()> onToggle,
                     QWidget *parent = nullptr);
    [[nodiscard]] bool isLocked() const { return m_locked; }
    [[nodiscard]] bool shownOn() const { return m_shownOn; }
    [[nodiscard]] ConfigSwitch *control() const { return m_switch; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_locked;
    bool m_shownOn;
    std::function<void()> m_onToggle;
    ConfigSwitch *m_switch;
};

class VisibilitySection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kTwoColumnsFrom = 520;
    explicit VisibilitySection(ProfileEditController *controller, QWidget *parent = nullptr);
    [[nodiscard]] bool twoColumns() const { return m_twoColumns; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    ProfileEditController *m_controller;
    bool m_twoColumns = false;
    QWidget *m_content = nullptr;
};

} // namespace kelvra
