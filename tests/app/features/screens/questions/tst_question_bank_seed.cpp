// The seeded bank: the same every time, every question fitting the olympiad, level and
// phase it is filed under (the seed check), spread over what the views must show, and
// every figure it names served by the backend and readable as an image.

#include "local_backend/local_backend.h"
#include "local_backend/services/question_bank_seed.h"
#include "platform/json/json.h"
#include "support/multi_test.h"

#include <QHash>
#include <QImage>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

using namespace kelvra;
using namespace kelvra::backend;

namespace {

// Joins the texts, answers, ids and image names of the bank in bank order, so a changed order
// shows as well as a changed text. Difficulty, tags and files are not part of it; a difference in
// those alone would go unnoticed.
QByteArray fingerprint(const QuestionBank &bank)
{
    QByteArray out;
    for (const SeedQuestion &q : bank.questions) {
        out += (q.id + q.statement + q.solution + q.correctAlternativeId + QString::number(q.year) + q.level).toUtf8();
        for (const SeedAlternative &a : q.alternatives)
            out += (a.id + a.text + a.imageFile).toUtf8();
    }
    for (const SeedEnemQuestion &e : bank.enem)
        out += (QString::number(e.id) + e.context + e.introduction + e.correctLetter).toUtf8();
    return out;
}

// A "$" that opens a formula: every "R$" of a price taken out first.
bool hasFormula(QString text)
{
    // The text is taken by value, so removing the prices leaves the caller's string as it was. "R$
    // 54,00" leaves no sign behind, while "R$ 5 e $x$" still has the two around x.
    return text.remove(QStringLiteral("R$")).contains(QLatin1Char('$'));
}

// How each olympiad with a bank is run: its levels, and per phase the number of
// alternatives of its multiple-choice questions (0: none) and whether it has written
// answers.
struct PhaseFormat {
    int alternatives = 0;
    bool discursive = false;
};
// The levels must be listed from lowest to highest, since difficultyFits() takes a level's place
// in the list as its rank.
struct OlympiadFormat {
    QStringList levels;
    QHash<int, PhaseFormat> phases;
};

// Each entry reads as slug, levels, then phase number with its format. {5, false} is multiple
// choice only, {0, true} written answers only, and {5, true} a phase that has both. The table is
// built on the first call and shared after that.
const QHash<QString, OlympiadFormat> &olympiadFormats()
{
    static const QHash<QString, OlympiadFormat> formats{
        {"obmep", {{"1", "2", "3"}, {{1, {5, false}}, {2, {0, true}}}}},
        {"obm", {{"1", "2", "3"}, {{1, {5, false}}, {2, {0, true}}, {3, {0, true}}}}},
        {"obf", {{"1", "2", "3"}, {{1, {5, false}}, {2, {0, true}}, {3, {0, true}}}}},
        {"obq", {{"0"}, {{1, {5, false}}, {2, {0, true}}}}},
        {"oba", {{"1", "2", "3", "4"}, {{1, {5, true}}}}},
        {"obb", {{"0"}, {{1, {5, false}}, {2, {5, false}}}}},
        {"onc", {{"1", "2", "3"}, {{1, {5, false}}, {2, {5, false}}}}},
        {"obi", {{"1", "2"}, {{1, {5, true}}, {2, {5, true}}}}},
        {"obr", {{"2", "3", "4"}, {{1, {5, false}}}}},
    };
    return formats;
}

// The difficulties a level admits: the lowest level of an olympiad holds no hard problem,
// the highest no trivial one, so sorting by difficulty never puts a top-level question
// before a first-level one.
bool difficultyFits(const OlympiadFormat &format, const QString &level, int difficulty)
{
    // The scale from 0 to 10 comes first, so it also binds olympiads with a single level, which
    // have no lower or upper end to narrow it.
    if (difficulty < 0 || difficulty > 10)
        return false;
    if (format.levels.size() < 2)
        return true;
    // An unknown level would get rank -1 and be judged as a middle one, so the caller checks first
    // that the level exists.
    const qsizetype rank = format.levels.indexOf(level);
    if (rank == 0)
        return difficulty <= 6;
    // With levels 1, 2 and 3 this gives 0 to 6, 1 to 8 and 3 to 10. The ranges overlap, so a level
    // is a limit on difficulty and not a fixed band.
    if (rank == format.levels.size() - 1)
        return difficulty >= 3;
    return difficulty >= 1 && difficulty <= 8;
}

// A statement with its numbers taken out: two problems that differ only in their
// numbers have the same shape.
QString shapeOf(const QString &statement)
{
    // Digits become "#" before the rest is stripped, so the place of a number survives though its
    // value does not. "O dobro mais $3$ dá $17$." becomes "odobromais#dá#", and so does the same
    // text with 21. Spaces, punctuation and formula signs vanish, but a different name or verb
    // still makes a different shape.
    static const QRegularExpression digits(QStringLiteral("\\d+"));
    static const QRegularExpression others(QStringLiteral("[^\\p{L}#]+"));
    return statement.toLower().replace(digits, QStringLiteral("#")).remove(others);
}

QString plainNumbers(QString text)
{
    // Turns formula spelling into plain digits: "4{,}8" becomes "4,8", and the thin space "\,"
    // goes, so "12\,000" becomes "12000". The number patterns below expect text in this form.
    return text.replace(QStringLiteral("{,}"), QStringLiteral(",")).replace(QStringLiteral("\\,"), QString());
}

double valueOf(QString number)
{
    // The order matters: the points of the thousands must go before the comma becomes the decimal
    // point. "1.250,5" turns into "1250,5" and then 1250.5; the other way round both marks would
    // be lost.
    number.remove(QLatin1Char('.')); // thousands
    return number.replace(QLatin1Char(','), QLatin1Char('.')).toDouble();
}

// The value an alternative states when it is one number, with a unit or not ("$4{,}8$",
// "$25$ m", "R$ 54,00."); none for anything else.
std::optional<double> statedValue(const QString &alternative)
{
    // The grouped form stands before the plain run of digits, so "1.250" is taken whole and not as
    // 1. The pattern is tied to the start: an alternative that opens with a word has no stated
    // value.
    static const QRegularExpression one(QStringLiteral("^-?(\\d{1,3}(?:\\.\\d{3})+|\\d+)(?:,\\d+)?"));
    // "R$" has to go before the single "$", or the R would stay in front and keep the number from
    // matching.
    QString text = plainNumbers(alternative).remove(QStringLiteral("R$")).remove(QLatin1Char('$')).trimmed();
    const auto m = one.match(text);
    if (!m.hasMatch())
        return std::nullopt;
    QString rest = text.mid(m.capturedLength());
    if (!rest.isEmpty() && rest.at(0).isLetter()) // "32i", "2x": an expression, not a value
        return std::nullopt;
    // Exponents of units go before the digit test below, so "12 m^2" counts as the value 12
    // instead of being refused for its 2.
    rest.remove(QStringLiteral("^2")).remove(QStringLiteral("^3")).remove(QStringLiteral("^{2}")).remove(QStringLiteral("^{3}"));
    // A further digit, an operator or a fraction after the number means the alternative is a
    // calculation or names several numbers, so it has no single value: "3 + x" is refused here.
    if (rest.contains(QRegularExpression(QStringLiteral("[\\d=+*]"))) || rest.contains(QStringLiteral("\\frac")))
        return std::nullopt;
    return valueOf(m.captured(0));
}

QList<double> valuesIn(const QString &solution)
{
    // Numbers are found without their sign, which is why reaches() compares magnitudes. A comma
    // joins two numbers only when a digit follows at once: "17, logo" gives 17, while "4,8" gives
    // 4.8.
    static const QRegularExpression number(QStringLiteral("\\d{1,3}(?:\\.\\d{3})+(?:,\\d+)?|\\d+(?:,\\d+)?"));
    QList<double> out;
    for (auto it = number.globalMatch(plainNumbers(solution)); it.hasNext();)
        out << valueOf(it.next().captured(0));
    return out;
}

bool reaches(const QString &solution, double value)
{
    // It is enough that the number occurs somewhere in the solution, not that it is the final
    // result. For an answer of -3 a 3 in the text counts, and the small tolerance absorbs the
    // rounding of doubles.
    const QList<double> values = valuesIn(solution);
    return std::any_of(values.begin(), values.end(), [value](double v) { return std::abs(v - std::abs(value)) < 1e-6; });
}

// The value an alternative's order goes by, with its unit: a stated number ("+7" too), or
// a fraction such as "$\frac{3}{4}$" or "$-\dfrac{1}{2}$ m"; none for anything else.
struct OrderValue {
    // Two values can be put in order only when their units are the same text; the unit is empty
    // for a bare number.
    double value = 0;
    QString unit;
};
std::optional<OrderValue> orderValue(const QString &alternative)
{
    // "$+7$" loses its plus sign and becomes "$7$", because the pattern of statedValue() accepts a
    // minus but no plus.
    QString text = alternative.trimmed();
    if (text.startsWith(QStringLiteral("$+")))
        text.remove(1, 1);
    // A final full stop ends the sentence and is not part of the unit, so "25 m." and "25 m" both
    // give "m".
    const auto unitOf = [](QString rest) {
        rest = rest.trimmed();
        if (rest.endsWith(QLatin1Char('.')))
            rest.chop(1);
        return rest;
    };
    // A plain number is tried first. A fraction such as "$\frac{3}{4}$" starts with a backslash
    // once the signs are gone, so statedValue() declines it and it falls to the pattern below.
    if (const auto v = statedValue(text)) {
        static const QRegularExpression number(QStringLiteral("^-?[\\d.,]+"));
        // The text is cleaned just as statedValue() cleans it, so the number stands at the start
        // again and what follows it is the unit. "$25$ m" becomes "25 m", which leaves "m".
        const QString bare = plainNumbers(text).remove(QStringLiteral("R$")).remove(QLatin1Char('$')).trimmed();
        return OrderValue{*v, unitOf(bare.mid(number.match(bare).capturedLength()))};
    }
    // Accepts \frac, \dfrac and \tfrac with whole numbers above and below and an optional minus in
    // front. What follows the closing "$" is taken as the unit, and a fraction holding a letter
    // does not match.
    static const QRegularExpression fraction(QStringLiteral("^\\$(-?)\\\\[dt]?frac\\{(\\d+)\\}\\{(\\d+)\\}\\$([^$]*)$"));
    const auto m = fraction.match(text);
    // A denominator of 0 yields no value, so the division below never divides by zero.
    if (!m.hasMatch() || m.captured(3).toInt() == 0)
        return std::nullopt;
    // The minus stands outside the fraction and is put back at the end: "$-\dfrac{1}{2}$ m" gives
    // -0.5 with the unit "m".
    const double v = m.captured(2).toDouble() / m.captured(3).toDouble();
    return OrderValue{m.captured(1).isEmpty() ? v : -v, unitOf(m.captured(4))};
}

// What a student sees of an alternative's length: its text without the formula marks.
qsizetype shownLength(QString text)
{
    // Runs of spaces count as one and the ends are trimmed, so the layout of a seed file does not
    // change which alternative is the longest.
    return text.remove(QLatin1Char('$')).simplified().size();
}

// How a key could be guessed without the problem: right answers piling on a letter, or the
// right alternative standing out as the longest. A share needs enough items to mean
// anything, so a few items are never judged.
constexpr int kItemsForShares = 25;
// The longest-answer share has a lower threshold than the letter share, and it counts only items
// whose alternatives are texts.
constexpr int kTextItemsForShares = 10;
// An even spread over five letters gives each 20 %, and the band allows 8 points either way. Both
// ends are allowed: of 25 items a letter may hold from 3 (12 %) to 7 (28 %).
constexpr double kLetterShareMin = 0.12, kLetterShareMax = 0.28, kLongestShareMax = 0.40;
// Geometry, graphs, circuits, maps and tables are drawn for their problems: a fifth of the
// olympiad items at least carry a figure, once there are enough items for a share.
constexpr int kItemsForFigureShare = 50;
// Exactly a fifth is enough: of 50 items 10 with a figure pass, and 9 do not.
constexpr double kFigureShareMin = 0.20;

// One tally is kept for the olympiads and another for ENEM. Each longestRight item is also a text
// item, and each text item is also counted in items, so the shares stay between 0 and 1.
struct KeyTally {
    QHash<QString, int> letters; // right letter -> items
    int items = 0;
    int textItems = 0;   // items whose alternatives are texts
    int longestRight = 0; // of those, where the right one is the longest by itself
};

// Tallies one item of alternatives given in their letters' order, `right` the right one.
void tallyKey(KeyTally &tally, const QStringList &alternatives, qsizetype right)
{
    // Without a right alternative, or with fewer than two, there is nothing to guess, and a
    // negative index must not reach the list lookup below. faultsOf() reports such items for
    // itself.
    if (right < 0 || alternatives.size() < 2)
        return;
    static const QStringList letters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};
    ++tally.items;
    // The letter comes from the position, not from the alternative's id. A sixth alternative would
    // count as "?": it adds to the items but to no letter's share.
    ++tally.letters[letters.value(right, QStringLiteral("?"))];
    // When all the alternatives have a numeric value, length says nothing about the answer and
    // ascending() covers their order. One that is not a value makes the item an item of texts.
    if (std::all_of(alternatives.begin(), alternatives.end(), [](const QString &a) { return orderValue(a).has_value(); }))
        return;
    if (std::any_of(alternatives.begin(), alternatives.end(), [](const QString &a) { return a.isEmpty(); }))
        return; // an alternative that is a figure
    ++tally.textItems;
    // The right alternative must be strictly longer than each of the others. With lengths 20, 20
    // and 8 nobody is the longest, and a tie does not count against the key.
    const qsizetype own = shownLength(alternatives[right]);
    bool longest = true;
    for (qsizetype i = 0; i < alternatives.size(); ++i)
        longest = longest && (i == right || shownLength(alternatives[i]) < own);
    tally.longestRight += longest ? 1 : 0;
}

QStringList keyFaults(const QString &what, const KeyTally &tally)
{
    QStringList faults;
    // Rounding serves the message only. The limits are compared with the exact share, so a letter
    // at 28.4 % is reported although the message says 28.
    const auto percent = [](double share) { return QString::number(qRound(share * 100)); };
    if (tally.items >= kItemsForShares) {
        for (const char *letter : {"A", "B", "C", "D", "E"}) {
            // The cast keeps this from being an integer division. A letter that was never right is
            // missing from the hash and reads as 0, so it is reported instead of skipped.
            const double share = double(tally.letters.value(QLatin1String(letter))) / tally.items;
            if (share < kLetterShareMin || share > kLetterShareMax)
                faults << QStringLiteral("%1 key: letter %2 holds %3 % of the right answers (12 to 28 %)").arg(what, QLatin1String(letter), percent(share));
        }
    }
    if (tally.textItems >= kTextItemsForShares) {
        const double share = double(tally.longestRight) / tally.textItems;
        // The limit itself passes: 4 of 10 text items are allowed and 5 are not.
        if (share > kLongestShareMax)
            faults << QStringLiteral("%1 key: the right alternative is the longest in %2 % of the items of texts (at most 40 %)").arg(what, percent(share));
    }
    return faults;
}

// A numeric item's alternatives go up, so their order tells nothing. Numbers in different
// units ("340 m", "1,0 km") are left in the order of their sizes as written.
bool ascending(const QStringList &alternatives)
{
    // Values are collected until one alternative has none or has another unit than the first. Then
    // there is no single scale to sort on and the item counts as in order.
    QList<OrderValue> values;
    for (const QString &a : alternatives) {
        const auto v = orderValue(a);
        if (!v || (!values.isEmpty() && v->unit != values.first().unit))
            return true; // not one quantity in one unit
        values << *v;
    }
    // Equal neighbours count as sorted, so this check does not find repeated values; faultsOf()
    // compares the right value with the wrong ones.
    return std::is_sorted(values.begin(), values.end(), [](const OrderValue &a, const OrderValue &b) { return a.value < b.value; });
}

// A statement that points at a figure ("No triângulo da figura", "o gráfico mostra", "na
// tabela") must carry one: its own file, or a figure in its text.
bool pointsAtAFigure(const QString &statement)
{
    // Case is ignored so that "Na figura" at the start of a sentence counts, and the Unicode
    // option makes accented letters part of a word for \b. "no gráfico" is enough alone, while "o
    // gráfico" and "na tabela" need a following word such as "abaixo" or "ao lado", since they can
    // also speak of a chart or table in general.
    static const QRegularExpression pointing(
        QStringLiteral("\\b(?:da|na|pela) figura\\b|\\ba figura (?:abaixo|ao lado|mostra|representa)|\\b(?:o|no|do) gráfico "
                       "(?:abaixo|ao lado|mostra|representa)|\\b(?:no|do) (?:gráfico|mapa|climograma|esquema)\\b|\\b(?:na|da) tabela "
                       "(?:abaixo|ao lado)|\\bo (?:mapa|climograma|esquema) (?:abaixo|ao lado|mostra)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::UseUnicodePropertiesOption);
    return statement.contains(pointing);
}

bool carriesAFigure(const QString &text, const QStringList &files)
{
    // A figure in the text is recognised by the scheme its address starts with, so a statement
    // with an inline figure needs no separate file.
    return !files.isEmpty() || text.contains(QLatin1String(QuestionBankSeed::kFigureScheme));
}

// Every way a question contradicts where it is filed, or its own answer.
QStringList faultsOf(const QuestionBank &bank)
{
    // Starts from the problems met while the seed texts were loaded, so one list covers both
    // loading and content, and a text that loaded badly cannot pass.
    QStringList faults = bank.problems;
    KeyTally olympiadKey, enemKey;
    int olympiadItems = 0, olympiadFigured = 0;
    // Shared by the olympiad and ENEM loops below, so the same statement used in both is found
    // too.
    QHash<QString, QString> shapes;
    const auto shapeSeen = [&](const QString &key, const QString &text) {
        // The lookup must come before the insert, or each statement would match itself. The insert
        // replaces the earlier key, so a third copy is reported as the same as the second.
        const QString shape = shapeOf(text);
        if (const QString other = shapes.value(shape); !other.isEmpty())
            faults << key + QStringLiteral(": same statement as ") + other;
        shapes.insert(shape, key);
    };
    for (const SeedQuestion &q : bank.questions) {
        const QString key = q.seedKey;
        shapeSeen(key, q.statement);
        ++olympiadItems;
        // A question whose figures stand only in its alternatives counts towards the figure share
        // as well.
        const bool figureAlternative = std::any_of(q.alternatives.begin(), q.alternatives.end(), [](const SeedAlternative &a) { return !a.imageFile.isEmpty(); });
        // The condition groups as (statement or alternative) ? 1 : 0, so a question with figures
        // in both places adds 1, not 2.
        olympiadFigured += carriesAFigure(q.statement, q.assetFiles) || figureAlternative ? 1 : 0;
        const auto format = olympiadFormats().constFind(q.olympiadSlug);
        // Without a format there is no level, phase or count to check against, and the iterator
        // must not be read, so the item ends here. It has already been counted for the shapes and
        // the figure share.
        if (format == olympiadFormats().constEnd()) {
            faults << key + QStringLiteral(": olympiad without a known format");
            continue;
        }
        // Difficulty is judged only for a level that exists, because its rank is looked up in the
        // same list.
        if (!format->levels.contains(q.level))
            faults << key + QStringLiteral(": level %1 does not exist in %2").arg(q.level, q.olympiadSlug);
        else if (!difficultyFits(*format, q.level, q.difficulty))
            faults << key + QStringLiteral(": difficulty %1 out of its level").arg(q.difficulty);
        // A phase the olympiad does not have gets -1, which stays distinct from 0, a real phase
        // without multiple choice. The count check further down skips -1, so the missing phase is
        // not reported again as a wrong number of alternatives.
        const PhaseFormat phase = format->phases.value(q.stage, PhaseFormat{-1, false});
        if (phase.alternatives < 0)
            faults << key + QStringLiteral(": phase %1 does not exist").arg(q.stage);
        if (q.solution.trimmed().isEmpty())
            faults << key + QStringLiteral(": no solution");
        if (pointsAtAFigure(q.statement) && !carriesAFigure(q.statement, q.assetFiles))
            faults << key + QStringLiteral(": names a figure it does not carry");
        if (q.tags.isEmpty() || q.subjectId.isEmpty())
            faults << key + QStringLiteral(": no tags or subject");
        // One of the two openings must stand at the very start of the exam name, so a name that
        // mentions the style further on does not pass.
        if (!q.examName.startsWith(QStringLiteral("Questão inédita no estilo da ")) && !q.examName.startsWith(QStringLiteral("Prova modelo no formato da ")))
            faults << key + QStringLiteral(": source line does not say it was written for the bank");
        // A written answer is checked for its phase and for having no alternatives. It then leaves
        // the loop, as the checks below would find no right alternative and report it wrongly.
        if (q.questionType == QLatin1String("discursive")) {
            if (!phase.discursive)
                faults << key + QStringLiteral(": written answer in a multiple-choice phase");
            if (!q.alternatives.isEmpty())
                faults << key + QStringLiteral(": written answer with alternatives");
            continue;
        }
        // In a phase with written answers only, the format says 0, so five alternatives are
        // reported as "5 alternatives, the phase has 0".
        if (phase.alternatives >= 0 && q.alternatives.size() != phase.alternatives)
            faults << key + QStringLiteral(": %1 alternatives, the phase has %2").arg(q.alternatives.size()).arg(phase.alternatives);
        int right = 0;
        // Text and image name are joined, so two alternatives that are figures with no text still
        // count as different when their files differ.
        QSet<QString> texts;
        std::optional<double> answer;
        QList<double> wrongValues;
        QStringList shown;
        qsizetype rightIndex = -1;
        for (const SeedAlternative &a : q.alternatives) {
            texts << a.text + a.imageFile;
            // The size before the append is the index this alternative is about to get in shown,
            // which is the position that tallyKey() needs.
            if (a.id == q.correctAlternativeId)
                rightIndex = shown.size();
            shown << a.text;
            const auto v = statedValue(a.text);
            if (a.id == q.correctAlternativeId) {
                ++right;
                // Stays empty when the right alternative is not a single number, and the two value
                // checks below then do not apply.
                answer = v;
            } else if (v) {
                wrongValues << *v;
            }
        }
        // A set drops repeats, so fewer texts than alternatives means that two are the same. No
        // right one, two right ones and a duplicate all give this one message.
        if (right != 1 || texts.size() != q.alternatives.size())
            faults << key + QStringLiteral(": not exactly one right alternative among distinct ones");
        if (answer && !reaches(q.solution, *answer))
            faults << key + QStringLiteral(": the solution does not reach the answer");
        // Finds equal values that are spelled differently: "$7$" and "$7{,}0$" are distinct texts
        // and pass the check above, but both are worth 7.
        if (answer && wrongValues.contains(*answer))
            faults << key + QStringLiteral(": a wrong alternative has the answer's value");
        if (!ascending(shown))
            faults << key + QStringLiteral(": numeric alternatives out of ascending order");
        tallyKey(olympiadKey, shown, rightIndex);
    }
    for (const SeedEnemQuestion &e : bank.enem) {
        shapeSeen(e.seedKey, e.context + e.introduction);
        int right = 0;
        std::optional<double> answer;
        // Gathers context, introduction and alternatives, so one formula test at the end covers
        // the whole item.
        QString all = e.context + e.introduction;
        QStringList shown;
        qsizetype rightIndex = -1;
        for (const SeedEnemAlternative &a : e.alternatives) {
            all += a.text;
            if (a.letter == e.correctLetter)
                rightIndex = shown.size();
            shown << a.text;
            if (a.letter == e.correctLetter) {
                ++right;
                answer = statedValue(a.text);
            }
        }
        // The number is fixed at five here, while the olympiads take it from their phase.
        if (e.alternatives.size() != 5 || right != 1)
            faults << e.seedKey + QStringLiteral(": not five alternatives with one right");
        // The space keeps the last word of the context from running into the first of the
        // introduction, which would hide a phrase from the \b in the pattern.
        if (pointsAtAFigure(e.context + QLatin1Char(' ') + e.introduction) && !carriesAFigure(e.context, e.files))
            faults << e.seedKey + QStringLiteral(": names a figure it does not carry");
        // "Texto I" announces a second text to read it against.
        static const QRegularExpression firstText(QStringLiteral("\\bTexto I\\b(?!I)"));
        // The pattern needs a word boundary after the I, so a context that mentions just "Texto
        // II" does not trigger this check.
        if (e.context.contains(firstText) && !e.context.contains(QStringLiteral("Texto II")))
            faults << e.seedKey + QStringLiteral(": a Texto I without a Texto II");
        // An item without a solution gives one fault and not two, since an empty solution reaches
        // no number either.
        if (e.solution.trimmed().isEmpty())
            faults << e.seedKey + QStringLiteral(": no solution");
        else if (answer && !reaches(e.solution, *answer))
            faults << e.seedKey + QStringLiteral(": the solution does not reach the answer");
        // The source line has to be the very end of the context; text added after it brings this
        // fault.
        if (!e.context.endsWith(QStringLiteral("no estilo do ENEM, escrita para o Kelvra.")))
            faults << e.seedKey + QStringLiteral(": no source line");
        // Prices are allowed, because hasFormula() takes out each "R$" before it looks for a sign.
        if (hasFormula(all))
            faults << e.seedKey + QStringLiteral(": a formula the ENEM card cannot show");
        if (!ascending(shown))
            faults << e.seedKey + QStringLiteral(": numeric alternatives out of ascending order");
        tallyKey(enemKey, shown, rightIndex);
        // One showcase item keeps no difficulty, for the card that shows none.
        if (e.tags.isEmpty() || (!e.difficulty && !e.seedKey.startsWith(QStringLiteral("showcase/"))))
            faults << e.seedKey + QStringLiteral(": no tags or difficulty");
    }
    // The shares describe the whole bank, so they can be judged only after both loops. Small sets
    // stay below the thresholds, which lets the test rows check one item at a time.
    faults << keyFaults(QStringLiteral("olympiad"), olympiadKey) << keyFaults(QStringLiteral("ENEM"), enemKey);
    // The minimum number of items comes first, which also keeps the percentage below from dividing
    // by zero.
    if (olympiadItems >= kItemsForFigureShare && olympiadFigured < kFigureShareMin * olympiadItems)
        faults << QStringLiteral("olympiad figures: %1 % of the items carry a figure (at least 20 %)")
                      .arg(qRound(100.0 * olympiadFigured / olympiadItems));
    return faults;
}

// Waits at most five seconds and ignores how the wait ended. A request without an answer has no
// status attribute, which reads as 0, so the caller's comparison with 200 fails for a timeout too.
QByteArray get(QNetworkAccessManager &net, const QUrl &url, int *status)
{
    QNetworkReply *reply = net.get(QNetworkRequest(url));
    (void)kelvra::test::waitUntil([reply] { return reply->isFinished(); }, 5000);
    *status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray body = reply->readAll();
    reply->deleteLater();
    return body;
}

} // namespace

namespace {

// The ENEM model days as ENEM sets them: the areas of each day with the numbers of their
// questions, Linguagens opening with five foreign-language questions per language.
struct ModelArea {
    // An area covers the numbers from first to first + count - 1. When languages is set, count is
    // what one student answers: 45 numbers, though the bank holds 50 questions for them.
    QString discipline;
    int first = 0;
    int count = 0;
    bool languages = false; // its first five come once in English and once in Spanish
};
const QHash<QString, QList<ModelArea>> &modelDays()
{
    // The four areas follow each other without a gap: 1 to 45 and 46 to 90 on the first day, 91 to
    // 135 and 136 to 180 on the second.
    static const QHash<QString, QList<ModelArea>> days{
        {QStringLiteral("enem-modelo-d1"), {{"linguagens", 1, 45, true}, {"ciencias-humanas", 46, 45, false}}},
        {QStringLiteral("enem-modelo-d2"), {{"ciencias-natureza", 91, 45, false}, {"matematica", 136, 45, false}}},
    };
    return days;
}

// Every way a model day in the bank departs from its shape: an area's questions short or
// over, numbered out of the day's order, a question of an area the day does not hold, or
// the foreign-language questions not five per language.
QStringList modelDayFaults(const QuestionBank &bank)
{
    QStringList faults;
    QHash<QString, QList<int>> numbers; // "<day>/<area>/<language>" -> exam numbers, in file order
    QSet<QString> days;
    for (const SeedEnemQuestion &e : bank.enem) {
        // Items that belong to no model day are passed over, so the rest of the bank may hold
        // questions of an area in whatever number.
        if (e.modelExam.isEmpty())
            continue;
        const auto day = modelDays().constFind(e.modelExam);
        if (day == modelDays().constEnd()) {
            faults << e.seedKey + QStringLiteral(": unknown model day ") + e.modelExam;
            // An unknown day is not added to days, since there is no shape to compare it with;
            // each of its items gives this fault.
            continue;
        }
        // Only days that have at least one question are compared below. A day missing from the
        // bank altogether gives no fault here.
        days << e.modelExam;
        const auto area = std::find_if(day->begin(), day->end(), [&](const ModelArea &a) { return a.discipline == e.discipline; });
        // The language test reads the area found, so it must follow the test that one was found.
        if (area == day->end())
            faults << e.seedKey + QStringLiteral(": a question of %1, not of %2").arg(e.discipline, e.modelExam);
        else if (!e.language.isEmpty() && !area->languages)
            faults << e.seedKey + QStringLiteral(": a foreign-language question in %1").arg(e.discipline);
        // Misfiled questions are recorded too, but under a key the loop below does not ask for. An
        // English question in Natureza therefore leaves the count of the 45 regular ones alone.
        numbers[e.modelExam + QLatin1Char('/') + e.discipline + QLatin1Char('/') + e.language] << e.index;
    }
    for (const QString &day : std::as_const(days)) {
        for (const ModelArea &area : modelDays().value(day)) {
            // The empty language stands for the questions common to all students, which each area
            // has.
            QStringList languages{QString()};
            if (area.languages)
                languages << QStringLiteral("ingles") << QStringLiteral("espanhol");
            for (const QString &language : languages) {
                // In Linguagens the common questions start after the five foreign-language
                // numbers: first 1 + 5 = 6 and count 45 - 5 = 40, so 6 to 45. English and Spanish
                // each run from 1 to 5 and share those numbers on purpose.
                const int first = area.first + (area.languages && language.isEmpty() ? 5 : 0);
                const int count = area.languages ? (language.isEmpty() ? area.count - 5 : 5) : area.count;
                QList<int> expected;
                for (int n = first; n < first + count; ++n)
                    expected << n;
                // A language without questions has no entry and gives an empty list, so it is
                // reported as 0 questions.
                const QList<int> got = numbers.value(day + QLatin1Char('/') + area.discipline + QLatin1Char('/') + language);
                const QString what = QStringLiteral("%1 %2%3").arg(day, area.discipline, language.isEmpty() ? QString() : QStringLiteral(" in ") + language);
                // The count is judged first, since a missing question would shift the numbers
                // after it and one cause would be reported twice. The lists are then compared in
                // order, so the right numbers in the wrong sequence are a fault.
                if (got.size() != count)
                    faults << QStringLiteral("%1: %2 questions, the day has %3").arg(what).arg(got.size()).arg(count);
                else if (got != expected)
                    faults << QStringLiteral("%1: numbered out of the day's order").arg(what);
            }
        }
    }
    return faults;
}

// A model day's area as a seed file: `count` sound items, `language` marking them all.
QString modelAreaText(const QString &day, const QString &discipline, int count, const QString &language = QString())
{
    QString out = QStringLiteral("área: %1\nano: 2026\nmodelo: %2\n\n").arg(discipline, day);
    for (int i = 0; i < count; ++i) {
        // The counter goes into both the item's name and its context. No exam number is written,
        // so the numbers that modelDayFaults() reads come from loading the text. The language
        // marker is added only when a language is given.
        out += QStringLiteral("== %1-%2-%3\ndificuldade 3 · %4tags: modelo\nContexto %3 de %1.\n? Pergunta\n"
                              "(x) um\n( ) dois\n( ) três\n( ) quatro\n( ) cinco\nSolução: um.\n\n")
                   .arg(discipline, language)
                   .arg(i)
                   .arg(language.isEmpty() ? QString() : QStringLiteral("língua ") + language + QStringLiteral(" · "));
    }
    return out;
}

} // namespace

class TestQuestionBankSeed : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void sameBankEveryTime();
    void seedCheckPasses();
    void seedCheckCatchesFaults_data();
    void seedCheckCatchesFaults();
    void olympiadSpread();
    void enemSpread();
    void everyFigureIsServedAndDecodes();
    void storedRowsFollowANewPort();
    void modelDaysKeepTheirShape();
    void modelDayShapeFaults_data();
    void modelDayShapeFaults();
};

void TestQuestionBankSeed::sameBankEveryTime()
{
    // Two separate builds are compared, so an id or order that depends on chance or on the time of
    // the build would differ between them.
    const QuestionBank a = QuestionBankSeed::build();
    const QuestionBank b = QuestionBankSeed::build();
    QCOMPARE(fingerprint(a), fingerprint(b));
    QSet<QString> ids;
    for (const SeedQuestion &q : a.questions) {
        QVERIFY2(!ids.contains(q.id), qPrintable(q.id));
        ids.insert(q.id);
    }
    QSet<int> enemIds;
    for (const SeedEnemQuestion &e : a.enem) {
        // ENEM ids must be unique and none may lie below the first id set aside for the bank.
        QVERIFY(e.id >= QuestionBankSeed::kFirstEnemId && !enemIds.contains(e.id));
        enemIds.insert(e.id);
    }
}

void TestQuestionBankSeed::seedCheckPasses()
{
    const QStringList faults = faultsOf(QuestionBankSeed::build());
    // The faults are joined into the failure message, so one run shows all of them and not just
    // the first.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

namespace {
// The header gives OBMEP two phases. A row that moves a question to phase 2 therefore names a
// phase that is declared, and what it breaks is the phase's format.
const QString kObmepHeader = QStringLiteral("olimpiada: obmep\nsigla: OBMEP\nmatéria: matematica\nano: 2026\nfase 1: 1ª fase\nfase 2: 2ª fase\n\n");
// A sound first-phase question; the rows below each break one thing in it.
const QString kSound = QStringLiteral("== dobro\nnível 1 · fase 1 · dificuldade 2 · tags: álgebra\n"
                                      "O dobro de um número mais $3$ dá $17$. Qual é o número?\n"
                                      "( ) $5$\n(x) $7$\n( ) $8$\n( ) $10$\n( ) $14$\n"
                                      "Solução: $2x + 3 = 17$, logo $2x = 14$ e $x = 7$.\n");

// 25 items answered 7, each told apart by its name; `letterOf(i)` says where item i's
// right alternative stands among numbers that go up.
QString keyedItems(const std::function<int(int)> &letterOf)
{
    // List k holds 7 at position k among rising numbers, so the index chooses the right letter
    // without breaking the ascending order. letterOf must return 0 to 4.
    static const QList<QList<int>> around{{7, 8, 10, 12, 14}, {5, 7, 8, 10, 14}, {3, 5, 7, 10, 14}, {2, 3, 5, 7, 14}, {2, 3, 4, 5, 7}};
    static const QStringList names{"Ana", "Beto", "Caio", "Duda", "Enzo", "Fabi", "Gabi", "Heitor", "Iara", "Joca", "Kauã", "Lara", "Mila",
                                   "Nina", "Otto", "Pietra", "Quim", "Rui", "Sara", "Téo", "Ulisses", "Vera", "Wagner", "Xande", "Yara"};
    QString out = kObmepHeader;
    // The 25 names are exactly the number from which letter shares are judged. One item fewer and
    // the rows about piled letters would find no fault.
    for (int i = 0; i < names.size(); ++i) {
        // The name must be part of the statement: shapeOf() ignores numbers, so without it all the
        // items would count as the same problem.
        out += QStringLiteral("== dobro-%1\nnível 1 · fase 1 · dificuldade 2 · tags: álgebra\n"
                              "%2 pensou em um número: o dobro dele mais $3$ dá $17$. Em que número %2 pensou?\n")
                   .arg(i)
                   .arg(names[i]);
        for (int v : around[letterOf(i)])
            out += (v == 7 ? QStringLiteral("(x) $%1$\n") : QStringLiteral("( ) $%1$\n")).arg(v);
        out += QStringLiteral("Solução: $2x + 3 = 17$, logo $2x = 14$ e $x = 7$.\n\n");
    }
    return out;
}

// 50 items with their right answers spread over the letters, the first `figured` of them
// carrying a figure; each told apart by its name and its verb.
QString figuredItems(int figured)
{
    static const QList<QList<int>> around{{7, 8, 10, 12, 14}, {5, 7, 8, 10, 14}, {3, 5, 7, 10, 14}, {2, 3, 5, 7, 14}, {2, 3, 4, 5, 7}};
    static const QStringList names{"Ana", "Beto", "Caio", "Duda", "Enzo", "Fabi", "Gabi", "Heitor", "Iara", "Joca", "Kauã", "Lara", "Mila",
                                   "Nina", "Otto", "Pietra", "Quim", "Rui", "Sara", "Téo", "Ulisses", "Vera", "Wagner", "Xande", "Yara"};
    static const QStringList verbs{"pensou", "escolheu"};
    QString out = kObmepHeader;
    // Two rounds over 25 names give the 50 items from which the figure share is judged. The first
    // round uses the first verb and the second the other, so no name and verb pair repeats.
    for (int i = 0; i < 2 * names.size(); ++i) {
        // The figure is attached on the line of attributes and the statement does not mention it,
        // so leaving it off changes the share without adding a "names a figure" fault.
        out += QStringLiteral("== figura-%1\nnível 1 · fase 1 · dificuldade 2 · %2tags: álgebra\n"
                              "%3 %4 um número: o dobro dele mais $3$ dá $17$. Que número foi?\n")
                   .arg(i)
                   .arg(i < figured ? QStringLiteral("figura tri-retangulo.png · ") : QString())
                   .arg(names[i % names.size()], verbs[i / names.size()]);
        // Each letter is right in 10 of the 50 items, 20 %, which keeps the key check silent and
        // leaves the figures as the one thing that varies.
        for (int v : around[i % 5])
            out += (v == 7 ? QStringLiteral("(x) $%1$\n") : QStringLiteral("( ) $%1$\n")).arg(v);
        out += QStringLiteral("Solução: $2x + 3 = 17$, logo $2x = 14$ e $x = 7$.\n\n");
    }
    return out;
}

// ENEM items of texts whose right alternative is the longest, each told apart by its city.
QString longestRightItems()
{
    QString out = QStringLiteral("área: ciencias-humanas\nano: 2026\n\n");
    // Eleven items are enough for the longest-answer share, which starts at 10, but too few for
    // the letter share, which starts at 25. That all the answers are C is therefore not reported.
    const QStringList cities{"Belém", "Recife", "Natal", "Cuiabá", "Palmas", "Goiânia", "Vitória", "Manaus", "Maceió", "Aracaju", "Teresina"};
    for (int i = 0; i < cities.size(); ++i) {
        out += QStringLiteral("== chuva-%1\ndificuldade 3 · tags: clima\nEm %2, chove mais no verão.\n? Isso se deve\n"
                              "( ) ao frio.\n( ) ao vento.\n(x) à umidade que o calor do verão traz do mar.\n( ) à seca.\n( ) ao relevo.\n"
                              "Solução: o calor do verão evapora a água do mar, e a umidade vira chuva.\n\n")
                   .arg(i)
                   .arg(cities[i]);
    }
    return out;
}
} // namespace

void TestQuestionBankSeed::seedCheckCatchesFaults_data()
{
    QTest::addColumn<QString>("olympiad");
    QTest::addColumn<QString>("enem");
    // An empty fault means that the bank must pass whole. Otherwise it is a piece of the message
    // that must appear.
    QTest::addColumn<QString>("fault");
    const QString sound = kObmepHeader + kSound;
    QTest::newRow("sound") << sound << QString() << QString();
    // The name has to change as well, so that the message can tell the copy from the first.
    // Putting 21 for 17 leaves the shape as it was, and the solution still names 7.
    QTest::newRow("same problem, other numbers")
        << sound + QString(kSound).replace(QStringLiteral("== dobro"), QStringLiteral("== dobro-2")).replace(QStringLiteral("17"), QStringLiteral("21"))
        << QString() << QStringLiteral("same statement as obmep/dobro");
    QTest::newRow("six alternatives in a five-alternative phase")
        << QString(sound).replace(QStringLiteral("( ) $14$"), QStringLiteral("( ) $14$\n( ) $16$")) << QString()
        << QStringLiteral("6 alternatives, the phase has 5");
    QTest::newRow("a level the olympiad lacks")
        << QString(sound).replace(QStringLiteral("nível 1"), QStringLiteral("nível 4")) << QString() << QStringLiteral("level 4 does not exist");
    // The lowest level allows up to 6, so 9 is within the scale but not within the level.
    QTest::newRow("hard problem at the first level")
        << QString(sound).replace(QStringLiteral("dificuldade 2"), QStringLiteral("dificuldade 9")) << QString()
        << QStringLiteral("difficulty 9 out of its level");
    // The text replaced includes the dot after the number, so it matches the question's attributes
    // and leaves the "fase 1:" line of the header alone.
    QTest::newRow("multiple choice in the written phase")
        << QString(sound).replace(QStringLiteral("fase 1 ·"), QStringLiteral("fase 2 ·")) << QString()
        << QStringLiteral("the phase has 0");
    QTest::newRow("no solution")
        << QString(sound).replace(QStringLiteral("Solução: $2x + 3 = 17$, logo $2x = 14$ e $x = 7$."), QString()) << QString()
        << QStringLiteral("no solution");
    // Moves the mark from 7 to 8. The solution names 2, 3, 17, 14 and 7 but no 8, and the order 5,
    // 7, 8, 10, 14 stays sound.
    QTest::newRow("answer the solution does not reach")
        << QString(sound).replace(QStringLiteral("( ) $8$"), QStringLiteral("(x) $8$")).replace(QStringLiteral("(x) $7$"), QStringLiteral("( ) $7$"))
        << QString() << QStringLiteral("the solution does not reach the answer");
    // This wording is not one that faultsOf() writes; it comes from bank.problems, so the row also
    // shows that loading problems reach the list.
    QTest::newRow("two right alternatives")
        << QString(sound).replace(QStringLiteral("( ) $5$"), QStringLiteral("(x) $5$")) << QString() << QStringLiteral("more than one right");
    QTest::newRow("numeric alternatives out of order")
        << QString(sound).replace(QStringLiteral("( ) $5$"), QStringLiteral("( ) $15$")) << QString()
        << QStringLiteral("out of ascending order");
    // Read as values the row is 0.5, 7, 4.5, 10, 14, all without a unit, and 4.5 after 7 breaks
    // the order. It passes only if fractions and whole numbers are placed on one scale.
    QTest::newRow("fractions out of order")
        << QString(sound).replace(QStringLiteral("( ) $5$\n(x) $7$\n( ) $8$\n( ) $10$\n( ) $14$"),
                                  QStringLiteral("( ) $\\frac{1}{2}$\n(x) $7$\n( ) $\\dfrac{9}{2}$\n( ) $10$\n( ) $14$"))
        << QString() << QStringLiteral("out of ascending order");
    QTest::newRow("a figure named and not carried")
        << QString(sound).replace(QStringLiteral("O dobro de um número"), QStringLiteral("Na figura, o dobro de um número")) << QString()
        << QStringLiteral("names a figure it does not carry");
    // The same statement as the row before, now with a file attached, which shows that it is the
    // missing figure and not the wording that is a fault.
    QTest::newRow("a figure named and carried")
        << QString(sound)
               .replace(QStringLiteral("O dobro de um número"), QStringLiteral("Na figura, o dobro de um número"))
               .replace(QStringLiteral("dificuldade 2 ·"), QStringLiteral("dificuldade 2 · figura tri-retangulo.png ·"))
        << QString() << QString();
    QTest::newRow("right answers spread over the letters") << keyedItems([](int i) { return i % 5; }) << QString() << QString();
    QTest::newRow("right answers piled on B") << keyedItems([](int) { return 1; }) << QString()
                                              << QStringLiteral("olympiad key: letter B holds 100 %");
    // With i % 4 the letter A gets 7 of the 25 items, 28 %, and B, C and D get 6 each, 24 %. All
    // four stay within the limits, so E with 0 % is the only letter reported.
    QTest::newRow("a letter that is never right") << keyedItems([](int i) { return i % 4; }) << QString()
                                                  << QStringLiteral("olympiad key: letter E holds 0 %");
    // 10 of 50 is exactly 20 % and passes; the next row takes one figure away and gets 18 %.
    QTest::newRow("a fifth of the items with figures") << figuredItems(10) << QString() << QString();
    QTest::newRow("too few items with figures") << figuredItems(9) << QString()
                                                << QStringLiteral("olympiad figures: 18 % of the items carry a figure (at least 20 %)");
    // The alternatives end in a full stop, which is not part of their unit, so they are still
    // compared as the numbers 4, 6, 9, 12 and 18.
    const QString enem = QStringLiteral("área: matematica\nano: 2026\n\n== bolo\ndificuldade 2 · tags: proporção\n"
                                        "Uma receita leva 3 ovos para cada 2 xícaras de farinha.\n"
                                        "? Com 6 xícaras de farinha, o número de ovos é\n"
                                        "( ) 4.\n( ) 6.\n(x) 9.\n( ) 12.\n( ) 18.\n"
                                        "Solução: 6 xícaras são 3 vezes 2; os ovos são 3 vezes 3, isto é, 9.\n");
    QTest::newRow("sound ENEM item") << QString() << enem << QString();
    // Once its last 9 is gone the solution names only 6, 3 and 2, so the answer 9 is not reached.
    QTest::newRow("ENEM item answered by no solution")
        << QString() << QString(enem).replace(QStringLiteral("isto é, 9."), QStringLiteral("como se pede.")) << QStringLiteral("does not reach the answer");
    QTest::newRow("ENEM numbers out of order")
        << QString() << QString(enem).replace(QStringLiteral("( ) 4.\n"), QStringLiteral("( ) 40.\n")) << QStringLiteral("out of ascending order");
    QTest::newRow("ENEM key given away by the longest alternative")
        << QString() << longestRightItems() << QStringLiteral("ENEM key: the right alternative is the longest in 100 %");
    QTest::newRow("ENEM item with a Texto I alone")
        << QString() << QString(enem).replace(QStringLiteral("Uma receita leva"), QStringLiteral("**Texto I**\n\nUma receita leva"))
        << QStringLiteral("a Texto I without a Texto II");
    QTest::newRow("ENEM item with two texts")
        << QString()
        << QString(enem).replace(QStringLiteral("Uma receita leva 3 ovos para cada 2 xícaras de farinha.\n"),
                                 QStringLiteral("**Texto I**\n\nUma receita leva 3 ovos para cada 2 xícaras de farinha.\n\n"
                                                "**Texto II**\n\nA farinha vem em xícaras de 120 gramas.\n"))
        << QString();
    QTest::newRow("ENEM item with four alternatives")
        << QString() << QString(enem).replace(QStringLiteral("( ) 18.\n"), QString()) << QStringLiteral("not five alternatives");
}

void TestQuestionBankSeed::seedCheckCatchesFaults()
{
    QFETCH(QString, olympiad);
    QFETCH(QString, enem);
    QFETCH(QString, fault);
    // An empty column means no file at all, not a file with empty text, so each row loads just the
    // side it is about.
    const QuestionBank bank = QuestionBankSeed::fromTexts(olympiad.isEmpty() ? QStringList() : QStringList{olympiad},
                                                          enem.isEmpty() ? QStringList() : QStringList{enem});
    // A text from which nothing was loaded might have no faults either, so the rows that expect
    // none would pass without having checked a question.
    QCOMPARE(bank.questions.size() + bank.enem.size() > 0, true);
    const QStringList faults = faultsOf(bank);
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        return;
    }
    // One matching fault is enough and others may stand beside it, because a single change can
    // break several rules. On failure the message lists what was found.
    QVERIFY2(std::any_of(faults.begin(), faults.end(), [&](const QString &f) { return f.contains(fault); }),
             qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestQuestionBankSeed::olympiadSpread()
{
    const QuestionBank bank = QuestionBankSeed::build();
    // The bank's size: a thousand olympiad problems, 150 or more for each of the three
    // largest olympiads and 60 for every other.
    QVERIFY(bank.questions.size() >= 1000);
    QHash<QString, int> perOlympiad;
    for (const SeedQuestion &q : bank.questions)
        ++perOlympiad[q.olympiadSlug];
    // Runs over the known formats and not over the bank, so an olympiad with no question at all
    // reads as 0 and fails its minimum.
    for (auto it = olympiadFormats().cbegin(); it != olympiadFormats().cend(); ++it) {
        const int floor = QStringList{"obmep", "obm", "obf"}.contains(it.key()) ? 150 : 60;
        QVERIFY2(perOlympiad.value(it.key()) >= floor, qPrintable(QStringLiteral("%1: %2 items").arg(it.key()).arg(perOlympiad.value(it.key()))));
    }
    QHash<QString, QSet<QString>> levelsOf;
    QSet<int> bands;
    bool labelAndSource = false, display = false, inlineMath = false, price = false, figures = false, imageOnly = false;
    bool discursive = false;
    for (const SeedQuestion &q : bank.questions) {
        levelsOf[q.olympiadSlug] << q.level;
        // Splits the scale into 0 to 3, 4 to 6 and 7 upwards; the comparison below needs at least
        // one question in each band.
        bands << (q.difficulty <= 3 ? 0 : q.difficulty <= 6 ? 1 : 2);
        // No unfilled placeholder such as "{n}" (a formula's subscripts and arguments apart).
        QVERIFY2(!q.statement.contains(QRegularExpression(QStringLiteral("(?<![_^}a-z])\\{[a-z0-9]+\\}"))), qPrintable(q.statement));
        // Written answers must leave before the flags are set. They have no alternatives, and
        // all_of over an empty list is true, so one of them would count as a question made of
        // images only.
        if (q.questionType == QLatin1String("discursive")) {
            discursive = true;
            continue;
        }
        if (q.markdown) {
            // A statement shown as Markdown must hold no formula at all, though prices are fine.
            // This is checked for each one, while the flags around it need just one example in the
            // bank.
            QVERIFY2(!hasFormula(q.statement), qPrintable(q.statement));
            labelAndSource = labelAndSource || (q.statement.startsWith(QStringLiteral("**")) && q.statement.contains(QStringLiteral("\n\nFONTE: ")));
        }
        display = display || q.statement.contains(QStringLiteral("$$"));
        inlineMath = inlineMath || q.statement.contains(QRegularExpression(QStringLiteral("[^$]\\$[^$ ]")));
        price = price || q.statement.contains(QStringLiteral("R$ "));
        figures = figures || !q.assetFiles.isEmpty();
        // Needs one question in which all the alternatives are an image without text; a mix of
        // texts and images does not count.
        imageOnly = imageOnly || std::all_of(q.alternatives.begin(), q.alternatives.end(), [](const SeedAlternative &a) {
                        return a.text.isEmpty() && !a.imageFile.isEmpty();
                    });
    }
    // Every olympiad with a bank has questions at each of its levels.
    for (auto it = olympiadFormats().cbegin(); it != olympiadFormats().cend(); ++it)
        QCOMPARE(levelsOf.value(it.key()), QSet<QString>(it->levels.begin(), it->levels.end()));
    QCOMPARE(bands, (QSet<int>{0, 1, 2}));
    // Each flag stands for one kind of question that the views have to show, and a single question
    // of that kind is enough to set it.
    QVERIFY(labelAndSource && display && inlineMath && price && figures && imageOnly && discursive);
}

void TestQuestionBankSeed::enemSpread()
{
    const QuestionBank bank = QuestionBankSeed::build();
    QVERIFY2(bank.enem.size() >= 400, qPrintable(QString::number(bank.enem.size())));
    QHash<QString, int> perArea;
    QSet<QString> languages;
    bool figureInContext = false, extraFile = false;
    for (const SeedEnemQuestion &e : bank.enem) {
        ++perArea[e.discipline];
        if (!e.language.isEmpty())
            languages << e.language;
        figureInContext = figureInContext || e.context.contains(QLatin1String(QuestionBankSeed::kFigureScheme));
        extraFile = extraFile || !e.files.isEmpty();
    }
    // The areas are named here and not taken from the bank, so one that is missing reads as 0 and
    // fails.
    for (const char *area : {"ciencias-humanas", "ciencias-natureza", "linguagens", "matematica"})
        QVERIFY2(perArea.value(QLatin1String(area)) >= 30, area);
    QCOMPARE(languages, (QSet<QString>{"ingles", "espanhol"}));
    // Figures can come in two ways, inside the context or as separate files, and the bank must
    // hold at least one item of each.
    QVERIFY(figureInContext && extraFile);
}

void TestQuestionBankSeed::everyFigureIsServedAndDecodes()
{
    LocalBackend backend;
    QVERIFY2(backend.start(), qPrintable(backend.errorString()));
    QNetworkAccessManager net;
    const QStringList names = QuestionBankSeed::figureNames();
    // The lower limit keeps the loop from passing because there were no names to fetch.
    QVERIFY(names.size() >= 10);
    for (const QString &name : names) {
        int status = 0;
        const QByteArray bytes = get(net, QUrl(backend.figuresUrl().toString() + QLatin1Char('/') + name), &status);
        QCOMPARE(status, 200);
        // A status of 200 does not show that the body is an image, so the bytes are decoded as
        // well; QImage gives a null image for data it cannot read.
        QVERIFY2(!QImage::fromData(bytes).isNull(), qPrintable(name));
    }
}

void TestQuestionBankSeed::storedRowsFollowANewPort()
{
    // Directory and options live outside the loop, so the second run opens the database that the
    // first one left. The directory and its file go when the test ends.
    QTemporaryDir dir;
    LocalBackendOptions options;
    options.dataFile = dir.filePath(QStringLiteral("bank.sqlite3"));
    QNetworkAccessManager net;
    for (int run = 0; run < 2; ++run) {
        // The backend is created inside the loop and destroyed at the end of each run, so the
        // second one starts anew on the stored rows.
        LocalBackend backend(options);
        QVERIFY2(backend.start(), qPrintable(backend.errorString()));
        // The id is derived from the seed key, so it is the same in both runs and the row can be
        // asked for directly.
        const QString id = QuestionBankSeed::uuidFor(QStringLiteral("showcase/altura-hipotenusa"));
        QNetworkRequest request(QUrl(backend.baseUrl().toString() + QStringLiteral("/rest/v1/rpc/get_question_by_id")));
        request.setRawHeader("apikey", backend.publishableKey().toLatin1());
        request.setHeader(QNetworkRequest::ContentTypeHeader, "application/json");
        QNetworkReply *reply = net.post(request, toJsonBytes(Json{{"p_id", id}}));
        QVERIFY(kelvra::test::waitUntil([reply] { return reply->isFinished(); }, 5000));
        const Json row = parseJson(reply->readAll()).value_or(Json());
        reply->deleteLater();
        const QString url = readString(row.at("question_assets").at(0), "asset_url");
        // The expected address is built from the backend now running. A full address stored by the
        // first run would not do in the second if the port had changed.
        QCOMPARE(url, backend.figuresUrl().toString() + QStringLiteral("/tri-retangulo.png"));
    }
}

// The model days the bank holds are whole, each area numbered as its day numbers it; both
// days are there (the first with its ten foreign-language questions).
void TestQuestionBankSeed::modelDaysKeepTheirShape()
{
    const QuestionBank bank = QuestionBankSeed::build();
    const QStringList faults = modelDayFaults(bank);
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
    const auto inDay = [&](const char16_t *day) {
        return int(std::count_if(bank.enem.begin(), bank.enem.end(), [&](const SeedEnemQuestion &e) { return e.modelExam == QStringView(day); }));
    };
    // 95 is 5 English, 5 Spanish, 40 common and 45 Humanas questions; 90 is two areas of 45. These
    // counts also notice a day that is absent, which modelDayFaults() passes over.
    QCOMPARE(inDay(u"enem-modelo-d1"), 95);
    QCOMPARE(inDay(u"enem-modelo-d2"), 90);
}

void TestQuestionBankSeed::modelDayShapeFaults_data()
{
    const QString d1 = QStringLiteral("enem-modelo-d1"), d2 = QStringLiteral("enem-modelo-d2");
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QString>("fault");
    // The sound parts are kept apart so that each row below can replace or add one file and leave
    // the others whole.
    const QStringList secondDay{modelAreaText(d2, "ciencias-natureza", 45), modelAreaText(d2, "matematica", 45)};
    const QStringList firstDayLanguages{modelAreaText(d1, "linguagens", 5, "ingles"), modelAreaText(d1, "linguagens", 5, "espanhol")};
    const QString humanas = modelAreaText(d1, "ciencias-humanas", 45);
    QTest::newRow("a whole second day") << secondDay << QString();
    // Three separate files make up Linguagens, 5 + 5 + 40, so the row also shows that an area
    // split over files is numbered as one.
    QTest::newRow("a whole first day") << (firstDayLanguages + QStringList{modelAreaText(d1, "linguagens", 40), humanas}) << QString();
    QTest::newRow("Matemática one question short")
        << QStringList{secondDay[0], modelAreaText(d2, "matematica", 44)} << QStringLiteral("enem-modelo-d2 matematica: 44 questions, the day has 45");
    // The two areas of the day stay complete, so the added question is reported for its area and
    // not as a wrong count.
    QTest::newRow("a Humanas question in the second day")
        << (secondDay + QStringList{modelAreaText(d2, "ciencias-humanas", 1)}) << QStringLiteral("a question of ciencias-humanas, not of enem-modelo-d2");
    // The sixth English question is counted under its own language and is not taken for one of the
    // 40 common ones.
    QTest::newRow("six English questions")
        << QStringList{modelAreaText(d1, "linguagens", 6, "ingles"), firstDayLanguages[1], modelAreaText(d1, "linguagens", 40), humanas}
        << QStringLiteral("enem-modelo-d1 linguagens in ingles: 6 questions, the day has 5");
    // The 45 questions without a language are also too many, as 40 are expected, so the bank has
    // two faults; the row looks for the one about Spanish.
    QTest::newRow("no Spanish questions")
        << QStringList{firstDayLanguages[0], modelAreaText(d1, "linguagens", 45), humanas}
        << QStringLiteral("enem-modelo-d1 linguagens in espanhol: 0 questions, the day has 5");
    QTest::newRow("a foreign-language question in Natureza")
        << QStringList{modelAreaText(d2, "ciencias-natureza", 1, "ingles"), modelAreaText(d2, "ciencias-natureza", 45), secondDay[1]}
        << QStringLiteral("a foreign-language question in ciencias-natureza");
    QTest::newRow("a day no exam has") << QStringList{modelAreaText(QStringLiteral("enem-modelo-d3"), "matematica", 45)}
                                       << QStringLiteral("unknown model day enem-modelo-d3");
}

void TestQuestionBankSeed::modelDayShapeFaults()
{
    QFETCH(QStringList, files);
    QFETCH(QString, fault);
    // Only the shape of the days is checked here. The generated items all have A as the right
    // answer and contexts that differ by a number alone, so faultsOf() would report them.
    const QStringList faults = modelDayFaults(QuestionBankSeed::fromTexts(QStringList(), files));
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
        return;
    }
    QVERIFY2(std::any_of(faults.begin(), faults.end(), [&](const QString &f) { return f.contains(fault); }),
             qPrintable(faults.join(QLatin1Char('\n'))));
}

KELVRA_TEST_CLASS(TestQuestionBankSeed)
#include "tst_question_bank_seed.moc"
