#pragma once
// The question before handing in, "Finalizar simulado?": how many questions are answered,
// the note that nothing changes afterwards, and, only with questions left blank, their
// number and the orange warning that they count as wrong. Answers true for "Enviar
// respostas"; "Voltar" and a dismissal answer false.

#include <QColor>
#include <QCoroTask>
#include <QList>
#include <QString>

class QWidget;

namespace kelvra {

// One summary row: the icon in its colour, "label: " in the secondary text colour and
// the value in its colour, semibold.
struct ExamDialogStat {
    char32_t icon = 0;
    QString label;
    QString value;
    QColor color;
};

class ExamSubmitDialog {
public:
    static constexpr char kWarning[] = "Questões sem resposta contarão como erradas.";

    [[nodiscard]] static QList<ExamDialogStat> stats(int answered, int total, int pending);
    // The dialog's body; the dialog takes it.
    [[nodiscard]] static QWidget *content(int answered, int total, int pending);
    static QCoro::Task<bool> ask(QWidget *context, int answered, int total, int pending);
};

} // namespace kelvra
