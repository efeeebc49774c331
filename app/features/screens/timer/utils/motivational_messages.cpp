/*
 * Chooses the line and icon for a running session from the elapsed minutes, the run's seed and
 * today's total, keeping no state of the run between calls. getRunningMessage settles on a list
 * first and an index second: the short fixed lists go through pick, a plain hash that may hit one
 * entry twice, while the combined general pool goes through draw, which walks a shuffled order.
 * Both rest on mix. The lists are function-local statics, built on first use and handed out by
 * reference; generalPool joins copies of them.
 */
#include "features/screens/timer/utils/motivational_messages.h"

#include "core/utils/study_day.h"
#include "platform/async/clock.h"

#include <QHash>
#include <numeric>
#include <vector>

namespace kelvra {

namespace {

// Glyphs of the pinned line-icon font.
constexpr char32_t kMotivSparkles = 0xE412;
constexpr char32_t kMotivRocket = 0xE286;
constexpr char32_t kMotivLightbulb = 0xE1C2;
constexpr char32_t kMotivFootprints = 0xE3B9;
constexpr char32_t kMotivFlag = 0xE0D1;
constexpr char32_t kMotivFlame = 0xE0D2;
constexpr char32_t kMotivZap = 0xE1B4;
constexpr char32_t kMotivTarget = 0xE180;
constexpr char32_t kMotivClock = 0xE087;
constexpr char32_t kMotivTimer = 0xE1E0;
constexpr char32_t kMotivTrophy = 0xE373;
constexpr char32_t kMotivMedal = 0xE36F;
constexpr char32_t kMotivCrown = 0xE1D6;
constexpr char32_t kMotivStar = 0xE176;
constexpr char32_t kMotivBrain = 0xE3C6;
constexpr char32_t kMotivTrendingUp = 0xE191;
constexpr char32_t kMotivDumbbell = 0xE3A1;
constexpr char32_t kMotivHeart = 0xE0F2;
constexpr char32_t kMotivSprout = 0xE1EB;
constexpr char32_t kMotivMountain = 0xE231;
constexpr char32_t kMotivBed = 0xE2C1;
constexpr char32_t kMotivBattery = 0xE054;
constexpr char32_t kMotivMoonStar = 0xE410;
constexpr char32_t kMotivMoon = 0xE11E;
constexpr char32_t kMotivSunrise = 0xE179;
constexpr char32_t kMotivSun = 0xE178;
constexpr char32_t kMotivCoffee = 0xE096;
constexpr char32_t kMotivSunset = 0xE17A;
constexpr char32_t kMotivCalendar = 0xE063;

using MotivList = QList<TimerMotivMsg>;

// The list must keep at least one entry: pick answers 0 even for an empty list, and at(0) would
// then be out of range. The same holds for each milestone list.
const MotivList &motivFirstMinutes()
{
    static const MotivList l{
        {QStringLiteral("Parabéns pela iniciativa!"), kMotivSparkles},
        {QStringLiteral("Toda conquista começa com um passo!"), kMotivFootprints},
        {QStringLiteral("Dica: o limite por sessão é 120 minutos!"), kMotivLightbulb},
        {QStringLiteral("Sua jornada de estudos começa agora!"), kMotivRocket},
        {QStringLiteral("O primeiro passo já foi dado, segue!"), kMotivFootprints},
        {QStringLiteral("Hoje começa aqui, bora estudar!"), kMotivFlag},
        {QStringLiteral("Cada sessão conta, e essa é a primeira!"), kMotivStar},
    };
    return l;
}

// The milestone lists by 5-minute step.
const QHash<int, MotivList> &motivMilestones()
{
    // The key is the elapsed minutes divided by 5, rounded down, so key 9 covers minutes 45 to 49.
    // A step without a key, such as 4 (minutes 20 to 24), is no error: the caller then uses the
    // general pool.
    static const QHash<int, MotivList> m{
        {1,
         {{QStringLiteral("Ótimos primeiros 5 minutos!"), kMotivFlame},
          {QStringLiteral("Aquecimento feito, agora é ritmo."), kMotivFlame},
          {QStringLiteral("5 minutos já estão no bolso."), kMotivClock}}},
        {2,
         {{QStringLiteral("10 minutos de foco puro!"), kMotivTarget},
          {QStringLiteral("Dobrou o tempo, dobrou o ganho."), kMotivTrendingUp},
          {QStringLiteral("10 minutos rodados, sem parar."), kMotivClock}}},
        {3,
         {{QStringLiteral("Você está voando! Continua!"), kMotivRocket},
          {QStringLiteral("15 minutos e nem sentiu o tempo passar."), kMotivClock},
          {QStringLiteral("Ritmo bom, mantém assim."), kMotivZap}}},
        {5,
         {{QStringLiteral("Um Pomodoro completo! Incrível!"), kMotivTimer},
          {QStringLiteral("25 minutos, um Pomodoro na conta."), kMotivTimer},
          {QStringLiteral("Fechou o primeiro ciclo, parabéns."), kMotivMedal}}},
        {6,
         {{QStringLiteral("Meia hora de puro foco!"), kMotivTarget},
          {QStringLiteral("30 minutos direto, respeito."), kMotivStar},
          {QStringLiteral("Metade da hora já é sua."), kMotivClock}}},
        {9,
         {{QStringLiteral("45 minutos! Você é uma máquina!"), kMotivZap},
          {QStringLiteral("45 minutos sem desviar o olhar."), kMotivTarget},
          {QStringLiteral("Faltam só 15 pra fechar a hora."), kMotivFlag}}},
        {12,
         {{QStringLiteral("Uma hora inteira! Você é demais!"), kMotivTrophy},
          {QStringLiteral("60 minutos de dedicação total."), kMotivMedal},
          {QStringLiteral("Uma hora cheia, poucos fazem isso."), kMotivStar}}},
        {18,
         {{QStringLiteral("90 minutos! O limite se aproxima!"), kMotivMountain},
          {QStringLiteral("Uma hora e meia de foco raro."), kMotivCrown},
          {QStringLiteral("90 minutos, reserva de energia e tanto."), kMotivBattery}}},
        {24,
         {{QStringLiteral("Sessão máxima alcançada! Você deu tudo!"), kMotivTrophy},
          {QStringLiteral("120 minutos, o teto do dia."), kMotivCrown},
          {QStringLiteral("Sessão máxima, hora de descansar."), kMotivBed}}},
    };
    return m;
}

// These 26 texts open each general pool, so the pool cannot be empty, and indexes 0 to 25 mean the
// same text at any hour.
const MotivList &motivBase()
{
    static const MotivList l{
        {QStringLiteral("Continue assim, você está arrasando!"), kMotivFlame},
        {QStringLiteral("Foco total, cada segundo conta!"), kMotivTarget},
        {QStringLiteral("Seu esforço hoje é o resultado de amanhã."), kMotivTrendingUp},
        {QStringLiteral("Não para agora, você já chegou longe."), kMotivMountain},
        {QStringLiteral("Concentração é seu superpoder."), kMotivZap},
        {QStringLiteral("Consistência bate talento, sempre."), kMotivCalendar},
        {QStringLiteral("Mantém o ritmo, vai valer a pena."), kMotivFlame},
        {QStringLiteral("Você está evoluindo a cada minuto aqui."), kMotivSprout},
        {QStringLiteral("Seu cérebro agradece esse esforço."), kMotivBrain},
        {QStringLiteral("Mais um bloco de foco concluído, bora!"), kMotivTarget},
        {QStringLiteral("Você é mais forte do que imagina."), kMotivDumbbell},
        {QStringLiteral("Cada minuto aqui é investimento no futuro."), kMotivTrendingUp},
        {QStringLiteral("Tá voando, hein? Segue nesse embalo."), kMotivRocket},
        {QStringLiteral("Isso aí, sem enrolar, só produzindo."), kMotivZap},
        {QStringLiteral("Vai com tudo, o resultado tá vindo."), kMotivRocket},
        {QStringLiteral("Firme e forte, o foco não falha."), kMotivTarget},
        {QStringLiteral("Respira, ajusta a postura e segue."), kMotivHeart},
        {QStringLiteral("Poucos chegam até aqui, você chegou."), kMotivMountain},
        {QStringLiteral("Sem distração, só evolução."), kMotivSprout},
        {QStringLiteral("Tá difícil? Ótimo, é assim que se cresce."), kMotivDumbbell},
        {QStringLiteral("Seu eu do futuro vai agradecer isso."), kMotivStar},
        {QStringLiteral("Cada questão a mais é uma vitória."), kMotivTrophy},
        {QStringLiteral("Constância todo dia é o segredo."), kMotivCalendar},
        {QStringLiteral("Bora manter essa pegada até o fim."), kMotivFlame},
        {QStringLiteral("Aos poucos, sua rotina vira resultado."), kMotivSprout},
        {QStringLiteral("Ninguém disse que seria fácil, só que valeria a pena."), kMotivHeart},
    };
    return l;
}

const MotivList &motivEightHours()
{
    static const MotivList l{
        {QStringLiteral("8 horas de estudo hoje! Dedicação de outro nível."), kMotivCrown},
        {QStringLiteral("Já passou das 8h hoje, respeita esse limite também."), kMotivBattery},
        {QStringLiteral("Mais de 8h estudando hoje. Não esquece de descansar."), kMotivBed},
        {QStringLiteral("Um dia inteiro de foco, poucos chegam onde você chegou."), kMotivTrophy},
        {QStringLiteral("Isso já é maratona. Parabéns pela resistência."), kMotivMedal},
    };
    return l;
}

// The night list has five texts and the other three have four, so the general pool changes size at
// 6 o'clock and at midnight, but not at noon or 18 o'clock.
const MotivList &motivByHour(int hour)
{
    static const MotivList night{
        {QStringLiteral("Estudando de madrugada? Respeito pela disciplina."), kMotivMoonStar},
        {QStringLiteral("A cidade dorme e você tá aqui, firme."), kMotivMoon},
        {QStringLiteral("Foco de madrugada é coisa de poucos."), kMotivMoonStar},
        {QStringLiteral("Silêncio lá fora, foco aqui dentro."), kMotivMoon},
        {QStringLiteral("Só não esquece de descansar depois, viu?"), kMotivBed},
    };
    static const MotivList morning{
        {QStringLiteral("Começar o dia estudando já é meio caminho andado."), kMotivSunrise},
        {QStringLiteral("Manhã produtiva, dia ganho."), kMotivSun},
        {QStringLiteral("Enquanto uns ainda dormem, você já tá construindo."), kMotivSunrise},
        {QStringLiteral("Energia de manhã bem aproveitada."), kMotivCoffee},
    };
    static const MotivList afternoon{
        {QStringLiteral("Tarde de foco, sem espaço pra procrastinar."), kMotivSun},
        {QStringLiteral("Bate aquele soninho depois do almoço, mas você segue firme."), kMotivCoffee},
        {QStringLiteral("Tarde produtiva é dia bem aproveitado."), kMotivSun},
        {QStringLiteral("O sol tá lá fora, seu foco tá aqui."), kMotivSun},
    };
    static const MotivList evening{
        {QStringLiteral("Fechando o dia com estudo, assim que se faz."), kMotivSunset},
        {QStringLiteral("Depois de um dia inteiro, ainda separou tempo pra isso."), kMotivSunset},
        {QStringLiteral("Noite é pra descansar, mas você escolheu evoluir."), kMotivMoon},
        {QStringLiteral("Terminando o dia com foco, exemplo de disciplina."), kMotivMoonStar},
    };
    // The tests run upwards and each relies on those before it: 12 fails the first two and lands
    // in the afternoon. QTime's -1 for an invalid time counts as night.
    if (hour < 6)
        return night;
    if (hour < 12)
        return morning;
    if (hour < 18)
        return afternoon;
    return evening;
}

const MotivList &motivByWeekday(int isoWeekday)
{
    // Used for Tuesday to Friday, where nothing is added. It is static because the function
    // returns a reference, which must outlive the call.
    static const MotivList none;
    static const MotivList monday{
        {QStringLiteral("Começando a semana com o pé direito."), kMotivCalendar},
        {QStringLiteral("Segunda-feira e você já tá no foco, semana ganha."), kMotivCalendar},
        {QStringLiteral("A semana mal começou e você já tá na frente."), kMotivTrendingUp},
    };
    static const MotivList weekend{
        {QStringLiteral("Fim de semana e você escolheu estudar. Respeito."), kMotivStar},
        {QStringLiteral("Foco no fim de semana é onde a diferença é feita."), kMotivTarget},
        {QStringLiteral("Enquanto muita gente descansa, você constrói resultado."), kMotivTrendingUp},
        {QStringLiteral("Sábado ou domingo, seu foco não tira folga."), kMotivFlame},
    };
    if (isoWeekday == Qt::Monday)
        return monday;
    if (isoWeekday == Qt::Saturday || isoWeekday == Qt::Sunday)
        return weekend;
    return none;
}

// Scatters small step numbers over the 32-bit range. It is odd, so different values of k modulo
// 2^32 never give the same product.
constexpr quint32 kMotivGolden = 0x9E3779B1u;

} // namespace

// Each xor-shift and each multiplication by an odd constant can be undone modulo 2^32, so
// different inputs give different outputs; zero stays zero. Changing a constant or a shift changes
// which text a given seed shows.
quint32 MotivationalMessages::mix(quint32 x)
{
    x ^= x >> 16;
    x *= 0x85EBCA6Bu;
    x ^= x >> 13;
    x *= 0xC2B2AE35u;
    x ^= x >> 16;
    return x;
}

// Hashes seed and k together and reduces the result to 0 … n−1. Each k stands alone, so
// neighbouring values may select the same entry. With seed 0 and k 0 the hash is 0, and so is the
// index.
int MotivationalMessages::pick(qint64 seed, qint64 k, int n)
{
    // Also keeps the remainder below from dividing by zero when n is 0.
    if (n <= 1)
        return 0;
    // Casting to 32 bits is the value modulo 2^32, negative values included.
    return int(mix(quint32(seed) ^ (quint32(k) * kMotivGolden)) % quint32(n));
}

// Rebuilds the whole permutation on each call, so the caller has no order to store. For a fixed
// seed and n, any n consecutive values of k return n different indexes. Another n means other
// swaps, so positions are comparable only while the pool keeps its size.
int MotivationalMessages::draw(qint64 seed, qint64 k, int n)
{
    if (n <= 1)
        return 0;
    std::vector<int> p(static_cast<std::size_t>(n));
    std::iota(p.begin(), p.end(), 0);
    quint32 s = quint32(seed);
    // Fisher-Yates from the end: position i is exchanged with one from 0 to i and is then final.
    // For n = 3, i = 2 chooses among three positions and i = 1 among two.
    for (int i = n - 1; i >= 1; --i) {
        s = mix(s ^ (quint32(i) * kMotivGolden));
        // The divisor i + 1 keeps the partner at or below i, so settled positions are not
        // disturbed; an exchange of i with itself changes nothing.
        std::swap(p[std::size_t(i)], p[s % quint32(i + 1)]);
    }
    // A C++ remainder keeps the sign of k, hence the second step: with n = 30, k = 30 wraps to 0,
    // while k = −1 gives −1 and then 29.
    return p[std::size_t(((k % n) + n) % n)];
}

QList<TimerMotivMsg> MotivationalMessages::generalPool(const QDateTime &localNow, int todayMinutes)
{
    QList<TimerMotivMsg> pool = motivBase();
    // In whole minutes this begins at 480, exactly 8 hours. The five texts go in before those of
    // the hour, whose first index moves from 26 to 31.
    if (todayMinutes > 479)
        pool += motivEightHours();
    pool += motivByHour(localNow.time().hour());
    pool += motivByWeekday(localNow.date().dayOfWeek());
    return pool;
}

TimerMotivMsg MotivationalMessages::getRunningMessage(int elapsedMinutes, bool isFirstOfDay, qint64 seed, int todayMinutes)
{
    const int step = elapsedMinutes / 5;
    // Step 0 has no milestone list, so a later session of the day starts in the general pool. The
    // index here uses the minute, not the step, so the text may change within these first five
    // minutes.
    if (isFirstOfDay && step == 0)
        return motivFirstMinutes().at(pick(seed, elapsedMinutes, int(motivFirstMinutes().size())));
    if (const auto it = motivMilestones().constFind(step); it != motivMilestones().cend())
        return it->at(pick(seed, step, int(it->size())));
    const QList<TimerMotivMsg> pool = generalPool(StudyDay::now(), todayMinutes);
    // At 20 minutes on a Tuesday morning, with less than 480 minutes today, the pool has 26 + 4 =
    // 30 texts and step 4 takes position 4 of the shuffled order.
    return pool.at(draw(seed, step, int(pool.size())));
}

} // namespace kelvra
