// The avatar views' source over the avatar services; the views themselves only know
// the plain calls of AvatarViewSource.
#include "core/user/widgets/avatar_view_source.h"

#include "core/user/avatar/avatar_cache_service.h"
#include "core/user/avatar/avatar_request.h"
#include "core/user/avatar/avatar_svg_service.h"

namespace kelvra {

namespace {

// A function-local static is built on first use, so it is ready even for a caller running during
// static initialisation.
std::optional<AvatarViewSource> &installed()
{
    static std::optional<AvatarViewSource> source;
    return source;
}

} // namespace

// Each lambda looks its service up when called, so building the source does not create the
// services.
AvatarViewSource AvatarViewSource::services()
{
    AvatarViewSource s;
    s.configFor = [](QString userId) { return AvatarCacheService::instance().getConfigForUser(std::move(userId)); };
    s.requestFor = [](const Json &config, const QString &userId) { return avatar::buildAvatarUri(config, userId); };
    s.peek = [](const QUrl &request) { return AvatarSvgService::instance().peek(request); };
    s.load = [](QUrl request) { return AvatarSvgService::instance().load(std::move(request)); };
    return s;
}

const AvatarViewSource &AvatarViewSource::current()
{
    static const AvatarViewSource application = services();
    // The reference may point into the installed slot, so it should not be kept across a call to
    // install.
    return installed() ? *installed() : application;
}

void AvatarViewSource::install(std::optional<AvatarViewSource> source)
{
    installed() = std::move(source);
}

// The previous source is saved before the new one replaces it. Nested scopes must end in reverse
// order to restore correctly; an empty previous value brings back the application's source.
ScopedAvatarViewSource::ScopedAvatarViewSource(AvatarViewSource source) : m_previous(installed())
{
    AvatarViewSource::install(std::move(source));
}

ScopedAvatarViewSource::~ScopedAvatarViewSource()
{
    AvatarViewSource::install(std::move(m_previous));
}

} // namespace kelvra
