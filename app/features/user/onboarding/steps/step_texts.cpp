/*
 * Maps answer keys to the Portuguese notes and accent colours of the level and daily-time pages.
 * The functions keep no state: the notes go through one table lookup, and dailyTimeNote() builds
 * its closing sentence on top of the plan text and the first name.
 */
#include "features/user/onboarding/steps/step_texts.h"

#include "core/widgets/onboarding_palette.h"

namespace kelvra {

namespace {
constexpr ui::Rgba kBronze{0xFFCD7F32};
constexpr ui::Rgba kSilver{0xFFC0C0C0};

// Scans the table in order and returns the text of the first equal key. A missing key and an
// unknown key both give an empty string, so callers need no check of their own.
QString lookUp(const std::optional<QString> &key, std::initializer_list<std::pair<const char *, const char *>> table)
{
    if (!key)
        return {};
    for (const auto &[k, text] : table) {
        // Keys are plain ASCII, while the texts hold accented letters and must be read as UTF-8.
        if (*key == QLatin1String(k))
            return QString::fromUtf8(text);
    }
    return {};
}
} // namespace

QColor experienceTierColor(const std::optional<QString> &key)
{
    if (key == QStringLiteral("self"))
        return kBronze;
    if (key == QStringLiteral("base"))
        return kSilver;
    if (key == QStringLiteral("advanced"))
        return onboarding_palette::Gold;
    // An empty optional equals none of the strings above, so having no answer ends here too.
    return onboarding_palette::PurpleLight;
}

QString experienceNote(const std::optional<QString> &key)
{
    return lookUp(key, {
                           {"zero", "Todo mundo começa da largada. O app vai do básico com você."},
                           {"self", "Boa base. As questões começam no nível certo para você."},
                           {"base", "Quem já competiu conhece o caminho. O foco vai nos pontos que ainda dá para subir."},
                           {"advanced", "Medalhista! Então pode esperar questão pesada."},
                       });
}

QString dailyTimePlanText(const std::optional<QString> &key)
{
    return lookUp(key, {
                           {"15-30", "Uma lista curta de questões e uma revisão rápida."},
                           {"30-60", "Teoria e prática no mesmo dia. Cabe na rotina de quase todo mundo."},
                           {"60+", "Dá para encaixar simulado e revisão de erro."},
                           {"2+", "Preparação de quem quer ir longe. Lembre de descansar."},
                       });
}

QString firstNameOf(const std::optional<QString> &name)
{
    if (!name)
        return {};
    const QString trimmed = name->trimmed();
    // Trimming first means a leading space cannot yield an empty name: "  Ana Maria " gives "Ana".
    const qsizetype space = trimmed.indexOf(QLatin1Char(' '));
    return space < 0 ? trimmed : trimmed.left(space);
}

QString dailyTimeNote(const std::optional<QString> &key, const std::optional<QString> &name, bool closing)
{
    QString text = dailyTimePlanText(key);
    if (!closing)
        return text;
    text += QStringLiteral(" Tudo pronto");
    const QString first = firstNameOf(name);
    // For "60+", "Ana Maria" and closing, the result is "Dá para encaixar simulado e revisão de
    // erro. Tudo pronto, Ana. É só concluir."; without a name the comma goes too.
    if (!first.isEmpty())
        text += QStringLiteral(", ") + first;
    return text + QStringLiteral(". É só concluir.");
}

} // namespace kelvra
