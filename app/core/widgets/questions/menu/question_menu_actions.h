#pragma once
// What the question menus do with one olympiad question. Each action starts from a tap
// and is not awaited by the menu; a toast is shown only while the view that started it
// still exists.

#include "core/widgets/report/report_palette.h"

#include <QString>
#include <QUrl>
#include <optional>

class QWidget;

namespace kelvra {

struct AiQuestionAttachment;
struct AnswerResult;
struct QuestionModel;
class QuestionsDisplayNotifier;

class QuestionMenuActions {
public:
    static void copyStatement(QWidget *context, const QuestionModel &question);
    static void copyLink(QWidget *context, const QuestionModel &question);
    // A push of the AI tutor chat with the question attached.
    static void askAi(QWidget *context, const QuestionModel &question);
    // The same push with any attachment (the ENEM menu's).
    static void openAiChatWith(QWidget *context, const AiQuestionAttachment &attachment);
    static void showReport(QWidget *context, const QuestionModel &question);
    static void showStats(QWidget *context, const QuestionModel &question);
    static void showCommunityStats(QWidget *context, const QuestionModel &question, const AnswerResult &result,
                                   const std::optional<QString> &selectedAlternativeId);

    // The statement as it is copied: Markdown images removed, runs of three or more line
    // feeds made two, trimmed. Formulas and other Markdown stay.
    [[nodiscard]] static QString copyableStatement(const std::optional<QString> &statement);
    // "https://<web host>/questions/<id>"; empty when the build names no public site.
    [[nodiscard]] static QString questionLink(const QString &id);
    [[nodiscard]] static QString questionLink(const QString &id, const QUrl &site);
    // "<web host>/questions/<first eight of the id>..."; without a site, why there is none.
    [[nodiscard]] static QString shortLink(const QString &id);
    [[nodiscard]] static QString shortLink(const QString &id, const QUrl &site);
    // The subtitle of a link action when the build names no public site.
    [[nodiscard]] static QString noSiteSubtitle();
    // Copies a question's link with its toasts; an empty link (no site) copies nothing and
    // says why.
    static void copyLinkText(QWidget *context, const QString &link);
    // "Questão · <olympiad> · <year>", the olympiad left out when its name is empty.
    [[nodiscard]] static QString reportLabel(const QuestionModel &question);
    // The public site's host (and port when it has one), from the build's site setting;
    // empty when it names none (the embedded backend's loopback address is not a site).
    [[nodiscard]] static QString webHost();
    [[nodiscard]] static QString webHost(const QUrl &site);
};

// The report view in the question theme's colours.
[[nodiscard]] ReportPalette questionReportPalette(const QuestionsDisplayNotifier &notifier);

} // namespace kelvra
