#pragma once
// Where tests and benches find files: the source tree (tests/data, seed files) and the
// build tree (bin/data with the packed assets, bin/ with the programs). The build
// compiles in only paths relative to the executable's folder, so that a clone in another
// folder compiles the same test sources and hits the same compiler cache entries.

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QString>

#ifndef KELVRA_BUILD_ROOT_REL
#error "test paths need KELVRA_BUILD_ROOT_REL and KELVRA_SOURCE_ROOT_REL (kelvra_test_paths in CMake)"
#endif

namespace kelvra::test {

// The executable's folder; it works before the application object exists too.
inline QString executableFolder()
{
    if (QCoreApplication::instance())
        return QCoreApplication::applicationDirPath();
    return QFileInfo(QFileInfo(QStringLiteral("/proc/self/exe")).symLinkTarget()).absolutePath();
}

inline QString joinedPath(const QString &root, QStringView file)
{
    return file.isEmpty() ? root : root + u'/' + file;
}

// A path under the build tree's root, e.g. buildPath(u"bin/kelvra").
inline QString buildPath(QStringView file = {})
{
    return joinedPath(QDir::cleanPath(executableFolder() + QStringLiteral("/" KELVRA_BUILD_ROOT_REL)), file);
}

// A path under the source tree's root, e.g. sourcePath(u"local_backend/seed").
inline QString sourcePath(QStringView file = {})
{
    return joinedPath(QDir::cleanPath(buildPath() + QStringLiteral("/" KELVRA_SOURCE_ROOT_REL)), file);
}

// tests/data in the source tree.
inline QString testDataPath(QStringView file = {})
{
    return joinedPath(sourcePath(u"tests/data"), file);
}

// The built data folder beside the host program (packed assets, fonts).
inline QString buildDataPath(QStringView file = {})
{
    return joinedPath(buildPath(u"bin/data"), file);
}

} // namespace kelvra::test
