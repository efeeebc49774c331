// The cycle exchange file: the reader's rules over small documents, one table per group of
// rules (scale, colour and icon, preference snaps, caps and budget, commitments, topics,
// refusals, non-finite and huge numbers); the byte reader's lenient path; and the writer
// against a committed golden file, its switch combinations and a read after a write.

#include "features/screens/study_cycle/models/study_cycle_export_file.h"
#include "features/screens/study_cycle/services/study_cycle_export_service.h"
#include "platform/async/clock.h"
#include "support/multi_test.h"
#include "support/test_paths.h"

#include <QFile>
#include <QTest>
#include <functional>
#include <stdexcept>

using namespace kelvra;

namespace {

// A minimal valid document; each case patches it.
Json baseDocument()
{
    return Json{{"format", "kvx"}, {"version", 3}, {"scale", 10},
                {"group", Json{{"label", "ENEM"}, {"subjects", Json::array({Json{{"name", "Matemática"}, {"topics", Json::array()}}})}}}};
}

Json &firstSubject(Json &doc) { return doc["group"]["subjects"][0]; }

using Patch = std::function<void(Json &)>;
// What a read gives, as one text: the part of the record a case asks about.
using Probe = std::function<QString(const StudyCycleExportFile &)>;

QString readProbe(const Json &doc, const Probe &probe)
{
    try {
        return probe(StudyCycleExportFile::fromJson(doc));
    } catch (const StudyCycleImportException &e) {
        return QStringLiteral("refused: ") + e.message();
    } catch (const std::domain_error &) {
        return QStringLiteral("error");
    }
}

Json topics(int n, const char *prefix = "T")
{
    Json list = Json::array();
    for (int i = 0; i < n; ++i)
        list.push_back(Json{{"name", QStringLiteral("%1%2").arg(QLatin1String(prefix)).arg(i + 1)}});
    return list;
}

QString subjectWeights(const StudyCycleExportFile &f)
{
    QStringList out;
    for (const auto &s : f.group.subjects)
        out << QStringLiteral("%1/%2").arg(s.weight).arg(s.difficulty);
    return out.join(QLatin1Char(' ')) + QStringLiteral(" g") + QString::number(f.group.weight);
}

StudyCycleGroup liveGroup()
{
    StudyCycleGroup g;
    g.id = QStringLiteral("g1");
    g.label = QStringLiteral("ENEM 2026");
    g.focusKind = QStringLiteral("enem");
    g.iconName = QStringLiteral("target");
    g.colorHex = QStringLiteral("#29B6F6");
    g.weight = 8;
    g.targetDate = QDateTime(QDate(2026, 11, 8), QTime(0, 0), Qt::UTC);
    g.examMinutes = 300;
    StudyCycleSubject math;
    math.id = QStringLiteral("s1");
    math.name = QStringLiteral("Matemática");
    math.weight = 9;
    math.difficulty = 7;
    math.blockMinutes = 50;
    auto topic = [](const char *name, int order, bool archived, bool implicit = false) {
        StudyCycleTopic t;
        t.id = QString::fromLatin1(name);
        t.name = QString::fromUtf8(name);
        t.displayOrder = order;
        t.isArchived = archived;
        t.isImplicit = implicit;
        t.investedSecondsTotal = 9999; // progress never travels
        return t;
    };
    math.topics = {topic("Matemática", -1, false, true), topic("Geometria", 2, false), topic("Funções", 0, true), topic("Razão", 1, false)};
    math.topics[1].linkUrl = QStringLiteral("https://exemplo.com.br/geo");
    math.topics[3].note = QStringLiteral("Revisar proporção");
    StudyCycleSubject exam;
    exam.id = QStringLiteral("sx");
    exam.name = QStringLiteral("Simulado");
    exam.isExam = true;
    StudyCycleSubject essay;
    essay.id = QStringLiteral("s2");
    essay.name = QStringLiteral("Redação");
    essay.examPhase = 2;
    g.allSubjects = {math, exam, essay};
    return g;
}

StudyCycleState liveState()
{
    StudyCycleState s;
    s.blockMinutes = 45;
    s.breakMinutes = 10;
    s.dayStartMinute = 420;
    s.reviewMinutes = 15;
    s.sessionGroupBlocks = 2;
    s.flexibleSchedule = true;
    s.availability = {{1, 120}, {3, 90}};
    StudyCommitment c;
    c.subjectId = QStringLiteral("s2");
    c.groupId = QStringLiteral("g1");
    c.weekday = 1;
    c.minutes = 60;
    c.intent = QStringLiteral("teoria");
    StudyCommitment exam;
    exam.subjectId = QStringLiteral("sx");
    exam.groupId = QStringLiteral("g1");
    exam.weekday = 6;
    exam.minutes = 300;
    exam.intent = QStringLiteral("simulado");
    exam.frequency = CommitmentFrequency::biweekly;
    exam.isExam = true;
    StudyCommitment other = exam;
    other.groupId = QStringLiteral("g9"); // another group's exam
    s.commitments = {other, c, exam};
    return s;
}

QByteArray bytesOf(const Json &doc) { return QByteArray::fromStdString(doc.dump(2)); }

} // namespace

class TestCycleExportReader : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void rules_data();
    void rules();
    void warningsKeepTheirOrder();
};

void TestCycleExportReader::rules_data()
{
    QTest::addColumn<Patch>("patch");
    QTest::addColumn<Probe>("probe");
    QTest::addColumn<QString>("expected");

    const Probe weights = subjectWeights;
    // Scale: version 1 without a scale doubles; a scale of 5 or less doubles at any version.
    QTest::newRow("scale: v1 doubles") << Patch([](Json &d) {
        d["version"] = 1;
        d.erase("scale");
        d["group"].erase("weight");
        d["group"]["subjects"] = Json::array({Json{{"name", "A"}, {"weight", 3}, {"difficulty", 6}}, Json{{"name", "B"}}});
    }) << weights << QStringLiteral("6/10 10/10 g10");
    QTest::newRow("scale: 7 keeps") << Patch([](Json &d) { d["scale"] = 7; firstSubject(d)["weight"] = 3; })
                                   << weights << QStringLiteral("3/6 g5");
    QTest::newRow("scale: 0 doubles") << Patch([](Json &d) { d["scale"] = 0; firstSubject(d)["weight"] = 3; })
                                     << weights << QStringLiteral("6/10 g10");
    QTest::newRow("scale: non-number weight is 6") << Patch([](Json &d) { d["group"]["weight"] = "muito"; })
                                                  << weights << QStringLiteral("6/6 g6");

    const Probe look = [](const StudyCycleExportFile &f) -> QString { return f.group.iconName + QLatin1Char(' ') + f.group.colorHex + QLatin1Char(' ') + f.fixes().join(QLatin1Char('|')); };
    QTest::newRow("colour: three digits") << Patch([](Json &d) { d["group"]["colorHex"] = "#a1f"; }) << look << QStringLiteral("target #AA11FF ");
    QTest::newRow("colour: spaces and case") << Patch([](Json &d) { d["group"]["colorHex"] = "  #abcdef \t"; }) << look << QStringLiteral("target #ABCDEF ");
    QTest::newRow("colour: a name") << Patch([](Json &d) { d["group"]["colorHex"] = "azul"; }) << look << QStringLiteral("target #8B45A3 a cor do grupo");
    QTest::newRow("icon: unknown") << Patch([](Json &d) { d["group"]["iconName"] = "foguete"; }) << look << QStringLiteral("target #8B45A3 o ícone do grupo");
    QTest::newRow("icon: known") << Patch([](Json &d) { d["group"]["iconName"] = "atom"; }) << look << QStringLiteral("atom #8B45A3 ");
    QTest::newRow("icon: empty") << Patch([](Json &d) { d["group"]["iconName"] = " "; }) << look << QStringLiteral("target #8B45A3 ");

    const Probe prefs = [](const StudyCycleExportFile &f) -> QString {
        const auto &p = f.preferences;
        if (!p)
            return QStringLiteral("none");
        auto n = [](std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("-"); };
        return QStringLiteral("%1 %2 %3 %4 %5 | %6").arg(n(p->blockMinutes), n(p->breakMinutes), n(p->dayStartMinute), n(p->reviewMinutes),
                                                        n(p->sessionGroupBlocks), f.readFixes.join(QLatin1Char('|')));
    };
    QTest::newRow("prefs: snaps") << Patch([](Json &d) {
        d["routine"] = Json{{"preferences", Json{{"blockMinutes", 40}, {"breakMinutes", "7.9"}, {"dayStartMinute", 1440}, {"reviewMinutes", 30}}}};
    }) << prefs << QStringLiteral("45 5 1439 30 - | a duração do bloco (40 → 45)|a pausa (7 → 5)");
    QTest::newRow("prefs: tie takes the smaller") << Patch([](Json &d) { d["preferences"] = Json{{"blockMinutes", 55}, {"sessionGroupBlocks", 9}}; })
                                                  << prefs << QStringLiteral("50 - - - 4 | a duração do bloco (55 → 50)|os blocos seguidos (9 → 4)");
    QTest::newRow("prefs: not an object") << Patch([](Json &d) { d["routine"] = Json{{"preferences", 5}}; }) << prefs << QStringLiteral("none");

    const Probe shape = [](const StudyCycleExportFile &f) -> QString {
        QStringList out;
        for (const auto &s : f.group.subjects)
            out << QString::number(s.topics.size());
        return out.join(QLatin1Char(','));
    };
    QTest::newRow("caps: 31 subjects keep 30") << Patch([](Json &d) {
        Json list = Json::array();
        for (int i = 0; i < 31; ++i)
            list.push_back(Json{{"name", "S"}});
        d["group"]["subjects"] = list;
    }) << Probe([](const StudyCycleExportFile &f) -> QString { return QString::number(f.group.subjects.size()); }) << QStringLiteral("30");
    QTest::newRow("caps: 200 topics keep 150") << Patch([](Json &d) { firstSubject(d)["topics"] = topics(200); }) << shape << QStringLiteral("150");
    QTest::newRow("caps: budget of 800") << Patch([](Json &d) {
        Json list = Json::array();
        for (int i = 0; i < 7; ++i)
            list.push_back(Json{{"name", "S"}, {"topics", topics(150)}});
        d["group"]["subjects"] = list;
    }) << shape << QStringLiteral("150,150,150,150,150,50");
    QTest::newRow("caps: label") << Patch([](Json &d) { d["group"]["label"] = std::string(50, 'a'); })
                                 << Probe([](const StudyCycleExportFile &f) -> QString { return QString::number(f.group.label.size()); }) << QStringLiteral("40");
    QTest::newRow("caps: cut keeps pairs whole") << Patch([](Json &d) { d["group"]["label"] = QString(QString(39, QLatin1Char('a')) + QString::fromUtf8("😀")); })
                                                 << Probe([](const StudyCycleExportFile &f) -> QString { return QString::number(f.group.label.size()); })
                                                 << QStringLiteral("39");
    const Probe label = [](const StudyCycleExportFile &f) -> QString { return f.group.label; };
    QTest::newRow("label: missing") << Patch([](Json &d) { d["group"].erase("label"); }) << label << QStringLiteral("Meu ciclo");
    QTest::newRow("label: blank with BOM") << Patch([](Json &d) { d["group"]["label"] = "\xEF\xBB\xBF  "; }) << label << QStringLiteral("Meu ciclo");
    QTest::newRow("label: number") << Patch([](Json &d) { d["group"]["label"] = 12; }) << label << QStringLiteral("12");

    const Probe commitments = [](const StudyCycleExportFile &f) -> QString {
        QStringList out;
        for (const auto &c : f.group.subjects.first().commitments)
            out << QStringLiteral("%1:%2:%3:%4").arg(c.weekday).arg(c.minutes).arg(c.intent, c.frequency);
        if (f.group.examEvent)
            out << QStringLiteral("exam:") + f.group.examEvent->frequency;
        return out.join(QLatin1Char(' '));
    };
    QTest::newRow("commitments: rules") << Patch([](Json &d) {
        firstSubject(d)["commitments"] = Json::array({Json{{"weekday", 7}, {"minutes", 60}}, Json{{"weekday", 1}},
                                                      Json{{"weekday", 2}, {"minutes", 400}, {"intent", "Teoria"}},
                                                      Json{{"weekday", "3"}, {"minutes", 5}, {"intent", "revisao"}, {"frequency", "monthly"}}});
        d["group"]["examEvent"] = Json{{"weekday", 6}, {"minutes", 240}};
    }) << commitments << QStringLiteral("2:360:questoes:weekly 3:15:revisao:monthly exam:auto");
    QTest::newRow("commitments: eighth never read") << Patch([](Json &d) {
        Json list = Json::array({Json{{"weekday", 9}, {"minutes", 60}}});
        for (int i = 0; i < 7; ++i)
            list.push_back(Json{{"weekday", i}, {"minutes", 60}});
        firstSubject(d)["commitments"] = list;
    }) << Probe([](const StudyCycleExportFile &f) -> QString { return QString::number(f.group.subjects.first().commitments.size()); }) << QStringLiteral("6");

    const Probe topic = [](const StudyCycleExportFile &f) -> QString {
        const auto &t = f.group.subjects.first().topics.first();
        return QStringLiteral("%1 %2/%3 %4 %5 %6").arg(t.name).arg(t.size).arg(t.priority).arg(t.link.value_or(QStringLiteral("-")),
                                                                                        t.note.value_or(QStringLiteral("-")),
                                                                                        t.archived ? QStringLiteral("a") : QStringLiteral("v"));
    };
    QTest::newRow("topic: difficulty maps to size") << Patch([](Json &d) { firstSubject(d)["topics"] = Json::array({Json{{"name", "X"}, {"difficulty", 8}, {"weight", 5}}}); })
                                                   << topic << QStringLiteral("X 3/2 - - v");
    QTest::newRow("topic: defaults") << Patch([](Json &d) { firstSubject(d)["topics"] = Json::array({Json::object()}); })
                                     << topic << QStringLiteral("Conteúdo 2/2 - - v");
    QTest::newRow("topic: http link dropped") << Patch([](Json &d) {
        firstSubject(d)["topics"] = Json::array({Json{{"name", "X"}, {"link", "http://a.b"}, {"archived", "true"}, {"note", "  nota "}}});
    }) << topic << QStringLiteral("X 2/2 - nota a");
    QTest::newRow("topic: link with a space") << Patch([](Json &d) { firstSubject(d)["topics"] = Json::array({Json{{"name", "X"}, {"link", "https://a.b/c d"}}}); })
                                              << topic << QStringLiteral("X 2/2 - - v");
    QTest::newRow("topic: https kept") << Patch([](Json &d) { firstSubject(d)["topics"] = Json::array({Json{{"name", "X"}, {"link", " https://a.b/c "}}}); })
                                       << topic << QStringLiteral("X 2/2 https://a.b/c - v");
    QTest::newRow("subject: exam phase text") << Patch([](Json &d) { firstSubject(d)["examPhase"] = "2"; d["group"]["subjects"].push_back(Json{{"examPhase", 3}}); })
                                              << Probe([](const StudyCycleExportFile &f) -> QString { return QString::number(f.group.secondPhaseSubjects()); }) << QStringLiteral("1");

    const Probe ok = [](const StudyCycleExportFile &) -> QString { return QStringLiteral("ok"); };
    QTest::newRow("refused: format") << Patch([](Json &d) { d["format"] = "KVX"; }) << ok << QStringLiteral("refused: Esse arquivo não é um .kvx válido.");
    QTest::newRow("refused: version 4") << Patch([](Json &d) { d["version"] = 4; }) << ok
                                        << QStringLiteral("refused: Esse arquivo foi criado por uma versão do Kelvra que não reconhecemos.");
    QTest::newRow("refused: no version") << Patch([](Json &d) { d.erase("version"); }) << ok
                                         << QStringLiteral("refused: Esse arquivo foi criado por uma versão do Kelvra que não reconhecemos.");
    QTest::newRow("refused: group array") << Patch([](Json &d) { d["group"] = Json::array(); }) << ok
                                          << QStringLiteral("refused: O arquivo não tem um grupo válido dentro dele.");
    QTest::newRow("refused: no subject") << Patch([](Json &d) { d["group"]["subjects"] = Json::array({1, "x"}); }) << ok
                                         << QStringLiteral("refused: Esse arquivo não tem nenhuma matéria/conteúdo para importar.");

    QTest::newRow("numbers: Infinity text") << Patch([](Json &d) { firstSubject(d)["weight"] = "Infinity"; }) << weights << QStringLiteral("error");
    QTest::newRow("numbers: NaN text") << Patch([](Json &d) { d["version"] = "NaN"; }) << weights << QStringLiteral("error");
    QTest::newRow("numbers: huge saturates") << Patch([](Json &d) { firstSubject(d)["weight"] = 1e300; firstSubject(d)["difficulty"] = -1e300; })
                                             << weights << QStringLiteral("10/1 g5");
    QTest::newRow("numbers: huge digits text") << Patch([](Json &d) { d["routine"] = Json{{"preferences", Json{{"dayStartMinute", "99999999999999999999999"}}}}; })
                                               << prefs << QStringLiteral("- - 1439 - - | ");
    QTest::newRow("numbers: huge snapped") << Patch([](Json &d) { d["preferences"] = Json{{"breakMinutes", 18446744073709551615ULL}}; })
                                           << prefs << QStringLiteral("- 20 - - - | a pausa (9223372036854775807 → 20)");

    const Probe routine = [](const StudyCycleExportFile &f) -> QString {
        QStringList days;
        for (const auto &d : f.dailyMinutes.value_or(QList<StudyAvailabilityDay>{}))
            days << QStringLiteral("%1=%2").arg(d.weekday).arg(d.minutes);
        return QStringLiteral("w%1 %2 %3").arg(f.windows ? f.windows->size() : -1).arg(days.join(QLatin1Char(',')))
            .arg(f.hasRoutine() ? QStringLiteral("routine") : QStringLiteral("none"));
    };
    QTest::newRow("routine: top level and caps") << Patch([](Json &d) {
        Json days = Json::array();
        for (int i = 0; i < 10; ++i)
            days.push_back(Json{{"weekday", i == 0 ? -1 : i}, {"minutes", 2000}});
        d["dailyMinutes"] = days;
        Json windows = Json::array();
        for (int i = 0; i < 25; ++i)
            windows.push_back(Json{{"weekday", i % 7}});
        d["windows"] = windows;
    }) << routine << QStringLiteral("w21 0=960,1=960,2=960,3=960,4=960,5=960,6=960 routine");
    QTest::newRow("routine: only an empty window list") << Patch([](Json &d) { d["routine"] = Json{{"windows", Json::array()}}; })
                                                       << routine << QStringLiteral("w0  none");
    QTest::newRow("routine: only an exam event") << Patch([](Json &d) { d["group"]["examEvent"] = Json{{"weekday", 6}, {"minutes", 60}}; })
                                                << routine << QStringLiteral("w-1  routine");
}

void TestCycleExportReader::rules()
{
    QFETCH(Patch, patch);
    QFETCH(Probe, probe);
    QFETCH(QString, expected);
    Json doc = baseDocument();
    patch(doc);
    QCOMPARE(readProbe(doc, probe), expected);
}

// Icon, colour, what the byte reader said, then the preference snaps.
void TestCycleExportReader::warningsKeepTheirOrder()
{
    Json doc = baseDocument();
    doc["group"]["colorHex"] = "roxo";
    doc["group"]["iconName"] = "nave";
    doc["preferences"] = Json{{"reviewMinutes", 12}};
    const auto file = StudyCycleExportFile::fromJson(doc, {QStringLiteral("o texto do arquivo (comentário e vírgula sobrando)")});
    QCOMPARE(file.fixes(), (QStringList{QStringLiteral("o ícone do grupo"), QStringLiteral("a cor do grupo"),
                                        QStringLiteral("o texto do arquivo (comentário e vírgula sobrando)"),
                                        QStringLiteral("a revisão curta (12 → 10)")}));
}

class TestCycleExportService : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void lenient_data();
    void lenient();
    void sizeLimit();
    void goldenFile();
    void switches_data();
    void switches();
    void readAfterWrite();
};

void TestCycleExportService::lenient_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("expected"); // "strict", "lenient" or the refusal

    const QByteArray doc = bytesOf(baseDocument());
    QTest::newRow("strict") << doc << QStringLiteral("strict");
    QTest::newRow("byte-order mark") << QByteArray("\xEF\xBB\xBF") + doc << QStringLiteral("lenient");
    QTest::newRow("mark inside a string") << QByteArray(R"({"format": "kvx", "version": 3, "group": {"label": "aï»¿", "subjects": [{}]}})")
                                          << QStringLiteral("strict");
    QTest::newRow("prose around") << QByteArray("Aqui está o seu ciclo:\n\n") + doc + QByteArray("\nBons estudos!") << QStringLiteral("lenient");
    QTest::newRow("comments") << QByteArray(R"({"format": "kvx", // marca
  /* a versão
     atual */ "version": 3,
  "group": {"label": "a//b", "subjects": [{"name": "M", "topics": [{"name": "x", "link": "https://a.b/c"}]}]}})")
                              << QStringLiteral("lenient");
    QTest::newRow("trailing commas") << QByteArray("{\"format\": \"kvx\", \"version\": 3,\n \"group\": {\"label\": \"a,}\", \"subjects\": [{\"name\": \"M\",\n},\n],\n},\n}")
                                     << QStringLiteral("lenient");
    QTest::newRow("line after dropped prose") << QByteArray("um\ndois\ntres\n{\n\"format\": \"kvx\",\n\"version\": 3,\n\"group\": {\n\"label\": \"x\",\n"
                                                            "\"subjects\": [\n{\"name\": \"M\"}\n],\n\"weight\": z\n}\n}")
                                              << QStringLiteral("O arquivo tem um erro de digitação no JSON perto da linha 12 e não abre.");
    QTest::newRow("no brace at all") << QByteArray("só texto") << QStringLiteral("O arquivo tem um erro de digitação no JSON perto da linha 1 e não abre.");
    QTest::newRow("top-level array") << QByteArray("[1, 2]") << QStringLiteral("Esse arquivo não é um .kvx válido.");
    QTest::newRow("top-level number") << QByteArray("42") << QStringLiteral("Esse arquivo não é um .kvx válido.");
    QTest::newRow("top-level string") << QByteArray("\"kvx\"") << QStringLiteral("Esse arquivo não é um .kvx válido.");
    QTest::newRow("Latin-1 bytes") << QByteArray("{\"format\": \"kvx\", \"group\": {\"label\": \"Matem\xE1tica\"}}")
                                   << QStringLiteral("Não deu para ler esse arquivo. Verifique se é um .kvx válido.");
    QTest::newRow("empty") << QByteArray() << QStringLiteral("O arquivo está vazio.");
    // Damage past the syntax gets the reader's own refusal too, never another failure.
    const QString badNumber = QStringLiteral("O arquivo tem um número que não dá para ler e não abre.");
    const QString notKvx = QStringLiteral("Esse arquivo não é um .kvx válido.");
    const QByteArray subjects = R"("group": {"label": "x", "subjects": [{"name": "M", "weight": %1}]})";
    QTest::newRow("number beyond a double") << QByteArray(R"({"format": "kvx", "version": 1e999})") << badNumber;
    QTest::newRow("negative number beyond a double in a subject")
        << QByteArray(R"({"format": "kvx", "version": 3, )" + QByteArray(subjects).replace("%1", "-2.5e400") + "}") << badNumber;
    QTest::newRow("number beyond a double after a comment")
        << QByteArray("// de um assistente\n{\"format\": \"kvx\", \"version\": 3, \"scale\": 1e999}") << badNumber;
    QTest::newRow("non-finite text as a weight")
        << QByteArray(R"({"format": "kvx", "version": 3, )" + QByteArray(subjects).replace("%1", "\"Infinity\"") + "}") << badNumber;
    QTest::newRow("nested too deeply") << QByteArray(R"({"format": "kvx", "version": 3, "group": )" + QByteArray(300, '[')
                                                     + QByteArray(300, ']') + "}")
                                       << notKvx;
    QTest::newRow("nested too deeply after a trailing comma")
        << QByteArray(R"({"format": "kvx", "version": 3, "group": )" + QByteArray(300, '[') + QByteArray(300, ']') + ",}") << notKvx;
}

void TestCycleExportService::lenient()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, expected);
    QString got;
    try {
        const StudyCycleExportFile file = StudyCycleExportService::instance().parseImportFile(bytes);
        got = file.readFixes.contains(QStringLiteral("o texto do arquivo (comentário e vírgula sobrando)")) ? QStringLiteral("lenient")
                                                                                                          : QStringLiteral("strict");
        if (QTest::currentDataTag() == QByteArrayView("comments")) {
            QCOMPARE(file.group.label, QStringLiteral("a//b"));
            QCOMPARE(file.group.subjects.first().topics.first().link, std::optional<QString>(QStringLiteral("https://a.b/c")));
        }
        if (QTest::currentDataTag() == QByteArrayView("trailing commas"))
            QCOMPARE(file.group.label, QStringLiteral("a,}"));
    } catch (const StudyCycleImportException &e) {
        got = e.message();
    } catch (const std::exception &) {
        got = QStringLiteral("error");
    }
    QCOMPARE(got, expected);
}

// Exactly 1 MiB is read; one byte more is refused before any parse.
void TestCycleExportService::sizeLimit()
{
    QByteArray doc = bytesOf(baseDocument());
    doc.append(QByteArray(StudyCycleExportService::kMaxFileBytes - doc.size(), ' '));
    QCOMPARE(doc.size(), StudyCycleExportService::kMaxFileBytes);
    QCOMPARE(StudyCycleExportService::instance().parseImportFile(doc).group.label, QStringLiteral("ENEM"));
    doc.append(' ');
    try {
        (void)StudyCycleExportService::instance().parseImportFile(doc);
        QFAIL("one byte over the limit was read");
    } catch (const StudyCycleImportException &e) {
        QCOMPARE(e.message(), QStringLiteral("Esse arquivo é grande demais para ser um ciclo exportado do Kelvra."));
    }
}

void TestCycleExportService::goldenFile()
{
    const QDateTime local(QDate(2026, 3, 4), QTime(9, 5, 0, 120), Qt::LocalTime);
    ScopedFixedClock clock(local.toUTC());
    const QList<StudyWindow> windows{StudyWindow{1, 1140, 1260, QStringLiteral("Noite")}, StudyWindow{3, 420, 480, std::nullopt}};
    QByteArray bytes = StudyCycleExportService::instance().buildExportBytes(QStringLiteral(" Lia "), liveGroup(), true, true, liveState(), windows);
    bytes.replace(StudyCycleExportService::exportedWithText().toUtf8(), "VERSION");
    QFile golden(test::sourcePath(u"tests/app/features/screens/study_cycle/data/exported_group.kvx"));
    // KELVRA_WRITE_GOLDEN=1 writes the file anew after a deliberate change of the form.
    if (qEnvironmentVariableIsSet("KELVRA_WRITE_GOLDEN") && golden.open(QIODevice::WriteOnly)) {
        golden.write(bytes);
        golden.close();
    }
    QVERIFY(golden.open(QIODevice::ReadOnly));
    const QByteArray expected = golden.readAll();
    QCOMPARE(bytes, expected);
}

void TestCycleExportService::switches_data()
{
    QTest::addColumn<bool>("preferences");
    QTest::addColumn<bool>("windows");
    QTest::addColumn<bool>("withState");
    QTest::addColumn<bool>("noWindows");
    QTest::addColumn<QString>("expected"); // routine keys, commitments count, exam event

    QTest::newRow("both off") << false << false << true << false << QStringLiteral("- c0 -");
    QTest::newRow("windows only") << false << true << true << false << QStringLiteral("applyByDefault,windows c0 -");
    QTest::newRow("windows, none saved, flexible") << false << true << true << true << QStringLiteral("applyByDefault,windows,dailyMinutes c0 -");
    QTest::newRow("preferences only") << true << false << true << false << QStringLiteral("applyByDefault,preferences c1 exam");
    QTest::newRow("preferences without state") << true << false << false << false << QStringLiteral("- c0 -");
    QTest::newRow("both") << true << true << true << false << QStringLiteral("applyByDefault,windows,preferences c1 exam");
}

void TestCycleExportService::switches()
{
    QFETCH(bool, preferences);
    QFETCH(bool, windows);
    QFETCH(bool, withState);
    QFETCH(bool, noWindows);
    QFETCH(QString, expected);
    const std::optional<StudyCycleState> state = withState ? std::optional(liveState()) : std::nullopt;
    const std::optional<QList<StudyWindow>> saved = noWindows ? std::optional(QList<StudyWindow>{}) : std::optional(QList<StudyWindow>{StudyWindow{}});
    const Json doc = StudyCycleExportService::instance().buildExportJson(liveGroup(), preferences, windows, state, saved, QStringLiteral("   "));
    QVERIFY(!doc.contains("exportedBy"));
    QStringList keys;
    if (doc.contains("routine"))
        for (auto it = doc["routine"].begin(); it != doc["routine"].end(); ++it)
            keys << QString::fromStdString(it.key());
    int commitments = 0;
    for (const Json &s : doc["group"]["subjects"])
        commitments += int(s.value("commitments", Json::array()).size());
    const QString got = QStringLiteral("%1 c%2 %3").arg(keys.isEmpty() ? QStringLiteral("-") : keys.join(QLatin1Char(',')))
                            .arg(commitments)
                            .arg(doc["group"].contains("examEvent") ? QStringLiteral("exam") : QStringLiteral("-"));
    QCOMPARE(got, expected);
}

// What the writer writes, the reader reads back unchanged.
void TestCycleExportService::readAfterWrite()
{
    const Json doc = StudyCycleExportService::instance().buildExportJson(liveGroup(), true, true, liveState(),
                                                                         QList<StudyWindow>{StudyWindow{2, 600, 660, QStringLiteral("Manhã")}},
                                                                         QStringLiteral("Lia"));
    const StudyCycleExportFile read = StudyCycleExportService::instance().parseImportFile(bytesOf(doc));
    QVERIFY(read.fixes().isEmpty());
    QCOMPARE(read.toJson(), doc);
    QCOMPARE(read.group.subjects.first().topics.size(), 3); // the implicit topic stays home
    QCOMPARE(read.group.examEvent->frequency, QStringLiteral("biweekly"));
}

KELVRA_TEST_CLASS(TestCycleExportReader)
KELVRA_TEST_CLASS(TestCycleExportService)
#include "tst_cycle_export_file.moc"
