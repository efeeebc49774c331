#pragma once
// The settings' "Identidade" section: the "Username" tile with the current @username (and
// the cooldown badge while a change must wait), the new-username form while a change is
// allowed, and "Voltar para @…" while a previous username is known (a tap reverts at
// once; not while a change runs). The controller's messages become toasts and are then
// cleared; a success also empties the field. The block holds nothing while loading.

#include "platform/async/timer_source.h"

#include <QPointer>
#include <QWidget>

namespace kelvra {

class ConfigSection;
class ConfigTile;
class UsernameController;
class UsernameForm;

class UsernameSection : public QWidget {
    Q_OBJECT
public:
    explicit UsernameSection(TimerSource &timers = TimerSource::system(), QWidget *parent = nullptr);
    ~UsernameSection() override;

    [[nodiscard]] UsernameController *controller() const { return m_controller; }
    [[nodiscard]] UsernameForm *form() const { return m_form; }
    // Null while loading.
    [[nodiscard]] ConfigSection *section() const;
    [[nodiscard]] ConfigTile *usernameTile() const;
    [[nodiscard]] ConfigTile *revertTile() const;

    // The form's submit: the text trimmed and lower-cased, when not empty.
    void submit(const QString &typed);

private:
    void onUpdate();
    void rebuild();
    [[nodiscard]] QString shapeKey() const;

    UsernameController *m_controller;
    UsernameForm *m_form;
    QPointer<ConfigSection> m_section;
    QPointer<ConfigTile> m_usernameTile;
    QPointer<ConfigTile> m_revertTile;
    QString m_shownKey;
};

} // namespace kelvra
