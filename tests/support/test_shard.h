#pragma once
// "-shard K/N" on a test program's command line: run every N-th of its test classes from the
// K-th on, so that CTest can run one program as N tests side by side (kelvra_add_test SHARDS).

#include <QStringList>
#include <QtGlobal>

namespace kelvra::test {

struct TestShard {
    int index = 0;
    int count = 1;
    [[nodiscard]] bool runs(std::size_t classIndex) const { return int(classIndex % std::size_t(count)) == index; }
};

// Takes "-shard K/N" out of the arguments; false (with a message) when it is malformed.
inline bool takeShardArgument(QStringList &args, TestShard &shard)
{
    const int i = int(args.indexOf(QStringLiteral("-shard")));
    if (i < 0 || i + 1 >= args.size())
        return true;
    const QStringList parts = args.at(i + 1).split(QLatin1Char('/'));
    bool indexOk = false;
    bool countOk = false;
    if (parts.size() == 2) {
        shard.index = parts.at(0).toInt(&indexOk);
        shard.count = parts.at(1).toInt(&countOk);
    }
    if (!indexOk || !countOk || shard.count < 1 || shard.index < 0 || shard.index >= shard.count) {
        qCritical("-shard takes K/N with 0 <= K < N, not %s", qPrintable(args.at(i + 1)));
        return false;
    }
    args.remove(i, 2);
    return true;
}

} // namespace kelvra::test
