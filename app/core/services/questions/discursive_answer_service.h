#pragma once
// Sends one written answer (text, photos or both) to the AI service, which grades it
// against the question's official solution. The reply becomes a DiscursiveAnswerResult;
// a refusal or a failed exchange a DiscursiveAnswerException with the text to show; a
// reply of the wrong shape fails with its reading error. Nothing is kept between calls.
//
// The bearer token goes only to an https address, or to the embedded backend on
// loopback, and never into a log line.

#include "core/services/picked_compressed_image.h"
#include "core/models/discursive_answer_result.h"
#include "core/services/questions/discursive_answer_exception.h"
#include "platform/net/http_client.h"

#include <QCoroTask>
#include <QList>
#include <QUrl>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

class DiscursiveAnswerService {
public:
    static constexpr std::chrono::milliseconds kConnectTimeout{30'000};
    static constexpr std::chrono::milliseconds kReceiveTimeout{120'000};
    static constexpr char kPath[] = "/ai/questions/analyze";

    struct Options {
        QUrl baseUrl;  // the AI service; the build's when empty
        std::chrono::milliseconds connectTimeout = kConnectTimeout;
        std::chrono::milliseconds receiveTimeout = kReceiveTimeout;
        // The current session's access token, not refreshed; empty when signed out.
        std::function<QString()> token;
    };

    // The one service, on the build's AI address and the backend client's session.
    static DiscursiveAnswerService &instance();
    explicit DiscursiveAnswerService(Options options);

    QCoro::Task<DiscursiveAnswerResult> analyze(QString questionId, std::optional<QString> answer,
                                                QList<PickedCompressedImage> images);

    // The request body, keys in the service's order: questionId, source, userAnswer
    // (trimmed, only when not blank), imageAttachments (only with images).
    [[nodiscard]] static QByteArray requestBody(const QString &questionId, const std::optional<QString> &answer,
                                                const QList<PickedCompressedImage> &images);
    // A failed exchange as the exception that tells the student why.
    [[nodiscard]] static std::unique_ptr<DiscursiveAnswerException> mapError(const net::NetReply &reply);
    // https, or plain http to a loopback host (the embedded backend).
    [[nodiscard]] static bool acceptableBase(const QUrl &base);
    // The session token of the backend client, as it is.
    [[nodiscard]] static QString sessionToken();

private:
    Options m_options;
    std::unique_ptr<net::HttpClient> m_client;
};

} // namespace kelvra
