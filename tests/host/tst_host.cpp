/*
 * Tests the start of the desktop program at three depths: plain functions fed from rows, the
 * host's classes used inside this process, and the built executable run as a child process. A slot
 * ending in _data fills the table for the slot of the same name, which then runs once per row. The
 * child runs are judged from outside, by exit code, standard error, sockets and the files they
 * leave. They get a runtime folder and a data folder inside a temporary directory, so they meet
 * neither the user's own data nor another run's socket.
 */
#include "host/backend_choice.h"
#include "host/damaged_data_window.h"
#include "host/local_backend_start.h"
#include "host/single_instance.h"
#include "host/startup_preload.h"
#include "host/entry_arguments.h"
#include "host/host_window.h"
#include "host/window_placement.h"
#include "host/windows/icon_group.h"
#include "host/windows/link_scheme_registration.h"
#include "host/windows/title_bar_theme.h"
#include "host/windows/version_resource.h"
#include "local_backend/local_backend.h"
#include "local_backend/server/damaged_data_file.h"
#include "platform/async/clock.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QBuffer>
#include <QFileInfo>
#include <QImageReader>
#include <QLabel>
#include <QLibrary>
#include <QTimer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimeZone>

#if defined(Q_OS_LINUX)
#include <dlfcn.h>
#endif

using namespace kelvra::host;

// QtTest keeps table cells as QVariant, so these optional types must be known to the meta-type
// system before addColumn and QFETCH can use them.
Q_DECLARE_METATYPE(std::optional<quint32>)
Q_DECLARE_METATYPE(std::optional<bool>)

class TestHost : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The windows these tests opened started the application, whose background work ends
    // when the event loop ends (as when the program quits): one turn of the loop, then quit.
    void cleanupTestCase()
    {
        // Posted before exec() because nothing else here would end the loop; the zero timer fires
        // on its first turn.
        QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        QCoreApplication::exec();
    }
    void collectsArgumentsInPlace_data();
    void collectsArgumentsInPlace();
    void toUtf8_data();
    void toUtf8();
    void collectsWideArgumentsInPlace();
    void titleBarFollowsTheColourMode_data();
    void titleBarFollowsTheColourMode();
    void linkSchemeEntriesOpenTheProgram();
    void versionStrings();
    void iconGroupHoldsEverySize();
    void staysHiddenUntilTheContentIsMounted();
    void placementFitsTheScreen_data();
    void placementFitsTheScreen();
    void placementComesBackFromItsFile();
    void firstFrameHoldsTheContentFromAnyFolder_data();
    void firstFrameHoldsTheContentFromAnyFolder();
    void opensTheWindowOnTheRealDataFolder();
    // Must stay ahead of droppedRelocationTablesLeaveTheLibrariesWhole, which loads the same
    // viewer library into this process: slots run in the order of declaration, and this one needs
    // to find the library not loaded yet.
    void preloadLeavesTheLibraryLoadedForTheHost();
    void droppedRelocationTablesLeaveTheLibrariesWhole();
    void exitsWithOneWhenDataIsUnusable_data();
    void exitsWithOneWhenDataIsUnusable();
    void startsTheLocalBackendBeforeTheWindow_data();
    void startsTheLocalBackendBeforeTheWindow();
    void aDamagedDataFileAsksWhatToDo_data();
    void aDamagedDataFileAsksWhatToDo();
    void aDamagedDataFileOpensAWindowInsteadOfExiting();
    void onlyTheFileItselfCountsAsDamage_data();
    void onlyTheFileItselfCountsAsDamage();
    void aLaterStartHandsItsLinksOver();
    void theSocketIsTheUsersAloneWhereverItLies_data();
    void theSocketIsTheUsersAloneWhereverItLies();
    void aSecondProgramHandsOverAndEnds();
    void choosesTheBackendAtRunTime_data();
    void choosesTheBackendAtRunTime();
    void twoProfilesShareOneBackend();
};

// The first entry is the program's own name and is left out of the result. The other entries keep
// their count and order, so an empty argument stays as an empty string.
void TestHost::collectsArgumentsInPlace_data()
{
    QTest::addColumn<QList<QByteArray>>("argv");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("program only") << QList<QByteArray>{"kelvra"} << QStringList{};
    QTest::newRow("word, spaced text, empty")
        << QList<QByteArray>{"kelvra", "abrir", "texto com espaço", ""}
        << QStringList{"abrir", "texto com espaço", ""};
    // The bytes FF and FE do not occur in UTF-8. The argument becomes an empty string instead of
    // being dropped, so "b" is still the third one.
    QTest::newRow("invalid utf-8 keeps its place")
        << QList<QByteArray>{"kelvra", "a", "\xff\xfe", "b"} << QStringList{"a", "", "b"};
}

void TestHost::collectsArgumentsInPlace()
{
    QFETCH(QList<QByteArray>, argv);
    QFETCH(QStringList, expected);
    // The pointers lead into the byte arrays of argv, which therefore has to outlive the call. The
    // list has no closing null; the count passed along marks its end.
    std::vector<const char *> raw;
    for (const QByteArray &a : argv)
        raw.push_back(a.constData());
    QCOMPARE(collectEntryArguments(int(raw.size()), raw.data()), expected);
}

void TestHost::toUtf8_data()
{
    QTest::addColumn<std::u16string>("text");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("ascii") << std::u16string(u"abc") << QByteArray("abc");
    QTest::newRow("accents and emoji") << std::u16string(u"ação 🚀") << QString::fromUtf16(u"ação 🚀").toUtf8();
    QTest::newRow("empty") << std::u16string() << QByteArray();
    // One unpaired surrogate empties the whole text, so "a" and "b" are lost with it. The literal
    // is split in two because a "b" right after \xD83D would be read as another hex digit.
    QTest::newRow("unpaired high surrogate") << std::u16string(u"a\xD83D" u"b") << QByteArray();
    QTest::newRow("lone low surrogate") << std::u16string(u"\xDE80") << QByteArray();
    // Text that is too long is cut, not refused: of 40000 units 32767 are kept, and each x takes
    // one byte.
    QTest::newRow("cut at 32767 units") << std::u16string(40000, u'x') << QByteArray(32767, 'x');
}

void TestHost::toUtf8()
{
    QFETCH(std::u16string, text);
    QFETCH(QByteArray, expected);
    QCOMPARE(kelvra::host::toUtf8(text.c_str()), expected);
    // Null is accepted and gives the same empty result as an empty text.
    QCOMPARE(kelvra::host::toUtf8(nullptr), QByteArray());
}

void TestHost::collectsWideArgumentsInPlace()
{
    // As the platform splits `kelvra abrir "texto com espaço" "" <unpaired> fim`.
    const std::u16string unpaired(u"x\xD800");
    // The path of the program is dropped here too. The unpaired text turns into an empty string in
    // fourth place, beside the argument that really was empty, and "fim" keeps its position. An
    // empty vector has no program name to drop and gives an empty list.
    const std::vector<const char16_t *> argv{u"C:\\Kelvra\\kelvra.exe", u"abrir", u"texto com espaço", u"", unpaired.c_str(), u"fim"};
    QCOMPARE(collectWideEntryArguments(argv), (QStringList{"abrir", "texto com espaço", "", "", "fim"}));
    QCOMPARE(collectWideEntryArguments({}), QStringList{});
}

void TestHost::titleBarFollowsTheColourMode_data()
{
    // The input is empty when the value is missing, and so is the output. That third state
    // matters: "nothing set" leaves the title bar alone, while false asks for a light one.
    QTest::addColumn<std::optional<quint32>>("appsUseLightTheme");
    QTest::addColumn<std::optional<bool>>("dark");
    QTest::newRow("dark mode") << std::optional<quint32>(0) << std::optional<bool>(true);
    QTest::newRow("light mode") << std::optional<quint32>(1) << std::optional<bool>(false);
    // Only zero means dark; 7 is treated like 1.
    QTest::newRow("any other number is light") << std::optional<quint32>(7) << std::optional<bool>(false);
    QTest::newRow("value missing: nothing set") << std::optional<quint32>() << std::optional<bool>();
}

void TestHost::titleBarFollowsTheColourMode()
{
    QFETCH(std::optional<quint32>, appsUseLightTheme);
    QFETCH(std::optional<bool>, dark);
    QCOMPARE(darkTitleBarFor(appsUseLightTheme), dark);
}

void TestHost::linkSchemeEntriesOpenTheProgram()
{
    // The space in the folder name is the point of this path: without the quotes expected below,
    // the command line would be split in the middle of it.
    const QString exe = QStringLiteral("C:\\Users\\Ana Lúcia\\Kelvra\\kelvra.exe");
    // An empty name stands for the default value of a key. "URL Protocol" counts by being there,
    // with empty text, and is what marks the key as a link scheme for Windows. "%1" is replaced by
    // the clicked link and has quotes of its own.
    const QList<RegistryEntry> expected{
        {"Software\\Classes\\com.kelvra.prod", "", "URL:Kelvra"},
        {"Software\\Classes\\com.kelvra.prod", "URL Protocol", ""},
        {"Software\\Classes\\com.kelvra.prod\\DefaultIcon", "", "\"" + exe + "\",0"},
        {"Software\\Classes\\com.kelvra.prod\\shell\\open\\command", "", "\"" + exe + "\" \"%1\""},
    };
    QCOMPARE(linkSchemeEntries(QStringLiteral("com.kelvra.prod"), exe), expected);
}

void TestHost::versionStrings()
{
    QCOMPARE(applicationVersion("4.5.0", "79"), QStringLiteral("4.5.0+79"));
    // Without a build number the plus sign goes as well, so the version does not end in a bare
    // "+".
    QCOMPARE(applicationVersion("4.5.0", ""), QStringLiteral("4.5.0"));
    const auto strings = kelvra::host::versionStrings("4.5.0", "79");
    // Looked up by name, so the order in which the strings are listed is left free.
    const QHash<QString, QString> byName(strings.begin(), strings.end());
    QCOMPARE(byName.value("FileVersion"), QStringLiteral("4.5.0+79"));
    QCOMPARE(byName.value("ProductVersion"), QStringLiteral("4.5.0+79"));
    QCOMPARE(byName.value("FileDescription"), QStringLiteral("Kelvra - App Educacional para Estudantes"));
    QCOMPARE(byName.value("OriginalFilename"), QStringLiteral("kelvra.exe"));
    for (const char *name : {"CompanyName", "ProductName", "InternalName"})
        QCOMPARE(byName.value(name), QStringLiteral("Kelvra"));
}

void TestHost::iconGroupHoldsEverySize()
{
    // The icon file is built in memory from the SVG and read back with Qt's own ico reader, so the
    // test checks what a reader sees and not how the bytes were put together.
    const QByteArray ico = iconFileFromSvg(kelvra::test::sourcePath(u"assets/files/app_icons/icon_svg/icon.svg"));
    QVERIFY(!ico.isEmpty());
    QBuffer buffer;
    buffer.setData(ico);
    QImageReader reader(&buffer, "ico");
    QCOMPARE(reader.imageCount(), 7);
    QList<int> sizes;
    for (int i = 0; i < reader.imageCount(); ++i) {
        // An ico file holds several pictures and read() returns the current one, so each index is
        // selected first.
        QVERIFY(reader.jumpToImage(i));
        const QImage image = reader.read();
        QVERIFY2(!image.isNull(), qPrintable(reader.errorString()));
        QCOMPARE(image.width(), image.height());
        QVERIFY(image.hasAlphaChannel());
        sizes << image.width();
    }
    // The comparison covers the order too: the pictures must lie in the file in the order of
    // kIconSizes.
    QCOMPARE(sizes, kIconSizes);
    // A source that cannot be read gives no bytes at all, which a caller can test with isEmpty().
    QVERIFY(iconFileFromSvg(QStringLiteral("/nao/existe.svg")).isEmpty());
}

void TestHost::staysHiddenUntilTheContentIsMounted()
{
    // A data folder whose library mounts nothing yet: the window stays hidden until the
    // application puts its root into the view.
    EngineProject project = EngineProject::fromFolder(kelvra::test::buildPath(u"bin"), QStringLiteral("data"));
    HostWindow window(project);
    // Connected before openWindow(), so a signal sent early would be counted too.
    QSignalSpy firstFrame(&window, &HostWindow::firstFrameShown);
    QVERIFY2(window.openWindow(QStringLiteral("Kelvra"), {10, 10}, {1280, 720}), qPrintable(window.errorString()));
    QVERIFY(window.view());
    // The root may already be mounted when openWindow() returns, and then the window may be
    // visible. The hidden state is therefore checked only while the view has no children.
    if (window.view()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty())
        QVERIFY(!window.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 30000);
    // Whatever is first on screen is inside the view: the root, or the failure view.
    QVERIFY(!window.view()->findChildren<QWidget *>(Qt::FindDirectChildrenOnly).isEmpty());
    QCOMPARE(window.pos(), QPoint(10, 10));
    // The icon follows the first frame, and so does its signal, once.
    QTRY_COMPARE_WITH_TIMEOUT(firstFrame.size(), 1, 30000);
    QVERIFY(!window.windowIcon().isNull());
    // Showing the window a second time paints again but is no first frame, so the count has to
    // stay at one.
    window.hide();
    window.show();
    QCoreApplication::processEvents();
    QCOMPARE(firstFrame.size(), 1);
}

// The saved rectangle is first cut to the size of the free area and then moved by the least that
// brings it inside. One that does not touch the area is centred instead.
void TestHost::placementFitsTheScreen_data()
{
    QTest::addColumn<QRect>("saved");
    QTest::addColumn<QRect>("placed");
    QTest::addColumn<QRect>("available");
    const QRect screen(0, 0, 1920, 1040); // the free area of a 1080-high screen under a panel
    QTest::newRow("inside: as it was") << QRect(100, 80, 1280, 720) << QRect(100, 80, 1280, 720) << screen;
    // The right edge would lie at 1500 + 1280 = 2780, beyond 1920, so x becomes 1920 - 1280 = 640
    // while y stays.
    QTest::newRow("past the right edge: moved in") << QRect(1500, 80, 1280, 720) << QRect(640, 80, 1280, 720) << screen;
    QTest::newRow("above the top: moved down") << QRect(100, -50, 1280, 720) << QRect(100, 0, 1280, 720) << screen;
    QTest::newRow("larger than the screen: shrunk") << QRect(0, 0, 2560, 1400) << QRect(0, 0, 1920, 1040) << screen;
    // 2400 lies past the right edge at 1920, so nothing of the window would show. Centred, x is
    // (1920 - 1280) / 2 = 320 and y is (1040 - 720) / 2 = 160.
    QTest::newRow("on a screen that is gone: centred") << QRect(2400, 100, 1280, 720) << QRect(320, 160, 1280, 720) << screen;
    // The area starts at x = 1920, not at zero. The window spans 2000 to 3280 within 1920 to 4480,
    // so it is left where it was.
    QTest::newRow("a second screen's own area") << QRect(2000, 100, 1280, 720) << QRect(2000, 100, 1280, 720)
                                                << QRect(1920, 0, 2560, 1400);
}

void TestHost::placementFitsTheScreen()
{
    QFETCH(QRect, saved);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    QCOMPARE(WindowPlacement::fitted(saved, available), placed);
}

void TestHost::placementComesBackFromItsFile()
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("window.ini"));
    QVERIFY(!WindowPlacement(file).load()); // nothing kept yet: the window's default place
    // Saved through one object and loaded through another, so the values must have passed through
    // the file.
    WindowPlacement(file).save({QRect(40, 60, 1100, 700), true, QStringLiteral("HDMI-1")});
    const auto back = WindowPlacement(file).load();
    QVERIFY(back);
    QCOMPARE(back->normal, QRect(40, 60, 1100, 700));
    QVERIFY(back->maximised);
    QCOMPARE(back->screen, QStringLiteral("HDMI-1"));

    // The screen it was on is gone: the primary one takes it.
    QScreen *primary = QGuiApplication::primaryScreen();
    QCOMPARE(WindowPlacement::screenNamed(QStringLiteral("HDMI-1")), primary);
    QCOMPARE(WindowPlacement::screenNamed(primary->name()), primary);

    // What a shown window reports is what comes back.
    QWidget window;
    window.setGeometry(QRect(30, 40, 900, 600));
    window.show();
    // The geometry is read only after the window system has shown the window, since it may still
    // change until then.
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    const SavedPlacement now = WindowPlacement::of(window);
    // Only the size is compared, because a window system may put the window at another place than
    // the one asked for.
    QCOMPARE(now.normal.size(), QSize(900, 600));
    QVERIFY(!now.maximised);
    QCOMPARE(now.screen, primary->name());

    // A file with a size no window has is no placement.
    WindowPlacement(file).save({QRect(0, 0, 10, 10), false, {}});
    QVERIFY(!WindowPlacement(file).load());
}

void TestHost::firstFrameHoldsTheContentFromAnyFolder_data()
{
    QTest::addColumn<bool>("throughLink");
    QTest::newRow("started from another folder") << false;
    QTest::newRow("started through a link") << true;
}

// The real program, started from a folder of its own (or through a symbolic link to it):
// it finds "data" beside its executable, its first frame on screen already holds the
// application, and it ends with 0 when it quits.
void TestHost::firstFrameHoldsTheContentFromAnyFolder()
{
    QFETCH(bool, throughLink);
    QTemporaryDir dir;
    // The u prefix of the first literal holds for the joined text, so the macro has to expand to a
    // plain string literal.
    QString program = kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY);
    if (throughLink) {
        const QString link = dir.filePath(QStringLiteral("atalho-kelvra"));
        // The link lies in a folder without "data". The program must follow it to the real
        // executable before it looks beside itself.
        QVERIFY(QFile::link(program, link));
        program = link;
    }
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("share"));
    // The test does not close the program: with this set, it has to print its times and end by
    // itself within the minute allowed below.
    env.insert("KELVRA_REPORT_FIRST_FRAME", "1");
    host.setProcessEnvironment(env);
    // This folder holds no "data" either, so a lookup relative to the working directory would
    // fail.
    host.setWorkingDirectory(dir.path());
    host.start(program, {});
    QVERIFY(host.waitForFinished(60000));
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 0);
    QHash<QByteArray, qint64> reported;
    // A line of exactly two words is taken as a name and a number, such as "first-frame-ms 412";
    // the rest of the output is passed over.
    for (const QByteArray &line : host.readAllStandardOutput().split('\n')) {
        const QList<QByteArray> parts = line.trimmed().split(' ');
        if (parts.size() == 2)
            reported.insert(parts.at(0), parts.at(1).toLongLong());
    }
    const QByteArray errors = host.readAllStandardError();
    QVERIFY2(reported.contains("first-frame-ms") && reported.contains("first-content-frame-ms"), errors.constData());
    // The start's preloading thread never became Qt's main thread (that start then hung).
    QVERIFY2(!errors.contains("not created in the main() thread"), errors.constData());
    // Reported after the same frame (the two reports run back to back once it is painted):
    // the empty window was never on screen. Before, content came tens of milliseconds later.
    const qint64 gap = reported.value("first-content-frame-ms") - reported.value("first-frame-ms");
    // With 412 and 413 the gap is 1 and passes. A negative gap would mean content reported before
    // the first frame, and more than 2 ms would mean a frame without content in between.
    QVERIFY2(gap >= 0 && gap <= 2, qPrintable(QString::number(gap)));
}

void TestHost::opensTheWindowOnTheRealDataFolder()
{
    EngineProject project = EngineProject::fromFolder(kelvra::test::buildPath(u"bin"), QStringLiteral("data"));
    // Set before the window is built, since the window receives the project in its constructor.
    project.entryArguments = {QStringLiteral("x")};
    HostWindow window(project);
    QVERIFY2(window.openWindow(QStringLiteral("Kelvra"), {10, 10}, {1280, 720}), qPrintable(window.errorString()));
    QTRY_VERIFY_WITH_TIMEOUT(window.isVisible(), 30000);
    QCOMPARE(window.windowTitle(), QStringLiteral("Kelvra"));
    QCOMPARE(window.size(), QSize(1280, 720));
    // The application's root is mounted and painted dark.
    const QImage shot = window.grab().toImage();
    // (640, 360) is the middle of the 1280 x 720 window, and the colour is an opaque dark grey.
    QCOMPARE(shot.pixelColor(640, 360), QColor::fromRgba(0xFF1A1A1A));
    // The test sets no font itself, so finding this family shows that the application's start has
    // run in this process.
    QCOMPARE(QApplication::font().family(), QStringLiteral("Poppins"));
}

// The start's preloading thread leaves the library loaded for the host's own QLibrary of
// the same file (a missing or damaged one is reported by that load, see below); the folder
// it reads without the application object is the application's own.
void TestHost::preloadLeavesTheLibraryLoadedForTheHost()
{
#if defined(Q_OS_LINUX)
    QCOMPARE(StartupPreload::executableFolder(), QCoreApplication::applicationDirPath());
    const QByteArray library = QFile::encodeName(kelvra::test::buildPath(u"bin/data/pdf_viewer.so"));
    // RTLD_NOLOAD gives a handle only if the library is already in the process and loads nothing.
    // It still adds a reference, which dlclose takes back; without that, the probe itself would
    // hold the library loaded and spoil the later answers.
    const auto loadedNow = [&library] {
        void *handle = dlopen(library.constData(), RTLD_LAZY | RTLD_NOLOAD);
        if (handle)
            dlclose(handle);
        return handle != nullptr;
    };
    QVERIFY(QFile::exists(QFile::decodeName(library)));
    QVERIFY(!loadedNow());
    {
        // The object is gone before the next check, so the library has to stay loaded without it.
        StartupPreload preload(QFile::decodeName(library));
        preload.wait();
    }
    QVERIFY(loadedNow());
    QLibrary host(QFile::decodeName(library));
    QVERIFY2(host.load(), qPrintable(host.errorString()));
    // A file that is not there must neither block wait() nor end the process.
    StartupPreload missing(kelvra::test::buildPath(u"bin/data/nenhuma.so"));
    missing.wait();
#else
    QSKIP("the start preloads on Linux only");
#endif
}

void TestHost::droppedRelocationTablesLeaveTheLibrariesWhole()
{
#if defined(Q_OS_LINUX)
    // A page of relocated data dropped by mistake would come back from the file unrelocated:
    // the widget's virtual calls and Qt's tables would then jump to nowhere.
    const std::size_t released = StartupPreload::releaseRelocationTables();
    // Qt's own libraries carry hundreds of kilobytes of them each.
    QVERIFY2(released > 512 * 1024, qPrintable(QString::number(released)));
    QLabel label(QStringLiteral("Questões de provas reais"));
    label.setStyleSheet(QStringLiteral("QLabel { background: white; color: black; }"));
    label.resize(240, 40);
    // Red is used by neither the text nor the background, so a spot the label failed to paint
    // would show up as red.
    QImage picture(label.size(), QImage::Format_RGB32);
    picture.fill(Qt::red);
    label.render(&picture);
    QCOMPARE(picture.pixelColor(0, 0), QColor(Qt::white));
    // Walks along the middle row until it meets a pixel with a lightness under 100. The background
    // is 255 and the text black, so one hit proves that glyphs were drawn.
    bool dark = false;
    for (int x = 0; x < picture.width() && !dark; ++x)
        dark = picture.pixelColor(x, picture.height() / 2).lightness() < 100;
    QVERIFY(dark);
    // A library loaded afterwards binds to the libraries whose tables went.
    QLibrary viewer(kelvra::test::buildPath(u"bin/data/pdf_viewer.so"));
    QVERIFY2(viewer.load(), qPrintable(viewer.errorString()));
    // The call may be repeated: after another library has come in it runs again and still reports
    // some bytes.
    QCOMPARE(StartupPreload::releaseRelocationTables() > 0, true);
#else
    QSKIP("the relocation tables are dropped on Linux only");
#endif
}

void TestHost::exitsWithOneWhenDataIsUnusable_data()
{
    // The damage says how far the folder gets built: "none" leaves out "data", "empty" makes it
    // without a library, and "garbage" puts a file in it that is no library.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("no data folder") << "none" << "data folder not found";
    QTest::newRow("no library") << "empty" << "application library not found";
    QTest::newRow("damaged library") << "garbage" << "application library not loadable";
}

void TestHost::exitsWithOneWhenDataIsUnusable()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    // The program looks for "data" beside its executable, so it is copied into the temporary
    // folder, away from the complete one in the build folder.
    QVERIFY(QFile::copy(kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY), dir.filePath("kelvra")));
    QFile::setPermissions(dir.filePath("kelvra"), QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    if (damage != QLatin1String("none"))
        QVERIFY(QDir(dir.path()).mkdir("data"));
    if (damage == QLatin1String("garbage")) {
        QFile lib(dir.filePath("data/app.so"));
        QVERIFY(lib.open(QIODevice::WriteOnly));
        lib.write("not a library");
    }
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("share"));
    host.setProcessEnvironment(env);
    host.start(dir.filePath("kelvra"), {});
    QVERIFY(host.waitForFinished(30000));
    // Checked before the exit code, which means something only when the process ended by itself
    // and did not crash.
    QCOMPARE(host.exitStatus(), QProcess::NormalExit);
    QCOMPARE(host.exitCode(), 1);
    // The reason is one line of its own, whatever Qt itself logs before it.
    const QList<QByteArray> lines = host.readAllStandardError().trimmed().split('\n');
    const QByteArray last = lines.last();
    QVERIFY2(last.startsWith(QByteArray("kelvra: ").append(reason.toUtf8())), last.constData());
    // Qt's own lines lack the "kelvra:" prefix, so the count shows that the failure is reported
    // once and not again by an outer step.
    QCOMPARE(std::count_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("kelvra:"); }), 1);
}

void TestHost::startsTheLocalBackendBeforeTheWindow_data()
{
    // The reason tells how far the start came. All three rows end with exit code 1, so the code
    // alone could not tell a failed backend from a failed window.
    QTest::addColumn<QString>("damage");
    QTest::addColumn<QString>("reason");
    QTest::newRow("data folder blocked by a file") << "folder" << "local backend: cannot create the data folder";
    QTest::newRow("data file is a folder") << "file" << "local backend: cannot open the database";
    // The backend started: the run goes on to the window, which fails on the empty data.
    QTest::newRow("backend started") << "none" << "application library not found";
}

void TestHost::startsTheLocalBackendBeforeTheWindow()
{
    QFETCH(QString, damage);
    QFETCH(QString, reason);
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY), dir.filePath("kelvra")));
    QFile::setPermissions(dir.filePath("kelvra"), QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    // Left empty on purpose: even when the backend starts, the run then ends at the missing
    // library and no window has to be closed.
    QVERIFY(QDir(dir.path()).mkdir("data"));
    const QString share = dir.filePath("share");
    const QString appData = share + "/Kelvra/Kelvra";
    if (damage == QLatin1String("folder")) {
        QVERIFY(QDir().mkpath(share));
        // A plain file takes the name of the folder the backend needs. Opening it for writing is
        // enough to create it, and it stays empty.
        QFile blocker(share + "/Kelvra");
        QVERIFY(blocker.open(QIODevice::WriteOnly));
    } else if (damage == QLatin1String("file")) {
        // mkpath makes a folder with the name of the data file, which SQLite cannot open as a
        // database.
        QVERIFY(QDir().mkpath(appData + "/local_backend.sqlite3"));
    }
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_DATA_HOME", share);
    host.setProcessEnvironment(env);
    host.start(dir.filePath("kelvra"), {});
    QVERIFY(host.waitForFinished(30000));
    QCOMPARE(host.exitCode(), 1);
    const QList<QByteArray> lines = host.readAllStandardError().trimmed().split('\n');
    QVERIFY2(lines.last().startsWith(QByteArray("kelvra: ").append(reason.toUtf8())), lines.last().constData());
    QCOMPARE(std::count_if(lines.begin(), lines.end(), [](const QByteArray &l) { return l.startsWith("kelvra:"); }), 1);
    if (damage == QLatin1String("none")) {
        // The backend's data is a real SQLite file in the user's application data folder.
        QFile data(appData + "/local_backend.sqlite3");
        QVERIFY(data.open(QIODevice::ReadOnly));
        // The header of an SQLite file is 16 bytes with a closing zero. The length is given
        // because the literal alone would be measured up to that zero and come out as 15.
        QCOMPARE(data.read(16), QByteArray("SQLite format 3\0", 16));
    }
}

namespace {
// A seeded data file as a student's start leaves it, made once for the damage cases.
QByteArray seededDataFile()
{
    // Built by the first caller and kept for the process, so the rows that follow do not pay for
    // seeding again.
    static const QByteArray bytes = [] {
        QTemporaryDir dir;
        kelvra::backend::LocalBackendOptions options;
        options.dataFile = dir.filePath("local_backend.sqlite3");
        // The least hashing work for the passwords, as only the bytes of the file matter here.
        options.passwordIterations = 1;
        {
            // The inner block ends the backend, and with it its hold on the file, before the bytes
            // are read.
            kelvra::backend::LocalBackend backend(options);
            // QVERIFY returns without a value and cannot stand in a function that returns bytes,
            // so a failed seed stops the whole run.
            if (!backend.start())
                qFatal("seed: %s", qPrintable(backend.errorString()));
        }
        QFile file(options.dataFile);
        (void)file.open(QIODevice::ReadOnly);
        return file.readAll();
    }();
    return bytes;
}

// Writes the seeded file to path, damaged the way the row says.
void writeDamagedDataFile(const QString &path, const QString &damage)
{
    // A copy: the changes below detach it, so the shared seed stays whole for the next row.
    QByteArray bytes = seededDataFile();
    if (damage == QLatin1String("overwritten")) {
        // Nothing of the database is left, not even its header.
        bytes = QByteArray("Este arquivo foi sobrescrito por outro programa.\n").repeated(200);
    } else if (damage == QLatin1String("cut short")) {
        // The first third keeps the header, which then describes more pages than the file still
        // has.
        bytes.truncate(bytes.size() / 3);
    } else if (damage == QLatin1String("junk pages")) {
        // 40 pages of junk in the middle of the file: SQLite opens it, and only reading
        // those pages would find them.
        constexpr qsizetype kPage = 4096;
        // Starts at the middle page and fills 40: in a file of 200 pages these are 100 to 139. The
        // seed needs about 80 pages or more for the junk to stay inside it. The bytes are computed
        // from their position, so each run damages the file alike.
        const qsizetype first = (bytes.size() / kPage) / 2;
        for (qsizetype page = first; page < first + 40; ++page)
            for (qsizetype i = 0; i < kPage; ++i)
                bytes[page * kPage + i] = char((page * 131 + i * 7) & 0xFF);
    }
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}
} // namespace

void TestHost::aDamagedDataFileAsksWhatToDo_data()
{
    QTest::addColumn<QString>("damage");
    // What the student presses, in order, on each question the window asks.
    QTest::addColumn<QStringList>("presses");
    QTest::addColumn<bool>("starts");
    // Two presses because two questions come: "keep" sets the file aside, and "continue" answers
    // the message that tells where it went. Both are the primary button.
    QTest::newRow("overwritten, kept aside") << "overwritten" << QStringList{"keep", "continue"} << true;
    QTest::newRow("cut short, kept aside") << "cut short" << QStringList{"keep", "continue"} << true;
    QTest::newRow("junk pages, kept aside") << "junk pages" << QStringList{"keep", "continue"} << true;
    // Trying again without a change meets the same damage, so the first question returns with
    // another text and takes one more press.
    QTest::newRow("try again, then kept aside") << "junk pages" << QStringList{"again", "keep", "continue"} << true;
    QTest::newRow("window closed") << "overwritten" << QStringList{"close"} << false;
}

void TestHost::aDamagedDataFileAsksWhatToDo()
{
    QFETCH(QString, damage);
    QFETCH(QStringList, presses);
    QFETCH(bool, starts);
    // The name of the kept file carries this moment: 2026-03-09 14:05:07 becomes the ending
    // ".damaged-20260309-140507" looked for below.
    const kelvra::ScopedFixedClock clock(QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7), Qt::UTC));
    QTemporaryDir dir;
    const QString dataFile = dir.filePath("local_backend.sqlite3");
    writeDamagedDataFile(dataFile, damage);
    QFile original(dataFile);
    QVERIFY(original.open(QIODevice::ReadOnly));
    // Read before the start, as the reference for the kept copy, and closed again so that no
    // handle of the test is open while the file is moved.
    const QByteArray damagedBytes = original.readAll();
    original.close();

    kelvra::backend::LocalBackendOptions options;
    options.dataFile = dataFile;
    options.passwordIterations = 1;
    // Builds a fresh backend for each further attempt. The options are captured by value, so all
    // of them work on the same file.
    const LocalBackendMaker make = [options] { return std::make_unique<kelvra::backend::ThreadedLocalBackend>(options); };
    DamagedDataWindow window;
    QStringList shown;
    qsizetype next = 0;
    // Queued, so the press arrives from the event loop once the code that emitted asked() has gone
    // on, and not in the middle of its emit.
    connect(&window, &DamagedDataWindow::asked, &window, [&] {
        shown.append(window.text());
        // Past the end of the list value() gives an empty string, which presses the primary
        // button. An unexpected question thus does not hang the test; the count after the start
        // reports it.
        const QString press = presses.value(next++);
        if (press == QLatin1String("close"))
            window.close();
        else if (press == QLatin1String("again"))
            window.secondaryButton()->click();
        else
            window.primaryButton()->click();
    }, Qt::QueuedConnection);

    QString why;
    // Returns only when a backend runs or the window was closed; the presses above are made while
    // this call waits.
    auto backend = startLocalBackend(make(), make, &why, &window);
    // Fewer means a question did not come, more means one came that the row does not foresee.
    QCOMPARE(next, presses.size());
    // The question names the file and says nothing was deleted; a second try says the file
    // is still damaged.
    QVERIFY2(shown.first().contains(QStringLiteral("danificados")), qPrintable(shown.first()));
    QVERIFY(shown.first().contains(dataFile));
    QVERIFY(shown.first().contains(QStringLiteral("Nada foi apagado")));
    if (presses.first() == QLatin1String("again"))
        QVERIFY2(shown.at(1).contains(QStringLiteral("continua danificado")), qPrintable(shown.at(1)));
    const QString kept = dataFile + ".damaged-20260309-140507";
    if (!starts) {
        // Closing the window is a refusal: no backend, a reason for the caller, and no file under
        // the stamped name.
        QVERIFY(!backend);
        QVERIFY2(why.contains(QStringLiteral("left as it was")), qPrintable(why));
        QVERIFY(!QFile::exists(kept));
        return;
    }
    QVERIFY2(backend, qPrintable(why));
    // The damaged bytes are kept whole under the stamped name, and the window says where.
    QFile keptFile(kept);
    QVERIFY(keptFile.open(QIODevice::ReadOnly));
    QCOMPARE(keptFile.readAll(), damagedBytes);
    QVERIFY2(shown.last().contains(kept), qPrintable(shown.last()));
    // The new file is a working backend.
    QVERIFY(backend->baseUrl().isValid());
    // The window that asked has to be gone by the time the backend is handed over.
    QVERIFY(!window.isVisible());
}

// The program itself: a damaged file no longer ends it before any window.
void TestHost::aDamagedDataFileOpensAWindowInsteadOfExiting()
{
    QTemporaryDir dir;
    QVERIFY(QFile::copy(kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY), dir.filePath("kelvra")));
    QFile::setPermissions(dir.filePath("kelvra"), QFile::ExeOwner | QFile::ReadOwner | QFile::WriteOwner);
    // Empty, so a start that went past the question would end at the missing library. The program
    // still running further down therefore means that it waits.
    QVERIFY(QDir(dir.path()).mkdir("data"));
    const QString appData = dir.filePath("share") + "/Kelvra/Kelvra";
    QVERIFY(QDir().mkpath(appData));
    writeDamagedDataFile(appData + "/local_backend.sqlite3", QStringLiteral("junk pages"));
    QProcess host;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("share"));
    host.setProcessEnvironment(env);
    // waitForReadyRead() watches the current read channel only, and the message comes on standard
    // error, not on standard output.
    host.setReadChannel(QProcess::StandardError);
    host.start(dir.filePath("kelvra"), {});
    QByteArray err;
    // The reason goes to standard error, and the program waits for the student's choice.
    while (!err.contains("is damaged") && host.waitForReadyRead(30000))
        err += host.readAllStandardError();
    // Takes what arrived between the last read and the end of the loop, so the failure text below
    // is complete.
    err += host.readAllStandardError();
    QVERIFY2(err.contains("kelvra: local backend: the database") && err.contains("is damaged"), err.constData());
    QCOMPARE(host.state(), QProcess::Running);
    // Ends the process at once, with no chance to tidy up, so the folder is seen as it was while
    // the question stood open.
    host.kill();
    QVERIFY(host.waitForFinished(10000));
    // Nothing was moved or deleted without the student's word.
    QVERIFY(QFile::exists(appData + "/local_backend.sqlite3"));
    QVERIFY(QDir(appData).entryList({"*.damaged-*"}).isEmpty());
}

void TestHost::onlyTheFileItselfCountsAsDamage_data()
{
    // Both the file and the message decide: the same reason gives another answer when the file
    // holds nothing.
    QTest::addColumn<QString>("file"); // "data": a file that holds bytes; "empty"; "none"
    QTest::addColumn<QString>("reason");
    QTest::addColumn<bool>("damage");
    QTest::newRow("not a database") << "data" << "cannot use the database x: exec: file is not a database" << true;
    QTest::newRow("damaged pages") << "data" << "the database x is damaged: Page 847 is never used" << true;
    // A lock, a full disk or a read-only folder lies outside the file. Offering to set it aside
    // would take good data from the student for a trouble that may pass.
    QTest::newRow("held by another process") << "data" << "schema migration failed: database is locked" << false;
    QTest::newRow("full disk") << "data" << "schema migration failed: database or disk is full" << false;
    QTest::newRow("read-only folder") << "data" << "schema migration failed: attempt to write a readonly database" << false;
    QTest::newRow("port taken") << "data" << "cannot listen on 127.0.0.1:5: address in use" << false;
    // The message is that of the first row, but an empty file has nothing worth keeping.
    QTest::newRow("empty file") << "empty" << "cannot use the database x: exec: file is not a database" << false;
    QTest::newRow("no file") << "none" << "cannot open the database x: unable to open" << false;
}

// Only a file that held data and failed on itself is offered to be kept aside.
void TestHost::onlyTheFileItselfCountsAsDamage()
{
    QFETCH(QString, file);
    QFETCH(QString, reason);
    QFETCH(bool, damage);
    QTemporaryDir dir;
    const QString path = dir.filePath("local_backend.sqlite3");
    if (file != QLatin1String("none")) {
        // Opening for writing already creates the file, so "empty" needs no more than this and
        // "none" skips the block.
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        if (file == QLatin1String("data"))
            f.write("junk");
    }
    QCOMPARE(kelvra::backend::isDataFileDamage(path, reason), damage);
}

void TestHost::aLaterStartHandsItsLinksOver()
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("kelvra-test"));
    // A socket file left behind by a crashed run does not keep the first start out.
    {
        QFile stale(name);
        QVERIFY(stale.open(QIODevice::WriteOnly));
    }
    kelvra::host::SingleInstance first(name);
    // True means that this start is the first and goes on; the later ones get false and are
    // expected to end.
    QVERIFY(first.claim({}));
    QSignalSpy received(&first, &kelvra::host::SingleInstance::linksReceived);
    const QStringList links{QStringLiteral("com.kelvra.prod://login-callback?code=abc&type=recovery"),
                            QStringLiteral("com.kelvra.prod://login-callback?code=d%20e")};
    kelvra::host::SingleInstance second(name);
    QVERIFY(!second.claim(links));
    // The links travel through the socket and are received in the event loop, so the count is
    // polled.
    QTRY_COMPARE(received.size(), 1);
    // The links arrive unchanged and in order, with "%20" still encoded.
    QCOMPARE(received.first().first().toStringList(), links);
    // A start without links only asks for the window.
    kelvra::host::SingleInstance third(name);
    QVERIFY(!third.claim({}));
    QTRY_COMPARE(received.size(), 2);
    QVERIFY(received.last().first().toStringList().isEmpty());
    // Only links of the application's own scheme are picked out; the option and the ordinary web
    // address are left behind.
    QCOMPARE(kelvra::host::appLinksIn({QStringLiteral("--x"), links.first(), QStringLiteral("https://kelvra.com.br")}),
             QStringList{links.first()});
}

void TestHost::theSocketIsTheUsersAloneWhereverItLies_data()
{
    QTest::addColumn<bool>("folderShared");
    QTest::newRow("private folder (the runtime folder)") << false;
    QTest::newRow("folder others can enter") << true;
}

void TestHost::theSocketIsTheUsersAloneWhereverItLies()
{
    QFETCH(bool, folderShared);
    QTemporaryDir dir;
    const auto user = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup | QFileDevice::ReadOther
                        | QFileDevice::WriteOther | QFileDevice::ExeOther;
    // The shared folder lets group and others read and enter it (0755), the private one leaves
    // them nothing (0700).
    QVERIFY(QFile::setPermissions(dir.path(), folderShared ? user | QFileDevice::ReadGroup | QFileDevice::ExeGroup
                                                                     | QFileDevice::ReadOther | QFileDevice::ExeOther
                                                           : user));
    const QString name = dir.filePath(QStringLiteral("kelvra-test"));
    kelvra::host::SingleInstance first(name);
    QVERIFY(first.claim({}));
    // Either the folder or the socket keeps everyone but the user out.
    const QFileInfo socket(name);
    QVERIFY(socket.exists());
    // One closed door is enough. In the private folder the socket's own permissions do not matter,
    // since nobody else gets to it; in the shared one the socket itself must deny group and
    // others.
    QVERIFY(!(QFileInfo(dir.path()).permissions() & others) || !(socket.permissions() & others));
    QSignalSpy received(&first, &kelvra::host::SingleInstance::linksReceived);
    kelvra::host::SingleInstance second(name);
    // The restriction must not shut out the same user: a second start still gets its link through.
    QVERIFY(!second.claim({QStringLiteral("com.kelvra.prod://login-callback?code=x")}));
    QTRY_COMPARE(received.size(), 1);
}

void TestHost::aSecondProgramHandsOverAndEnds()
{
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    // Both programs get this one folder, and that is how the second finds the socket of the first.
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("share"));
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY), {});
    QVERIFY(first.waitForStarted());
    // Up once its socket exists.
    QTRY_VERIFY_WITH_TIMEOUT(QDir(dir.path()).entryList({QStringLiteral("kelvra-*")}, QDir::System | QDir::Files).size() == 1, 30000);
    QProcess second;
    second.setProcessEnvironment(env);
    // The code is unknown to the backend on purpose: the refusal in the first program's log then
    // proves that the link was handed over and followed.
    second.start(kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY), {QStringLiteral("com.kelvra.prod://login-callback?code=nao-existe")});
    QVERIFY(second.waitForFinished(15000));
    QCOMPARE(second.exitStatus(), QProcess::NormalExit);
    QCOMPARE(second.exitCode(), 0);
    QCOMPARE(first.state(), QProcess::Running);
    // The running one followed the link: the backend refused the unknown code.
    QByteArray log;
    // Each read empties the pipe, so the pieces are gathered in log; the message may arrive split
    // over several reads.
    QTRY_VERIFY_WITH_TIMEOUT((log += first.readAllStandardError()).contains("a login link was refused"), 30000);
    first.terminate();
    if (!first.waitForFinished(10000))
        first.kill();
}

void TestHost::choosesTheBackendAtRunTime_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QStringList>("environment"); // name=value pairs
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("error"); // the start of the refusal, or empty
    const QString url = QStringLiteral("http://127.0.0.1:5400");
    QTest::newRow("nothing: the build's backend") << QStringList{} << QStringList{} << QString() << QString() << QString();
    // The slash at the end of the address is taken off, so url + "/" comes out as url.
    QTest::newRow("options, spaced") << QStringList{"--backend-url", url + "/", "--backend-key", "chave"} << QStringList{} << url
                                     << "chave" << QString();
    QTest::newRow("options with =, links kept around") << QStringList{"com.kelvra.prod://x", "--backend-url=" + url, "--backend-key=chave"}
                                                       << QStringList{} << url << "chave" << QString();
    QTest::newRow("environment") << QStringList{} << QStringList{"KELVRA_BACKEND_URL=" + url, "KELVRA_BACKEND_KEY=chave"} << url
                                 << "chave" << QString();
    // When both sources are complete, address and key are both taken from the options, so they
    // belong together.
    QTest::newRow("options over the environment")
        << QStringList{"--backend-url", "https://projeto.exemplo.com", "--backend-key", "outra"}
        << QStringList{"KELVRA_BACKEND_URL=" + url, "KELVRA_BACKEND_KEY=chave"} << "https://projeto.exemplo.com" << "outra" << QString();
    QTest::newRow("address without key") << QStringList{"--backend-url", url} << QStringList{} << QString() << QString()
                                         << "a backend address needs its publishable key";
    QTest::newRow("key without address") << QStringList{} << QStringList{"KELVRA_BACKEND_KEY=chave"} << QString() << QString()
                                         << "a backend key needs its address";
    QTest::newRow("not a web address") << QStringList{"--backend-url", "ftp://127.0.0.1/", "--backend-key", "k"} << QStringList{}
                                       << QString() << QString() << "the backend address must be";
    // The last argument has no value after it, so it counts as no address, and the error is that
    // of a key standing alone.
    QTest::newRow("option without its value") << QStringList{"--backend-key", "k", "--backend-url"} << QStringList{} << QString()
                                              << QString() << "a backend key needs its address";
    QTest::newRow("profile without a folder") << QStringList{"--profile="} << QStringList{} << QString() << QString()
                                              << "--profile needs a folder";
}

void TestHost::choosesTheBackendAtRunTime()
{
    QFETCH(QStringList, arguments);
    QFETCH(QStringList, environment);
    QFETCH(QString, url);
    QFETCH(QString, key);
    QFETCH(QString, error);
    // The environment is passed in as a function, so the rows need not touch the variables of the
    // test process. Splitting from the first "=" onward keeps later ones in the value.
    const BackendChoice choice = chooseBackend(arguments, [&](const char *name) {
        for (const QString &pair : environment) {
            if (pair.section(QLatin1Char('='), 0, 0) == QLatin1String(name))
                return pair.section(QLatin1Char('='), 1);
        }
        return QString();
    });
    // Every text starts with an empty one, so startsWith() alone would accept any error where none
    // is expected; the second half rules that out.
    QVERIFY2(choice.error.startsWith(error) && error.isEmpty() == choice.error.isEmpty(), qPrintable(choice.error));
    QCOMPARE(choice.url, url);
    QCOMPARE(choice.key, key);
    // A refused choice carries no address, so it must not count as a chosen backend.
    QCOMPARE(choice.choosesBackend(), !url.isEmpty());
}

// Two programs with profiles of their own run side by side against one backend started
// apart, and neither starts an embedded one.
void TestHost::twoProfilesShareOneBackend()
{
    kelvra::backend::LocalBackendOptions options;
    options.passwordIterations = 2;
    kelvra::backend::LocalBackend backend(options);
    QVERIFY2(backend.start(), qPrintable(backend.errorString()));
    int statusReads = 0;
    // Both programs read this path while they start, which lets the test see from the server's
    // side that they have reached it.
    connect(&backend, &kelvra::backend::LocalBackend::requestServed, this, [&](const QByteArray &, const QString &path, const QByteArray &, int) {
        if (path == QLatin1String("/edge/status"))
            ++statusReads;
    });
    QTemporaryDir dir;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.insert("XDG_RUNTIME_DIR", dir.path());
    env.insert("XDG_DATA_HOME", dir.filePath("share"));
    // The first program must get its backend from the options alone, even if the shell running the
    // tests has these variables set.
    env.remove("KELVRA_BACKEND_URL");
    env.remove("KELVRA_BACKEND_KEY");
    QProcess first;
    first.setProcessEnvironment(env);
    first.start(kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY),
                {"--profile", dir.filePath("um"), "--backend-url", backend.baseUrl().toString(), "--backend-key", backend.publishableKey()});
    // The first process has its own copy of the environment, so these values reach only the second
    // one. Between them the two programs cover the options, the variables and both spellings of
    // --profile.
    env.insert("KELVRA_BACKEND_URL", backend.baseUrl().toString());
    env.insert("KELVRA_BACKEND_KEY", backend.publishableKey());
    QProcess second;
    second.setProcessEnvironment(env);
    second.start(kelvra::test::buildPath(u"bin/" KELVRA_HOST_BINARY), {"--profile=" + dir.filePath("dois")});
    QVERIFY(first.waitForStarted() && second.waitForStarted());
    // Each holds its own single-instance socket and reads the status from the one backend.
    // Two whole programs start here, beside a full parallel test run: the limit is generous.
    QTRY_VERIFY_WITH_TIMEOUT(statusReads >= 2, 90000);
    // The runtime folder is the same for both, so two sockets mean that the name depends on the
    // profile; with one name the second program would have handed over and ended.
    QCOMPARE(QDir(dir.path()).entryList({QStringLiteral("kelvra-*")}, QDir::System | QDir::Files).size(), 2);
    QCOMPARE(first.state(), QProcess::Running);
    QCOMPARE(second.state(), QProcess::Running);
    for (const char *profile : {"um", "dois"}) {
        QVERIFY(QDir(dir.filePath(profile) + "/data/Kelvra/Kelvra").exists());
        // The profile folder exists but holds no database, which shows that no embedded backend
        // was started there.
        QVERIFY(!QFile::exists(dir.filePath(profile) + "/data/Kelvra/Kelvra/local_backend.sqlite3"));
    }
    // With a profile given, nothing may be written to the default data folder.
    QVERIFY(!QDir(dir.filePath("share") + "/Kelvra").exists());
    // The programs are ended before the backend, which is a local of this slot and goes when it
    // returns.
    for (QProcess *p : {&first, &second}) {
        p->terminate();
        if (!p->waitForFinished(10000))
            p->kill();
    }
}

// Supplies main() with an application object, which the windows, screens and fonts used above need
// before the first slot runs.
QTEST_MAIN(TestHost)
#include "tst_host.moc"
