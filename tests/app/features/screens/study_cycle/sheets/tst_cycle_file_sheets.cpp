// The export and import sheets of cycle files over the cycle engine on loopback, with a
// Downloads folder of the test's own, a recording share and a scripted open-file dialog:
// file names (never over an earlier file), the windows switch carrying only the student's
// own windows, a double press, a failing save, the sheet dismissed while saving; the
// import's preview texts, the routine flag sent, a refusal kept in the preview, a
// cancelled dialog and the backend stopped.

#include "core/widgets/planning/planning_main_button.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "features/screens/study_cycle/widgets/library/export_group_sheet.h"
#include "features/screens/study_cycle/widgets/library/import_group_sheet.h"
#include "platform/system/downloads_saver.h"
#include "platform/system/open_file_dialog.h"
#include "platform/system/share_sheet.h"
#include "platform/ui/text_block_view.h"
#include "sheet_harness.h"
#include "support/multi_test.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

using namespace kelvra;
using namespace kelvra::test;

namespace {

// Saves into a folder of the test's own; it can fail, or hold each save until released.
class TestSaver : public system::FolderFileSaver {
public:
    explicit TestSaver(QString folder) : FolderFileSaver(std::move(folder)) {}

    // Counts the call, then fails or waits, then hands the write to FolderFileSaver. The failure
    // comes before the hold, so a saver with both flags set throws at once and sets no gate.
    QCoro::Task<QString> save(QString name, QString extension, QString mimeType, QByteArray bytes) override
    {
        // Counted before anything can go wrong, so saves is the number of calls begun, not of
        // files written. The double press case depends on this: a second call would show here even
        // while the first is still held.
        ++saves;
        if (fails)
            throw system::FileSaveError("disk full");
        if (hold) {
            // The gate lives in this coroutine's frame and serves as a one-shot event. A new
            // QObject has an empty name, so giving it a name does emit objectNameChanged, which
            // ends the wait.
            QObject gate;
            released = &gate;
            (void)co_await waitForSignal(&gate, &QObject::objectNameChanged);
            // Cleared before the gate goes out of scope, so a later release() finds null and not a
            // dead object.
            released = nullptr;
        }
        co_return co_await FolderFileSaver::save(std::move(name), std::move(extension), std::move(mimeType), std::move(bytes));
    }
    void release()
    {
        // Does nothing when no save is held. A test therefore waits for released to be set before
        // it calls this; a release that comes too early is lost and the save would then hang.
        if (released)
            released->setObjectName(QStringLiteral("go"));
    }

    int saves = 0;
    bool fails = false;
    bool hold = false;
    // Not owned: it points into the frame of the suspended save. Tests also read it as the sign
    // that a save has begun and is being held.
    QObject *released = nullptr;
};

// Polls for up to five seconds, since the sheets are opened by coroutines and may turn up later.
// The outcome of the wait is dropped; callers check the pointer, which is null when no such sheet
// was found.
QWidget *sheetNamed(QWidget *host, const char *name)
{
    QWidget *sheet = nullptr;
    (void)waitUntil([&] {
        // Searches from the top-level window, so a sheet that is not a descendant of host is found
        // too.
        sheet = host->window()->findChild<QWidget *>(QLatin1String(name));
        return sheet && sheet->isVisible();
    }, 5000);
    return sheet;
}

// Finds a named piece of a sheet. It takes a null sheet and gives null for a missing piece or one
// that is not a T, so tests use it to prove both presence and absence.
template<typename T = QWidget>
T *part(QWidget *sheet, const char *name)
{
    return sheet ? sheet->findChild<T *>(QLatin1String(name)) : nullptr;
}

// Reads the text from the widget itself if it is a text view, else from the first text view inside
// it, else from its accessible name. Null gives an empty string, which lets a table row write
// QString() for a piece that must not be there.
QString textOf(QWidget *w)
{
    if (!w)
        return {};
    if (auto *view = qobject_cast<ui::TextBlockView *>(w))
        return view->text();
    // Returns in the first pass: the loop is a short way to take the first view if there is one
    // and to fall through if there is none.
    for (auto *view : w->findChildren<ui::TextBlockView *>())
        return view->text();
    return w->accessibleName();
}

// The filter leaves out picked.json, which writePicked puts in the same folder, so the count is of
// exported files.
QStringList filesIn(const QString &folder) { return QDir(folder).entryList({QStringLiteral("*.kvx")}, QDir::Files, QDir::Name); }

// Wraps a group in the envelope of a cycle file. importRoutineFlag later looks for the scale of 10
// in the request, to show that the envelope travels with the group.
QByteArray kvx(const Json &group, const Json &extra = Json::object())
{
    Json doc{{"format", "kvx"}, {"version", 3}, {"scale", 10}, {"group", group}};
    // Applied last, so a key in extra replaces the default of the same name; a new key such as
    // "routine" is added beside "group".
    for (auto it = extra.begin(); it != extra.end(); ++it)
        doc[it.key()] = it.value();
    return QByteArray::fromStdString(doc.dump(2));
}

} // namespace

// Qt Test runs init and cleanup around each data row, so every row has a world started afresh, an
// empty folder and a new saver. The share and picker doubles live as long as the class, which is
// why cleanup resets them by hand.
class TestCycleFileSheets : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QVERIFY2(m_world.start(), qPrintable(m_world.cycle().session().error()));
        m_folder = std::make_unique<QTemporaryDir>();
        // Made anew for each row, so its count starts at zero and its flags are off. It writes
        // into the temporary folder created just above, which has to exist first.
        m_saver = std::make_unique<TestSaver>(m_folder->path());
        m_saverSeam = std::make_unique<system::ScopedSeam<system::DownloadsSaver>>(*m_saver);
        m_shareSeam = std::make_unique<system::ScopedSeam<system::ShareSheet>>(m_share);
        m_pickerSeam = std::make_unique<system::ScopedSeam<system::OpenFileDialog>>(m_picker);
    }
    void cleanup()
    {
        // The seams go first, in the reverse order of init, so the doubles are out of use before
        // the world is stopped and their records are cleared.
        m_pickerSeam.reset();
        m_shareSeam.reset();
        m_saverSeam.reset();
        m_world.stop();
        m_share.calls.clear();
        // Clears both the answer and the count of dialogs asked for. importPickerStates needs
        // this: it takes an unset answer as a cancelled dialog and expects the count to be 1 after
        // its first press.
        m_picker = {};
    }

    void exportNames_data();
    void exportNames();
    void exportWindowsAreOwn();
    void exportFailures_data();
    void exportFailures();
    void importPreview_data();
    void importPreview();
    void importRoutineFlag_data();
    void importRoutineFlag();
    void importRefusalStays();
    void importPickerStates();

private:
    // Returns a copy, so a test can change the label without touching the controller's list. The
    // list must not be empty.
    StudyCycleGroup firstGroup() { return m_world.controller().groups().first(); }
    // Leaves the sheet's coroutine running and returns once the sheet is up. The sheet's own
    // result is dropped here, so the export tests judge by toasts, files and share calls.
    QWidget *openExport(int width, StudyCycleGroup group)
    {
        QWidget *host = m_world.window(width);
        fireAndForget(ExportGroupSheet::show(host, &m_world.controller(), std::move(group)), "export sheet");
        return sheetNamed(host, "ExportGroupSheet");
    }
    // Uses one path for every call, and WriteOnly truncates, so a second call replaces the first
    // file. The QFile closes as the function returns, which puts the bytes on disk before the path
    // is used.
    QString writePicked(const QByteArray &bytes)
    {
        const QString path = m_folder->filePath(QStringLiteral("picked.json"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return path;
    }

    SheetWorld m_world;
    std::unique_ptr<QTemporaryDir> m_folder;
    std::unique_ptr<TestSaver> m_saver;
    system::RecordingShareSheet m_share;
    system::RecordingOpenFileDialog m_picker;
    // Declared after the doubles they refer to. Members are destroyed in reverse order, so the
    // seams are gone before the saver, the share sheet and the picker.
    std::unique_ptr<system::ScopedSeam<system::DownloadsSaver>> m_saverSeam;
    std::unique_ptr<system::ScopedSeam<system::ShareSheet>> m_shareSeam;
    std::unique_ptr<system::ScopedSeam<system::OpenFileDialog>> m_pickerSeam;
};

void TestCycleFileSheets::exportNames_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("label");
    QTest::addColumn<bool>("taken");
    QTest::addColumn<QString>("file");
    // The letters í and â and the colon are dropped, not replaced, and each space becomes an
    // underscore: "Física: Mecânica 2" gives "Fsica_Mecnica_2".
    QTest::newRow("accents dropped, sheet") << 390 << QStringLiteral("Física: Mecânica 2") << false << QStringLiteral("Fsica_Mecnica_2.kvx");
    // Nothing of this label survives the dropping, so the fallback name is expected.
    QTest::newRow("emoji only, dialog") << 1440 << QStringLiteral("🚀🔥") << false << QStringLiteral("ciclo_kelvra.kvx");
    // "con" has only plain letters but is a reserved device name on Windows, so it gets the
    // fallback name as well.
    QTest::newRow("device name") << 1024 << QStringLiteral("con") << false << QStringLiteral("ciclo_kelvra.kvx");
    // The test puts an ENEM.kvx in the folder beforehand, so the new file has to take the next
    // free name.
    QTest::newRow("name taken") << 1440 << QStringLiteral("ENEM") << true << QStringLiteral("ENEM (1).kvx");
}

void TestCycleFileSheets::exportNames()
{
    QFETCH(int, width);
    QFETCH(QString, label);
    QFETCH(bool, taken);
    QFETCH(QString, file);
    // The marker text is read again at the end: a new file under another name is not enough, the
    // earlier one must also keep its bytes.
    if (taken) {
        QFile earlier(m_folder->filePath(QStringLiteral("ENEM.kvx")));
        QVERIFY(earlier.open(QIODevice::WriteOnly));
        earlier.write("antigo");
    }
    StudyCycleGroup group = firstGroup();
    // Changed on the copy alone, so the file name and the share text can only come out right if
    // the sheet uses the group it was handed and not the one in the controller.
    group.label = label;
    QWidget *sheet = openExport(width, group);
    QVERIFY(sheet);
    snapshotWindow(m_world.host(), QStringLiteral("export-sheet"));
    pressWidget(part(sheet, "ExportButton"));
    QVERIFY(m_world.waitForToast());
    QCOMPARE(m_world.toasts().first(), QStringLiteral("ok: Ciclo exportado: ") + file);
    // Waits until the sheet is no longer found in the window at all; a hidden sheet would still be
    // found and would not pass.
    QVERIFY(waitUntil([&] { return !m_world.host()->window()->findChild<QWidget *>(QStringLiteral("ExportGroupSheet")); }));
    QVERIFY(filesIn(m_folder->path()).contains(file));
    if (taken) {
        QFile earlier(m_folder->filePath(QStringLiteral("ENEM.kvx")));
        QVERIFY(earlier.open(QIODevice::ReadOnly));
        QCOMPARE(earlier.readAll(), QByteArray("antigo"));
    }
    // Waited for separately, because the share may come after the toast.
    QVERIFY(waitUntil([&] { return m_share.calls.size() == 1; }));
    QCOMPARE(m_share.calls.first().text, QStringLiteral("Meu ciclo de estudos \"") + label + QStringLiteral("\" no Kelvra"));
    // The shared name comes from the label alone. In the taken row it is therefore the plain base
    // name, while the file on disk carries " (1)".
    QCOMPARE(m_share.calls.first().files.first().name, ExportGroupSheet::baseName(label) + QStringLiteral(".kvx"));
    // The file reads back as the group's structure only.
    QFile written(m_folder->filePath(file));
    QVERIFY(written.open(QIODevice::ReadOnly));
    // Reads the bytes back through the service's own import parser, so the check is on what an
    // import would see and not on the layout of the JSON.
    const StudyCycleExportFile read = StudyCycleExportService::instance().parseImportFile(written.readAll());
    QCOMPARE(read.group.subjects.size(), group.subjects().size());
    // Both are optional parts of the file, and the windows switch was not pressed, so neither may
    // be there.
    QVERIFY(!read.windows && !read.preferences);
}

// The windows switch carries the student's own windows, never another student's.
void TestCycleFileSheets::exportWindowsAreOwn()
{
    // Another student with the fixture's evening windows; this one keeps a single morning.
    QCOMPARE(m_world.cycle().control(QStringLiteral("study_cycle_fixture"),
                                     Json{{"user_id", "00000000-0000-4000-8000-0000000000aa"}, {"preset", "small"}}),
             200);
    // The numbers are minutes of the day: 420 is 07:00 and 480 is 08:00.
    const QList<StudyWindow> own{StudyWindow{3, 420, 480, QStringLiteral("Manhã")}};
    // Shared between the test and the coroutine, so a save that ends after a failed check has
    // returned from the test still has a place to write. The optional tells "not finished" from
    // "finished with false".
    auto saved = std::make_shared<std::optional<bool>>();
    // The lambda captures nothing and takes all it needs as parameters. Parameters are copied into
    // the coroutine's frame, while captures would die with the temporary lambda at the end of this
    // statement, before the save is done.
    fireAndForget([](StudyCycleController *c, QList<StudyWindow> w, std::shared_ptr<std::optional<bool>> out) -> QCoro::Task<> {
        out->emplace(co_await c->saveWindows(false, std::move(w)));
    }(&m_world.controller(), own, saved), "save windows");
    QVERIFY(waitUntil([&] { return saved->has_value(); }));
    QVERIFY(**saved);
    QWidget *sheet = openExport(1440, firstGroup());
    QVERIFY(sheet);
    // The switch has to be pressed before the export; exportNames shows that without it the file
    // has no windows.
    pressWidget(part(sheet, "ExportWindowsTile"));
    pressWidget(part(sheet, "ExportButton"));
    QVERIFY(m_world.waitForToast());
    QFile written(m_folder->filePath(filesIn(m_folder->path()).first()));
    QVERIFY(written.open(QIODevice::ReadOnly));
    const StudyCycleExportFile read = StudyCycleExportService::instance().parseImportFile(written.readAll());
    QVERIFY(read.windows);
    // Compares the whole list, so one window too many from the other student fails the test just
    // as a missing own window does.
    QCOMPARE(*read.windows, own);
    QVERIFY(!read.preferences);
}

void TestCycleFileSheets::exportFailures_data()
{
    QTest::addColumn<QString>("mode");
    QTest::newRow("double press") << QStringLiteral("double");
    QTest::newRow("failing save") << QStringLiteral("fail");
    QTest::newRow("dismissed while saving") << QStringLiteral("dismiss");
}

void TestCycleFileSheets::exportFailures()
{
    QFETCH(QString, mode);
    // Both flags are set before the button is pressed. "fail" throws straight away; "double" and
    // "dismiss" hold the save so that something can happen while it is under way.
    m_saver->fails = mode == QLatin1String("fail");
    m_saver->hold = mode != QLatin1String("fail");
    QWidget *sheet = openExport(1440, firstGroup());
    QVERIFY(sheet);
    auto *button = part<PlanningMainButton>(sheet, "ExportButton");
    pressWidget(button);
    if (mode == QLatin1String("double")) {
        // Waits until the first save is really held, so the second press falls in the middle of
        // it.
        QVERIFY(waitUntil([&] { return m_saver->released != nullptr; }));
        QVERIFY(button->isBusy());
        pressWidget(button);
        m_saver->release();
        QVERIFY(m_world.waitForToast());
        QCOMPARE(m_saver->saves, 1);
        QCOMPARE(filesIn(m_folder->path()).size(), 1);
    } else if (mode == QLatin1String("fail")) {
        QVERIFY(m_world.waitForToast());
        // The text after the colon is the message of the FileSaveError thrown by TestSaver.
        QCOMPARE(m_world.toasts().first(), QStringLiteral("erro: Não foi possível exportar: disk full"));
        QVERIFY(sheet->isVisible());
        // Waited for, since the toast may show before the button is ready again. With the sheet
        // still open and the switch enabled, the student can try once more.
        QVERIFY(waitUntil([&] { return !button->isBusy(); }));
        QVERIFY(part(sheet, "ExportWindowsTile")->isEnabled());
        QVERIFY(m_share.calls.isEmpty());
    } else {
        QVERIFY(waitUntil([&] { return m_saver->released != nullptr; }));
        closePlanningSheet(sheet); // as a tap on the barrier does
        // The sheet must be gone before the save is released, so that the rest of the export runs
        // without it.
        QVERIFY(waitUntil([&] { return !m_world.host()->window()->findChild<QWidget *>(QStringLiteral("ExportGroupSheet")); }));
        m_saver->release();
        // Dismissing the sheet does not cancel the save: the file still arrives.
        QVERIFY(waitUntil([&] { return filesIn(m_folder->path()).size() == 1; }));
        // Gives a late toast or share call a chance to turn up before the checks that there are
        // none.
        QCoreApplication::processEvents();
        QVERIFY(m_world.toasts().isEmpty());
        QVERIFY(m_share.calls.isEmpty());
    }
}

void TestCycleFileSheets::importPreview_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("summary");
    QTest::addColumn<bool>("sameName");
    QTest::addColumn<QString>("repairs");
    QTest::addColumn<QString>("more");
    QTest::addColumn<bool>("routine");

    Json twenty = Json::array();
    for (int i = 0; i < 20; ++i)
        twenty.push_back(Json{{"name", QStringLiteral("Tópico %1").arg(i + 1)}});
    // A copy cut down to the first 12 entries. Together with the full list that makes the 20 + 12
    // = 32 topics of the expected summary.
    Json twelve = twenty;
    twelve.erase(twelve.begin() + 12, twelve.end());
    // Two things need repair: "azul" is not a hex colour, and a comment line stands before the
    // JSON. The phrase about the text names comment and comma together, though this file has just
    // the comment.
    QTest::newRow("chips, repairs, sheet") << 390
        << (QByteArray("// do chat\n") + kvx(Json{{"label", "Revisão"}, {"colorHex", "azul"}, {"mode", "lista"},
                                                  {"subjects", Json::array({Json{{"name", "Física"}, {"topics", twenty}},
                                                                            Json{{"name", "Química"}, {"topics", twelve}}})}}))
        << QStringLiteral("Lista · 2 matérias · 32 conteúdos") << false
        << QStringLiteral("Ajustamos a cor do grupo, o texto do arquivo (comentário e vírgula sobrando) para caber no app.")
        << QStringLiteral("+8") << false;
    // The group lists no commitments, so the one fixed commitment in the summary is the exam
    // event, and that event alone is enough for the routine row to appear. The archived topic
    // counts twice: among the contents and as one outside the cycle.
    QTest::newRow("only an exam event, dialog") << 1440
        << kvx(Json{{"label", "Simulados"}, {"targetDate", "2026-11-08"},
                    {"examEvent", Json{{"weekday", 6}, {"minutes", 300}}},
                    {"subjects", Json::array({Json{{"name", "Redação"}, {"examPhase", 2}, {"topics", Json::array({Json{{"name", "Tese"}, {"archived", true}}})}}})}})
        << QStringLiteral("Planejado · 1 matéria · 1 conteúdo · com data da prova · 1 compromisso fixo · com simulado · 1 da 2ª fase · 1 fora do ciclo")
        << false << QString() << QString() << true;
}

void TestCycleFileSheets::importPreview()
{
    QFETCH(int, width);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, summary);
    QFETCH(bool, sameName);
    QFETCH(QString, repairs);
    QFETCH(QString, more);
    QFETCH(bool, routine);
    m_picker.answer = writePicked(bytes);
    QWidget *host = m_world.window(width);
    // Keeps the running sheet in answer, so the end of the test can check that showing the preview
    // has not finished it.
    auto answer = startSheet(ImportGroupSheet::show(host, &m_world.controller()));
    QWidget *sheet = sheetNamed(host, "ImportGroupSheet");
    QVERIFY(sheet);
    snapshotWindow(host, QStringLiteral("import-picker"));
    // One button does both steps: this press picks the file, and once the preview is up the same
    // button reads "Importar".
    pressWidget(part(sheet, "ImportButton"));
    QVERIFY(waitUntil([&] { return part(sheet, "ImportSummary") != nullptr; }));
    // The card grows to the preview once the route has measured it again.
    QVERIFY(waitUntil([&] { return sheet->height() >= std::min(sheet->heightForWidth(sheet->width()), host->height()); }));
    snapshotWindow(host, QStringLiteral("import-preview"));
    QCOMPARE(textOf(part(sheet, "ImportSummary")), summary);
    QCOMPARE(part(sheet, "ImportSameName") != nullptr, sameName);
    // For a row with no repairs the expected text is empty, which textOf also gives for a missing
    // piece.
    QCOMPARE(textOf(part(sheet, "ImportRepairs")), repairs);
    QCOMPARE(textOf(part(sheet, "ImportMoreChips")), more);
    QCOMPARE(part(sheet, "ImportRoutine") != nullptr, routine);
    QCOMPARE(part<PlanningMainButton>(sheet, "ImportButton")->shownLabel(), QStringLiteral("Importar"));
    QVERIFY(!answer.done());
}

void TestCycleFileSheets::importRoutineFlag_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<bool>("check");
    QTest::addColumn<bool>("sent");
    // The blanks around the label are deliberate: the toast must show it trimmed. The subject has
    // no topics, hence the "0 conteúdos" there.
    const Json group{{"label", " fisica "}, {"subjects", Json::array({Json{{"name", "Mecânica"}}})}};
    // Checked and still not sent: an empty list of windows is no routine to apply.
    QTest::newRow("only an empty windows list") << kvx(group, Json{{"routine", Json{{"windows", Json::array()}}}}) << true << false;
    QTest::newRow("windows, checked") << kvx(group, Json{{"routine", Json{{"windows", Json::array({Json{{"weekday", 2}, {"start_minute", 600}, {"end_minute", 660}}})}}}})
                                      << true << true;
    QTest::newRow("windows, unchecked") << kvx(group, Json{{"routine", Json{{"windows", Json::array({Json{{"weekday", 2}}})}}}}) << false << false;
}

// The flag sent is the check box and the file's routine together; the group is created,
// the sheet answers its id and says so.
void TestCycleFileSheets::importRoutineFlag()
{
    QFETCH(QByteArray, bytes);
    QFETCH(bool, check);
    QFETCH(bool, sent);
    m_picker.answer = writePicked(bytes);
    QWidget *host = m_world.window(1440);
    auto answer = startSheet(ImportGroupSheet::show(host, &m_world.controller()));
    QWidget *sheet = sheetNamed(host, "ImportGroupSheet");
    QVERIFY(sheet);
    pressWidget(part(sheet, "ImportButton"));
    QVERIFY(waitUntil([&] { return part(sheet, "ImportSummary") != nullptr; }));
    // The routine row may be absent, as a file with nothing to apply need not offer it. The press
    // is then skipped, and the flag must still go out as false.
    if (check)
        if (QWidget *row = part(sheet, "ImportRoutine"))
            pressWidget(row);
    // Cleared after the preview, so the single request counted below belongs to the second press.
    m_world.clearLog();
    pressWidget(part(sheet, "ImportButton"));
    QVERIFY(waitUntil([&] { return answer.done(); }));
    const std::vector<Json> bodies = m_world.sent(QStringLiteral("import_study_group"));
    QCOMPARE(bodies.size(), size_t(1));
    // Compared as JSON, so the flag must be a real boolean; a null or a 0 would not pass for
    // false.
    QCOMPARE(bodies.front()["p_apply_routine"], Json(sent));
    QCOMPARE(bodies.front()["p_file"]["scale"], Json(10));
    // A finished sheet is not enough: its answer is itself optional and has to hold the new group.
    QVERIFY(answer.value->value().has_value());
    // The fixture's group and the imported one. Waited for, since the controller's list may be
    // refreshed after the sheet has answered.
    QVERIFY(waitUntil([&] { return m_world.controller().groups().size() == 2; }));
    QVERIFY(m_world.waitForToast());
    QCOMPARE(m_world.toasts().first(), QStringLiteral("ok: \"fisica\" importado: 1 matéria, 0 conteúdos."));
}

// A refusal of the engine stays in the preview, with the button ready again; the label
// of an archived group counts for the notice.
void TestCycleFileSheets::importRefusalStays()
{
    // Three subjects with five commitments each make 15, one over the limit of 14 named in the
    // refusal.
    Json subjects = Json::array();
    for (int i = 0; i < 3; ++i) {
        Json commitments = Json::array();
        for (int w = 0; w < 5; ++w)
            commitments.push_back(Json{{"weekday", w}, {"minutes", 60}});
        subjects.push_back(Json{{"name", QStringLiteral("S%1").arg(i)}, {"commitments", commitments}});
    }
    const QString existing = firstGroup().label;
    // Differs from the existing label in its capitals and leading blanks, and must still count as
    // the same name.
    m_picker.answer = writePicked(kvx(Json{{"label", QString(QStringLiteral("  ") + existing.toUpper())}, {"subjects", subjects}}));
    QWidget *host = m_world.window(1024);
    auto answer = startSheet(ImportGroupSheet::show(host, &m_world.controller()));
    QWidget *sheet = sheetNamed(host, "ImportGroupSheet");
    pressWidget(part(sheet, "ImportButton"));
    QVERIFY(waitUntil([&] { return part(sheet, "ImportSummary") != nullptr; }));
    // The notice only informs: the next press sends the import all the same, and the refusal that
    // follows is about the commitments.
    QVERIFY(part(sheet, "ImportSameName"));
    pressWidget(part(sheet, "ImportButton"));
    QVERIFY(waitUntil([&] { return part(sheet, "ImportError") != nullptr; }));
    snapshotWindow(host, QStringLiteral("import-error"));
    QCOMPARE(textOf(part(sheet, "ImportError")), QStringLiteral("Dá para ter no máximo 14 compromissos fixos."));
    QVERIFY(part(sheet, "ImportSummary"));
    QVERIFY(!part<PlanningMainButton>(sheet, "ImportButton")->isBusy());
    QVERIFY(!answer.done());
    // With the backend gone, the connection message.
    m_world.cycle().session().backend().stop();
    pressWidget(part(sheet, "ImportButton"));
    // Waits for the text and not for the piece, because the error of the earlier refusal is still
    // on the sheet.
    QVERIFY(waitUntil([&] { return textOf(part(sheet, "ImportError")) == QStringLiteral("Algo deu errado. Verifique sua conexão e tente de novo."); },
                      10000));
}

// Cancel leaves the picker as it was; a refused file shows the reader's message and the
// picker stays ready.
void TestCycleFileSheets::importPickerStates()
{
    QWidget *host = m_world.window(390);
    auto answer = startSheet(ImportGroupSheet::show(host, &m_world.controller()));
    QWidget *sheet = sheetNamed(host, "ImportGroupSheet");
    auto *button = part<PlanningMainButton>(sheet, "ImportButton");
    pressWidget(button);
    // The count is part of the condition because the button is also not busy before the press
    // takes effect.
    QVERIFY(waitUntil([&] { return m_picker.asked == 1 && !button->isBusy(); }));
    QVERIFY(!part(sheet, "ImportError"));
    // Valid JSON, but an array where an object is expected.
    m_picker.answer = writePicked("[1, 2]");
    pressWidget(button);
    QVERIFY(waitUntil([&] { return part(sheet, "ImportError") != nullptr; }));
    QCOMPARE(textOf(part(sheet, "ImportError")), QStringLiteral("Esse arquivo não é um .kvx válido."));
    QCOMPARE(button->shownLabel(), QStringLiteral("Selecionar arquivo .kvx"));
    // Damage past the syntax gets the reader's refusal too; only a file that cannot be
    // read at all gets the opening failure.
    m_picker.answer = writePicked(R"({"format": "kvx", "version": 1e999})");
    // 1e999 follows the JSON grammar but is far beyond the largest double, about 1.8e308, so it
    // gets the message about the number.
    pressWidget(button);
    QVERIFY(waitUntil([&] { return textOf(part(sheet, "ImportError")) == QStringLiteral("O arquivo tem um número que não dá para ler e não abre."); }));
    // The path of a folder exists but cannot be opened as a file, which brings up the opening
    // failure without touching any permissions.
    m_picker.answer = m_folder->path();
    pressWidget(button);
    QVERIFY(waitUntil([&] { return textOf(part(sheet, "ImportError")) == QStringLiteral("Não foi possível abrir esse arquivo."); }));
}

KELVRA_TEST_CLASS(TestCycleFileSheets)
#include "tst_cycle_file_sheets.moc"
