// kelvra-icon-writer SVG ICO: the Windows build's icon group from the artwork.
#include "host/windows/icon_group.h"

#include <QFile>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char **argv)
{
    // Takes Qt's own options, such as -platform, out of argc and argv, so the count below sees
    // only the rest.
    QGuiApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kelvra-icon-writer <artwork.svg> <out.ico>\n");
        return 2;
    }
    const QByteArray ico = kelvra::host::iconFileFromSvg(QString::fromLocal8Bit(argv[1]));
    QFile out(QString::fromLocal8Bit(argv[2]));
    // Tested for emptiness first, so an empty result leaves an existing output file untouched;
    // opening truncates it.
    if (ico.isEmpty() || !out.open(QIODevice::WriteOnly) || out.write(ico) != ico.size()) {
        std::fprintf(stderr, "kelvra-icon-writer: cannot write %s\n", argv[2]);
        return 1;
    }
    return 0;
}
