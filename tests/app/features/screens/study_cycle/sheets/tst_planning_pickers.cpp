// The stateless choice controls and the pure rules of the planning sheets, as tables:
// the weight row for values below 1, inside and above 10 (filled and selected chips read
// through the accessibility tree and their paint), the size and priority chips with and
// without the priority part (a tap on the selected chip reports it again), the bulk
// sheet's names for each marker rule and line ending, the reorder move rule, and the
// date a calendar opens on.

#include "core/widgets/planning/planning_chip.h"
#include "core/widgets/planning/planning_pickers.h"
#include "features/screens/study_cycle/widgets/bulk_topic_sheet.h"
#include "features/screens/study_cycle/widgets/reorder_nodes_sheet.h"
#include "features/screens/study_cycle/widgets/topic_size_priority_picker.h"
#include "features/screens/study_cycle/widgets/weight_selector.h"
#include "support/multi_test.h"

#include <QAccessible>
#include <QTest>

using namespace kelvra;

namespace {

// "1 2 3 [4] 5…": filled chips as their number, the selected one in brackets, the others
// as a dot; read from the chips' announced state and their paint.
QString weightRow(WeightSelector &w, const QColor &accent)
{
    QStringList out;
    // The chips are numbered from 1, so the loop runs up to and including kMax.
    for (int n = 1; n <= WeightSelector::kMax; ++n) {
        PlanningChip *chip = w.chip(n);
        QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chip);
        // The selection is read as a screen reader gets it and the fill is read from the paint, so
        // the row fails if either of the two falls out of step with the value.
        const bool selected = iface && iface->state().selected;
        const bool filled = chip->chipPaint().text == accent;
        // The selected state is tested first, so a chip that is both selected and filled appears
        // in brackets.
        out << (selected ? QStringLiteral("[%1]").arg(n) : filled ? QString::number(n) : QStringLiteral("."));
    }
    return out.join(QLatin1Char(' '));
}

} // namespace

class TestPlanningPickers : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A value fills the chips below it and selects its own: 4 gives "1 2 3 [4]". At 0 there is no
    // chip to select or fill. At 11 the ten chips are below the value, so they are filled and none
    // is selected, while the word stays at "Máximo".
    void weightRowReadsAsABar_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<QString>("row");
        QTest::addColumn<QString>("word");
        QTest::newRow("0: nothing filled") << 0 << ". . . . . . . . . ." << "Muito baixo";
        QTest::newRow("1") << 1 << "[1] . . . . . . . . ." << "Muito baixo";
        QTest::newRow("4") << 4 << "1 2 3 [4] . . . . . ." << "Baixo";
        QTest::newRow("6") << 6 << "1 2 3 4 5 [6] . . . ." << "Normal";
        QTest::newRow("8") << 8 << "1 2 3 4 5 6 7 [8] . ." << "Alto";
        QTest::newRow("10") << 10 << "1 2 3 4 5 6 7 8 9 [10]" << "Máximo";
        QTest::newRow("11: all filled, none selected") << 11 << "1 2 3 4 5 6 7 8 9 10" << "Máximo";
    }
    void weightRowReadsAsABar()
    {
        QFETCH(int, value);
        QFETCH(QString, row);
        QFETCH(QString, word);
        // The same colour goes to the selector and to weightRow(), which recognises a filled chip
        // by its text being painted in exactly this accent.
        const QColor accent(0xFF3B82F6);
        WeightSelector w({QStringLiteral("Dificuldade"), QString(), accent});
        w.setValue(value);
        QCOMPARE(weightRow(w, accent), row);
        QCOMPARE(w.levelText(), word);
        // The static rule must give the same word as the widget, since other code can ask for it
        // without a selector.
        QCOMPARE(WeightSelector::hintFor(value), word);
        // The chips say "Peso" whatever the title.
        QCOMPARE(w.chip(7)->accessibleName(), QStringLiteral("Peso 7 — Alto"));
    }

    // The selector passes on a tap without changing itself. Tapping the current value is reported
    // too, so the owner decides whether a repeat means anything.
    void tapsReportEvenTheSelectedValue()
    {
        WeightSelector w({QStringLiteral("Peso"), QString(), QColor(0xFF8B45A3)});
        w.setValue(6);
        QList<int> reported;
        w.onChanged = [&](int n) { reported << n; };
        w.resize(400, 80);
        w.show();
        QTest::mouseClick(w.chip(6), Qt::LeftButton);
        QTest::mouseClick(w.chip(2), Qt::LeftButton);
        // Disabling the selector as a whole has to reach its chips: the click on chip 9 that
        // follows is missing from the reported list.
        w.setEnabled(false);
        QTest::mouseClick(w.chip(9), Qt::LeftButton);
        QCOMPARE(reported, (QList<int>{6, 2}));
        QCOMPARE(w.value(), 6); // stateless: the owner sets the value
    }

    void sizeAndPriorityChips_data()
    {
        QTest::addColumn<bool>("showPriority");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("priority");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QStringList>("selected");
        QTest::newRow("médio, normal") << true << int(TopicSize::m) << int(TopicPriority::normal) << "Médio · ~2h"
                                       << QStringList{"M, ~2h", "Normal"};
        QTest::newRow("enorme reads five hours") << true << int(TopicSize::gg) << int(TopicPriority::high) << "Enorme · ~5h"
                                                 << QStringList{"GG, ~5h", "Alta"};
        // A priority is set here although the part is hidden. It must not appear among the
        // selected chips, so the size is the single entry expected.
        QTest::newRow("size only") << false << int(TopicSize::p) << int(TopicPriority::low) << "Pequeno · ~1h" << QStringList{"P, ~1h"};
    }
    void sizeAndPriorityChips()
    {
        QFETCH(bool, showPriority);
        QFETCH(int, size);
        QFETCH(int, priority);
        QFETCH(QString, summary);
        QFETCH(QStringList, selected);
        TopicSizePriorityPicker picker({QColor(0xFF8B45A3), showPriority});
        picker.setSize(TopicSize(size));
        picker.setPriority(TopicPriority(priority));
        QCOMPARE(picker.sizeSummary(), summary);
        QStringList shown;
        // The chips are visited in the order in which they were added to the picker, so the
        // expected lists name the size before the priority.
        for (PlanningChip *chip : picker.findChildren<PlanningChip *>()) {
            QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(chip);
            if (iface->state().selected)
                shown << iface->text(QAccessible::Name);
        }
        QCOMPARE(shown, selected);
        // Without the priority part its chips do not exist, and the accessor returns null instead
        // of a hidden chip.
        QCOMPARE(picker.priorityChip(TopicPriority::normal) != nullptr, showPriority);
        // Priority chips are orange whatever the accent.
        if (showPriority)
            QCOMPARE(picker.priorityChip(TopicPriority(priority))->chipPaint().border, QColor(0xFFFFA726));

        picker.resize(360, 240);
        picker.show();
        QList<TopicSize> sizes;
        picker.onSize = [&](TopicSize s) { sizes << s; };
        // The tapped chip is the one already selected, and it must still be reported once.
        QTest::mouseClick(picker.sizeChip(TopicSize(size)), Qt::LeftButton);
        QCOMPARE(sizes, QList<TopicSize>{TopicSize(size)});
    }

    void bulkNames_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("names");
        // The last line has blanks on both sides of its text. The leading ones have to go before
        // the marker is looked for, or "  - Matrizes  " would keep its dash.
        QTest::newRow("each marker") << "1. Álgebra\n2) Geometria\n• Funções\n* Óptica\n  - Matrizes  "
                                     << QStringList{"Álgebra", "Geometria", "Funções", "Óptica", "Matrizes"};
        QTest::newRow("only the first marker") << "-- Vetores" << QStringList{"- Vetores"};
        // The number before the point is taken as a list number even without a blank after it, so
        // "1.5 Estatística" loses "1." and keeps "5 Estatística".
        QTest::newRow("digits and a point are numbering") << "1.5 Estatística" << QStringList{"5 Estatística"};
        QTest::newRow("digits without . or ) stay") << "10 Cinemática" << QStringList{"10 Cinemática"};
        QTest::newRow("letters are not numbering") << "a) Cinemática" << QStringList{"a) Cinemática"};
        QTest::newRow("non-ASCII digits are not numbering") << "١. Árabe" << QStringList{"١. Árabe"};
        QTest::newRow("CR LF as LF") << "Óptica\r\nOndas\r\n" << QStringList{"Óptica", "Ondas"};
        // A line made of a marker and nothing else is empty once the marker is removed, so it is
        // dropped like a blank line. Of the six lines one name is left.
        QTest::newRow("tabs, blanks and bare markers dropped") << "\t\n  \n-\n3)\n•  \nCalor\t" << QStringList{"Calor"};
        QTest::newRow("duplicates kept") << "Ondas\nOndas" << QStringList{"Ondas", "Ondas"};
        QTest::newRow("marker without a blank") << "-Dinâmica\n12)Estática" << QStringList{"Dinâmica", "Estática"};
    }
    void bulkNames()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, names);
        QCOMPARE(BulkTopicSheet::names(text), names);
    }

    void bulkTexts()
    {
        QCOMPARE(BulkTopicSheet::countText(0), QStringLiteral("Nenhum conteúdo ainda"));
        QCOMPARE(BulkTopicSheet::countText(1), QStringLiteral("1 conteúdo"));
        QCOMPARE(BulkTopicSheet::countText(3), QStringLiteral("3 conteúdos"));
        QCOMPARE(BulkTopicSheet::successText(1, false), QStringLiteral("1 conteúdo adicionado."));
        QCOMPARE(BulkTopicSheet::successText(0, false), QStringLiteral("0 conteúdos adicionados."));
        // When the limit cut the list short the text uses the plural for any count tested here, so
        // 1 reads "1 conteúdos", unlike the complete case above.
        QCOMPARE(BulkTopicSheet::successText(1, true), QStringLiteral("1 conteúdos adicionados, o resto passou do limite da matéria."));
    }

    void reorderMoves_data()
    {
        // A QPoint stands for a pair of positions: x is where the item was and y is where it was
        // dropped, counted while the item is still in the list.
        QTest::addColumn<QList<QPoint>>("moves"); // (from, to) as the list reports them
        QTest::addColumn<QStringList>("ids");
        // The target 3 lies past the last item. Taking "a" out of position 0 shifts the others up
        // by one, so it goes in at 3 - 1 = 2 and ends last.
        QTest::newRow("first of three to the end") << QList<QPoint>{{0, 3}} << QStringList{"b", "c", "a"};
        QTest::newRow("last to the top") << QList<QPoint>{{2, 0}} << QStringList{"c", "a", "b"};
        // The first move turns a, b, c into b, a, c, since target 2 becomes 1 after the removal.
        // The second moves "a" from 1 to 0, where upward moves need no correction.
        QTest::newRow("down one and back") << QList<QPoint>{{0, 2}, {1, 0}} << QStringList{"a", "b", "c"};
        // Dropping an item just before or just after itself gives targets 1 and 2 for the item at
        // 1. Both must leave the order alone.
        QTest::newRow("dropped where it was") << QList<QPoint>{{1, 1}, {1, 2}} << QStringList{"a", "b", "c"};
    }
    void reorderMoves()
    {
        QFETCH(QList<QPoint>, moves);
        QFETCH(QStringList, ids);
        QList<ReorderItem> items{{"a", "Álgebra"}, {"b", "Geometria"}, {"c", "Funções"}};
        // The moves are applied one after another to the same list, so the positions of a later
        // move refer to the result of the earlier one.
        for (const QPoint &m : moves)
            ReorderNodesSheet::moveItem(items, m.x(), m.y());
        QStringList got;
        for (const ReorderItem &i : items)
            got << i.id;
        QCOMPARE(got, ids);
    }

    void calendarOpensInsideItsRange_data()
    {
        QTest::addColumn<QDate>("initial");
        QTest::addColumn<QDate>("opens");
        // The test function repeats this date and the span of 1095 days, so the two places have to
        // be changed together.
        const QDate today(2026, 6, 3);
        QTest::newRow("a past exam date opens on today") << QDate(2026, 5, 1) << today;
        QTest::newRow("inside") << QDate(2026, 9, 7) << QDate(2026, 9, 7);
        // A date after the range is pulled back to its last day, just as one before the range is
        // moved up to the first.
        QTest::newRow("past the last date") << QDate(2031, 1, 1) << today.addDays(1095);
        // A null QDate means that no date was chosen yet, and the calendar then opens on the first
        // day of its range.
        QTest::newRow("none") << QDate() << today;
    }
    void calendarOpensInsideItsRange()
    {
        QFETCH(QDate, initial);
        QFETCH(QDate, opens);
        const QDate today(2026, 6, 3);
        QCOMPARE(planningDateInRange({.first = today, .last = today.addDays(1095), .initial = initial}), opens);
    }
};

KELVRA_TEST_CLASS(TestPlanningPickers)

#include "tst_planning_pickers.moc"
