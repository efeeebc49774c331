// The window a start opens on a damaged data file, rendered to PNG at the reference widths
// for a visual check: the question, the question after a try that found the file still
// damaged, and the kept file's place.
//   build/bench/render_damaged_data <output folder>

#include "host/damaged_data_window.h"

#include <QApplication>
#include <QDir>
#include <QFont>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(".");
    QDir().mkpath(out);
    const QString file = QStringLiteral("/home/aluna/.local/share/Kelvra/Kelvra/local_backend.sqlite3");
    for (const int width : {420, 1024, 1280, 1440}) {
        for (const char *state : {"question", "still", "kept"}) {
            kelvra::host::DamagedDataWindow window;
            const QString name = QLatin1String(state);
            if (name == QLatin1String("kept"))
                window.showKept(file + QStringLiteral(".damaged-20260309-140507"));
            else
                window.showDamage(file, name == QLatin1String("still"));
            window.resize(width, width < 600 ? 800 : 720);
            window.show();
            QApplication::processEvents();
            window.grab().save(QDir(out).filePath(QStringLiteral("damaged_data_%1_%2.png").arg(name).arg(width)));
        }
    }
    return 0;
}
