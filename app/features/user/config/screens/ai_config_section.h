#pragma once
// The settings' AI block: empty while loading, then the "Kelvra AI" section with "Usar
// meu contexto" and its switch, and one tile per permission the student granted (a tap
// revokes it at once). Failures show as error toasts.

#include <QPointer>
#include <QWidget>

namespace kelvra {

class AiConfigController;
class ConfigSection;
class ConfigSwitch;
class ConfigTile;

class AiConfigSection : public QWidget {
    Q_OBJECT
public:
    // controller: one on the build's AI host when null; the section takes it.
    explicit AiConfigSection(AiConfigController *controller = nullptr, QWidget *parent = nullptr);

    [[nodiscard]] AiConfigController *controller() const { return m_controller; }
    [[nodiscard]] ConfigSwitch *contextSwitch() const;
    [[nodiscard]] QList<ConfigTile *> permissionTiles() const { return m_permissionTiles; }
    [[nodiscard]] ConfigSection *section() const;

private:
    void render();

    AiConfigController *m_controller;
    QPointer<ConfigSection> m_section;
    QPointer<ConfigSwitch> m_switch;
    QList<ConfigTile *> m_permissionTiles;
    QString m_shownKey;
};

} // namespace kelvra
