#pragma once
// The settings' AI block: empty while loading, then the "Kelvra AI" section with "Usar
// meu contexto" and its switch, and one tile per permission the student granted (a tap
// revokes it at once), and with the embedded backend the student's own model
// (AiModelForm: address, name, key, "Testar", "Salvar"). Failures show as error toasts.

#include "features/user/config/widgets/ai_model_form.h"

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
    // The student's own model; none unless the backend is the embedded one.
    [[nodiscard]] AiModelForm *modelForm() const { return m_modelForm; }

private:
    void render();
    void showModel();

    AiConfigController *m_controller;
    QPointer<ConfigSection> m_section;
    QPointer<ConfigSwitch> m_switch;
    QPointer<AiModelForm> m_modelForm;
    QList<ConfigTile *> m_permissionTiles;
    QString m_shownKey;
};

} // namespace kelvra
