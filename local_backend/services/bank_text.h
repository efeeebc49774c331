#pragma once
// The question bank's seed files: plain text, one file per olympiad or ENEM area, read
// and reviewed like code. A file opens with "key: value" lines that hold for all its
// questions; each question starts at "== <key>" and reads
//
//     == soma-dos-angulos
//     nível 2 · fase 1 · dificuldade 4 · figura tri-retangulo.png · tags: geometria, ângulos
//     The statement, over as many lines as it needs (a blank line starts a paragraph).
//     ? An introduction to the alternatives (ENEM only)
//     ( ) a wrong alternative
//     (x) the right alternative
//     Solução: the worked solution, to the next "==".
//
// Lines starting with "#" are comments. The header pieces are separated by " · ": a word
// and its value ("nível 2"), a flag ("discursiva", "markdown", "modelo"), or "tags:" and
// a comma-separated list.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace kelvra::backend {

struct BankTextAlternative {
    QString text;
    bool correct = false;
};

struct BankTextItem {
    QString key;
    int line = 0;                     // where "== key" stands, for messages
    QHash<QString, QString> values;   // "nível" -> "2"; a flag maps to the empty text
    QStringList figures;              // every "figura" piece, in order
    QStringList tags;
    QString statement;
    QString introduction;
    QList<BankTextAlternative> alternatives;
    QString solution;

    [[nodiscard]] bool has(const QString &flag) const { return values.contains(flag); }
    [[nodiscard]] int number(const QString &word, int fallback) const;
};

struct BankTextFile {
    QHash<QString, QString> header;
    QList<BankTextItem> items;
    QStringList errors; // "line N: what", empty for a well-formed file
};

[[nodiscard]] BankTextFile parseBankText(const QString &text);

} // namespace kelvra::backend
