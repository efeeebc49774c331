#include "local_backend/services/question_bank_seed.h"

#include "local_backend/services/seed_files.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QUuid>
#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <functional>

namespace kelvra::backend {

namespace {

// splitmix64: small, fast and the same on every platform and standard library (the
// standard distributions are not), so a seed gives the same bank everywhere.
class Rng {
public:
    explicit Rng(quint64 seed) : m_state(seed) {}
    quint64 next()
    {
        quint64 z = (m_state += 0x9E3779B97F4A7C15ULL);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
        return z ^ (z >> 31);
    }
    // A whole number in [lo, hi].
    int in(int lo, int hi) { return lo + int(next() % quint64(hi - lo + 1)); }
    template<typename T>
    const T &pick(const QList<T> &list) { return list.at(in(0, int(list.size()) - 1)); }
    template<typename T>
    void shuffle(QList<T> &list)
    {
        for (qsizetype i = list.size() - 1; i > 0; --i)
            list.swapItemsAt(i, in(0, int(i)));
    }

private:
    quint64 m_state;
};

// FNV-1a of the template's key: each template draws from its own stream, so adding
// one leaves the others' questions as they were.
quint64 seedOf(const QString &key)
{
    quint64 h = 0xCBF29CE484222325ULL;
    for (const char c : key.toUtf8()) {
        h ^= quint64(static_cast<unsigned char>(c));
        h *= 0x100000001B3ULL;
    }
    return h;
}

const QUuid kNamespace(QStringLiteral("{6f1d3c2a-8b4e-5f70-9a1c-2d3e4f5a6b7c}"));

enum class Style { Latex, Plain, Money };

// A number as the statement writes it: decimal comma ("{,}" inside formulas), no
// trailing zeros, money always with two decimals and thousands points.
QString formatNumber(double v, Style style)
{
    if (style == Style::Money) {
        const qint64 cents = qint64(std::llround(v * 100.0));
        QString whole = QString::number(std::llabs(cents) / 100);
        for (qsizetype i = whole.size() - 3; i > 0; i -= 3)
            whole.insert(i, QLatin1Char('.'));
        return (cents < 0 ? QStringLiteral("-") : QString()) + whole + QLatin1Char(',')
            + QStringLiteral("%1").arg(std::llabs(cents) % 100, 2, 10, QLatin1Char('0'));
    }
    QString text = QString::number(std::round(v * 1000.0) / 1000.0, 'f', 3);
    while (text.contains(QLatin1Char('.')) && (text.endsWith(QLatin1Char('0')) || text.endsWith(QLatin1Char('.'))))
        text.chop(1);
    if (text == QLatin1String("-0"))
        text = QStringLiteral("0");
    return text.replace(QLatin1Char('.'), style == Style::Latex ? QStringLiteral("{,}") : QStringLiteral(","));
}

// What one draw of a template gives: the texts its placeholders take, the answer, and
// the values a typical mistake leads to.
struct Draw {
    QHash<QString, QString> vars;
    double answer = 0;
    QList<double> mistakes;
    double step = 1; // the spacing of made-up wrong values when mistakes run short
};

using Kind = std::function<Draw(Rng &, Style)>;

QString n(double v, Style s)
{
    return formatNumber(v, s == Style::Money ? Style::Plain : s);
}

Draw multiplos(Rng &r, Style s)
{
    const QList<std::pair<int, int>> pairs{{2, 3}, {2, 5}, {3, 5}, {3, 4}, {4, 5}, {2, 7}, {3, 7}, {5, 7}, {4, 6}, {6, 9}};
    const auto [a, b] = r.pick(pairs);
    const int lim = 10 * r.in(5, 30);
    const int l = std::lcm(a, b);
    const int na = (lim - 1) / a, nb = (lim - 1) / b, nab = (lim - 1) / l;
    Draw d;
    d.answer = na + nb - nab;
    d.mistakes = {double(na + nb), double(na + nb - 2 * nab), double(lim / a + lim / b - lim / l), double(na * nb / std::max(1, nab + 1))};
    d.vars = {{"n", n(lim, s)}, {"a", n(a, s)}, {"b", n(b, s)}, {"na", n(na, s)}, {"nb", n(nb, s)}, {"nab", n(nab, s)}, {"ab", n(l, s)}};
    return d;
}

Draw pitagoras(Rng &r, Style s)
{
    const QList<std::array<int, 3>> triples{{3, 4, 5}, {6, 8, 10}, {5, 12, 13}, {9, 12, 15}, {8, 15, 17}, {12, 16, 20}, {7, 24, 25}, {15, 20, 25}, {10, 24, 26}, {20, 21, 29}};
    const auto t = r.pick(triples);
    Draw d;
    d.answer = double(t[0] * t[1]) / t[2];
    d.mistakes = {double(t[2]), (t[0] + t[1]) / 2.0, t[0] * t[1] / 2.0, double(t[0] * t[1]) / (t[0] + t[1]), double(t[1])};
    d.step = 0.4;
    d.vars = {{"p", n(t[0], s)}, {"q", n(t[1], s)}, {"c", n(t[2], s)}, {"pq", n(t[0] * t[1], s)}};
    return d;
}

Draw desconto(Rng &r, Style)
{
    const double p = r.in(6, 30) + (r.in(0, 1) ? 0.5 : 0.0);
    const int k = r.in(3, 8);
    const int pct = r.pick(QList<int>{5, 10, 15, 20, 25});
    const double bruto = k * p;
    const double desc = bruto * pct / 100.0;
    Draw d;
    d.answer = bruto - desc;
    d.mistakes = {bruto, bruto - p * pct / 100.0, bruto * (1 - 2.0 * pct / 100.0), (k - 1) * p, bruto + desc};
    d.step = p / 2;
    d.vars = {{"p", formatNumber(p, Style::Money)}, {"n", QString::number(k)}, {"d", QString::number(pct)},
              {"bruto", formatNumber(bruto, Style::Money)}, {"desc", formatNumber(desc, Style::Money)}};
    return d;
}

Draw poligono(Rng &r, Style s)
{
    const int k = r.in(5, 20);
    Draw d;
    d.answer = (k - 2) * 180.0;
    d.mistakes = {k * 180.0, (k - 1) * 180.0, (k - 2) * 90.0, (k - 2) * 360.0, (k - 3) * 180.0};
    d.step = 180;
    d.vars = {{"n", n(k, s)}};
    return d;
}

Draw equacao(Rng &r, Style s)
{
    const int a = r.in(2, 9);
    const int x = r.in(-9, 15);
    int b = r.in(-20, 20);
    if (b == 0)
        b = 7;
    const int c = a * x + b;
    Draw d;
    d.answer = x;
    d.mistakes = {double(-x), double(x + 1)};
    if ((c + b) % a == 0)
        d.mistakes << (c + b) / a;
    if (c % a == 0)
        d.mistakes << c / a - b;
    d.vars = {{"a", n(a, s)}, {"b", n(b, s)}, {"c", n(c, s)}, {"cb", n(c - b, s)},
              {"bs", b > 0 ? QStringLiteral("+ %1").arg(b) : QStringLiteral("- %1").arg(-b)},
              {"bneg", b > 0 ? QStringLiteral("- %1").arg(b) : QStringLiteral("+ %1").arg(-b)}};
    return d;
}

Draw mruv(Rng &r, Style s)
{
    const int a = r.in(1, 6);
    const int t = r.in(2, 10);
    Draw d;
    d.answer = a * t * t / 2.0;
    d.mistakes = {double(a * t), double(a * t * t), a * t / 2.0, a * t * t / 4.0};
    d.step = a;
    d.vars = {{"a", n(a, s)}, {"t", n(t, s)}};
    return d;
}

Draw ohm(Rng &r, Style s)
{
    const int u = r.pick(QList<int>{6, 9, 12, 24, 36, 48, 60, 110, 220});
    const int res = r.pick(QList<int>{2, 4, 5, 8, 10, 20, 25, 40, 50});
    Draw d;
    d.answer = std::round(100.0 * u / res) / 100.0;
    d.mistakes = {double(u * res), std::round(100.0 * res / u) / 100.0, std::round(100.0 * u / (2.0 * res)) / 100.0};
    d.step = std::max(0.1, d.answer / 4);
    d.vars = {{"u", n(u, s)}, {"r", n(res, s)}};
    return d;
}

Draw mols(Rng &r, Style s)
{
    struct Substance { const char *name; const char *formula; int mass; };
    static const QList<Substance> substances{{"água", "H_2O", 18}, {"gás carbônico", "CO_2", 44}, {"metano", "CH_4", 16},
                                             {"gás oxigênio", "O_2", 32}, {"hidróxido de sódio", "NaOH", 40}, {"carbonato de cálcio", "CaCO_3", 100}};
    const Substance sub = r.pick(substances);
    const double amount = r.pick(QList<double>{0.5, 1, 1.5, 2, 2.5, 3, 4, 5});
    Draw d;
    d.answer = amount;
    d.mistakes = {amount * 2, amount / 2, std::round(100.0 / amount) / 100.0 + amount, amount + 1};
    d.step = 0.5;
    d.vars = {{"m", n(amount * sub.mass, s)}, {"nome", QString::fromUtf8(sub.name)}, {"formula", QString::fromLatin1(sub.formula)},
              {"mm", n(sub.mass, s)}};
    return d;
}

Draw luz(Rng &r, Style s)
{
    const int dist = r.pick(QList<int>{15, 21, 30, 45, 60, 78, 90, 108, 150, 228});
    Draw d;
    d.answer = dist * 10 / 3;
    d.mistakes = {d.answer / 10, d.answer * 10, double(dist * 3), std::round(d.answer / 60)};
    d.step = 10;
    d.vars = {{"d", n(dist, s)}};
    return d;
}

Draw genetica(Rng &r, Style s)
{
    const int total = r.pick(QList<int>{40, 48, 60, 80, 100, 120, 160, 200, 240, 400});
    Draw d;
    d.answer = total / 4;
    d.mistakes = {total / 2.0, 3.0 * total / 4, total / 8.0, double(total)};
    d.step = 4;
    d.vars = {{"n", n(total, s)}};
    return d;
}

Draw binario(Rng &r, Style s)
{
    const int value = r.in(9, 255);
    const QString bits = QString::number(value, 2);
    QStringList terms;
    for (int i = 0; i < bits.size(); ++i) {
        if (bits[i] == QLatin1Char('1'))
            terms << QString::number(1 << (bits.size() - 1 - i));
    }
    QString reversed = bits;
    std::reverse(reversed.begin(), reversed.end());
    Draw d;
    d.answer = value;
    d.mistakes = {double(reversed.toInt(nullptr, 2)), double(bits.count(QLatin1Char('1'))), double(value * 2), double(value - 1)};
    d.vars = {{"bits", bits}, {"soma", terms.join(QStringLiteral(" + "))}};
    (void)s;
    return d;
}

Draw gincana(Rng &r, Style s)
{
    const int pv = r.in(2, 4);
    const int j = r.in(6, 12);
    const int wins = r.in(1, j - 2);
    const int losses = r.in(0, j - wins - 1);
    const int draws = j - wins - losses;
    Draw d;
    d.answer = wins * pv + draws;
    d.mistakes = {double(wins * pv), double(wins * pv + losses), double((wins + draws) * pv), double(wins * pv + draws + 1)};
    static const QStringList teams{QStringLiteral("Azul"), QStringLiteral("Verde"), QStringLiteral("Laranja"), QStringLiteral("Roxo"),
                                   QStringLiteral("Amarelo"), QStringLiteral("Vermelho")};
    d.vars = {{"pv", n(pv, s)}, {"j", n(j, s)}, {"v1", n(wins, s)}, {"d", n(losses, s)}, {"e", n(draws, s)}, {"time", r.pick(teams)}};
    return d;
}

Draw escala(Rng &r, Style)
{
    const int e = r.pick(QList<int>{100000, 250000, 500000, 1000000, 2000000});
    const double cm = r.in(4, 30) / 2.0;
    Draw d;
    d.answer = cm * e / 100000.0;
    d.mistakes = {d.answer * 10, d.answer / 10, d.answer * 100, cm * e / 1000.0};
    d.step = std::max(1.0, d.answer / 5);
    QString scale = QString::number(e);
    for (qsizetype i = scale.size() - 3; i > 0; i -= 3)
        scale.insert(i, QLatin1Char('.'));
    d.vars = {{"e", scale}, {"cm", formatNumber(cm, Style::Plain)}};
    return d;
}

Draw energia(Rng &r, Style)
{
    const int w = r.pick(QList<int>{3500, 4000, 4500, 5500, 6000, 7500});
    const int minutes = r.pick(QList<int>{10, 15, 20, 30, 40});
    const double tariff = r.pick(QList<double>{0.6, 0.75, 0.8, 0.9});
    const double kwh = w / 1000.0 * minutes / 60.0 * 30;
    Draw d;
    d.answer = kwh * tariff;
    d.mistakes = {kwh * tariff / 30, w / 1000.0 * minutes * tariff, kwh * tariff * 2, kwh};
    d.step = std::max(1.0, d.answer / 6);
    d.vars = {{"w", QString::number(w)}, {"min", QString::number(minutes)}, {"tarifa", formatNumber(tariff, Style::Money)}};
    return d;
}

Draw diluicao(Rng &r, Style)
{
    const int c1 = r.pick(QList<int>{10, 20, 40, 60, 80, 100, 120});
    const int v1 = r.pick(QList<int>{50, 100, 150, 200, 250});
    const int factor = r.pick(QList<int>{2, 4, 5, 8, 10});
    Draw d;
    d.answer = double(c1) / factor;
    d.mistakes = {double(c1 * factor), double(c1 - factor), c1 / 2.0 + 1, double(c1)};
    d.step = std::max(0.5, d.answer / 4);
    d.vars = {{"c1", QString::number(c1)}, {"v1", QString::number(v1)}, {"v2", QString::number(v1 * factor)}};
    return d;
}

Draw fuso(Rng &r, Style)
{
    const QList<int> zones{-5, -4, -3, -2, 0, 1, 2, 3};
    const int fa = r.pick(zones);
    int fb = r.pick(zones);
    if (fb == fa)
        fb = fa == 3 ? -3 : fa + 1;
    const int h = r.in(6, 20);
    const int dur = r.in(2, 12);
    const auto wrap = [](int v) { return double(((v % 24) + 24) % 24); };
    Draw d;
    d.answer = wrap(h + dur + fb - fa);
    d.mistakes = {wrap(h + dur), wrap(h + dur - (fb - fa)), wrap(h + (fb - fa)), wrap(h + dur + fb - fa + 1)};
    const auto zone = [](int z) { return z == 0 ? QStringLiteral("0") : (z > 0 ? QStringLiteral("+%1").arg(z) : QStringLiteral("−%1").arg(-z)); };
    d.vars = {{"fa", zone(fa)}, {"fb", zone(fb)}, {"h", QString::number(h)}, {"dur", QString::number(dur)}};
    return d;
}

Draw densidade(Rng &r, Style)
{
    const int pop = r.pick(QList<int>{12, 24, 36, 48, 60, 90, 120, 150, 240});
    const int area = r.pick(QList<int>{40, 60, 80, 120, 150, 200, 300});
    Draw d;
    d.answer = std::round(10.0 * pop * 1000 / area) / 10.0;
    d.mistakes = {std::round(100.0 * pop / area) / 100.0, std::round(10.0 * area * 1000 / pop) / 10.0, d.answer * 10, d.answer / 2};
    d.step = std::max(1.0, d.answer / 5);
    d.vars = {{"pop", QString::number(pop)}, {"area", QString::number(area)}};
    return d;
}

const QHash<QString, Kind> &kinds()
{
    static const QHash<QString, Kind> table{
        {QStringLiteral("multiplos"), multiplos}, {QStringLiteral("pitagoras"), pitagoras}, {QStringLiteral("desconto"), desconto},
        {QStringLiteral("poligono"), poligono},   {QStringLiteral("equacao"), equacao},     {QStringLiteral("mruv"), mruv},
        {QStringLiteral("ohm"), ohm},             {QStringLiteral("mols"), mols},           {QStringLiteral("luz"), luz},
        {QStringLiteral("genetica"), genetica},   {QStringLiteral("binario"), binario},     {QStringLiteral("gincana"), gincana},
        {QStringLiteral("escala"), escala},       {QStringLiteral("energia"), energia},     {QStringLiteral("diluicao"), diluicao},
        {QStringLiteral("fuso"), fuso},           {QStringLiteral("densidade"), densidade},
    };
    return table;
}

QString fill(QString text, const QHash<QString, QString> &vars)
{
    for (auto it = vars.cbegin(); it != vars.cend(); ++it)
        text.replace(QLatin1Char('{') + it.key() + QLatin1Char('}'), it.value());
    return text;
}

Style styleOf(const QString &answerPattern)
{
    if (answerPattern.contains(QLatin1String("R$")))
        return Style::Money;
    return answerPattern.contains(QLatin1Char('$')) ? Style::Latex : Style::Plain;
}

// The answer and count-1 wrong values: the mistakes first, then values around the
// answer; every value differs from the others as written.
QStringList alternativeTexts(Rng &r, const Draw &d, int count, const QString &pattern, Style style, QString *correct)
{
    const auto written = [&](double v) {
        QHash<QString, QString> vars{{QStringLiteral("v"), formatNumber(v, style)}};
        return fill(pattern, vars);
    };
    *correct = written(d.answer);
    QStringList out{*correct};
    const auto add = [&](double v) {
        if (out.size() >= count || !std::isfinite(v) || (v < 0 && d.answer >= 0))
            return;
        const QString t = written(v);
        if (!out.contains(t))
            out << t;
    };
    for (double m : d.mistakes)
        add(m);
    for (int k = 1; out.size() < count && k < 40; ++k)
        add(d.answer + (k % 2 ? 1 : -1) * ((k + 1) / 2) * d.step);
    r.shuffle(out);
    return out;
}

QString isoAt(int seconds)
{
    return QDateTime(QDate(2025, 2, 3), QTime(12, 0), Qt::UTC).addSecs(seconds).toString(Qt::ISODate);
}

QStringList strings(const Json &list)
{
    QStringList out;
    if (list.is_array()) {
        for (const Json &v : list)
            out << v.get<QString>();
    }
    return out;
}

struct Bank {
    QuestionBank out;
    QHash<QString, QString> subjectIds;
    int created = 0;
};

void addShowcase(Bank &b, const Json &showcase)
{
    for (const Json &q : readArray(showcase, "questions")) {
        SeedQuestion s;
        const QString key = readString(q, "key");
        s.id = QuestionBankSeed::uuidFor(QStringLiteral("showcase/") + key);
        s.olympiadSlug = readString(q, "olympiad");
        s.subjectId = b.subjectIds.value(readString(q, "subject"));
        s.year = int(readInt(q, "year"));
        s.examName = readString(q, "exam_name");
        s.level = readString(q, "level");
        s.stage = int(readInt(q, "stage", 1));
        s.questionType = readString(q, "type", QStringLiteral("objective"));
        s.statement = readString(q, "statement");
        s.difficulty = int(readInt(q, "difficulty", 5));
        if (const auto number = optInt(q, "number"))
            s.questionNumber = int(*number);
        if (const auto rank = optInt(q, "priority_rank"))
            s.priorityRank = int(*rank);
        s.markdown = readBool(q, "markdown");
        s.solution = readString(q, "solution");
        s.assetFiles = strings(q.value("assets", Json::array()));
        s.tags = strings(q.value("tags", Json::array()));
        s.createdAt = isoAt(b.created++);
        int order = 0;
        for (const Json &a : readArray(q, "alternatives")) {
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

const QStringList kAxisNames{QStringLiteral("nenhum eixo de simetria"), QStringLiteral("um eixo de simetria"),
                             QStringLiteral("dois eixos de simetria"), QStringLiteral("três eixos de simetria"),
                             QStringLiteral("quatro eixos de simetria"), QStringLiteral("cinco eixos de simetria"),
                             QStringLiteral("seis eixos de simetria")};
// Each figure of the symmetry questions by its number of axes.
const QStringList kFiguresByAxes{QStringLiteral("fig-paralelogramo.png"), QStringLiteral("fig-isosceles.png"),
                                 QStringLiteral("fig-retangulo.png"),     QStringLiteral("fig-equilatero.png"),
                                 QStringLiteral("fig-quadrado.png"),      QStringLiteral("fig-pentagono.png"),
                                 QStringLiteral("fig-hexagono.png")};

void addOlympiadTemplate(Bank &b, const Json &t)
{
    const QString key = readString(t, "key");
    const QString kind = readString(t, "kind");
    const QStringList olympiads = strings(t.value("olympiads", Json::array()));
    const Json difficulty = t.value("difficulty", Json::array({4, 6}));
    const Json alternatives = t.value("alternatives", Json::array({5, 5}));
    const QString pattern = readString(t, "answer", QStringLiteral("{v}"));
    const Style style = styleOf(pattern);
    const bool discursive = readBool(t, "discursive");
    Rng r(seedOf(key));
    const int count = int(readInt(t, "count"));
    for (int i = 0; i < count; ++i) {
        SeedQuestion s;
        s.id = QuestionBankSeed::uuidFor(QStringLiteral("olympiad/%1/%2").arg(key).arg(i));
        s.olympiadSlug = olympiads.at(i % olympiads.size());
        s.subjectId = b.subjectIds.value(readString(t, "subject"));
        s.year = 2015 + (i + r.in(0, 9)) % 10;
        s.level = QString::number((i + r.in(0, 4)) % 5);
        s.stage = 1 + (i + r.in(0, 2)) % 3;
        s.examName = QStringLiteral("Prova da %1ª fase").arg(s.stage);
        s.difficulty = r.in(int(difficulty.at(0).get<qint64>()), int(difficulty.at(1).get<qint64>()));
        if (i % 6 != 5)
            s.questionNumber = r.in(1, 20);
        if (i % 4 == 0)
            s.priorityRank = r.in(4, 60);
        s.markdown = readBool(t, "markdown");
        s.tags = strings(t.value("tags", Json::array()));
        s.assetFiles = strings(t.value("assets", Json::array()));
        s.createdAt = isoAt(b.created++);
        const int wanted = r.in(int(alternatives.at(0).get<qint64>()), int(alternatives.at(1).get<qint64>()));

        if (kind == QLatin1String("consecutivos")) {
            const int k = QList<int>{3, 5, 7, 9, 11}.at(i % 5);
            const QHash<QString, QString> vars{{QStringLiteral("k"), QString::number(k)}, {QStringLiteral("h"), QString::number((k - 1) / 2)}};
            s.questionType = QStringLiteral("discursive");
            s.statement = fill(readString(t, "statement"), vars);
            // Half of them come without an official solution, as some exams publish none.
            if (i % 2 == 0)
                s.solution = fill(readString(t, "solution"), vars);
            b.out.questions << s;
            continue;
        }
        s.questionType = discursive ? QStringLiteral("discursive") : QStringLiteral("objective");
        QList<SeedAlternative> alts;
        if (kind == QLatin1String("simetria")) {
            const int axes = r.in(1, 6);
            s.statement = fill(readString(t, "statement"), {{QStringLiteral("eixos"), kAxisNames.at(axes)}});
            QStringList images{kFiguresByAxes.at(axes)};
            QList<int> others;
            for (int a = 0; a < kFiguresByAxes.size(); ++a) {
                if (a != axes)
                    others << a;
            }
            r.shuffle(others);
            for (int a : others) {
                if (images.size() < wanted)
                    images << kFiguresByAxes.at(a);
            }
            r.shuffle(images);
            for (int j = 0; j < images.size(); ++j) {
                alts << SeedAlternative{QuestionBankSeed::uuidFor(s.id + QStringLiteral("/alt/") + QString::number(j)), QString(), images[j], j};
                if (images[j] == kFiguresByAxes.at(axes))
                    s.correctAlternativeId = alts.back().id;
            }
        } else {
            const Draw d = kinds().value(kind)(r, style == Style::Money ? Style::Plain : style);
            QHash<QString, QString> vars = d.vars;
            vars.insert(QStringLiteral("v"), formatNumber(d.answer, style));
            s.statement = fill(readString(t, "statement"), vars);
            s.solution = fill(readString(t, "solution"), vars);
            QString correct;
            const QStringList texts = alternativeTexts(r, d, wanted, pattern, style, &correct);
            for (int j = 0; j < texts.size(); ++j) {
                alts << SeedAlternative{QuestionBankSeed::uuidFor(s.id + QStringLiteral("/alt/") + QString::number(j)), texts[j], QString(), j};
                if (texts[j] == correct)
                    s.correctAlternativeId = alts.back().id;
            }
        }
        s.alternatives = alts;
        b.out.questions << s;
    }
}

const QStringList kLetters{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"), QStringLiteral("E")};

int enemIndex(Rng &r, const QString &discipline)
{
    if (discipline == QLatin1String("linguagens"))
        return r.in(1, 45);
    if (discipline == QLatin1String("ciencias-humanas"))
        return r.in(46, 90);
    if (discipline == QLatin1String("ciencias-natureza"))
        return r.in(91, 135);
    return r.in(136, 180);
}

SeedEnemQuestion enemBase(Bank &b, Rng &r, const QString &discipline, int i)
{
    SeedEnemQuestion e;
    e.id = QuestionBankSeed::kFirstEnemId + int(b.out.enem.size());
    e.year = 2015 + (i + r.in(0, 9)) % 10;
    e.index = enemIndex(r, discipline);
    e.discipline = discipline;
    if (i % 7 != 3)
        e.difficulty = r.in(0, 10);
    return e;
}

void addEnemTexts(SeedEnemQuestion &e, QStringList texts, const QString &correct)
{
    for (int j = 0; j < texts.size() && j < kLetters.size(); ++j) {
        e.alternatives << SeedEnemAlternative{kLetters[j], texts[j]};
        if (texts[j] == correct)
            e.correctLetter = kLetters[j];
    }
}

void addEnemTemplate(Bank &b, const Json &t)
{
    const QString key = readString(t, "key");
    const QString pattern = readString(t, "answer", QStringLiteral("{v}"));
    const Style style = styleOf(pattern);
    Rng r(seedOf(key));
    for (int i = 0; i < int(readInt(t, "count")); ++i) {
        SeedEnemQuestion e = enemBase(b, r, readString(t, "discipline"), i);
        const Draw d = kinds().value(readString(t, "kind"))(r, Style::Plain);
        QHash<QString, QString> vars = d.vars;
        vars.insert(QStringLiteral("v"), formatNumber(d.answer, style));
        e.context = fill(readString(t, "context"), vars);
        e.introduction = fill(readString(t, "introduction"), vars);
        e.files = strings(t.value("files", Json::array()));
        e.tags = strings(t.value("tags", Json::array()));
        QString correct;
        addEnemTexts(e, alternativeTexts(r, d, 5, pattern, style, &correct), correct);
        b.out.enem << e;
    }
}

void addEnemPool(Bank &b, const Json &pool, int poolIndex)
{
    Rng r(seedOf(QStringLiteral("enem-pool/") + QString::number(poolIndex)));
    int i = 0;
    for (const Json &item : readArray(pool, "items")) {
        SeedEnemQuestion e = enemBase(b, r, readString(pool, "discipline"), i++);
        e.language = readString(pool, "language");
        e.context = readString(item, "context");
        e.introduction = readString(item, "introduction");
        e.tags = strings(pool.value("tags", Json::array()));
        const QString correct = readString(item, "correct");
        QStringList texts = strings(item.value("wrong", Json::array()));
        texts << correct;
        r.shuffle(texts);
        addEnemTexts(e, texts, correct);
        b.out.enem << e;
    }
}

void addEnemShowcase(Bank &b, const Json &showcase)
{
    for (const Json &q : readArray(showcase, "enem")) {
        SeedEnemQuestion e;
        e.id = QuestionBankSeed::kFirstEnemId + int(b.out.enem.size());
        e.year = int(readInt(q, "year"));
        e.index = int(readInt(q, "index"));
        e.discipline = readString(q, "discipline");
        e.language = readString(q, "language");
        e.context = readString(q, "context");
        e.introduction = readString(q, "introduction");
        e.files = strings(q.value("files", Json::array()));
        e.tags = strings(q.value("tags", Json::array()));
        if (const auto difficulty = optInt(q, "difficulty"))
            e.difficulty = int(*difficulty);
        const QStringList texts = strings(q.value("alternatives", Json::array()));
        const int right = int(kLetters.indexOf(readString(q, "correct")));
        addEnemTexts(e, texts, right >= 0 && right < texts.size() ? texts[right] : QString());
        b.out.enem << e;
    }
}

} // namespace

QString QuestionBankSeed::uuidFor(const QString &name)
{
    return QUuid::createUuidV5(kNamespace, name).toString(QUuid::WithoutBraces);
}

QuestionBank QuestionBankSeed::build()
{
    // The bank comes from the packed seed files alone, so one process reads them once:
    // every backend a test starts seeds from the same bank.
    static const QuestionBank bank = buildFromSeedFiles();
    return bank;
}

QuestionBank QuestionBankSeed::buildFromSeedFiles()
{
    Bank b;
    const Json showcase = seed::json(QStringLiteral("question_bank/showcase.json"));
    const Json templates = seed::json(QStringLiteral("question_bank/templates.json"));
    for (const Json &s : readArray(showcase, "subjects")) {
        const QString key = readString(s, "key");
        const QString id = uuidFor(QStringLiteral("subject/") + key);
        b.subjectIds.insert(key, id);
        b.out.subjects << SeedSubject{id, readString(s, "name")};
    }
    addShowcase(b, showcase);
    for (const Json &t : readArray(templates, "olympiad"))
        addOlympiadTemplate(b, t);
    addEnemShowcase(b, showcase);
    for (const Json &t : readArray(templates, "enem"))
        addEnemTemplate(b, t);
    int pool = 0;
    for (const Json &p : readArray(templates, "enem_pools"))
        addEnemPool(b, p, pool++);
    return b.out;
}

QStringList QuestionBankSeed::figureNames()
{
    QStringList names;
    const QuestionBank bank = build();
    const auto add = [&](const QString &name) {
        if (!name.isEmpty() && !names.contains(name))
            names << name;
    };
    static const QRegularExpression inText(QStringLiteral("figura:([A-Za-z0-9._-]+)"));
    const auto fromText = [&](const QString &text) {
        for (auto it = inText.globalMatch(text); it.hasNext();)
            add(it.next().captured(1));
    };
    for (const SeedQuestion &q : bank.questions) {
        for (const QString &f : q.assetFiles)
            add(f);
        for (const SeedAlternative &a : q.alternatives)
            add(a.imageFile);
        fromText(q.statement);
        fromText(q.solution);
    }
    for (const SeedEnemQuestion &e : bank.enem) {
        for (const QString &f : e.files)
            add(f);
        fromText(e.context);
    }
    names.sort();
    return names;
}

} // namespace kelvra::backend
