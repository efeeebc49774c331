/*
 * Registers the AI model's command-line options, turns their values into the backend's options and
 * words the start line. The constructor must run before the parser processes the command line, and
 * applyTo after it. startLine then reads only the filled options, not the parser.
 */
#include "local_backend/services/ai_model_options.h"

namespace kelvra::backend {

AiModelOptions::AiModelOptions(QCommandLineParser &parser)
    : m_url(QStringLiteral("ai-model-url"),
            QStringLiteral("An OpenAI-compatible API (http://host:port/v1) that answers the AI tutor and grades written "
                           "answers; without it a scripted tutor answers. Also KELVRA_AI_MODEL_URL."),
            QStringLiteral("URL")),
      m_model(QStringLiteral("ai-model"), QStringLiteral("The model's name at that API. Also KELVRA_AI_MODEL."), QStringLiteral("NAME")),
      m_key(QStringLiteral("ai-model-key"),
            QStringLiteral("The API's key, if it wants one (better: KELVRA_AI_MODEL_KEY). Never printed."), QStringLiteral("KEY")),
      m_silence(QStringLiteral("ai-silence-timeout"), QStringLiteral("Seconds a reply may wait for the model's next piece."),
                QStringLiteral("S"), QString::number(AiModelLimits{}.silenceMs / 1000)),
      m_maxTokens(QStringLiteral("ai-max-tokens"), QStringLiteral("Tokens a chat reply may have."), QStringLiteral("N"),
                  QString::number(AiModelLimits{}.maxTokens))
{
    // The defaults given above come from a fresh AiModelLimits, in seconds for the silence: 60000
    // ms becomes "60". An unset option therefore passes the range checks in applyTo.
    parser.addOptions({m_url, m_model, m_key, m_silence, m_maxTokens});
}

QString AiModelOptions::applyTo(const QCommandLineParser &parser, LocalBackendOptions &options,
                                const std::function<QString(const char *)> &environment) const
{
    const auto env = [&environment](const char *name) { return environment ? environment(name) : qEnvironmentVariable(name); };
    // An option that is set wins even when its value is empty; the environment is asked only when
    // it is absent.
    const auto value = [&](const QCommandLineOption &option, const char *variable) {
        return (parser.isSet(option) ? parser.value(option) : env(variable)).trimmed();
    };
    const QString url = value(m_url, "KELVRA_AI_MODEL_URL");
    const QString model = value(m_model, "KELVRA_AI_MODEL");
    bool ok = false;
    // toInt sets ok to false for text that is not a whole number, so "abc" and "1.5" are refused
    // like 0 or 3601.
    const int silence = parser.value(m_silence).toInt(&ok);
    if (!ok || silence < 1 || silence > 3600)
        return QStringLiteral("--ai-silence-timeout must be a number of seconds from 1 to 3600");
    const int tokens = parser.value(m_maxTokens).toInt(&ok);
    if (!ok || tokens < 16 || tokens > 32768)
        return QStringLiteral("--ai-max-tokens must be a number from 16 to 32768");
    options.aiModelLimits.silenceMs = silence * 1000;
    options.aiModelLimits.maxTokens = tokens;
    // Naming no model is valid: the limits are set and aiModel stays as it was.
    if (url.isEmpty() && model.isEmpty())
        return {};
    if (url.isEmpty() || model.isEmpty())
        return QStringLiteral("--ai-model-url and --ai-model go together");
    // problemWith explains itself in Portuguese, so only whether it found a problem is used and
    // the command line gets this English text.
    if (!AiModelEndpoint::problemWith(url, model).isEmpty())
        return QStringLiteral("--ai-model-url must be an http:// or https:// address without user, password or query");
    options.aiModel = {QUrl(url), model, value(m_key, "KELVRA_AI_MODEL_KEY").toUtf8()};
    return {};
}

QString AiModelOptions::startLine(const LocalBackendOptions &options)
{
    if (!options.aiModel.isSet())
        return QStringLiteral("AI tutor: the scripted stand-in (no model; --ai-model-url names one)");
    // Of the key, the line says only whether there is one.
    const AiModelLimits &l = options.aiModelLimits;
    return QStringLiteral("AI tutor: model %1 at %2%3 (a reply waits at most %4 s for each piece, %5 tokens a chat reply, "
                          "%6 a grading; one request at a time per student)")
        .arg(options.aiModel.model, options.aiModel.shownAddress(),
             options.aiModel.key.isEmpty() ? QString() : QStringLiteral(" with a key"))
        .arg(l.silenceMs / 1000)
        .arg(l.maxTokens)
        .arg(l.gradingMaxTokens);
}

} // namespace kelvra::backend
