#pragma once
// Turns a question PDF's config into printable A4 bytes and hands them to the print and
// preview facility. The last document built is kept for 15 minutes under a fingerprint
// of its source, title, username and questions, so repeating an export costs nothing.
// Fonts, logo, figures and formula images are prepared on the interface thread; the
// layout and writing run on a one-shot worker given a copy of plain data.

#include "core/services/pdf/models/pdf_build_input.h"
#include "core/services/pdf/models/questions_pdf_config.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <chrono>
#include <optional>

namespace kelvra {

class QuestionsPdfService {
public:
    static constexpr std::chrono::minutes kCacheLifetime{15};

    // generateBytes, then showPdf; errors of either reach the caller.
    [[nodiscard]] static QCoro::Task<> generateAndShow(QuestionsPdfConfig config);
    [[nodiscard]] static QCoro::Task<QByteArray> generateBytes(QuestionsPdfConfig config);
    [[nodiscard]] static QCoro::Task<> showPdf(QuestionsPdfConfig config, QByteArray bytes);

    // The cache key: source, title, username, the count, and per question its number,
    // text hashes, figure count, label and letters. The display name and date are left
    // out, so a re-export within the lifetime keeps them as they were.
    [[nodiscard]] static QString fingerprint(const QuestionsPdfConfig &config);
    // "kelvra_" and the title reduced to letters (accented ones too), digits, "-" and
    // underscores, spaces turned to "_"; "kelvra_questoes" when nothing is left.
    [[nodiscard]] static QString documentName(const QString &title);
    // "16 de dezembro de 2026" and "Quarta-feira".
    [[nodiscard]] static QString dateText(const QDateTime &at);
    [[nodiscard]] static QString weekdayText(const QDateTime &at);

    // The plain input of the worker, everything loaded and resolved.
    [[nodiscard]] static QCoro::Task<PdfBuildInput> prepareBuildInput(QuestionsPdfConfig config);

    static void clearCacheForTests();

private:
    struct CachedPdf {
        QString key;
        QByteArray bytes;
        QDateTime createdAt;  // UTC, from the application clock
    };
    static std::optional<CachedPdf> s_cached;
};

} // namespace kelvra
