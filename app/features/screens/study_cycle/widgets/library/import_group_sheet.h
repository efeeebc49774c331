#pragma once
// The import of a cycle file (".kvx") as a new group. The student picks a file, reads a
// preview (the summary, the repairs the reader made, a notice when a cycle of that name
// exists, the subjects with their first topics), chooses whether the file's routine
// replaces their own, and confirms; nothing is created before. The import goes through
// the cycle controller. From a 700-wide window it is a dialog at most 640 wide, below
// that a card at most 560 wide.
//
//   ╭──────────────────────────────────────╮
//   │ [⇩] Importar arquivo .kvx        ✕  │
//   │ ┌ ENEM 2026                      ┐   │
//   │ │ Planejado · 5 matérias · 40 …  │   │
//   │ ⓘ Você já tem um ciclo chamado …     │
//   │ ☐ Usar a rotina do arquivo           │
//   │ Matemática · 12 conteúdos            │
//   │ (Funções) (Geometria) … +3           │
//   │ [           Importar           ]     │
//   ╰──────────────────────────────────────╯

#include "features/screens/study_cycle/models/study_cycle_export_file.h"

#include <QCoroTask>
#include <QString>
#include <optional>

class QWidget;

namespace kelvra {

class StudyCycleController;

class ImportGroupSheet {
public:
    static constexpr int kDialogMaxWidth = 640;
    static constexpr int kChipsShown = 12;

    // Completes with the new group's id, or none.
    static QCoro::Task<std::optional<QString>> show(QWidget *context, StudyCycleController *controller);

    [[nodiscard]] static QWidget *build(StudyCycleController *controller, bool asDialog, int windowWidth);

    // «Planejado · 5 matérias · 40 conteúdos · com data da prova · 1 compromisso fixo…».
    [[nodiscard]] static QString summaryLine(const StudyCycleExportGroup &group);
    // The label of an existing group (active or archived) equal to the file's, ignoring
    // case and surrounding spaces.
    [[nodiscard]] static bool nameTaken(const QString &label, StudyCycleController *controller);
};

} // namespace kelvra
