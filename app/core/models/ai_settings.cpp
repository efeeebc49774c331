/*
 * Turns the AI host's settings JSON into quality levels, a default level and an optional user
 * configuration, and writes a level or a configuration back to JSON. The settings reader hands
 * each part to that part's own reader. List elements of the wrong JSON kind are skipped, so one
 * stray entry does not lose the rest.
 */
#include "core/models/ai_settings.h"

namespace kelvra {

using namespace airecord;

AiQualityLevel AiQualityLevel::fromJson(const Json &json)
{
    return {text(json, "id", {}), text(json, "label", {}), text(json, "description", {})};
}

Json AiQualityLevel::toJson() const
{
    return Json{{"id", id}, {"label", label}, {"description", description}};
}

const QList<AiQualityLevel> &AiQualityLevel::builtIn()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid for callers.
    static const QList<AiQualityLevel> levels{
        {QStringLiteral("auto"), QStringLiteral("Auto"), QStringLiteral("Pensa mais só quando a pergunta pede.")},
        {QStringLiteral("fast"), QStringLiteral("Rápido"), QStringLiteral("Respostas diretas, sem enrolação.")},
        {QStringLiteral("balanced"), QStringLiteral("Equilibrado"), QStringLiteral("Bom para quase tudo.")},
        {QStringLiteral("deep"), QStringLiteral("Avançado"),
         QStringLiteral("Pensa mais antes de responder, ideal para questões difíceis.")},
    };
    return levels;
}

AiUserConfig AiUserConfig::fromJson(const Json &json)
{
    AiUserConfig c;
    c.flLogEnabled = flag(json, "flLogEnabled", true);
    for (const Json &element : array(json, "grantedPermissions")) {
        // Elements that are not text are passed over without an error: ["a", 3, "b"] grants "a"
        // and "b".
        if (element.is_string())
            c.grantedPermissions << QString::fromStdString(element.get_ref<const std::string &>());
    }
    return c;
}

Json AiUserConfig::toJson() const
{
    return Json{{"flLogEnabled", flLogEnabled}};
}

AiSettings AiSettings::fromJson(const Json &json)
{
    AiSettings s;
    const Json levels = array(json, "qualityLevels");
    if (levels.empty()) {
        s.qualityLevels = AiQualityLevel::builtIn();
    } else {
        for (const Json &element : levels) {
            if (!element.is_object())
                continue;
            AiQualityLevel level = AiQualityLevel::fromJson(element);
            // A level whose id came out empty is dropped. The built-in levels replace an empty
            // array, not one whose entries were all dropped here.
            if (!level.id.isEmpty())
                s.qualityLevels << std::move(level);
        }
    }
    s.defaultQuality = text(json, "defaultQuality", QStringLiteral("auto"));
    if (const Json *config = object(json, "userConfig"))
        s.userConfig = AiUserConfig::fromJson(*config);
    return s;
}

} // namespace kelvra
