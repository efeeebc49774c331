/*
 * Keeps an avatar configuration as JSON in two copies: m_config, which the setters edit, and
 * m_savedConfig, the last state loaded, stored or left by a removal. hasChanges() compares them
 * and resetToSaved() copies the saved one back. load(), save() and removeAvatar() emit changed
 * before they wait and again after, and touch no member after the wait if the controller has been
 * deleted.
 */
#include "features/user/avatar/avatar_editor_controller.h"

#include "core/user/avatar/avatar_cache_service.h"
#include "core/user/avatar/avatar_options.h"
#include "core/user/avatar/avatar_request.h"
#include "core/user/services/user_profile_service.h"

#include <QPointer>
#include <QRandomGenerator>
#include <algorithm>
#include <exception>

namespace kelvra {

namespace {
constexpr char kLoadFailed[] = "Erro ao carregar avatar: ";
constexpr char kSaveFailed[] = "Erro ao salvar avatar. Tente novamente.";
constexpr char kRemoveFailed[] = "Erro ao remover avatar. Tente novamente.";

QString describe(const std::exception_ptr &error)
{
    // An exception_ptr can't be read directly; throwing it again is the way to reach its text.
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("erro desconhecido");
    }
}

// Six bytes of the system's secure source as twelve lower-case hex digits.
QString randomSeed()
{
    QByteArray bytes(AvatarEditorController::kSeedBytes, Qt::Uninitialized);
    // The bound is exclusive, so a byte is 0 to 255; toHex writes two digits for each, 10 becoming
    // 0a.
    for (char &byte : bytes)
        byte = char(QRandomGenerator::system()->bounded(256));
    return QString::fromLatin1(bytes.toHex());
}
} // namespace

AvatarEditorController::AvatarEditorController(QString userId, QObject *parent)
    : QObject(parent), m_userId(std::move(userId))
{
}

bool AvatarEditorController::hasChanges() const
{
    // The serialised text is compared, so a key the saved copy lacks counts as a change even when
    // it holds the default.
    return toJsonBytes(m_config) != toJsonBytes(m_savedConfig);
}

QString AvatarEditorController::currentStyle() const
{
    return readString(m_config, "style", QString::fromLatin1(avatar::kStyleTovik));
}

Json AvatarEditorController::currentOptions() const
{
    const auto it = m_config.find("options");
    return it != m_config.end() && it->is_object() ? *it : Json::object();
}

int AvatarEditorController::currentRadius() const
{
    return int(readInt(m_config, "radius", kDefaultRadius));
}

std::optional<QString> AvatarEditorController::currentBgColor() const
{
    return optString(m_config, "backgroundColor");
}

QCoro::Task<> AvatarEditorController::load()
{
    m_loading = true;
    m_error.reset();
    Q_EMIT changed();
    const QPointer<AvatarEditorController> self(this);
    const QString userId = m_userId;
    Json found = Json::object();
    std::exception_ptr failure;
    try {
        found = co_await AvatarCacheService::instance().getConfigForUser(userId);
    } catch (...) {
        // The error is only kept here; members are touched after the check that the controller
        // still exists.
        failure = std::current_exception();
    }
    if (!self)
        co_return;
    if (failure) {
        m_error = QString::fromLatin1(kLoadFailed) + describe(failure);
        m_config = avatar::defaultAvatarConfig(m_userId);
    } else {
        m_config = found.is_object() && !found.empty() ? found : avatar::defaultAvatarConfig(m_userId);
    }
    // After a failure too, both copies hold the same default configuration, so the editor starts
    // without changes.
    m_savedConfig = m_config;
    m_loading = false;
    Q_EMIT changed();
}

QCoro::Task<bool> AvatarEditorController::save()
{
    if (m_saving)
        co_return false;
    // Set before the wait and shared with removeAvatar(), so a second save or removal meanwhile
    // returns false at once.
    m_saving = true;
    m_error.reset();
    Q_EMIT changed();
    Json toStore = m_config;
    // A configuration without a seed is stored with the user id as its seed.
    if (readString(toStore, "seed").isEmpty())
        toStore["seed"] = m_userId;
    const QPointer<AvatarEditorController> self(this);
    const Json sent = toStore;
    const bool stored = co_await UserProfileService::instance().saveAvatarConfig(sent);
    // The caller still gets the service's answer when the controller is gone.
    if (!self)
        co_return stored;
    if (stored) {
        m_savedConfig = toStore;
        m_config = toStore;
    } else {
        m_error = QString::fromUtf8(kSaveFailed);
    }
    m_saving = false;
    Q_EMIT changed();
    co_return stored;
}

QCoro::Task<bool> AvatarEditorController::removeAvatar()
{
    if (m_saving)
        co_return false;
    m_saving = true;
    m_error.reset();
    Q_EMIT changed();
    const QPointer<AvatarEditorController> self(this);
    const bool removed = co_await UserProfileService::instance().removeAvatar();
    if (!self)
        co_return removed;
    if (removed) {
        m_savedConfig = avatar::defaultAvatarConfig(m_userId);
        m_config = m_savedConfig;
    } else {
        m_error = QString::fromUtf8(kRemoveFailed);
    }
    m_saving = false;
    Q_EMIT changed();
    co_return removed;
}

void AvatarEditorController::resetToSaved()
{
    m_config = m_savedConfig;
    Q_EMIT changed();
}

void AvatarEditorController::randomize()
{
    Json next = m_config;
    next["seed"] = randomSeed();
    next["options"] = Json::object();
    m_config = std::move(next);
    Q_EMIT changed();
}

void AvatarEditorController::setStyle(const QString &style)
{
    // Without this return, picking the current style again would wipe its options.
    if (style == currentStyle())
        return;
    Json next = m_config;
    next["style"] = style;
    next["options"] = Json::object();
    m_config = std::move(next);
    Q_EMIT changed();
}

void AvatarEditorController::setOption(const QString &key, const Json &value)
{
    Json options = currentOptions();
    options[key.toStdString()] = value;
    replaceKey("options", std::move(options));
}

void AvatarEditorController::setRadius(int radius)
{
    // The default is also the upper limit: -5 becomes 0, and a radius above the default becomes
    // the default.
    replaceKey("radius", std::clamp(radius, 0, kDefaultRadius));
}

void AvatarEditorController::setBackgroundColor(const QString &color)
{
    replaceKey("backgroundColor", color);
}

void AvatarEditorController::replaceKey(const char *key, Json value)
{
    // A string key on a JSON array or plain value would throw, so a configuration that isn't an
    // object starts over as an empty one.
    Json next = m_config.is_object() ? m_config : Json::object();
    next[key] = std::move(value);
    m_config = std::move(next);
    Q_EMIT changed();
}

} // namespace kelvra

#include "moc_avatar_editor_controller.cpp"
