// The room edit sheet's values without a backend: which fields each mode and type offer,
// the count's bounds and the duration it raises (never lowers), the member bounds from
// the members listed at opening, and the patch: only what changed, in the backend's key
// order, trimmed texts, null for a cleared colour or icon, nothing for hidden fields.

#include "features/screens/simulations/widgets/lobby/room_edit_values.h"
#include "support/multi_test.h"

#include <QTest>

using namespace kelvra;

namespace {

// Builds the room through SimulationRoom::fromJson, so the cases start from a parsed room.
// maxMembers goes to the top level of the JSON, while everything in extra lands inside
// simulation_config.
SimulationRoom roomOf(const char *mode, const char *type, qint64 maxMembers, Json extra = Json::object())
{
    Json config{{"mode", mode}, {"simulation_type", type}, {"question_count", 10}, {"duration_seconds", 1800}};
    // Extras are written after the defaults, so a key already there is replaced:
    // {"question_count", 45} turns the 10 into 45, and "color" is simply added.
    for (const auto &[k, v] : extra.items())
        config[k] = v;
    return SimulationRoom::fromJson(Json{{"id", "r1"},
                                         {"host_id", "h1"},
                                         {"code", "ABC123"},
                                         {"title", "Sala da Ana"},
                                         {"max_members", maxMembers},
                                         {"simulation_config", config}});
}

// Turns the visible fields into one line of words, so a single string comparison checks both what
// is shown and what is hidden. The word order comes from the order of the tests here, and the
// expected strings in the table must follow it.
QString fieldsText(const RoomEditFields &f)
{
    QStringList out;
    if (f.count)
        out << QStringLiteral("questões");
    if (f.time)
        out << QStringLiteral("tempo");
    if (f.order)
        out << QStringLiteral("ordem");
    if (f.members)
        out << QStringLiteral("vagas");
    // The group flag stands for two words, this one and "estilo" below, on either side of
    // "embaralhar". A group room that cannot shuffle therefore reads "progresso estilo".
    if (f.group)
        out << QStringLiteral("progresso");
    if (f.shuffle)
        out << QStringLiteral("embaralhar");
    if (f.group)
        out << QStringLiteral("estilo");
    return out.join(QLatin1Char(' '));
}

} // namespace

// Qt Test runs each slot once per row of the slot with the same name plus _data, so the two must
// be renamed together. QFETCH looks a column up by its name and checks its type, which is why the
// numbers in the rows are wrapped in qint64().
class TestRoomEditValues : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void fieldsByModeAndType_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("maxMembers");
        QTest::addColumn<QString>("fields");
        QTest::addColumn<QString>("counts");   // min-max
        QTest::addColumn<QString>("time");     // presets, last one, maximum, custom
        // The one row whose last preset, 900, lies below the maximum duration, 14400; in the
        // others the two are equal.
        QTest::newRow("lightning room") << "lightning" << "olympiad" << qint64(10) << "questões tempo vagas progresso embaralhar estilo"
                                        << "5-10" << "2 900 14400 fixed";
        QTest::newRow("duel") << "duel" << "olympiad" << qint64(2) << "tempo ordem progresso embaralhar estilo" << "1-50"
                              << "10 14400 14400 custom";
        // Bounds and presets are reported even for fields the mode hides: there is no "questões"
        // or "tempo" here, yet 1-90 and 13 presets are still expected.
        QTest::newRow("official room") << "official" << "enem" << qint64(10) << "vagas progresso estilo" << "1-90"
                                       << "13 19800 19800 custom";
        QTest::newRow("classic olympiad room") << "classic" << "olympiad" << qint64(10)
                                               << "questões tempo ordem vagas progresso embaralhar estilo" << "1-50"
                                               << "10 14400 14400 custom";
        // With a capacity of 1 the member, progress, shuffle and style words all disappear,
        // leaving only count, time and order.
        QTest::newRow("weekly ENEM solo") << "weekly" << "enem" << qint64(1) << "questões tempo ordem" << "1-90" << "13 19800 19800 custom";
        QTest::newRow("practice olympiad solo") << "practice" << "olympiad" << qint64(1) << "questões tempo ordem" << "1-50"
                                                << "10 14400 14400 custom";
        // Shows the same fields as the classic olympiad room: in this mode the type moves the
        // limits (90 questions instead of 50, 19800 s instead of 14400), not the fields.
        QTest::newRow("classic ENEM room") << "classic" << "enem" << qint64(6) << "questões tempo ordem vagas progresso embaralhar estilo"
                                           << "1-90" << "13 19800 19800 custom";
    }
    void fieldsByModeAndType()
    {
        QFETCH(QString, mode);
        QFETCH(QString, type);
        QFETCH(qint64, maxMembers);
        QFETCH(QString, fields);
        QFETCH(QString, counts);
        QFETCH(QString, time);
        // The toUtf8() temporaries live until the end of this full expression, so the pointers
        // last while roomOf runs. Keeping constData() in a variable for later use would leave it
        // dangling.
        const RoomEditValues v(roomOf(mode.toUtf8().constData(), type.toUtf8().constData(), maxMembers), 1);
        QCOMPARE(fieldsText(v.fields()), fields);
        QCOMPARE(QStringLiteral("%1-%2").arg(v.minCount()).arg(v.maxCount()), counts);
        QCOMPARE(QStringLiteral("%1 %2 %3 %4")
                     .arg(v.presets().size())
                     .arg(v.presets().last())
                     .arg(v.maxDuration())
                     .arg(v.customDuration() ? QStringLiteral("custom") : QStringLiteral("fixed")),
                 time);
    }

    void countRaisesDuration_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("count");
        QTest::addColumn<qint64>("duration");
        QTest::addColumn<qint64>("newCount");
        QTest::addColumn<qint64>("keptCount");
        QTest::addColumn<qint64>("keptDuration");
        // Eleven questions need at least 660 s, so 600 is too short; the expected result is 900,
        // not the bare minimum of 660.
        QTest::newRow("10 to 11 lifts 10 min to 15") << "classic" << qint64(10) << qint64(600) << qint64(11) << qint64(11) << qint64(900);
        QTest::newRow("45 to 46 lifts 45 min to 1h") << "classic" << qint64(45) << qint64(2700) << qint64(46) << qint64(46)
                                                     << qint64(3600);
        QTest::newRow("lowering never lowers") << "classic" << qint64(30) << qint64(3600) << qint64(10) << qint64(10) << qint64(3600);
        QTest::newRow("enough time stays") << "classic" << qint64(10) << qint64(3600) << qint64(40) << qint64(40) << qint64(3600);
        // The count must be clamped before the duration is worked out: 80 becomes 50, which needs
        // 3000 s and gives 3600. Working from 80 would need 4800 s, more than the 3600 expected.
        QTest::newRow("clamped to the mode maximum") << "classic" << qint64(45) << qint64(2700) << qint64(80) << qint64(50)
                                                     << qint64(3600);
        // 12 is cut to 10, which needs exactly 600 s. A duration equal to the minimum is enough,
        // so nothing is raised.
        QTest::newRow("lightning stops at 10, last preset") << "lightning" << qint64(10) << qint64(600) << qint64(12) << qint64(10)
                                                            << qint64(600);
        QTest::newRow("lightning stops at 5") << "lightning" << qint64(5) << qint64(600) << qint64(4) << qint64(5) << qint64(600);
    }
    void countRaisesDuration()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, count);
        QFETCH(qint64, duration);
        QFETCH(qint64, newCount);
        QFETCH(qint64, keptCount);
        QFETCH(qint64, keptDuration);
        RoomEditValues v(roomOf(mode.toUtf8().constData(), "olympiad", 10, Json{{"question_count", count}, {"duration_seconds", duration}}), 1);
        v.setCount(newCount);
        QCOMPARE(v.count, keptCount);
        QCOMPARE(v.duration, keptDuration);
        // One minute per question, with a floor of five: 11 questions give 660, and at 5 both
        // sides give 300. The explicit qint64 is needed because 300 is an int and std::max cannot
        // deduce one type from two.
        QCOMPARE(v.minDuration(), std::max<qint64>(300, 60 * keptCount));
    }

    void memberBounds_data()
    {
        QTest::addColumn<qint64>("listed");
        QTest::addColumn<qint64>("cap");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::newRow("four listed") << qint64(4) << qint64(10) << qint64(4) << qint64(10);
        // One listed member still gives a minimum of 2, so the lower bound does not simply follow
        // the list.
        QTest::newRow("host alone") << qint64(1) << qint64(10) << qint64(2) << qint64(10);
        // When 12 are listed against a cap of 10, the maximum rises to 12 as well, so the range
        // never ends below its own minimum.
        QTest::newRow("more listed than the cap") << qint64(12) << qint64(10) << qint64(12) << qint64(12);
    }
    void memberBounds()
    {
        QFETCH(qint64, listed);
        QFETCH(qint64, cap);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        // The cap under test is the third constructor argument; the room's own max_members stays
        // at 10 in every row.
        const RoomEditValues v(roomOf("classic", "olympiad", 10), listed, cap);
        QCOMPARE(v.minMembers(), min);
        QCOMPARE(v.maxMembers(), max);
    }

    // The edit column is a small command that patch() interprets: "title:" or "note:" followed by
    // the raw text, "clear-style", or "all". An empty command matches no branch and leaves the
    // values as they were opened.
    void patch_data()
    {
        QTest::addColumn<QString>("mode");
        QTest::addColumn<qint64>("maxMembers");
        QTest::addColumn<QString>("edit");
        QTest::addColumn<QString>("patch");
        const Json styled{{"color", "gold"}, {"icon", "atom"}};
        QTest::newRow("nothing changed") << "classic" << qint64(10) << "" << "{}";
        QTest::newRow("title trimmed") << "classic" << qint64(10) << "title:  Revisão  " << R"({"title":"Revisão"})";
        // Trimming has to come before the comparison with the opened title, otherwise the extra
        // spaces would count as a change.
        QTest::newRow("unchanged title with spaces") << "classic" << qint64(10) << "title:  Sala da Ana " << "{}";
        QTest::newRow("colour and icon cleared") << "classic" << qint64(10) << "clear-style" << R"({"color":null,"icon":null})";
        QTest::newRow("spaces only note, none before") << "classic" << qint64(10) << "note:    " << "{}";
        QTest::newRow("note trimmed") << "classic" << qint64(10) << "note:  Foco!  " << R"({"message":"Foco!"})";
        QTest::newRow("every field, in key order")
            << "classic" << qint64(10) << "all"
            << R"({"title":"Nova","question_count":20,"duration_seconds":3600,"max_members":6,"show_progress":false,)"
               R"("shuffle_alternatives":false,"order":"progressive","color":"pink","icon":"zap","message":"Oi"})";
        // The note is left out along with colour and icon, so a solo run's patch carries only
        // title, count, duration and order.
        QTest::newRow("solo: no group keys") << "classic" << qint64(1) << "all"
                                             << R"({"title":"Nova","question_count":20,"duration_seconds":3600,"order":"progressive"})";
        QTest::newRow("lightning never sends order") << "lightning" << qint64(10) << "all"
                                                     << R"({"title":"Nova","question_count":20,"duration_seconds":3600,"max_members":6,)"
                                                        R"("show_progress":false,"shuffle_alternatives":false,"color":"pink","icon":"zap","message":"Oi"})";
        QTest::newRow("official: no shuffle, no order") << "official" << qint64(10) << "all"
                                                        << R"({"title":"Nova","question_count":20,"duration_seconds":3600,"max_members":6,)"
                                                           R"("show_progress":false,"color":"pink","icon":"zap","message":"Oi"})";
    }
    void patch()
    {
        QFETCH(QString, mode);
        QFETCH(qint64, maxMembers);
        QFETCH(QString, edit);
        QFETCH(QString, patch);
        // Starting with gold and atom makes clearing them a real change, sent as null.
        // show_progress and shuffle_alternatives are not given, yet setting them to false shows up
        // in the patch, so they open as true.
        RoomEditValues v(roomOf(mode.toUtf8().constData(), "olympiad", maxMembers, Json{{"color", "gold"}, {"icon", "atom"}}), 1);
        // mid() drops just the prefix, 6 characters here and 5 for "note:", and keeps the
        // surrounding spaces for patch() to trim.
        if (edit.startsWith(QLatin1String("title:")))
            v.title = edit.mid(6);
        else if (edit.startsWith(QLatin1String("note:")))
            v.message = edit.mid(5);
        else if (edit == QLatin1String("clear-style"))
            v.color = v.icon = std::nullopt;
        else if (edit == QLatin1String("all")) {
            // What the sheet's controls would set; a hidden control sets nothing, so the
            // test sets every value and the patch leaves out what the mode hides.
            v.title = QStringLiteral("Nova");
            // Assigned directly rather than through setCount, so neither the clamp nor the
            // duration raise runs. That is why the lightning row expects 20 although setCount
            // stops at 10 in that mode.
            v.count = 20;
            v.duration = 3600;
            v.members = 6;
            v.showProgress = false;
            v.shuffle = false;
            v.progressive = true;
            v.color = QStringLiteral("pink");
            v.icon = QStringLiteral("zap");
            v.message = QStringLiteral("Oi");
        }
        // Comparing text rather than parsed objects makes key order part of the check, so a
        // reordered patch fails even with the same values.
        QCOMPARE(toJsonText(v.patch()), patch);
    }
};

// The class is declared in a .cpp with Q_OBJECT, so its generated meta-object code has to be
// included at the end of this same file, as below.
KELVRA_TEST_CLASS(TestRoomEditValues)
#include "tst_room_edit_values.moc"
