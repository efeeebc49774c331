/*
 * Holds one byte image and its key for the whole process, behind a mutex: keep() replaces both
 * together, and find() answers only for an equal key.
 */
#include "local_backend/server/seeded_image.h"

#include <QMutex>
#include <QMutexLocker>

namespace kelvra::backend::seeded_image {

namespace {
struct Kept {
    QMutex mutex;   // backends run on threads of their own too
    QString key;
    QByteArray image;
};

Kept &kept()
{
    static Kept k;
    return k;
}
} // namespace

std::optional<QByteArray> find(const QString &key)
{
    Kept &k = kept();
    const QMutexLocker lock(&k.mutex);
    // An empty image counts as none, which covers the time before the first keep().
    if (k.key != key || k.image.isEmpty())
        return std::nullopt;
    return k.image;
}

void keep(const QString &key, QByteArray image)
{
    Kept &k = kept();
    const QMutexLocker lock(&k.mutex);
    k.key = key;
    k.image = std::move(image);
}

} // namespace kelvra::backend::seeded_image
