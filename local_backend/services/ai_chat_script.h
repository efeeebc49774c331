#pragma once
// What the local AI tutor answers to one chat turn: a script of stream events worked out
// from the turn and from what the host read of the student's own rows (ai_chat_context.h),
// deterministic for one input, in informal Brazilian Portuguese. The reply is chosen by
// accent-folded words of the message, in this order:
//   "erro"                     an in-body error after the first status
//   attached questions         each one's statement and alternatives, solved step by step
//   "simulado"                 a simulation draft: ready, with the bank's questions, when
//                              the message names a subject; else asking for one
//   "arquivar"                 an archive plan whose permission cannot be kept for good
//   "ciclo"                    a cycle plan with its (reversible) permission, left out
//                              when the student already granted it for good
//   the four empty-chat prompts (week, today's plan, weakest areas, focus), from the
//                              student's numbers, with insight cards and route chips; with
//                              the context off, a reply that says it did not look
//   a subject word             a Markdown lesson (headings, lists, a table, inline code,
//                              formulas, an in-app link and the olympiad's site)
// "refaz"/"de novo" redo the previous question: a first draft, a "reset", the new text.
// "lento" adds a long pause; pictures are counted in the reply; the first turn gets a
// title; "auto" is answered with a concrete level, and "deep" goes at a slower pace.

#include "platform/json/json.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra::backend {

struct AiTurnStep {
    QString event; // the event's name; empty for the pause of a slow turn
    Json data;
    bool pause = false;
    int pace = 1; // the wait after it, in steps of the host's step time
};

// One question of the bank as the tutor reads it.
struct AiBankQuestion {
    QString source; // "olympiad" or "enem"
    QString id;
    QString heading;   // "OBMEP 2023 · Matemática"
    QString statement; // Markdown with formulas
    QStringList alternatives;
    int correct = -1; // index into alternatives; -1 when the bank has none
    QString solution; // may be empty
};

// A student's figures, read from the host's tables (none of them when the context is off).
struct AiStudentNumbers {
    qint64 weekAnswered = 0;
    qint64 weekCorrect = 0;
    qint64 totalAnswered = 0;
    qint64 totalCorrect = 0;
    int streak = 0;
    int longestStreak = 0;
    qint64 xp = 0;
    int level = 1;
    struct Area {
        QString name;
        qint64 answered = 0;
        qint64 correct = 0;
    };
    QList<Area> areas; // by subject, weakest first
    bool focusKnown = false; // the focus tables exist
    qint64 focusWeekSeconds = 0;
    int focusWeekSessions = 0;
    int focusWeekDays = 0;
    qint64 focusLastWeekSeconds = 0;
    // The heaviest active group of the study cycle, its subjects by weight.
    QString cycleGroup;
    QStringList cycleSubjects;
    QString cycleTopic; // the first subject's topic of highest priority
    int cycleWeight = 0;
};

// A subject of the bank named in the message, and its questions for a draft.
struct AiDraftSubject {
    QString name;
    QString olympiad; // the short name of the first question's olympiad
    QStringList questionIds;
};

// What the student told the onboarding, for a model's prompt (context on only).
struct AiStudentProfile {
    QStringList olympiads; // short names, in the student's order
    QString experience;
    QStringList goals;
};

struct AiTurnInput {
    QString message;
    // The conversation so far as the request carries it: {"role", "content"} in order.
    QList<std::pair<QString, QString>> history;
    AiStudentProfile profile;
    bool firstTurn = false;
    QString quality; // the requested level id
    bool contextOn = true;
    QString firstName;
    std::optional<QString> previousSummary;
    std::optional<QString> previousQuestion; // the last earlier message of the student
    int images = 0;
    QList<AiBankQuestion> attachments;
    QStringList grantedPermissions;
    AiStudentNumbers numbers;
    std::optional<AiDraftSubject> draftSubject;
};

[[nodiscard]] QList<AiTurnStep> aiChatScript(const AiTurnInput &input);

// The concrete level an "auto" request is answered with.
[[nodiscard]] QString aiConcreteQuality(const AiTurnInput &input);

// Lower case without accents, for matching the script's words.
[[nodiscard]] QString aiFolded(const QString &text);

// A conversation's title from its first message ("Nova conversa" for none).
[[nodiscard]] QString aiTurnTitle(const QString &message);
// The running summary after a turn that asked `asked`.
[[nodiscard]] QString aiSessionSummary(const AiTurnInput &input, const QString &asked);

// A turn refused inside the stream: one "error" event and the end.
[[nodiscard]] QList<AiTurnStep> aiChatRefusal(const QString &code, const QString &text);

// One event in the stream's framing: one JSON object on one data line.
[[nodiscard]] QByteArray sseEvent(const QString &name, const Json &data);

// The lessons of the tutor (ai_chat_texts.cpp): the first whose word the folded message
// holds, else the general one.
struct AiLesson {
    QString key;
    QString title;
    QString markdown;
};
[[nodiscard]] const QList<AiLesson> &aiLessons();
[[nodiscard]] const AiLesson &aiLessonFor(const QString &foldedMessage);

} // namespace kelvra::backend
