// The bank's display choices in a real settings file: what each stored state loads as,
// that setters notify before they save and that an equal value writes nothing, the tab
// rule, the font scale and the palette of each bank theme.

#include "core/services/questions/questions_display_notifier.h"
#include "platform/storage/settings_store.h"
#include "support/multi_test.h"

#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace kelvra;

// Gives each test row a temporary folder of its own and runs a SettingsStore on a JSON file there,
// with QuestionsSettingsService over it and, in most cases, QuestionsDisplayNotifier on top. The
// load cases write through one store and read through a second one opened on the same path, so the
// value has to come from the file. The other cases call the notifier's setters, then read the
// result from the notifier or from the store beneath it. Declaring the metatype lets a whole
// settings value be a column of test data.
Q_DECLARE_METATYPE(kelvra::QuestionsDisplaySettings)

namespace {

using S = QuestionsSettingsService;

// Reads the file afresh on each call, so two calls compare its contents at two moments. A file
// that can't be opened reads as empty.
QByteArray fileBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Starts from the defaults and lets the caller change some fields, so a row names just what
// differs and still checks that every other field keeps its default.
QuestionsDisplaySettings defaultsWith(const std::function<void(QuestionsDisplaySettings &)> &change)
{
    QuestionsDisplaySettings s;
    change(s);
    return s;
}

} // namespace

class TestQuestionsDisplaySettings : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before every data row. Replacing the pointer destroys the previous
    // QTemporaryDir, which deletes its folder, so no row sees the settings of another.
    void init() { m_dir = std::make_unique<QTemporaryDir>(); }

    void storedStatesLoad_data();
    void storedStatesLoad();
    void savedValueLoadsBack();
    void settersNotifyThenSaveAndAnEqualValueWritesNothing();
    void tabVisibility_data();
    void tabVisibility();
    void scaledFont_data();
    void scaledFont();
    void paletteFollowsTheBankTheme();

private:
    // The path stays the same within one row, which is how a second store finds what the first one
    // wrote.
    [[nodiscard]] QString file() const { return m_dir->filePath(QStringLiteral("settings.json")); }
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestQuestionsDisplaySettings::storedStatesLoad_data()
{
    // The type held by each QVariant matters: storedStatesLoad() writes bools with setBool and
    // everything else as text.
    QTest::addColumn<QVariantMap>("stored");
    QTest::addColumn<QuestionsDisplaySettings>("expected");

    QTest::newRow("empty store") << QVariantMap{} << QuestionsDisplaySettings{};
    QTest::newRow("unknown view mode") << QVariantMap{{S::kViewMode, "grid"}} << QuestionsDisplaySettings{};
    // Neither value is the default, since an unloaded notifier is dark and setting large counts as
    // a change. A match that ignored case would therefore fail this row.
    QTest::newRow("member names are case-sensitive")
        << QVariantMap{{S::kThemeMode, "Light"}, {S::kFontSize, "LARGE"}} << QuestionsDisplaySettings{};
    QTest::newRow("a flag stored as text reads as absent")
        << QVariantMap{{S::kExamSingleColumn, "false"}} << QuestionsDisplaySettings{};
    QTest::newRow("simple cards, light, large, list")
        << QVariantMap{{S::kCardStyle, "simple"}, {S::kThemeMode, "light"}, {S::kFontSize, "large"}, {S::kViewMode, "list"}}
        << defaultsWith([](auto &s) {
               s.cardStyle = QuestionsCardStyle::simple;
               s.themeMode = QuestionsThemeMode::light;
               s.fontSize = QuestionsFontSize::large;
               s.mobileViewMode = QuestionsViewMode::list;
           });
    QTest::newRow("column and rail flags")
        << QVariantMap{{S::kDesktopSingleColumn, true}, {S::kExamSingleColumn, false}, {S::kDesktopFilterRail, false}}
        << defaultsWith([](auto &s) {
               s.desktopSingleColumn = true;
               s.examSingleColumn = false;
               s.desktopFilterRailOpen = false;
           });
    // The stored pair false/false loads as true/true, so a bank with no tab at all can't come out
    // of storage.
    QTest::newRow("both tabs hidden show both")
        << QVariantMap{{S::kShowOlympiads, false}, {S::kShowEnem, false}} << QuestionsDisplaySettings{};
    QTest::newRow("olympiads hidden, ENEM shown")
        << QVariantMap{{S::kShowOlympiads, false}, {S::kShowEnem, true}}
        << defaultsWith([](auto &s) { s.showOlympiads = false; });
    // The olympiads key is absent and counts as shown, so one tab remains and the ENEM flag is
    // honoured.
    QTest::newRow("ENEM hidden alone") << QVariantMap{{S::kShowEnem, false}}
                                       << defaultsWith([](auto &s) { s.showEnem = false; });
}

void TestQuestionsDisplaySettings::storedStatesLoad()
{
    QFETCH(QVariantMap, stored);
    QFETCH(QuestionsDisplaySettings, expected);
    {
        // The inner scope ends this store before the file is opened again; the second store shares
        // no memory with it.
        SettingsStore store(file());
        for (auto it = stored.cbegin(); it != stored.cend(); ++it) {
            // Keeps the stored type apart: a bool written as text would be read as absent, which
            // is what the "false" row relies on.
            if (it.value().typeId() == QMetaType::Bool)
                store.setBool(it.key(), it.value().toBool());
            else
                store.setString(it.key(), it.value().toString());
        }
        QVERIFY(store.flush());
    }
    SettingsStore reopened(file());
    QuestionsDisplayNotifier notifier{QuestionsSettingsService(&reopened)};
    QSignalSpy changed(&notifier, &QuestionsDisplayNotifier::changed);
    notifier.load();
    // Loading notifies once even when the result equals the defaults, as with the empty store.
    QCOMPARE(changed.size(), 1);
    QVERIFY(notifier.settings() == expected);
}

void TestQuestionsDisplaySettings::savedValueLoadsBack()
{
    // Olympiads stay shown on purpose: with both tabs hidden the loaded value would show both and
    // no longer equal the chosen one.
    QuestionsDisplaySettings chosen = defaultsWith([](auto &s) {
        s.themeMode = QuestionsThemeMode::light;
        s.fontSize = QuestionsFontSize::small;
        s.mobileViewMode = QuestionsViewMode::list;
        s.desktopSingleColumn = true;
        s.examSingleColumn = false;
        s.desktopFilterRailOpen = false;
        s.showEnem = false;
        s.cardStyle = QuestionsCardStyle::simple;
    });
    {
        SettingsStore store(file());
        QVERIFY(QuestionsSettingsService(&store).save(chosen));
        // Eight fields are set above and showOlympiads keeps its default, yet nine keys are
        // stored: defaults are written too. No flush() is called here, so saving must be enough
        // for the value to reach the file.
        QCOMPARE(store.keys().size(), 9);
        QCOMPARE(store.getString(S::kCardStyle).value_or(QString()), QStringLiteral("simple"));
    }
    SettingsStore reopened(file());
    QVERIFY(QuestionsSettingsService(&reopened).load() == chosen);
}

void TestQuestionsDisplaySettings::settersNotifyThenSaveAndAnEqualValueWritesNothing()
{
    SettingsStore store(file());
    QuestionsDisplayNotifier notifier{QuestionsSettingsService(&store)};
    notifier.load();

    // At the moment listeners hear of the change, memory has it and the store not yet.
    std::optional<QString> storedWhenNotified;
    // Starts at a value other than large, so the check below also proves that the listener ran; an
    // empty storedWhenNotified alone would not.
    QuestionsFontSize inMemoryWhenNotified = QuestionsFontSize::medium;
    // Connected after load(), so the notification from loading doesn't reach this listener.
    connect(&notifier, &QuestionsDisplayNotifier::changed, this, [&] {
        storedWhenNotified = store.getString(S::kFontSize);
        inMemoryWhenNotified = notifier.settings().fontSize;
    });
    notifier.setFontSize(QuestionsFontSize::large);
    QCOMPARE(inMemoryWhenNotified, QuestionsFontSize::large);
    QVERIFY(!storedWhenNotified);
    // The whole value is saved, every key.
    QCOMPARE(store.keys().size(), 9);
    QCOMPARE(store.getString(S::kFontSize).value_or(QString()), QStringLiteral("large"));
    QVERIFY(!store.hasPendingChanges());

    const QByteArray before = fileBytes(file());
    // A rewrite with identical contents would leave the bytes equal, so the modification time is
    // compared as well.
    const QDateTime modified = QFileInfo(file()).lastModified();
    QSignalSpy changed(&notifier, &QuestionsDisplayNotifier::changed);
    // Large was set just above; the kelvra card style and both tabs shown are what the empty file
    // loaded as. All three calls repeat the current value.
    notifier.setFontSize(QuestionsFontSize::large);
    notifier.setCardStyle(QuestionsCardStyle::kelvra);
    notifier.setTabVisibility(true, true);
    QCOMPARE(changed.size(), 0);
    QVERIFY(!store.hasPendingChanges());
    QCOMPARE(fileBytes(file()), before);
    QCOMPARE(QFileInfo(file()).lastModified(), modified);

    notifier.toggleDesktopFilterRail();
    QCOMPARE(changed.size(), 1);
    // The fallback is true, so a missing key fails here just as a rail still stored as open would.
    QCOMPARE(store.getBool(S::kDesktopFilterRail).value_or(true), false);
}

void TestQuestionsDisplaySettings::tabVisibility_data()
{
    QTest::addColumn<bool>("olympiads");
    QTest::addColumn<bool>("enem");
    QTest::addColumn<bool>("shownOlympiads");
    QTest::addColumn<bool>("shownEnem");
    QTest::addColumn<bool>("saved");
    // Hiding both resolves to both shown, which is already the state, so no key is written.
    QTest::newRow("hide both: both shown, nothing changes") << false << false << true << true << false;
    QTest::newRow("hide olympiads") << false << true << false << true << true;
    QTest::newRow("hide ENEM") << true << false << true << false << true;
}

void TestQuestionsDisplaySettings::tabVisibility()
{
    QFETCH(bool, olympiads);
    QFETCH(bool, enem);
    SettingsStore store(file());
    QuestionsDisplayNotifier notifier{QuestionsSettingsService(&store)};
    notifier.setTabVisibility(olympiads, enem);
    QTEST(notifier.settings().showOlympiads, "shownOlympiads");
    QTEST(notifier.settings().showEnem, "shownEnem");
    // One key stands for the whole save: every save writes all nine, so hiding ENEM stores the
    // olympiads flag too.
    QTEST(store.contains(S::kShowOlympiads), "saved");
}

void TestQuestionsDisplaySettings::scaledFont_data()
{
    QTest::addColumn<QuestionsFontSize>("size");
    QTest::addColumn<qreal>("of16");
    // The factors are 0.88, 1 and 1.15: 16 × 0.88 = 14.08 and 16 × 1.15 = 18.4.
    QTest::newRow("small") << QuestionsFontSize::small << 14.08;
    QTest::newRow("medium") << QuestionsFontSize::medium << 16.0;
    QTest::newRow("large") << QuestionsFontSize::large << 18.4;
}

void TestQuestionsDisplaySettings::scaledFont()
{
    QFETCH(QuestionsFontSize, size);
    SettingsStore store(file());
    QuestionsDisplayNotifier notifier{QuestionsSettingsService(&store)};
    notifier.setFontSize(size);
    // Qt compares doubles with a tolerance, so rounding in the multiplication doesn't fail the
    // row.
    QTEST(notifier.scaledFont(16), "of16");
}

void TestQuestionsDisplaySettings::paletteFollowsTheBankTheme()
{
    SettingsStore store(file());
    QuestionsDisplayNotifier notifier{QuestionsSettingsService(&store)};
    // Nothing is loaded or stored here: dark is the state a new notifier starts in, and its dialog
    // palette equals a default-constructed one.
    QVERIFY(notifier.isDark());
    QVERIFY(notifier.dialogPalette() == DesktopDialogPalette{});
    QCOMPARE(notifier.cardShadow().size(), 1);
    QCOMPARE(notifier.textPrimary(), QColor(Qt::white));

    notifier.setThemeMode(QuestionsThemeMode::light);
    QCOMPARE(notifier.cardBackground(), QColor(Qt::white));
    // rgba() packs the colour as 0xAARRGGBB, so the leading FF also checks that it is opaque. The
    // u suffix matches the unsigned QRgb type that QCOMPARE needs on both sides.
    QCOMPARE(notifier.textPrimary().rgba(), 0xFF1C1C2Eu);
    QCOMPARE(notifier.primaryAccent().rgba(), 0xFF8B45A3u);
    QCOMPARE(notifier.cardShadow().size(), 2);
    const DesktopDialogPalette dialog = notifier.dialogPalette();
    QCOMPARE(dialog.surface, QColor(Qt::white));
    QCOMPARE(dialog.optionBackground.rgba(), 0xFFF2F2EDu);
    QCOMPARE(dialog.optionHoverBackground.rgba(), 0xFFE5E5E0u);
    QCOMPARE(dialog.titleText, notifier.textPrimary());
    // The theme change above must leave the card style alone; the two settings are independent.
    QVERIFY(!notifier.isSimple());
    notifier.setCardStyle(QuestionsCardStyle::simple);
    QVERIFY(notifier.isSimple());
}

KELVRA_TEST_CLASS(TestQuestionsDisplaySettings)
#include "tst_questions_display_settings.moc"
