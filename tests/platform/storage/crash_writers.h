#pragma once
// The test executable doubles as a writer process that the crash tests kill with
// SIGKILL in the middle of its writes. Each writer prints the number of every write it
// has completed, one per line, and stops by itself after a bounded number of writes.

#include <QString>

namespace crash {

inline constexpr char kBoxWriterArg[] = "--box-writer";
inline constexpr char kSettingsWriterArg[] = "--settings-writer";
inline constexpr int kBatchSize = 10;
inline constexpr int kMaxWrites = 200000;

// Batch n: kBatchSize entries "n/0".."n/9" written in one putAll.
int runBoxWriter(const QString &filePath);
// Writes "unrelated" (a large text never written again) once, then write n: "counter" = n
// and "blob" = the text of n repeated, saved with flush().
int runSettingsWriter(const QString &filePath);

QString blobFor(qint64 n);
QString unrelatedText();

} // namespace crash
