/*
 * Writes numbered data to a store and prints each number only after the store call for it has
 * returned, so a reader that kills the process knows the least it must find in the file. The value
 * of write n can be rebuilt from n through blobFor.
 */
#include "crash_writers.h"

#include "platform/storage/box_store.h"
#include "platform/storage/settings_store.h"

#include <cstdio>

namespace crash {

QString blobFor(qint64 n)
{
    return QString::number(n).repeated(2000);
}

QString unrelatedText()
{
    return QStringLiteral("não muda ").repeated(20000);
}

int runBoxWriter(const QString &filePath)
{
    kelvra::BoxStore store(filePath);
    kelvra::Box &box = store.openBox(QStringLiteral("crash"));
    for (int n = 0; n < kMaxWrites; ++n) {
        std::vector<std::pair<QString, kelvra::BoxValue>> entries;
        for (int i = 0; i < kBatchSize; ++i)
            entries.emplace_back(QStringLiteral("%1/%2").arg(n, 6, 10, QLatin1Char('0')).arg(i),
                                 kelvra::BoxMap{{QStringLiteral("n"), n}, {QStringLiteral("pad"), blobFor(n)}});
        box.putAll(entries);
        std::printf("%d\n", n);
        // Output to a pipe is buffered in blocks, so without this flush finished batches would go
        // unreported for a long time.
        std::fflush(stdout);
    }
    return 0;
}

int runSettingsWriter(const QString &filePath)
{
    kelvra::SettingsStore store(filePath);
    store.setString(QStringLiteral("unrelated"), unrelatedText());
    for (int n = 0; n < kMaxWrites; ++n) {
        store.setInt(QStringLiteral("counter"), n);
        store.setString(QStringLiteral("blob"), blobFor(n));
        if (!store.flush())
            return 1;
        std::printf("%d\n", n);
        std::fflush(stdout);
    }
    return 0;
}

} // namespace crash
