// The active-filter bars: which chips a filter gives and in what order and words, that
// each cross asks to remove its own value, that the clear chip comes first and scrolls
// away with the row, and that an empty filter takes no room.

#include "../question_metatypes.h"
#include "core/widgets/app_bar_icon_button.h"
#include "features/screens/questions/widgets/enem/enem_active_filters_bar.h"
#include "features/screens/questions/widgets/filter/active_filter_chip.h"
#include "features/screens/questions/widgets/filter/active_filters_bar.h"
#include "features/screens/questions/widgets/filter/clear_filters_chip.h"
#include "platform/ui/horizontal_scroll_row.h"
#include "question_views_support.h"
#include "support/multi_test.h"
#include "support/snapshot.h"

#include <QScrollBar>
#include <QTest>

using namespace kelvra;

namespace {

// Each case fills a filter state, hands it to a bar placed in a BankHost, and reads the result
// back through chips() and the child widgets. The olympiad cases also click the chips: the bar's
// two callbacks write into locals, with Removal keeping the group and value of one request. The
// crosses are put in screen order so that one index serves for the cross, its chip and the
// expected group. The ENEM cases check labels and visibility without clicking. The last case lays
// out both bars together for pictures in either theme.
struct Removal {
    QString group;
    QVariant value;
};

// The long name and the short name differ on purpose: a chip reading "OBMEP" can only have taken
// shortName.
QList<OlympiadOption> olympiads()
{
    OlympiadOption obmep;
    obmep.id = QStringLiteral("o-obmep");
    obmep.name = QStringLiteral("Olimpíada Brasileira de Matemática das Escolas Públicas");
    obmep.shortName = QStringLiteral("OBMEP");
    return {obmep};
}

// Links the id "s-geo" to a display name, so a chip that reads "Geometria" proves the lookup by
// id.
QList<SubjectOption> subjects()
{
    return {SubjectOption{QStringLiteral("s-geo"), QStringLiteral("Geometria")}};
}

// Reads the chip data the bar reports, not the painted text, so label checks do not depend on
// elision or layout.
QStringList labels(const QList<ActiveFilterChipData> &chips)
{
    QStringList out;
    for (const auto &c : chips)
        out << c.label;
    return out;
}

// Every chip's cross by its spoken name, in row order.
QList<AppBarIconButton *> crosses(QWidget *bar)
{
    // The chips must already be laid out when this runs, or they may share one x and the sort
    // means nothing; callers process events first.
    QList<AppBarIconButton *> out;
    for (auto *chip : bar->findChildren<ActiveFilterChip *>())
        out << chip->removeButton();
    // findChildren follows the object tree, which need not match the row. The buttons sit in
    // different chips, so their own x values are not comparable; global coordinates give them one
    // common origin.
    std::sort(out.begin(), out.end(), [](QWidget *a, QWidget *b) { return a->mapToGlobal(QPoint()).x() < b->mapToGlobal(QPoint()).x(); });
    return out;
}

} // namespace

class TestActiveFiltersBars : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // QTest runs this once before the first case, so the chips are measured with the packed fonts.
    void initTestCase() { test::loadQuestionFonts(); }

    // Each row gives a filter, the chip labels expected from left to right, and the group name
    // each cross must report, with labels and groups matched by index.
    void olympiadChips_data()
    {
        QTest::addColumn<QuestionFilterState>("filter");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<QStringList>("groups");

        QuestionFilterState years;
        // 2023 goes in before 2021 and is expected first, so sorting the years in ascending order
        // would fail this row.
        years.selectedYears.insert(2023);
        years.selectedYears.insert(2021);
        years.selectedLevels.insert(OlympiadLevel::nivel2);  // selected after the years, shown before
        QTest::newRow("groups keep their order, values their selection order")
            << years << QStringList{QStringLiteral("Nível 2"), QStringLiteral("2023"), QStringLiteral("2021")}
            << QStringList{QStringLiteral("level"), QStringLiteral("year"), QStringLiteral("year")};

        // The sets are filled in exactly the reverse of the expected chip order, from status up to
        // olympiad, so the order of the chips has to come from the bar itself.
        QuestionFilterState all;
        all.selectedStatuses.insert(QuestionStatus::incorrect);
        all.selectedStages.insert(OlympiadStage::fase2);
        all.selectedQuestionTypes.insert(QuestionType::dissertativa);
        all.selectedDifficulties.insert(OlympiadDifficulty::dificil);
        all.selectedLevels.insert(OlympiadLevel::unico);
        all.selectedSubjectIds.insert(QStringLiteral("s-geo"));
        all.selectedOlympiadIds.insert(QStringLiteral("o-obmep"));
        QTest::newRow("every group, names from the options")
            << all
            << QStringList{QStringLiteral("OBMEP"), QStringLiteral("Geometria"), QStringLiteral("Nível Único"), QStringLiteral("Difícil"),
                           QStringLiteral("Dissertativa"), QStringLiteral("Fase 2"), QStringLiteral("Respondidas (erro)")}
            << QStringList{QStringLiteral("olympiad"), QStringLiteral("subject"), QStringLiteral("level"), QStringLiteral("difficulty"),
                           QStringLiteral("question_type"), QStringLiteral("stage"), QStringLiteral("status")};

        // Neither id is in olympiads() or subjects(). The value must still get a chip, labelled
        // with the id, since otherwise the user would have an active filter with no cross to
        // remove it.
        QuestionFilterState unknown;
        unknown.selectedOlympiadIds.insert(QStringLiteral("o-de-um-link"));
        unknown.selectedSubjectIds.insert(QStringLiteral("s-sumida"));
        QTest::newRow("unknown ids shown raw") << unknown << QStringList{QStringLiteral("o-de-um-link"), QStringLiteral("s-sumida")}
                                               << QStringList{QStringLiteral("olympiad"), QStringLiteral("subject")};
    }

    // Checks the labels first, then clicks a chip's body, every cross and finally the clear chip,
    // so that each callback is seen to fire only for its own control.
    void olympiadChips()
    {
        QFETCH(QuestionFilterState, filter);
        QFETCH(QStringList, groups);
        test::BankHost host(1024, 200);
        bool cleared = false;
        QList<Removal> removals;
        // The callbacks only record and never call setFilter, so the chips stay in place and the
        // list of crosses taken below remains valid through the whole loop.
        auto *bar = host.place(new ActiveFiltersBar([&] { cleared = true; }, [&](const QString &g, const QVariant &v) { removals.append({g, v}); }));
        bar->setFilter(filter, olympiads(), subjects());
        // Gives the row a turn to lay out its chips, which crosses() needs to sort them by
        // position.
        QCoreApplication::processEvents();
        // QTEST fetches the expected value from the "labels" column itself, which is why that
        // column has no QFETCH above.
        QTEST(labels(bar->chips()), "labels");

        // each cross removes its own value, and only the cross does
        const QList<AppBarIconButton *> xs = crosses(bar);
        // Also guards the loop below, which uses the same index for xs, groups and bar->chips().
        QCOMPARE(xs.size(), groups.size());
        auto *firstChip = bar->findChildren<ActiveFilterChip *>().constFirst();
        // Four pixels from the left edge at mid-height hits the chip's label side, well away from
        // its cross.
        QTest::mouseClick(firstChip, Qt::LeftButton, {}, QPoint(4, firstChip->height() / 2));
        QCoreApplication::processEvents();
        QVERIFY(removals.isEmpty());
        for (int i = 0; i < xs.size(); ++i) {
            QVERIFY(xs[i]->accessibleName().startsWith(QStringLiteral("Remover ")));
            QTest::mouseClick(xs[i], Qt::LeftButton);
            // The count must grow by exactly one per click: after the second cross it is 2, so a
            // cross that reports twice is caught here or on the next round.
            QTRY_COMPARE(removals.size(), i + 1);
            QCOMPARE(removals[i].group, groups[i]);
            QCOMPARE(removals[i].value, bar->chips()[i].value);
        }
        // Checked before the clear chip is clicked, so it covers every cross at once.
        QVERIFY(!cleared);
        auto *clear = bar->findChild<ClearFiltersChip *>();
        QCOMPARE(clear->accessibleName(), QStringLiteral("Limpar"));
        QTest::mouseClick(clear, Qt::LeftButton);
        QTRY_VERIFY(cleared);
    }

    // Uses the static chipsFor, so no window is needed. The level comes at index 0 although the
    // year was inserted first, and each QVariant must give back the typed value that a removal
    // handler will extract.
    void typedValuesReachTheRemoval()
    {
        QuestionFilterState f;
        f.selectedYears.insert(2019);
        f.selectedLevels.insert(OlympiadLevel::nivel3);
        // Empty option lists are enough here, because levels and years are not looked up by id.
        const auto chips = ActiveFiltersBar::chipsFor(f, {}, {});
        QCOMPARE(chips[0].value.value<OlympiadLevel>(), OlympiadLevel::nivel3);
        QCOMPARE(chips[1].value.value<qint64>(), qint64(2019));
    }

    // Shows the bar with one chip first, so that the empty state is tested as a change and not
    // just as the initial state.
    void emptyFilterTakesNoRoom()
    {
        test::BankHost host(390, 300);
        auto *bar = host.place(new ActiveFiltersBar([] {}, [](const QString &, const QVariant &) {}));
        QuestionFilterState f;
        f.selectedYears.insert(2020);
        bar->setFilter(f, {}, {});
        QVERIFY(bar->isVisible());
        bar->setFilter(QuestionFilterState::empty(), {}, {});
        QVERIFY(!bar->isVisible());
        // No events are processed after setFilter, so the clear chip must be gone from the object
        // tree at once; one merely scheduled with deleteLater would still be found.
        QVERIFY(bar->findChildren<ClearFiltersChip *>().isEmpty());
    }

    void manyChipsScrollWithTheClearChip()
    {
        test::BankHost host(390, 200);
        auto *bar = host.place(new ActiveFiltersBar([] {}, [](const QString &, const QVariant &) {}));
        QuestionFilterState f;
        // Twenty chips, 2000 to 2019, are far wider than the 390 px window, which forces the row
        // to scroll.
        for (int y = 2000; y < 2020; ++y)
            f.selectedYears.insert(y);
        bar->setFilter(f, {}, {});
        QCoreApplication::processEvents();
        // The scroll range is only meaningful once the row has been laid out, so wait for it to
        // get a height.
        QTRY_VERIFY(bar->row()->height() > 0);
        test::saveSnapshot(host.scope.get(), QStringLiteral("active_filters_390_dark"));
        QScrollBar *h = bar->row()->horizontalScrollBar();
        // Without a positive range the setValue below would move nothing and the comparison would
        // say nothing about pinning.
        QVERIFY(h->maximum() > 0);
        auto *clear = bar->findChild<ClearFiltersChip *>();
        // Measured in the bar's coordinates, because the chip's position inside the scrolled
        // content stays the same while the content moves.
        const int before = clear->mapTo(bar, QPoint()).x();
        h->setValue(h->maximum());
        QVERIFY(clear->mapTo(bar, QPoint()).x() < before);  // not pinned
    }

    // "shown" is separate from the labels because a filter can be active without giving any chip
    // of its own.
    void enemChips_data()
    {
        QTest::addColumn<EnemFilterState>("filter");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<bool>("shown");

        // The tag gives no chip, so only the language label is expected although two criteria are
        // set.
        EnemFilterState languageAndTag;
        languageAndTag.language = EnemLanguage::espanhol;
        languageAndTag.selectedTags.insert(QStringLiteral("funções"));
        QTest::newRow("language and a tag") << languageAndTag << QStringList{QStringLiteral("Espanhol")} << true;

        // A difficulty gives no chip either, but the filter is not empty, so the bar must stay
        // visible to offer the clear chip.
        EnemFilterState onlyBands;
        onlyBands.selectedDifficulties.insert(OlympiadDifficulty::medio);
        QTest::newRow("only a difficulty band: the clear chip alone") << onlyBands << QStringList{} << true;

        // Groups are set from status back to year and expected the other way round, while the two
        // disciplines keep their insertion order: Matemática, then C. Humanas.
        EnemFilterState order;
        order.selectedStatuses.insert(EnemQuestionStatus::correct);
        order.language = EnemLanguage::ingles;
        order.selectedDisciplines.insert(EnemDiscipline::matematica);
        order.selectedDisciplines.insert(EnemDiscipline::cienciasHumanas);
        order.selectedYears.insert(2022);
        QTest::newRow("fixed order")
            << order
            << QStringList{QStringLiteral("2022"), QStringLiteral("Matemática"), QStringLiteral("C. Humanas"), QStringLiteral("Inglês"),
                           QStringLiteral("Respondidas (acerto)")}
            << true;
        QTest::newRow("empty") << EnemFilterState{} << QStringList{} << false;
    }

    void enemChips()
    {
        QFETCH(EnemFilterState, filter);
        QFETCH(bool, shown);
        test::BankHost host(1440, 200);
        auto *bar = host.place(new EnemActiveFiltersBar([] {}, [](const QString &, const QVariant &) {}));
        bar->setFilter(filter);
        QTEST(labels(bar->chips()), "labels");
        QCOMPARE(bar->isVisible(), shown);
        // The clear chip follows the bar's visibility, not the number of value chips: the
        // difficulty row has no labels and still expects one.
        QCOMPARE(bar->findChildren<ClearFiltersChip *>().size(), shown ? 1 : 0);
    }

    // Builds a fresh host for each of the six pairs of width and theme, with both bars stacked in
    // the column.
    void snapshotsInBothThemes()
    {
        QuestionFilterState f;
        f.selectedOlympiadIds.insert(QStringLiteral("o-obmep"));
        f.selectedLevels.insert(OlympiadLevel::nivel1);
        f.selectedYears.insert(2023);
        f.selectedStatuses.insert(QuestionStatus::unanswered);
        for (const int width : {390, 1024, 1440}) {
            for (const auto mode : {QuestionsThemeMode::dark, QuestionsThemeMode::light}) {
                test::BankHost host(width, 160);
                // The theme has to be set before paintPage, which copies the current scaffold
                // colour into the palette and does not follow later changes.
                host.notifier->setThemeMode(mode);
                host.paintPage();
                auto *bar = host.place(new ActiveFiltersBar([] {}, [](const QString &, const QVariant &) {}));
                bar->setFilter(f, olympiads(), subjects());
                EnemFilterState e;
                e.selectedYears.insert(2022);
                e.language = EnemLanguage::ingles;
                auto *enem = host.place(new EnemActiveFiltersBar([] {}, [](const QString &, const QVariant &) {}));
                enem->setFilter(e);
                // Waits until the row is exactly as tall as its content and the bar as tall as its
                // hint, so the picture is not taken halfway through layout or with cropped chips.
                QTRY_COMPARE(enem->row()->height(), enem->row()->widget()->height());
                QTRY_COMPARE(enem->height(), enem->sizeHint().height());
                // The name carries width and theme, for example active_filters_1024_light.
                test::saveSnapshot(host.scope.get(), QStringLiteral("active_filters_%1_%2").arg(width).arg(mode == QuestionsThemeMode::dark ? u"dark" : u"light"));
            }
        }
    }
};

KELVRA_TEST_CLASS(TestActiveFiltersBars)

#include "tst_active_filters_bars.moc"
