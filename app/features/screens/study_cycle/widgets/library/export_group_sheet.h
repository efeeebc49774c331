#pragma once
// The export of a group as a cycle file (".kvx"), as the group screen opens it (the
// library's publish form comes along from library_publish_sheet.h).
//
// ExportGroupSheet shows what the file holds (subjects and topics always; the study
// windows and the preferences with the fixed commitments when switched on), takes an
// optional signature and writes the file into the Downloads folder, never over an earlier
// file (a numbered name instead), then hands it to the system share. From a 700-wide
// window it is a dialog at most 620 wide, below that a card at most 560 wide.
//
//   ╭──────────────────────────────────────╮
//   │ [▣] Exportar grupo · ENEM 2026   ✕  │
//   │ O que vai no arquivo .kvx            │
//   │ ┌ Matérias e conteúdos        🔒 ┐   │
//   │ ┌ Horários de estudo          ○ ┐   │
//   │ ┌ Preferências e compromissos ○ ┐   │
//   │ Assinatura (opcional) [        ]     │
//   │ [        Exportar .kvx         ]     │
//   ╰──────────────────────────────────────╯

#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"
#include "features/screens/study_cycle/widgets/library/library_publish_sheet.h"

#include <QCoroTask>
#include <QString>

class QWidget;

namespace kelvra {

class StudyCycleController;

class ExportGroupSheet {
public:
    static constexpr int kDialogMaxWidth = 620;

    static QCoro::Task<> show(QWidget *context, StudyCycleController *controller, StudyCycleGroup group);

    // The view of the sheet (a DesktopDialog, or the phone card).
    [[nodiscard]] static QWidget *build(StudyCycleController *controller, const StudyCycleGroup &group, bool asDialog, int windowWidth);
    // The label as a file's base name: ASCII letters, digits, "_", "-" and spaces kept,
    // spaces as "_"; empty, or a name the system reserves for a device, gives "ciclo_kelvra".
    [[nodiscard]] static QString baseName(const QString &label);
};


} // namespace kelvra
