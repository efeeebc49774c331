// The "Sala" tab as PNG files:   render_room_tab [output folder]   (default /tmp)
// room-tab-<room|solo>-<w>x<h>.png: the tab of a five-member room and of a solo run at
// 390×844, 1024×768 and 1440×900 (the answer key expanded where it expands in place);
// room-tab-<room|solo>-<w>-full.png: the same at the page's whole height;
// room-key-sheet-390.png and room-key-dialog-1440.png: the answer key's two forms.
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include "bench/simulations/room_tab_world.h"
#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "features/screens/simulations/widgets/history/room/gabarito_sheet.h"
#include "features/screens/simulations/widgets/history/room/history_room_tab.h"
#include "features/screens/simulations/widgets/history/room/room_blocks/room_answer_key.h"
#include "platform/async/async.h"
#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "platform/ui/tokens.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QPainter>
#include <QScrollArea>
#include <cstdio>

using namespace kelvra;

namespace {

// Set in main before anything is rendered; saveRoomTab() puts every file in this folder.
QString g_roomTabOut;

// A plain top-level window that fills itself with the page colour, which shows wherever the
// widgets on it paint nothing.
class RoomTabPage : public QWidget {
protected:
    void paintEvent(QPaintEvent *) override { QPainter(this).fillRect(rect(), ui::color::PageBackground.color()); }
};

// The event passes let layouts and newly started animations come up, finishAll() then jumps those
// animations to their end, and the last pass handles what that posted. Without the jump a grab
// could catch a block halfway.
void settle()
{
    for (int i = 0; i < 6; ++i)
        QCoreApplication::processEvents();
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
}

// Grabs w itself, so callers pass the top-level window.
bool saveRoomTab(QWidget *w, const QString &name)
{
    const QString path = QStringLiteral("%1/%2.png").arg(g_roomTabOut, name);
    const bool ok = w->grab().save(path);
    std::printf("%s %s\n", ok ? "wrote" : "FAILED", qPrintable(path));
    return ok;
}

// Builds a new window and tab over a controller that is already loaded, expands the answer key
// where it is wide, and for the full form grows the window to the content before saving.
bool renderTab(SimulationHistoryController &ctrl, const QString &room, const QString &name, QSize size, bool full)
{
    RoomTabPage window;
    window.resize(size);
    auto *tab = new HistoryRoomTab(&ctrl, room, &window);
    tab->setGeometry(window.rect());
    window.show();
    settle();
    // The blocks are guarded pointers, and qobject_cast turns a null one into null, so deleted
    // blocks are skipped. Only a wide key is activated here; renderKey() pictures the key's
    // separate forms.
    for (const QPointer<QWidget> &b : tab->blocks())
        if (auto *key = qobject_cast<RoomAnswerKey *>(b.data()); key && key->isWide())
            key->activate();
    settle();
    // Measured after the key has expanded and settled, so that its rows count towards the height.
    if (full && tab->scroll()) {
        // heightForWidth() gives -1 when the content's height does not depend on its width; the
        // size hint is used then.
        const int h = tab->scroll()->widget()->heightForWidth(size.width()) > 0 ? tab->scroll()->widget()->heightForWidth(size.width())
                                                                               : tab->scroll()->widget()->sizeHint().height();
        // The window never gets shorter than the screen: at 1024 × 768, content 600 high keeps
        // 768, while content 2000 high gives 2000.
        window.resize(size.width(), std::max(size.height(), h));
        // No layout holds the tab, so it does not follow the window and has to be resized by hand.
        tab->setGeometry(window.rect());
        settle();
    }
    const QString file = full ? QStringLiteral("room-tab-%1-%2-full").arg(name).arg(size.width())
                              : QStringLiteral("room-tab-%1-%2x%3").arg(name).arg(size.width()).arg(size.height());
    return saveRoomTab(&window, file);
}

// Opens the answer key over an empty page, without the tab. The caller names the file after the
// form it expects at that size.
bool renderKey(const RoomStats &stats, QSize size, const QString &name)
{
    RoomTabPage window;
    window.resize(size);
    window.show();
    settle();
    showGabaritoSheet(&window, stats.gabarito, stats.myAnswers);
    settle();
    return saveRoomTab(&window, name);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    g_roomTabOut = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(test::buildDataPath());
    AppMotion::setReduced(true);

    // One backend serves all the pictures: both runs are played first, and rendering then only
    // reads them.
    test::LocalSession session;
    if (!session.start())
        return 1;
    test::addSimulationHistoryControl(session.backend());
    // Four others plus Ana, who is put in front, make five ids, so members[0] is Ana.
    const QStringList members = test::roomTabMembers(session, 4);
    const QString ana = members.first();
    // Each pattern has one letter per question: r for right, w for wrong and a dash for no answer.
    // Ana's "rrw-r" is three right, one wrong and one blank out of five.
    const QString room = test::playRun(session,
                                       Json::array({test::runAttempt(ana, "rrw-r"), test::runAttempt(members[1], "rrrrr"),
                                                    test::runAttempt(members[2], "rwrwr"), test::runAttempt(members[3], "wwrrr"),
                                                    test::runAttempt(members[4], "w-ww-")}),
                                       2);
    const QString solo = test::playRun(session, Json::array({test::runAttempt(ana, "rrrwr")}), 3);
    bool ok = true;
    for (const auto &[name, id] : {std::pair{QStringLiteral("room"), room}, std::pair{QStringLiteral("solo"), solo}}) {
        // Each run gets its own controller, so nothing loaded for the room carries over to the
        // solo run.
        SimulationHistoryController ctrl;
        if (!test::loadRoomInto(ctrl, id))
            return 1;
        for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
            // The render call stands before && ok on purpose: the other way round, one failure
            // would skip every later picture.
            ok = renderTab(ctrl, id, name, size, false) && ok;
            ok = renderTab(ctrl, id, name, size, true) && ok;
        }
        if (name == QLatin1String("room")) {
            // roomStats() can be dereferenced here because loadRoomInto() returned true, which it
            // does only in the loaded state.
            ok = renderKey(*ctrl.roomStats(), QSize(390, 844), QStringLiteral("room-key-sheet-390")) && ok;
            ok = renderKey(*ctrl.roomStats(), QSize(1440, 900), QStringLiteral("room-key-dialog-1440")) && ok;
        }
    }
    session.stop();
    return ok ? 0 : 1;
}
