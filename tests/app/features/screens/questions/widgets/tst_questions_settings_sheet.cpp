// The display settings panel as the bank and the exam open it: a sheet below 700 px and a
// dialog from 700, with the sections of each form; every tap goes to its setter at once
// and is in the store when a new notifier reads it back; the exam's layout choice leaves
// the bank's alone; the tab lock; a theme change recolours the open panel while the theme
// miniatures keep their own palettes. With KELVRA_SNAPSHOT_DIR set, pictures of the three
// editors as sheets (390 × 844) and dialogs (1440 × 900) in both themes.

#include "bank_panel_support.h"
#include "features/screens/questions/models/olympiad_option.h"
#include "core/services/questions/questions_display_notifier.h"
#include "features/screens/questions/widgets/enem/enem_filter_sheet.h"
#include "features/screens/questions/widgets/enem/tag_selector.h"
#include "features/screens/questions/widgets/filter/filter_dialog.h"
#include "features/screens/questions/widgets/settings/mini_toggle.h"
#include "features/screens/questions/widgets/settings/questions_settings_sheet.h"
#include "features/screens/questions/widgets/settings/settings_content.h"
#include "features/screens/questions/widgets/settings/tab_toggle_tile.h"
#include "features/screens/questions/widgets/settings/theme_card.h"
#include "features/screens/questions/widgets/shared/bank_panel_content.h"
#include "features/screens/questions/widgets/shared/bank_panel_header.h"
#include "core/widgets/questions/shared/questions_theme_scope.h"
#include "platform/ui/dialog_route.h"
#include "platform/ui/motion.h"
#include "platform/ui/sheet_route.h"
#include "platform/ui/tooltip.h"
#include "question_views_support.h"
#include "support/coro_test.h"
#include "support/local_session.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

using namespace kelvra;

// The tap rows carry a whole settings struct in their "expected" column, so the type has to be
// known to the meta-type system that addColumn and QFETCH go through.
Q_DECLARE_METATYPE(QuestionsDisplaySettings)

namespace {

// Opens the panel from the host's column and returns its content once it is settled, or null when
// the window holds none. The callers check the pointer before anything else; forExam is handed on
// to choose the form.
SettingsContent *openSettings(test::BankHost &host, bool forExam)
{
    showQuestionsSettings(host.column, host.notifier.get(), forExam);
    // The opening animation is taken to its end and the waiting events are delivered, so that
    // positions, pixels and taps meet the panel at its final place and size.
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
    return host.scope->window()->findChild<SettingsContent *>();
}

// What a fresh visit reads from the store.
QuestionsDisplaySettings reloaded(test::BankHost &host)
{
    // A second notifier over the same store starts with nothing from the host's notifier in
    // memory, so a value it returns must have been written to the store.
    QuestionsDisplayNotifier again{QuestionsSettingsService(host.store.get())};
    again.load();
    return again.settings();
}

// The colour the window shows at a point given in w's own coordinates, made fully opaque so that
// it compares with 0xFF…… constants.
QRgb pixelAt(QWidget *window, QWidget *w, QPoint local)
{
    // The whole window is grabbed, since a widget grabbed alone would lack what its ancestors
    // paint behind it.
    const QImage shot = window->grab().toImage();
    // The image is in device pixels while mapTo answers in logical ones: at a ratio of 2 the point
    // (4, 60) is read at (8, 120).
    return shot.pixel(w->mapTo(window, local) * shot.devicePixelRatio()) | 0xFF000000;
}

} // namespace

class TestQuestionsSettingsSheet : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        test::loadQuestionFonts();
        // The switch is static and outlives this object, so cleanupTestCase sets it to false again
        // for whatever runs later in the process.
        ui::Motion::setReduced(true);
    }
    void cleanupTestCase() { ui::Motion::setReduced(false); }
    // Runs after every test function and data row, also after one that a failed check left early,
    // so no running animation reaches the next.
    void cleanup() { ui::AnimationDriver::instance().finishAll(); }
    void formsByWidth_data();
    void formsByWidth();
    void tapsGoToTheirSetters_data();
    void tapsGoToTheirSetters();
    void tabVisibilityLock();
    void themeChangeRecoloursThePanel();
    void pictures();
};

// The rows sit on both sides of the 700 px limit, for the bank and for the exam. The exam differs
// from the bank in two ways: it has no tabs section, and from 700 it has a layout section of its
// own.
void TestQuestionsSettingsSheet::formsByWidth_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("forExam");
    QTest::addColumn<QStringList>("sections");
    // The sections common to all four rows. Lists compare element by element, so the rows fix the
    // order on the panel as well as the titles.
    const QStringList head{"Estilo dos Cards", "Tema das Questões", "Tamanho da Fonte"};
    QTest::newRow("699, bank: sheet with the view mode") << 699 << false << head + QStringList{"Modo de Visualização", "Abas visíveis"};
    QTest::newRow("700, bank: dialog with the desktop layout") << 700 << false << head + QStringList{"Layout Desktop", "Abas visíveis"};
    QTest::newRow("700, exam: its own layout, no tabs") << 700 << true << head + QStringList{"Layout da prova"};
    QTest::newRow("699, exam: the view mode, no tabs") << 699 << true << head + QStringList{"Modo de Visualização"};
}

void TestQuestionsSettingsSheet::formsByWidth()
{
    QFETCH(int, width);
    QFETCH(bool, forExam);
    QFETCH(QStringList, sections);
    // The height of 900 enters the sheet's limit below.
    test::BankHost host(width, 900);
    SettingsContent *content = openSettings(host, forExam);
    QVERIFY(content);
    QCOMPARE(content->sectionTitles(), sections);
    ui::ModalRoute *route = ui::ModalRoute::of(content);
    // One comparison covers both forms: at 699 the cast has to give null, at 700 it must not.
    QCOMPARE(qobject_cast<ui::DialogRoute *>(route) != nullptr, width >= 700);
    // Addresses are compared: the panel has to use the page's own notifier, for a copy would take
    // the taps without the page noticing.
    QCOMPARE(&QuestionsThemeScope::of(content), host.notifier.get());
    // The dialog is held to 480 × 620. The sheet may reach up to a tenth of the window's height:
    // 900 × 0.10 is 90, less one pixel for rounding, so its top must be at 89 or lower.
    if (width >= 700)
        QVERIFY(content->width() <= 480 && content->height() <= 620);
    else
        QVERIFY(QRect(content->mapTo(host.scope->window(), QPoint(0, 0)), content->size()).top() >= int(900 * 0.10) - 1);
    // Closing changes nothing.
    const QuestionsDisplaySettings before = host.notifier->settings();
    QVERIFY(test::tapNamed(content, QStringLiteral("Fechar")));
    // The content may live on for some turns of the event loop after the tap, so its removal is
    // polled for.
    QTRY_VERIFY(!host.scope->window()->findChild<SettingsContent *>());
    QCOMPARE(host.notifier->settings(), before);
}

// Each row is one tap on a panel of a given width and form, with the complete settings expected
// after it.
void TestQuestionsSettingsSheet::tapsGoToTheirSetters_data()
{
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("forExam");
    QTest::addColumn<QString>("tap");
    QTest::addColumn<QuestionsDisplaySettings>("expected");
    // The defaults, which are also taken as the state a new host starts in. Every expected value
    // is this one with at most one field changed, so a setter that touched a second field would
    // fail its row.
    const QuestionsDisplaySettings d;
    const auto with = [&d](auto change) {
        QuestionsDisplaySettings s = d;
        change(s);
        return s;
    };
    QTest::newRow("UI Simples") << 390 << false << "UI Simples" << with([](QuestionsDisplaySettings &s) { s.cardStyle = QuestionsCardStyle::simple; });
    QTest::newRow("Claro") << 1440 << false << "Claro" << with([](QuestionsDisplaySettings &s) { s.themeMode = QuestionsThemeMode::light; });
    QTest::newRow("Grande") << 390 << false << "Grande" << with([](QuestionsDisplaySettings &s) { s.fontSize = QuestionsFontSize::large; });
    // The same label writes to different fields. "Lista" sets mobileViewMode at 390, for the exam
    // too, and desktopSingleColumn at 1440 for the bank.
    QTest::newRow("narrow Lista: the phone view mode") << 390 << false << "Lista" << with([](QuestionsDisplaySettings &s) { s.mobileViewMode = QuestionsViewMode::list; });
    QTest::newRow("wide Lista: the bank's single column") << 1440 << false << "Lista" << with([](QuestionsDisplaySettings &s) { s.desktopSingleColumn = true; });
    // desktopSingleColumn keeps its default in the expected value, so an exam choice that leaked
    // into the bank's layout would show here.
    QTest::newRow("exam Grade: the exam's column only") << 1440 << true << "Grade" << with([](QuestionsDisplaySettings &s) { s.examSingleColumn = false; });
    QTest::newRow("exam, narrow: the bank's view mode") << 390 << true << "Lista" << with([](QuestionsDisplaySettings &s) { s.mobileViewMode = QuestionsViewMode::list; });
    // Expects the plain defaults, which makes this the row where no change signal may come.
    QTest::newRow("the chosen option again changes nothing") << 390 << false << "Normal" << d;
    QTest::newRow("ENEM hidden by its tile") << 390 << false << "ENEM" << with([](QuestionsDisplaySettings &s) { s.showEnem = false; });
}

void TestQuestionsSettingsSheet::tapsGoToTheirSetters()
{
    QFETCH(int, width);
    QFETCH(bool, forExam);
    QFETCH(QString, tap);
    QFETCH(QuestionsDisplaySettings, expected);
    test::BankHost host(width, 900);
    SettingsContent *content = openSettings(host, forExam);
    QVERIFY(content);
    // Attached after the panel is open, so that signals from building it are not counted.
    QSignalSpy changes(host.notifier.get(), &QuestionsDisplayNotifier::changed);
    QVERIFY2(test::tapNamed(content, tap), qPrintable(tap));
    // At once, with no apply step, and in the store for the next visit.
    QCOMPARE(host.notifier->settings(), expected);
    // One tap gives exactly one signal, as for "Grande"; a tap that leaves the defaults standing,
    // as "Normal" does, gives none.
    QCOMPARE(changes.size(), expected == QuestionsDisplaySettings() ? 0 : 1);
    // The notifier was compared without waiting, but the store is polled, because a write may end
    // later than the setter. Each try reads through a new notifier.
    QTRY_COMPARE(reloaded(host), expected);
    // The panel's marks follow.
    for (ui::Pressable *p : content->findChildren<ui::Pressable *>())
        if (p->accessibleName() == tap && p->isVisibleTo(content) && !qobject_cast<TabToggleTile *>(p))
            QVERIFY(test::spokenState(p).checked);
    // The route is closed while the host, a local of this function, still exists.
    test::closeOpenRoutes(host.scope->window());
}

// Follows one round trip: both tabs shown, ENEM hidden through its switch, the remaining tile
// locked, then ENEM shown again through the body of its tile.
void TestQuestionsSettingsSheet::tabVisibilityLock()
{
    test::BankHost host(1440, 900);
    SettingsContent *content = openSettings(host, false);
    QVERIFY(content);
    // The tiles are taken by position: "Olimpíadas" first, ENEM second.
    TabToggleTile *olympiads = content->tabTiles().at(0);
    TabToggleTile *enem = content->tabTiles().at(1);
    QVERIFY(!olympiads->isLocked() && !enem->isLocked());
    QVERIFY(olympiads->toggle()->isVisible());

    // The switch of ENEM hides it; "Olimpíadas" is then the only tab and locks.
    QTest::mouseClick(enem->toggle(), Qt::LeftButton);
    // Must come before the checks on opacity and knob, which would otherwise meet values on their
    // way.
    ui::AnimationDriver::instance().finishAll();
    QCOMPARE(host.notifier->settings().showEnem, false);
    QVERIFY(olympiads->isLocked());
    // The hidden tab's tile has to stay free, as it is the way back to two visible tabs.
    QVERIFY(!enem->isLocked());
    QCOMPARE(olympiads->opacity(), 0.45);
    QVERIFY(!olympiads->toggle()->isVisible() && olympiads->lock()->isVisible());
    QCOMPARE(olympiads->cursor().shape(), Qt::ForbiddenCursor);
    // Checked by itself because the next line dereferences it.
    QVERIFY(ui::Tooltip::of(olympiads->lock()));
    QCOMPARE(ui::Tooltip::of(olympiads->lock())->text(), QString::fromUtf8(TabToggleTile::kLockTooltip));
    // QCOMPARE's tolerance is relative and vanishes at zero, so the knob must stand exactly at its
    // off end.
    QCOMPARE(enem->toggle()->knobPosition(), 0.0);

    // A locked tile takes no taps.
    QSignalSpy changes(host.notifier.get(), &QuestionsDisplayNotifier::changed);
    // Sent to the tile itself, near its left edge at half height, and not to its switch. The spy
    // is created after ENEM was hidden, so that change is not in its count.
    QTest::mouseClick(olympiads, Qt::LeftButton, {}, QPoint(20, olympiads->height() / 2));
    QCOMPARE(changes.size(), 0);
    QCOMPARE(host.notifier->settings().showOlympiads, true);

    // ENEM's tile shows it again and the lock goes.
    QTest::mouseClick(enem, Qt::LeftButton, {}, QPoint(20, enem->height() / 2));
    ui::AnimationDriver::instance().finishAll();
    QCOMPARE(host.notifier->settings().showEnem, true);
    QVERIFY(!olympiads->isLocked());
    QCOMPARE(olympiads->opacity(), 1.0);
    QCOMPARE(olympiads->cursor().shape(), Qt::PointingHandCursor);
    QTRY_COMPARE(reloaded(host).showEnem, true);
    test::closeOpenRoutes(host.scope->window());
}

void TestQuestionsSettingsSheet::themeChangeRecoloursThePanel()
{
    // No theme is set here: the first pixel checks rely on the panel opening in the dark one.
    test::BankHost host(390, 844);
    SettingsContent *content = openSettings(host, false);
    QVERIFY(content);
    QWidget *window = host.scope->window();
    ThemeCard *dark = content->themeCards().at(0);
    ThemeCard *light = content->themeCards().at(1);
    // Worked out from the dark card and used on both, which needs the two cards to be about
    // equally wide.
    const QPoint inMiniature(dark->width() / 2, 5); // in each miniature's screen colour, above its card
    // Four pixels in from the left and four below the header, where the panel's own background
    // shows.
    const QPoint panelSpot(4, content->header()->height() + 4);
    QCOMPARE(pixelAt(window, content, panelSpot), QRgb(0xFF242424));
    QCOMPARE(pixelAt(window, dark, inMiniature), QRgb(0xFF1A1A1A));
    QCOMPARE(pixelAt(window, light, inMiniature), QRgb(0xFFF2F2ED));
    QVERIFY(test::tapNamed(content, QStringLiteral("Claro")));
    ui::AnimationDriver::instance().finishAll();
    // Only this spot may differ from the first readings: the panel goes from 242424 to white,
    // while both miniatures must give the values they gave before.
    QCOMPARE(pixelAt(window, content, panelSpot), QRgb(0xFFFFFFFF));
    QCOMPARE(pixelAt(window, dark, inMiniature), QRgb(0xFF1A1A1A));
    QCOMPARE(pixelAt(window, light, inMiniature), QRgb(0xFFF2F2ED));
    QVERIFY(test::spokenState(light).checked && !test::spokenState(dark).checked);
    test::closeOpenRoutes(window);
}

void TestQuestionsSettingsSheet::pictures()
{
    // An unset variable and an empty one both read as empty, so both skip.
    if (qEnvironmentVariable("KELVRA_SNAPSHOT_DIR").isEmpty())
        QSKIP("pictures only with KELVRA_SNAPSHOT_DIR");
    // Started after the skip check, so a run without pictures starts no backend.
    test::LocalSession session;
    QVERIFY2(session.start(), qPrintable(session.error()));
    QList<OlympiadOption> olympiads;
    for (const auto &[id, name] : QList<std::pair<QString, QString>>{{"obmep", "OBMEP"}, {"obm", "OBM"}, {"obf", "OBF"}, {"oba", "OBA"},
                                                                      {"obq", "OBQ"}, {"obi", "OBI"}, {"onhb", "ONHB"}}) {
        OlympiadOption o;
        o.id = id;
        o.name = QStringLiteral("Olimpíada ") + name;
        o.shortName = name;
        o.subjectIds = {QStringLiteral("mat"), QStringLiteral("fis")};
        o.levels = {0, 1, 2, 3};
        o.years = {2024, 2023, 2022, 2021};
        olympiads << o;
    }
    const QList<SubjectOption> subjects{{QStringLiteral("fis"), QStringLiteral("Física")}, {QStringLiteral("mat"), QStringLiteral("Matemática")}};
    // Some choices are set in both filters so that the pictures show selected options too.
    const QuestionFilterState filter = QuestionFilterState::empty().copyWith(
        {.selectedOlympiadIds = OrderedSet<QString>{QStringLiteral("obmep")}, .selectedLevels = OrderedSet<OlympiadLevel>{OlympiadLevel::nivel2},
         .selectedStatuses = OrderedSet<QuestionStatus>{QuestionStatus::correct}});
    const EnemFilterState enem = EnemFilterState::empty().copyWith(
        {.selectedYears = OrderedSet<qint64>{2023}, .selectedDisciplines = OrderedSet<EnemDiscipline>{EnemDiscipline::linguagens},
         .language = EnemLanguage::ingles, .selectedTags = OrderedSet<QString>{QStringLiteral("interpretacao-de-texto")}});
    // Two sizes, two themes and three editors make twelve pictures, plus a second one for each
    // panel that can scroll.
    for (const QSize size : {QSize(390, 844), QSize(1440, 900)}) {
        for (const QuestionsThemeMode mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
            // The width and the theme, as in "bank-settings-390-dark".
            const QString suffix = QStringLiteral("%1-%2").arg(size.width()).arg(mode == QuestionsThemeMode::dark ? "dark" : "light");
            for (int editor = 0; editor < 3; ++editor) {
                // A new host for each picture keeps the theme and the open route of one out of the
                // next.
                test::BankHost host(size.width(), size.height());
                host.paintPage();
                host.notifier->setThemeMode(mode);
                QWidget *window = host.scope->window();
                QString name;
                // The two filter editors are tasks, started without waiting for their results
                // because the picture is taken while they are open. The settings open with a plain
                // call, in the bank's form.
                if (editor == 0) {
                    (void)test::startTask(showFilterDialog(host.column, filter, host.notifier.get(), olympiads, subjects));
                    name = QStringLiteral("bank-filter-olympiad-") + suffix;
                } else if (editor == 1) {
                    (void)test::startTask(showEnemFilterSheet(host.column, {2024, 2023, 2022, 2021, 2020}, enem, host.notifier.get()));
                    name = QStringLiteral("bank-filter-enem-") + suffix;
                } else {
                    showQuestionsSettings(host.column, host.notifier.get());
                    name = QStringLiteral("bank-settings-") + suffix;
                }
                ui::AnimationDriver::instance().finishAll();
                // Only an editor with a tag selector waits here; a picture taken earlier would
                // show it still loading.
                if (auto *tags = window->findChild<TagSelector *>())
                    QTRY_VERIFY(!tags->isLoading());
                // Work that ends late gets 50 ms to run, and the animations it may start are then
                // finished as well.
                QTest::qWait(50);
                ui::AnimationDriver::instance().finishAll();
                test::saveSnapshot(window, name);
                // And scrolled to its end, where the last sections and the note are.
                if (auto *panel = window->findChild<BankPanelContent *>()) {
                    QScrollBar *bar = panel->scrollArea()->verticalScrollBar();
                    // A maximum of 0 means that the whole content fits, and a second picture would
                    // equal the first.
                    if (bar->maximum() > 0) {
                        bar->setValue(bar->maximum());
                        QCoreApplication::processEvents();
                        test::saveSnapshot(window, name + QStringLiteral("-end"));
                    }
                }
                test::closeOpenRoutes(window);
            }
        }
    }
    session.stop();
}

KELVRA_TEST_CLASS(TestQuestionsSettingsSheet)
#include "tst_questions_settings_sheet.moc"
