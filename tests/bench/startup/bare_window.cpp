// The start-up benchmark's yardstick: a QApplication showing one QLabel window of the
// host's size and place, reporting its first painted frame the way the host does
// ("first-frame-ms <n>" from the top of main), then quitting; with
// KELVRA_REPORT_FIRST_FRAME=2 it goes on running, so that its memory can be read.

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QLabel>
#include <QTimer>
#include <cstdio>

namespace {

class PaintWatch : public QObject {
public:
    PaintWatch(QElapsedTimer sinceStart, bool quitWhenDone) : m_sinceStart(sinceStart), m_quitWhenDone(quitWhenDone) {}

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_reported) {
            m_reported = true;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, this, [this] {
                std::printf("first-frame-ms %lld\n", static_cast<long long>(m_sinceStart.elapsed()));
                std::fflush(stdout);
                if (m_quitWhenDone)
                    QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QElapsedTimer m_sinceStart;
    bool m_quitWhenDone;
    bool m_reported = false;
};

} // namespace

int main(int argc, char **argv)
{
    QElapsedTimer sinceStart;
    sinceStart.start();
    QApplication app(argc, argv);
    PaintWatch watch(sinceStart, qEnvironmentVariableIntValue("KELVRA_REPORT_FIRST_FRAME") != 2);
    QLabel label(QStringLiteral("Kelvra"));
    label.setAlignment(Qt::AlignCenter);
    label.installEventFilter(&watch);
    label.setWindowTitle(QStringLiteral("Kelvra"));
    label.move(10, 10);
    label.resize(1280, 720);
    label.show();
    return QApplication::exec();
}
