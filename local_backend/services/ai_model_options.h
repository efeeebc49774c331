#pragma once
// kelvra-backend's options for the AI host's model: --ai-model-url, --ai-model,
// --ai-model-key, --ai-silence-timeout and --ai-max-tokens, each also read from the
// environment (KELVRA_AI_MODEL_URL, KELVRA_AI_MODEL, KELVRA_AI_MODEL_KEY); the options win.
// The key is better given in the environment, where other users' process lists do not
// show it; it is never printed.

#include "local_backend/local_backend.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QString>
#include <functional>

namespace kelvra::backend {

class AiModelOptions {
public:
    explicit AiModelOptions(QCommandLineParser &parser);

    // Fills options.aiModel and its limits; the reason in English when a value is wrong.
    // environment: the variable's value by name (the process's when unset).
    [[nodiscard]] QString applyTo(const QCommandLineParser &parser, LocalBackendOptions &options,
                                  const std::function<QString(const char *)> &environment = {}) const;

    // The line printed at start: which tutor answers, and the limits of a model's reply.
    [[nodiscard]] static QString startLine(const LocalBackendOptions &options);

private:
    QCommandLineOption m_url;
    QCommandLineOption m_model;
    QCommandLineOption m_key;
    QCommandLineOption m_silence;
    QCommandLineOption m_maxTokens;
};

} // namespace kelvra::backend
