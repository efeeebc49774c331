/*
 * Keeps a single draft under three keys of the application's settings store. load() returns it
 * only if the stored owner does not contradict m_ownerId and the text parses to a JSON object.
 * Each method catches standard exceptions and logs them, so a caller has only the optional result
 * to look at.
 */
#include "features/user/onboarding/onboarding_draft_service.h"

#include "core/db/app_storage.h"

#include <QLoggingCategory>
#include <algorithm>
#include <climits>

namespace kelvra {

namespace {
Q_LOGGING_CATEGORY(lcDraft, "kelvra.onboarding.draft")

QString key(const char *name)
{
    return QString::fromLatin1(name);
}
} // namespace

void OnboardingDraftService::save(int page, const Json &answers) const
{
    try {
        SettingsStore &store = AppStorage::settings();
        store.setString(key(kDataKey), toJsonText(answers));
        store.setInt(key(kPageKey), page);
        store.setString(key(kOwnerKey), m_ownerId);
    } catch (const std::exception &e) {
        qCWarning(lcDraft) << "draft not saved:" << e.what();
    }
}

std::optional<OnboardingDraft> OnboardingDraftService::load() const
{
    try {
        SettingsStore &store = AppStorage::settings();
        // The old keys go first, so they are removed even when there is no current draft and the
        // function returns early.
        store.remove(key(kOldDataKey));
        store.remove(key(kOldPageKey));
        const auto text = store.getString(key(kDataKey));
        if (!text)
            return std::nullopt;
        if (const auto owner = store.getString(key(kOwnerKey)); owner && *owner != m_ownerId) {
            clear();
            return std::nullopt;
        }
        const qint64 page = store.getInt(key(kPageKey)).value_or(0);
        std::optional<Json> data = parseJson(*text);
        if (!data || !data->is_object())
            return std::nullopt;
        // The page is stored as 64 bits and clamped before the cast, so 3000000000 becomes INT_MAX
        // instead of wrapping to a negative number. Whether such a page exists is not checked
        // here.
        return OnboardingDraft{std::move(*data), int(std::clamp<qint64>(page, INT_MIN, INT_MAX))};
    } catch (const std::exception &e) {
        qCWarning(lcDraft) << "draft not read:" << e.what();
        return std::nullopt;
    }
}

void OnboardingDraftService::clear() const
{
    try {
        SettingsStore &store = AppStorage::settings();
        store.remove(key(kDataKey));
        store.remove(key(kPageKey));
        store.remove(key(kOwnerKey));
    } catch (const std::exception &e) {
        qCWarning(lcDraft) << "draft not cleared:" << e.what();
    }
}

} // namespace kelvra
