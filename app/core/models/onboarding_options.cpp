/*
 * Holds the constant answer tables of onboarding and looks their rows up by key. Each table is a
 * function-local static, built on its first call and handed out by const reference, so callers
 * share one copy for the life of the program. The lookup by key works on whichever option table it
 * is given, while the intensity is tied to the daily-time table and comes from a row's place, so
 * the row order there carries meaning.
 */
#include "core/models/onboarding_options.h"

namespace kelvra {

namespace {
// Lucide code points.
constexpr char32_t kUser = 0xE19F;
constexpr char32_t kMapPin = 0xE111;
constexpr char32_t kTrophy = 0xE373;
constexpr char32_t kGauge = 0xE1BF;
constexpr char32_t kTarget = 0xE180;
constexpr char32_t kTimer = 0xE1E0;
constexpr char32_t kSprout = 0xE1EB;
// Shared by the solo-training level and the theory goal, so a change here alters both rows.
constexpr char32_t kBookOpen = 0xE05F;
constexpr char32_t kFlag = 0xE0D1;
// Shared by the highest experience level and the podium goal.
constexpr char32_t kOnboardingOptionsMedal = 0xE36F;
constexpr char32_t kOnboardingOptionsTrendingUp = 0xE191;
constexpr char32_t kPencil = 0xE1F9;
constexpr char32_t kGraduationCap = 0xE234;
constexpr char32_t kFlame = 0xE0D2;
constexpr char32_t kZap = 0xE1B4;
constexpr char32_t kDumbbell = 0xE3A1;
constexpr char32_t kRocket = 0xE286;
} // namespace

const QList<OnboardingStepMeta> &OnboardingOptions::steps()
{
    // Initialised once, even when two threads make the first call together; later calls only
    // return the reference.
    static const QList<OnboardingStepMeta> table{
        {QStringLiteral("Você"), kUser},       {QStringLiteral("Estado"), kMapPin},    {QStringLiteral("Competições"), kTrophy},
        {QStringLiteral("Nível"), kGauge},     {QStringLiteral("Objetivos"), kTarget}, {QStringLiteral("Meta"), kTimer},
    };
    return table;
}

// The keys are matched exactly by find, so titles and labels can be reworded freely, but a renamed
// key no longer matches answers stored under the old one.
const QList<OnboardingOption> &OnboardingOptions::experience()
{
    static const QList<OnboardingOption> table{
        {QStringLiteral("zero"), QStringLiteral("Largada"), QStringLiteral("Nunca estudei para olimpíada"), QStringLiteral("Estreante"), kSprout},
        {QStringLiteral("self"), QStringLiteral("Treino solo"), QStringLiteral("Estudo por conta, mas nunca competi"),
         QStringLiteral("Treino solo"), kBookOpen},
        {QStringLiteral("base"), QStringLiteral("Já competi"), QStringLiteral("Já fiz prova de olimpíada"), QStringLiteral("Competidor"), kFlag},
        {QStringLiteral("advanced"), QStringLiteral("Já medalhei"), QStringLiteral("Já subi no pódio"), QStringLiteral("Medalhista"), kOnboardingOptionsMedal},
    };
    return table;
}

const QList<OnboardingOption> &OnboardingOptions::goals()
{
    static const QList<OnboardingOption> table{
        {QStringLiteral("medal"), QStringLiteral("Subir no pódio"), QStringLiteral("Chegar nas fases finais e medalhar"), QStringLiteral("Pódio"), kOnboardingOptionsMedal},
        {QStringLiteral("improve"), QStringLiteral("Evoluir a cada prova"), QStringLiteral("Fazer mais pontos que da última vez"),
         QStringLiteral("Evolução"), kOnboardingOptionsTrendingUp},
        {QStringLiteral("learn"), QStringLiteral("Dominar a teoria"), QStringLiteral("Entender de verdade o conteúdo"), QStringLiteral("Teoria"), kBookOpen},
        {QStringLiteral("practice"), QStringLiteral("Treinar com questão"), QStringLiteral("Muita questão, muito simulado"), QStringLiteral("Prática"), kPencil},
        {QStringLiteral("university"), QStringLiteral("Turbinar o vestibular"), QStringLiteral("Olimpíada ajuda no ENEM e no vestibular"),
         QStringLiteral("Vestibular"), kGraduationCap},
    };
    return table;
}

// Rows run from the lightest load to the heaviest. Inserting or moving one renumbers the intensity
// of the rows it displaces.
const QList<OnboardingOption> &OnboardingOptions::dailyTime()
{
    static const QList<OnboardingOption> table{
        {QStringLiteral("15-30"), QStringLiteral("Aquecimento"), QStringLiteral("15 a 30 min"), QStringLiteral("15 a 30 min"), kFlame},
        {QStringLiteral("30-60"), QStringLiteral("Treino"), QStringLiteral("30 a 60 min"), QStringLiteral("30 a 60 min"), kDumbbell},
        {QStringLiteral("60+"), QStringLiteral("Intensivo"), QStringLiteral("1 a 2 horas"), QStringLiteral("1 a 2 h"), kZap},
        {QStringLiteral("2+"), QStringLiteral("Alto rendimento"), QStringLiteral("Mais de 2 horas"), QStringLiteral("2 h ou mais"), kRocket},
    };
    return table;
}

// Gives back a copy of the row, so the result does not depend on the lifetime of the table passed
// in. The key comparison is case-sensitive.
std::optional<OnboardingOption> OnboardingOptions::find(const QList<OnboardingOption> &table, const std::optional<QString> &key)
{
    if (!key)
        return std::nullopt;
    for (const OnboardingOption &option : table) {
        if (option.key == *key)
            return option;
    }
    return std::nullopt;
}

// Turns a row index into a level: "60+" sits at index 2 and gives 3. Counting from 1 leaves 0 free
// to mean that no known time was chosen.
int OnboardingOptions::intensityOf(const std::optional<QString> &key)
{
    if (!key)
        return 0;
    const QList<OnboardingOption> &table = dailyTime();
    for (qsizetype i = 0; i < table.size(); ++i) {
        if (table[i].key == *key)
            return int(i) + 1;
    }
    return 0;
}

} // namespace kelvra
