/*
 * Builds the question bank that the backend is seeded with, from a showcase JSON file and two
 * folders of text files. The assemble function fills one Bank step by step: subjects and olympiad
 * formats first, since the questions look them up, then showcase and file questions of each kind.
 * Ids come from names or from the position in the list, so the same seed files give the same ids
 * on each run. Faults found in the texts are collected in the bank's problems list and do not stop
 * the build. The order of the steps matters, because creation times and ENEM ids count on from one
 * source to the next.
 */
#include "local_backend/services/question_bank_seed.h"

#include "local_backend/services/bank_text.h"
#include "local_backend/services/seed_files.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>

namespace kelvra::backend {

namespace {

// Part of every name-based id in the bank; another value here would change the ids of all
// subjects, olympiad questions and their alternatives.
const QUuid kNamespace(QStringLiteral("{6f1d3c2a-8b4e-5f70-9a1c-2d3e4f5a6b7c}"));
const QString kOlympiadFolder = QStringLiteral("question_bank/olympiads");
const QString kEnemFolder = QStringLiteral("question_bank/enem");
// The line every ENEM-style item ends with: none of them is an item of a real exam.
const QString kEnemSourceLine = QStringLiteral("FONTE: questão inédita no estilo do ENEM, escrita para o Kelvra.");

// Starts at noon UTC and adds seconds, so questions sharing a day still get distinct, ordered
// times: 75 seconds after noon on 3 February 2025 gives "2025-02-03T12:01:15Z".
QString isoAt(const QDate &day, int seconds)
{
    return QDateTime(day, QTime(12, 0), Qt::UTC).addSecs(seconds).toString(Qt::ISODate);
}

// Anything but an array gives an empty list, so a field of the wrong kind reads like a missing
// one.
QStringList strings(const Json &list)
{
    QStringList out;
    if (list.is_array()) {
        for (const Json &v : list)
            out << v.get<QString>();
    }
    return out;
}

// What an olympiad's file says of the olympiad: its short name and the names of its phases.
struct OlympiadFormat {
    QString shortName;
    QHash<int, QString> phases; // 1 -> "1ª fase", "prova única", ...
};

// The source line of a question written for this bank, in the olympiad's own terms:
// "Questão inédita no estilo da 1ª fase da OBMEP, nível 2".
QString sourceLabel(const OlympiadFormat &format, int stage, const QString &level, bool model)
{
    // A phase the olympiad's file does not name falls back to its number, so stage 2 becomes "2ª
    // fase". A level that is empty or "0" means the olympiad has no levels and adds no ending. The
    // two-argument arg() fills both places in one pass, so a percent sign in a phase name is not
    // taken for a placeholder.
    QString text = model ? QStringLiteral("Prova modelo no formato da %1 da %2") : QStringLiteral("Questão inédita no estilo da %1 da %2");
    text = text.arg(format.phases.value(stage, QStringLiteral("%1ª fase").arg(stage)), format.shortName);
    if (!level.isEmpty() && level != QLatin1String("0"))
        text += QStringLiteral(", nível ") + level;
    return text;
}

// The source line goes after the context with a blank line between, which makes it a paragraph of
// its own in Markdown; an item without context gets the line alone.
QString withEnemSource(const QString &context, const QString &line = kEnemSourceLine)
{
    return context.isEmpty() ? line : context + QStringLiteral("\n\n") + line;
}

// A model day's items say which day they belong to, and still that they were written here.
QString enemModelSourceLine(const QString &discipline)
{
    // Languages and humanities make up the first day; any other area, known or not, is labelled as
    // the second.
    const bool firstDay = discipline == QLatin1String("linguagens") || discipline == QLatin1String("ciencias-humanas");
    return QStringLiteral("FONTE: Prova modelo do ENEM, %1º dia: questão inédita no estilo do ENEM, escrita para o Kelvra.")
        .arg(firstDay ? 1 : 2);
}

// The working state passed through all the add functions. The two look-up tables have to be filled
// before questions are added. The created counter runs across showcase and olympiad questions
// alike and gives each its own second in createdAt; ENEM items do not use it.
struct Bank {
    QuestionBank out;
    QHash<QString, QString> subjectIds;
    QHash<QString, OlympiadFormat> formats; // by olympiad slug
    int created = 0;
};

// Adds the olympiad questions of the showcase file. Their ids and seed keys start with
// "showcase/", which keeps them apart from file questions with the same key.
void addShowcase(Bank &b, const Json &showcase)
{
    for (const Json &q : readArray(showcase, "questions")) {
        SeedQuestion s;
        const QString key = readString(q, "key");
        s.id = QuestionBankSeed::uuidFor(QStringLiteral("showcase/") + key);
        s.olympiadSlug = readString(q, "olympiad");
        s.subjectId = b.subjectIds.value(readString(q, "subject"));
        s.year = int(readInt(q, "year"));
        s.level = readString(q, "level");
        s.stage = int(readInt(q, "stage", 1));
        s.examName = sourceLabel(b.formats.value(s.olympiadSlug), s.stage, s.level, false);
        s.seedKey = QStringLiteral("showcase/") + key;
        s.questionType = readString(q, "type", QStringLiteral("objective"));
        s.statement = readString(q, "statement");
        s.difficulty = int(readInt(q, "difficulty", 5));
        // The number and the rank are set only when the file gives them, so a question without one
        // keeps the field's default and is not taken for number 0.
        if (const auto number = optInt(q, "number"))
            s.questionNumber = int(*number);
        if (const auto rank = optInt(q, "priority_rank"))
            s.priorityRank = int(*rank);
        s.markdown = readBool(q, "markdown");
        s.solution = readString(q, "solution");
        s.assetFiles = strings(q.value("assets", Json::array()));
        s.tags = strings(q.value("tags", Json::array()));
        s.createdAt = isoAt(QDate(2025, 2, 3), b.created++);
        int order = 0;
        for (const Json &a : readArray(q, "alternatives")) {
            // The id is made from the question's id and the position, so reordering the
            // alternatives in the seed file moves the ids to other texts. Anything that stored the
            // old ids would then point to a different answer.
            SeedAlternative alt{QuestionBankSeed::uuidFor(s.id + QStringLiteral("/alt/") + QString::number(order)),
                                readString(a, "text"), readString(a, "image"), order};
            if (readBool(a, "correct"))
                s.correctAlternativeId = alt.id;
            s.alternatives << alt;
            ++order;
        }
        b.out.questions << s;
    }
}

const QStringList kLetters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};

// Gives the texts the letters A to E in order; texts beyond the fifth are left out. The right one
// is found by comparing texts and not by position, so the alternatives of an item must differ from
// one another. If none matches, correctLetter is left as it was.
void addEnemTexts(SeedEnemQuestion &e, const QStringList &texts, const QString &correct)
{
    for (int j = 0; j < texts.size() && j < kLetters.size(); ++j) {
        e.alternatives << SeedEnemAlternative{kLetters[j], texts[j]};
        if (texts[j] == correct)
            e.correctLetter = kLetters[j];
    }
}

// Adds the questions of one olympiad file. Values in the header serve the whole file, and an item
// can override the subject with its own "matéria".
void addOlympiadFile(Bank &b, const BankTextFile &file)
{
    const QString slug = file.header.value(QStringLiteral("olimpiada"));
    const QString subject = file.header.value(QStringLiteral("matéria"));
    const int year = file.header.value(QStringLiteral("ano")).toInt();
    // All the questions of a file share 1 December of its year; only the running second tells
    // their creation times apart.
    const QDate written(year, 12, 1);
    const OlympiadFormat format = b.formats.value(slug);
    for (const BankTextItem &item : file.items) {
        SeedQuestion s;
        s.seedKey = slug + QLatin1Char('/') + item.key;
        s.id = QuestionBankSeed::uuidFor(QStringLiteral("bank/") + s.seedKey);
        s.olympiadSlug = slug;
        const QString subjectKey = item.values.value(QStringLiteral("matéria"), subject);
        s.subjectId = b.subjectIds.value(subjectKey);
        // The question is still added, with an empty subject id; the entry in problems is what
        // shows that the key is missing from the showcase's subjects.
        if (s.subjectId.isEmpty())
            b.out.problems << s.seedKey + QStringLiteral(": unknown subject ") + subjectKey;
        s.year = year;
        s.level = item.values.value(QStringLiteral("nível"), QStringLiteral("0"));
        s.stage = item.number(QStringLiteral("fase"), 1);
        s.modality = item.values.value(QStringLiteral("modalidade"));
        s.examName = sourceLabel(format, s.stage, s.level, item.has(QStringLiteral("modelo")));
        s.questionType = item.has(QStringLiteral("discursiva")) ? QStringLiteral("discursive") : QStringLiteral("objective");
        s.statement = item.statement;
        // A missing difficulty becomes -1 here, which marks it as not given, whereas the showcase
        // reader falls back to 5.
        s.difficulty = item.number(QStringLiteral("dificuldade"), -1);
        if (item.values.contains(QStringLiteral("número")))
            s.questionNumber = item.number(QStringLiteral("número"), 0);
        if (item.values.contains(QStringLiteral("prioridade")))
            s.priorityRank = item.number(QStringLiteral("prioridade"), 0);
        s.markdown = item.has(QStringLiteral("markdown"));
        s.solution = item.solution;
        s.assetFiles = item.figures;
        s.tags = item.tags;
        s.createdAt = isoAt(written, b.created++);
        for (int j = 0; j < item.alternatives.size(); ++j) {
            const BankTextAlternative &a = item.alternatives[j];
            // An alternative is either a picture or a text. When it starts with the figure scheme,
            // the rest is stored as the file name and the text stays empty, so figureNames can
            // take the name without cutting it again.
            const bool image = a.text.startsWith(QLatin1String(QuestionBankSeed::kFigureScheme));
            SeedAlternative alt{QuestionBankSeed::uuidFor(s.id + QStringLiteral("/alt/") + QString::number(j)),
                                image ? QString() : a.text,
                                image ? a.text.mid(qsizetype(qstrlen(QuestionBankSeed::kFigureScheme))) : QString(), j};
            if (a.correct) {
                // With two alternatives marked right the problem is recorded and the later one
                // wins, as the id is then overwritten.
                if (!s.correctAlternativeId.isEmpty())
                    b.out.problems << s.seedKey + QStringLiteral(": more than one right alternative");
                s.correctAlternativeId = alt.id;
            }
            s.alternatives << alt;
        }
        b.out.questions << s;
    }
}

// The first number of each area in an ENEM day, where its items are numbered from.
int enemFirstIndex(const QString &discipline)
{
    if (discipline == QLatin1String("ciencias-humanas"))
        return 46;
    if (discipline == QLatin1String("ciencias-natureza"))
        return 91;
    if (discipline == QLatin1String("matematica"))
        return 136;
    return 1;
}

// Where a model day's item stands in its day: the foreign-language items of Linguagens
// are its first five, once per language; the others follow them in the file's order.
constexpr int kEnemLanguageItems = 5;

// Items of different languages share numbers, as a student answers only one set: the first English
// and the first Spanish item are both 1. The third Linguagens item without a language is 1 + 5 + 2
// = 8, and the third of Ciências Humanas is 46 + 2 = 48. Each call advances the count in seen, so
// call it once per item, in file order.
int enemModelIndex(const QString &discipline, const QString &language, QHash<QString, int> &seen)
{
    const int first = enemFirstIndex(discipline);
    if (!language.isEmpty())
        return first + seen[language]++;
    const int offset = discipline == QLatin1String("linguagens") ? kEnemLanguageItems : 0;
    return first + offset + seen[QString()]++;
}

// Adds the items of one ENEM text file. A "modelo" value in the header makes the file part of a
// model exam, which changes how its items are numbered and what their source line says.
void addEnemFile(Bank &b, const BankTextFile &file)
{
    const QString discipline = file.header.value(QStringLiteral("área"));
    const int year = file.header.value(QStringLiteral("ano")).toInt();
    const QString model = file.header.value(QStringLiteral("modelo"));
    int position = 0;
    QHash<QString, int> modelSeen; // items so far per language ("" for none)
    for (const BankTextItem &item : file.items) {
        SeedEnemQuestion e;
        // The id is the count of ENEM items already in the bank added to a fixed start, so an item
        // inserted earlier shifts the ids of all that follow.
        e.id = QuestionBankSeed::kFirstEnemId + int(b.out.enem.size());
        // The file name under "arquivo" is put into the header by parsedTexts, not read from the
        // text. It keeps equal item keys in two files apart.
        e.seedKey = file.header.value(QStringLiteral("arquivo")) + QLatin1Char('/') + item.key;
        e.year = year;
        e.discipline = discipline;
        e.language = item.values.value(QStringLiteral("língua"));
        e.modelExam = model;
        if (model.isEmpty()) {
            // The count starts over after 45 items, so a long file stays inside its area's range:
            // the third item of Matemática is 136 + 2 = 138, and the 46th is 136 again.
            e.index = enemFirstIndex(discipline) + position++ % 45;
            e.context = withEnemSource(item.statement);
        } else {
            e.index = enemModelIndex(discipline, e.language, modelSeen);
            e.context = withEnemSource(item.statement, enemModelSourceLine(discipline));
        }
        e.introduction = item.introduction;
        e.solution = item.solution;
        e.files = item.figures;
        e.tags = item.tags;
        if (item.values.contains(QStringLiteral("dificuldade")))
            e.difficulty = item.number(QStringLiteral("dificuldade"), 5);
        QStringList texts;
        QString correct;
        int right = 0;
        for (const BankTextAlternative &a : item.alternatives) {
            texts << a.text;
            if (a.correct) {
                correct = a.text;
                ++right;
            }
        }
        // Both no right alternative and several are reported, with the count in the message. The
        // item is added all the same.
        if (right != 1)
            b.out.problems << e.seedKey + QStringLiteral(": %1 right alternatives").arg(right);
        addEnemTexts(e, texts, correct);
        b.out.enem << e;
    }
}

// Adds the ENEM items of the showcase. The seed key is made from the id, so it follows the item's
// place in the list and not its content.
void addEnemShowcase(Bank &b, const Json &showcase)
{
    for (const Json &q : readArray(showcase, "enem")) {
        SeedEnemQuestion e;
        e.id = QuestionBankSeed::kFirstEnemId + int(b.out.enem.size());
        e.year = int(readInt(q, "year"));
        e.index = int(readInt(q, "index"));
        e.discipline = readString(q, "discipline");
        e.language = readString(q, "language");
        e.context = withEnemSource(readString(q, "context"));
        e.introduction = readString(q, "introduction");
        e.solution = readString(q, "solution");
        e.seedKey = QStringLiteral("showcase/enem/") + QString::number(e.id);
        e.files = strings(q.value("files", Json::array()));
        e.tags = strings(q.value("tags", Json::array()));
        if (const auto difficulty = optInt(q, "difficulty"))
            e.difficulty = int(*difficulty);
        const QStringList texts = strings(q.value("alternatives", Json::array()));
        // The file gives the right answer as a letter, but addEnemTexts looks for a text, so "C"
        // becomes index 2 and then the third text. A letter outside A to E gives -1 and, like one
        // beyond the texts present, passes on an empty string.
        const int right = int(kLetters.indexOf(readString(q, "correct")));
        addEnemTexts(e, texts, right >= 0 && right < texts.size() ? texts[right] : QString());
        b.out.enem << e;
    }
}

} // namespace

// A version 5 UUID is a hash of namespace and name, so the same name gives the same id on any
// machine. Callers put a prefix such as "subject/" or "bank/" in front to keep kinds of names from
// meeting.
QString QuestionBankSeed::uuidFor(const QString &name)
{
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

// The first call builds the bank, and C++ makes concurrent first calls wait for it. Later changes
// to the seed files are not seen by this process. Callers get their own copy and can change it
// freely.
QuestionBank QuestionBankSeed::build()
{
    // The bank comes from the packed seed files alone, so one process reads them once:
    // every backend a test starts seeds from the same bank.
    static const QuestionBank bank = buildFromSeedFiles();
    return bank;
}

namespace {

// Seed texts by file name.
using Texts = QList<std::pair<QString, QString>>;

// Parses each text and puts its name in front of every error, so a message in the shared list can
// be traced to its file. A text with errors is kept with whatever the parser got from it. The
// problems pointer must not be null.
QList<BankTextFile> parsedTexts(const Texts &texts, QStringList *problems)
{
    QList<BankTextFile> out;
    for (const auto &[name, text] : texts) {
        BankTextFile file = parseBankText(text);
        for (const QString &e : std::as_const(file.errors))
            *problems << name + QStringLiteral(", ") + e;
        file.header.insert(QStringLiteral("arquivo"), name);
        out << file;
    }
    return out;
}

Texts folderTexts(const QString &folder)
{
    Texts out;
    // A file that cannot be read becomes an empty text and still goes to the parser, so the list
    // has one entry per name.
    for (const QString &name : seed::files(folder))
        out.append({name, QString::fromUtf8(seed::file(folder, name).value_or(QByteArray()))});
    return out;
}

// Texts given directly have no file names, so they get numbered ones such as "olympiad-0", used in
// problem messages and, for ENEM, in the seed keys.
Texts namedTexts(const QStringList &texts, const QString &prefix)
{
    Texts out;
    for (int i = 0; i < texts.size(); ++i)
        out.append({prefix + QString::number(i), texts[i]});
    return out;
}

// Goes through the olympiad files twice. The first pass collects every format, since showcase
// questions are added before the file questions and need the phase names for their exam names.
QuestionBank assemble(const Json &showcase, const Texts &olympiadTexts, const Texts &enemTexts)
{
    Bank b;
    for (const Json &s : readArray(showcase, "subjects")) {
        const QString key = readString(s, "key");
        const QString id = QuestionBankSeed::uuidFor(QStringLiteral("subject/") + key);
        b.subjectIds.insert(key, id);
        b.out.subjects << SeedSubject{id, readString(s, "name")};
    }
    const QList<BankTextFile> olympiadFiles = parsedTexts(olympiadTexts, &b.out.problems);
    for (const BankTextFile &file : olympiadFiles) {
        OlympiadFormat format;
        format.shortName = file.header.value(QStringLiteral("sigla"));
        for (int stage = 1; stage <= 3; ++stage) {
            const QString phase = file.header.value(QStringLiteral("fase %1").arg(stage));
            // Only the part before the first " · " is kept: "1ª fase · 20 questões" gives "1ª
            // fase", and a value without the separator is kept whole. Missing phases are left out
            // so that sourceLabel can use its numbered fallback.
            if (!phase.isEmpty())
                format.phases.insert(stage, phase.section(QStringLiteral(" · "), 0, 0).trimmed());
        }
        // When several files belong to one olympiad, the last one read sets the format for all of
        // them, so their headers should agree.
        b.formats.insert(file.header.value(QStringLiteral("olimpiada")), format);
    }
    addShowcase(b, showcase);
    for (const BankTextFile &file : olympiadFiles)
        addOlympiadFile(b, file);
    // Showcase items come before the files so that their ids, counted from the start, do not move
    // when a file is added.
    addEnemShowcase(b, showcase);
    for (const BankTextFile &file : parsedTexts(enemTexts, &b.out.problems))
        addEnemFile(b, file);
    return b.out;
}

} // namespace

QuestionBank QuestionBankSeed::buildFromSeedFiles()
{
    return assemble(seed::json(QStringLiteral("question_bank/showcase.json")), folderTexts(kOlympiadFolder), folderTexts(kEnemFolder));
}

// Builds a bank from texts held in memory. Only the subjects are taken from the showcase file, so
// subject keys resolve as usual while no showcase question mixes with the given ones, and ENEM ids
// start at the first.
QuestionBank QuestionBankSeed::fromTexts(const QStringList &olympiadFiles, const QStringList &enemFiles)
{
    Json subjects = Json::object();
    subjects["subjects"] = readArray(seed::json(QStringLiteral("question_bank/showcase.json")), "subjects");
    return assemble(subjects, namedTexts(olympiadFiles, QStringLiteral("olympiad-")), namedTexts(enemFiles, QStringLiteral("enem-")));
}

// Lists each picture the bank refers to once, in sorted order, so the result does not depend on
// the order of the questions. Names come from the file lists, from picture alternatives and from
// "figura:" references inside the texts scanned below.
QStringList QuestionBankSeed::figureNames()
{
    QStringList names;
    const QuestionBank bank = build();
    const auto add = [&](const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    // The name ends at the first character that is not a letter, digit, dot, underscore or hyphen,
    // such as the closing bracket of a Markdown image. Group 1 holds it without the "figura:"
    // prefix.
    static const QRegularExpression inText(QStringLiteral("figura:([A-Za-z0-9._-]+)"));
    const auto fromText = [&](const QString &text) {
        for (auto it = inText.globalMatch(text); it.hasNext();)
            add(it.next().captured(1));
    };
    for (const SeedQuestion &q : bank.questions) {
        for (const QString &f : q.assetFiles)
            add(f);
        // Text alternatives have an empty imageFile, which add skips.
        for (const SeedAlternative &a : q.alternatives)
            add(a.imageFile);
        fromText(q.statement);
        fromText(q.solution);
    }
    for (const SeedEnemQuestion &e : bank.enem) {
        for (const QString &f : e.files)
            add(f);
        fromText(e.context);
        // ENEM alternatives have no separate image field here, so their pictures are found by
        // searching the text.
        for (const SeedEnemAlternative &a : e.alternatives)
            fromText(a.text);
    }
    names.sort();
    return names;
}

} // namespace kelvra::backend
