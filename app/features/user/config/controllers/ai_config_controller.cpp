#include "features/user/config/controllers/ai_config_controller.h"

#include "features/screens/ai/services/ai_chat_service.h"

#include <QPointer>

namespace kelvra {

AiConfigController::AiConfigController(QObject *parent) : AiConfigController(std::make_unique<AiChatService>(), parent) {}

AiConfigController::AiConfigController(std::unique_ptr<AiChatService> service, QObject *parent)
    : QObject(parent), m_service(service ? std::move(service) : std::make_unique<AiChatService>())
{
}

AiConfigController::~AiConfigController() = default;

QCoro::Task<> AiConfigController::start()
{
    if (const auto &held = AiChatService::cachedUserConfig()) {
        m_config = *held;
        m_loading = false;
        Q_EMIT changed();
        co_return;
    }
    QPointer<AiConfigController> self = this;
    const std::optional<AiSettings> settings = co_await m_service->fetchSettings();
    if (!self)
        co_return;
    m_config = settings && settings->userConfig ? *settings->userConfig : AiUserConfig{};
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<> AiConfigController::toggleContext(bool value)
{
    if (m_busy || !m_config)
        co_return;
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
    return QStringLiteral("Permissão concedida");
}

} // namespace kelvra

#include "moc_ai_config_controller.cpp"
