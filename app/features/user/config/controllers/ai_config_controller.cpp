/*
 * Runs the AI settings as coroutines that update members and emit changed around each wait. start
 * fills the configuration and, where a model of one's own applies, the model fields. toggleContext
 * and revoke share m_busy, while saveModel and testModel share m_modelBusy, so one operation of
 * each pair can overlap one of the other. After each wait a QPointer tells whether the controller
 * still exists before its members are used.
 */
#include "features/user/config/controllers/ai_config_controller.h"

#include "features/screens/ai/services/ai_chat_service.h"
#include "platform/async/async.h"
#include "platform/identity/model_address_rule.h"

#include <QPointer>

namespace kelvra {

AiConfigController::AiConfigController(QObject *parent) : AiConfigController(std::make_unique<AiChatService>(), parent) {}

// A null service is replaced by a default one, so m_service is set from construction on.
AiConfigController::AiConfigController(std::unique_ptr<AiChatService> service, QObject *parent)
    : QObject(parent), m_service(service ? std::move(service) : std::make_unique<AiChatService>())
{
}

// Defined here because the header only forward-declares AiChatService, and unique_ptr needs the
// complete type to delete it.
AiConfigController::~AiConfigController() = default;

QCoro::Task<> AiConfigController::start()
{
    QPointer<AiConfigController> self = this;
    m_modelApplies = AiModelChoice::instance().applies();
    if (m_modelApplies) {
        m_modelChoice = AiModelChoice::instance().endpoint();
        // Started without waiting, so reading the key does not delay the configuration; readModel
        // emits its own changed when done.
        fireAndForget(readModel(), "AI model key");
    }
    if (const auto &held = AiChatService::cachedUserConfig()) {
        m_config = *held;
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    const std::optional<AiSettings> settings = co_await m_service->fetchSettings();
    if (!self)
        co_return;
    // A failed read and an answer without a configuration both end in the default, so m_config
    // holds a value once loading is over.
    m_config = settings && settings->userConfig ? *settings->userConfig : AiUserConfig{};
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> AiConfigController::toggleContext(bool value)
{
    if (m_busy || !m_config)
        co_return;
    // The new value is shown before the host answers; this copy lives in the coroutine frame and
    // restores the old one if saving fails.
    const AiUserConfig before = *m_config;
    m_config = before.copyWith(value);
    m_busy = true;
    Q_EMIT changed();
    QPointer<AiConfigController> self = this;
    const AiConfigSaveResult result = co_await m_service->saveSettings(*m_config);
    if (!self)
        co_return;
    m_busy = false;
    if (!result.userConfig) {
        m_config = before;
        Q_EMIT message(false, QStringLiteral("Não foi possível salvar. Tente novamente."));
    }
    Q_EMIT changed();
}

QCoro::Task<> AiConfigController::revoke(QString key)
{
    if (m_busy)
        co_return;
    m_busy = true;
    Q_EMIT changed();
    QPointer<AiConfigController> self = this;
    // Unlike toggleContext, nothing is shown in advance: m_config changes only with the
    // configuration the host returns, so a failure needs no rollback.
    const std::optional<AiUserConfig> next = co_await m_service->grantPermission(key, true);
    if (!self)
        co_return;
    m_busy = false;
    if (next)
        m_config = *next;
    else
        Q_EMIT message(false, QStringLiteral("Não foi possível revogar. Tente novamente."));
    Q_EMIT changed();
}

QCoro::Task<> AiConfigController::readModel()
{
    QPointer<AiConfigController> self = this;
    const QByteArray key = co_await AiModelChoice::instance().keptKey();
    if (!self)
        co_return;
    m_modelKeyKept = !key.isEmpty();
    Q_EMIT changed();
}

QCoro::Task<> AiConfigController::saveModel(QString url, QString model, QString key)
{
    if (m_modelBusy)
        co_return;
    url = url.trimmed();
    model = model.trimmed();
    const bool none = url.isEmpty() && model.isEmpty();
    // Three cases: no value leaves the kept key alone, an empty string removes it, and text
    // replaces it. With url and model both empty, a typed key is ignored and the kept one removed.
    std::optional<QString> newKey;
    if (none)
        newKey = QString(); // no model: its key goes too
    else if (!key.trimmed().isEmpty())
        newKey = key.trimmed();
    m_modelBusy = true;
    Q_EMIT changed();
    QPointer<AiConfigController> self = this;
    const AiModelEndpointChoice choice{url, model};
    const QString why = co_await AiModelChoice::instance().save(choice, newKey);
    if (!self)
        co_return;
    m_modelBusy = false;
    // An empty answer from save means success; otherwise it is the text to show, and the choice
    // and key flag keep their previous values.
    if (why.isEmpty()) {
        m_modelChoice = none ? AiModelEndpointChoice{} : choice;
        if (newKey)
            m_modelKeyKept = !newKey->isEmpty();
        // Grows only on success, so a new save can be told from the last one even when the result
        // text is the same.
        ++m_modelSaves;
        m_modelResult = none ? QStringLiteral("Sem modelo próprio: a Kelvra AI usa as respostas prontas.")
                             : QStringLiteral("Salvo. A Kelvra AI vai usar o modelo %1 nas próximas respostas.").arg(model);
        m_modelResultOk = true;
    } else {
        m_modelResult = why;
        m_modelResultOk = false;
    }
    Q_EMIT changed();
}

QCoro::Task<> AiConfigController::testModel(QString url, QString model, QString key)
{
    if (m_modelBusy)
        co_return;
    url = url.trimmed();
    model = model.trimmed();
    // Checked before m_modelBusy is set, so this early return has no busy state to undo.
    if (const QString why = identity::modelAddressProblem(url, model); !why.isEmpty()) {
        m_modelResult = why;
        m_modelResultOk = false;
        Q_EMIT changed();
        co_return;
    }
    m_modelBusy = true;
    m_modelResult.clear();
    Q_EMIT changed();
    QPointer<AiConfigController> self = this;
    QByteArray bytes = key.trimmed().toUtf8();
    // The kept key goes only to the address it was kept for. With another url and no typed key,
    // the check runs with an empty key. m_modelChoice is not changed by a test.
    if (bytes.isEmpty() && url == m_modelChoice.url)
        bytes = co_await AiModelChoice::instance().keptKey();
    if (!self)
        co_return;
    const AiModelEndpointChoice choice{url, model};
    const AiModelCheck check = co_await m_service->checkModel(choice, bytes);
    if (!self)
        co_return;
    m_modelBusy = false;
    m_modelResult = check.ok ? QStringLiteral("Funcionou: %1").arg(check.message)
                             : QStringLiteral("Não funcionou: %1").arg(check.message);
    m_modelResultOk = check.ok;
    Q_EMIT changed();
}

QString AiConfigController::permissionName(const QString &key)
{
    if (key == QLatin1String("cycle.archive_group"))
        return QStringLiteral("Arquivar grupos do ciclo");
    if (key == QLatin1String("cycle.adjust_availability"))
        return QStringLiteral("Mudar minha disponibilidade");
    if (key == QLatin1String("cycle.reorder_trail"))
        return QStringLiteral("Reordenar a trilha de conteúdos");
    if (key == QLatin1String("cycle.set_target_date"))
        return QStringLiteral("Mudar a data da prova");
    // A key without a name here still gets a general label instead of showing its raw identifier.
    return QStringLiteral("Permissão concedida");
}

} // namespace kelvra

#include "moc_ai_config_controller.cpp"
