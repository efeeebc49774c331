#pragma once
// The seeded question bank: problems written for this bank, each with its worked
// solution, kept as text files under seed/question_bank/ (olympiads/ one file per
// olympiad, enem/ one per area; format in bank_text.h) beside the few showcase questions
// of showcase.json. Every question is labelled as written for Kelvra in the style of the
// olympiad and phase it is filed under, with the year it was written. The same build
// always yields the same bank, ids included (name-based UUIDs from the file and key), so
// a data file seeded by an older run keeps its rows.
//
// An ENEM file whose header says "modelo: <exam id>" is one area of a model day: its
// items are that day's questions in order, numbered as the day numbers them, and say so
// in their source line.
//
// Figures are named by file (relative); the figure program in local_backend/tools/
// draws every name figureNames() lists.

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra::backend {

struct SeedAlternative {
    QString id;
    QString text;
    QString imageFile; // empty: none
    int orderIndex = 0;
};

struct SeedQuestion {
    QString id;
    QString seedKey; // "<olympiad>/<key>" of its seed file, for messages
    QString olympiadSlug;
    QString subjectId;
    int year = 0;
    QString examName;
    QString modality;
    QString level;   // "0".."4"
    int stage = 1;   // 1..3
    QString customTerm;
    QString questionType; // "objective" or "discursive"
    QString statement;
    int difficulty = 5;
    std::optional<int> questionNumber;
    QString createdAt;    // ISO-8601 UTC
    bool markdown = false;
    QString solution;     // empty: none
    QString correctAlternativeId;
    std::optional<int> priorityRank;
    QList<SeedAlternative> alternatives;
    QStringList assetFiles;
    QStringList tags;
};

struct SeedEnemAlternative {
    QString letter;
    QString text;
};

struct SeedEnemQuestion {
    int id = 0;
    QString seedKey;  // "<file>/<key>", for messages
    int year = 0;
    int index = 0;
    QString discipline; // "ciencias-humanas", "ciencias-natureza", "linguagens", "matematica"
    QString language;   // "ingles", "espanhol" or empty
    QString context;    // Markdown; figures as "![..](<figure>)" relative names
    QStringList files;  // relative figure names
    QString introduction;
    QList<SeedEnemAlternative> alternatives;
    QString correctLetter;
    QString solution;   // the worked solution (the seed check reads it; rows carry none)
    std::optional<int> difficulty;
    QStringList tags;
    QString modelExam;  // the id of the model day it is a question of; empty outside one
};

struct SeedSubject {
    QString id;
    QString name;
};

struct QuestionBank {
    QList<SeedSubject> subjects;
    QList<SeedQuestion> questions;
    QList<SeedEnemQuestion> enem;
    QStringList problems; // malformed seed lines; empty for a sound bank
};

class QuestionBankSeed {
public:
    // The ENEM ids of the seed lie in this range, apart from any real exam's.
    static constexpr int kFirstEnemId = 9001;
    // Where Markdown and rows mark a figure name that replies turn into a URL.
    static constexpr char kFigureScheme[] = "figura:";

    // The whole bank, from the showcase and question files of the seed resource.
    [[nodiscard]] static QuestionBank build();
    // A bank from question files given as texts (the showcase left out), as the seed
    // files are read: for checks of the seed format on small samples.
    [[nodiscard]] static QuestionBank fromTexts(const QStringList &olympiadFiles, const QStringList &enemFiles);
    // Every figure file the bank names (the figure program draws exactly these).
    [[nodiscard]] static QStringList figureNames();
    // A stable id for a name in the bank's namespace.
    [[nodiscard]] static QString uuidFor(const QString &name);

private:
    [[nodiscard]] static QuestionBank buildFromSeedFiles();
};

} // namespace kelvra::backend
