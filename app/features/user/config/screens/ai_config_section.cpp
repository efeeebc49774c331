/*
 * Shows the AI settings and rebuilds the block only when the granted permissions change. render()
 * runs once from the constructor and again on each changed signal; with the same permissions it
 * just updates the switch and hands the model's state to the form through showModel(). The switch,
 * the permission tiles and the form call back into the controller, whose message signal becomes a
 * toast.
 */
#include "features/user/config/screens/ai_config_section.h"

#include "core/widgets/app_message.h"
#include "features/user/config/controllers/ai_config_controller.h"
#include "features/user/config/widgets/ai_model_form.h"
#include "features/user/config/widgets/config_glyphs.h"
#include "features/user/config/widgets/config_section.h"
#include "core/widgets/config_switch.h"
#include "features/user/config/widgets/config_tile.h"
#include "platform/async/async.h"
#include "platform/ui/tokens.h"

#include <QLabel>
#include <QVBoxLayout>

namespace kelvra {

namespace {
constexpr qreal kRevokePx = 12;
} // namespace

AiConfigSection::AiConfigSection(AiConfigController *controller, QWidget *parent)
    : QWidget(parent), m_controller(controller ? controller : new AiConfigController)
{
    setObjectName(QStringLiteral("AiConfigSection"));
    // A controller passed in now belongs to this section and is destroyed with it, so the caller
    // must not count on it living longer.
    m_controller->setParent(this);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    connect(m_controller, &AiConfigController::changed, this, &AiConfigSection::render);
    connect(m_controller, &AiConfigController::message, this, [this](bool success, const QString &text) {
        if (success)
            AppMessage::success(this, text);
        else
            AppMessage::error(this, text);
    });
    // Called directly because a controller passed in may already hold its configuration. The
    // signals are connected before start(), so nothing it emits is lost.
    render();
    fireAndForget(m_controller->start(), "AI settings");
}

ConfigSwitch *AiConfigSection::contextSwitch() const
{
    return m_switch;
}

ConfigSection *AiConfigSection::section() const
{
    return m_section;
}

void AiConfigSection::render()
{
    const AiConfigController &c = *m_controller;
    // While loading the block holds nothing (it is never hidden: a parentless widget
    // shown would become a window of its own).
    if (c.isLoading() || !c.config())
        return;
    const AiUserConfig &config = *c.config();
    // The key stands for the permission list and its order: grants a and b give "a|b", and the
    // same two reversed give "b|a", which counts as a change and rebuilds the block.
    const QString key = config.grantedPermissions.join(u'|');
    // The section must be tested too: with no permissions the key is empty, just like the initial
    // m_shownKey, and the first build would otherwise be skipped.
    if (key == m_shownKey && m_section) {
        m_switch->setValue(config.flLogEnabled);
        showModel();
        return;
    }
    m_shownKey = key;
    if (m_section) {
        // The model's form outlives the section, with what the student typed in it.
        if (m_modelForm)
            m_modelForm->setParent(nullptr);
        // Later: the tile whose tap led here may still be in its click.
        m_section->hide();
        // The deletion waits for the event loop, so the old section is hidden first to keep it
        // from showing beside the new one. m_section is pointed at the new section further down.
        m_section->deleteLater();
    }
    // The callbacks below can outlast this call, so they hold a guarded pointer and do nothing
    // once the controller has gone.
    QPointer<AiConfigController> controller = m_controller;
    m_switch = new ConfigSwitch(config.flLogEnabled, [controller](bool value) {
        if (controller)
            fireAndForget(controller->toggleContext(value), "AI context switch");
    });
    QList<QWidget *> tiles;
    tiles << new ConfigTile({.icon = config_glyph::Brain,
                             .title = QStringLiteral("Usar meu contexto"),
                             .subtitle = QStringLiteral("Deixa a IA ver seu nível, XP e sequência de estudos para responder de forma "
                                                        "personalizada."),
                             .trailing = m_switch});
    // These are plain pointers to tiles of the section being replaced, so the list is emptied
    // before the new tiles go in.
    m_permissionTiles.clear();
    for (const QString &permission : config.grantedPermissions) {
        auto *revoke = new QLabel(QStringLiteral("Revogar"));
        revoke->setFont(ui::font(ui::TextStyle{.px = kRevokePx, .weight = ui::FontWeight::SemiBold}));
        QPalette palette = revoke->palette();
        palette.setColor(QPalette::WindowText, ui::color::Gold);
        revoke->setPalette(palette);
        // The tap callback copies the permission, because the loop's reference does not outlive
        // this call while the tile does.
        auto *tile = new ConfigTile({.icon = config_glyph::Zap,
                                     .iconColor = ui::color::Gold.color(),
                                     .title = AiConfigController::permissionName(permission),
                                     .subtitle = QStringLiteral("A IA aplica sem perguntar. Clique para revogar."),
                                     .trailing = revoke,
                                     .onTap = [controller, permission] {
                                         if (controller)
                                             fireAndForget(controller->revoke(permission), "AI permission revoke");
                                     }});
        m_permissionTiles << tile;
        tiles << tile;
    }
    if (c.modelApplies()) {
        // The form is created once and put into each later section, so its callbacks are set only
        // here. They pass on the address, model and key as typed at that moment.
        if (!m_modelForm) {
            m_modelForm = new AiModelForm;
            m_modelForm->onTest = [controller](const AiModelFormInput &in) {
                if (controller)
                    fireAndForget(controller->testModel(in.url, in.model, in.key), "AI model test");
            };
            m_modelForm->onSave = [controller](const AiModelFormInput &in) {
                if (controller)
                    fireAndForget(controller->saveModel(in.url, in.model, in.key), "AI model save");
            };
        }
        tiles << m_modelForm;
    }
    m_section = new ConfigSection(QStringLiteral("Kelvra AI"), tiles);
    layout()->addWidget(m_section);
    // A form just created has no state yet, and a reused one may be behind, so both are brought up
    // to date here.
    showModel();
}

void AiConfigSection::showModel()
{
    if (!m_modelForm)
        return;
    const AiConfigController &c = *m_controller;
    // The form gets the complete state each time, so a change in the busy flag or the test result
    // reaches it without a rebuild.
    m_modelForm->setState({.url = c.modelChoice().url,
                           .model = c.modelChoice().model,
                           .keyKept = c.modelKeyKept(),
                           .busy = c.isModelBusy(),
                           .result = c.modelResult(),
                           .resultOk = c.modelResultOk(),
                           .saves = c.modelSaves()});
}

} // namespace kelvra

#include "moc_ai_config_section.cpp"
