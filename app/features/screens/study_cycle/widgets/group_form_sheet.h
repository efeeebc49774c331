#pragma once
// Creates a study group or edits one: its mode, on creation its focus (olympiad, ENEM or
// free) with the olympiad from the catalogue, its name, exam date, icon and colour, its
// weight among the active groups and the automatic final stretch. From a 700-wide window
// it is a two-column DesktopDialog, below a bottom sheet; the same state builds both.
// The chosen colour tints the form while the user edits. "Criar grupo" / "Salvar
// alterações" writes through the controller and closes with the group's id; every other
// way out answers none, also during a save (whose outcome then changes nothing here).
//
//   sheet  ╭────────────────────────────────╮   dialog  [◎] Novo grupo de estudo      ✕
//          │ [◎] Novo grupo de estudo     ✕ │           modes   │ Nome
//          │ Como você quer estudar          │           focus   │ Data da prova
//          │ Foco do grupo  [🏆][🎓][✨]     │           olymp.  │ Peso, Ícone, Cor
//          │ Nome / Data / Ícone e cor ˅ …   │           ─────────────────────────────
//          │ [         Criar grupo         ] │                   [Cancelar] [Criar grupo]
//          ╰────────────────────────────────╯

#include "core/models/olympiad.h"
#include "features/screens/study_cycle/models/study_cycle_enums.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"

#include <QCoroTask>
#include <QDate>
#include <QHash>
#include <QPointer>
#include <QWidget>
#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelvra {

class PlanningMainButton;
class PlanningSection;
class PlanningSwitchRow;
class PlanningTextField;
class PlanningTile;
class StudyCycleController;
class WeightSelector;

class GroupFormSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kNameMax = 40;
    static constexpr int kSheetMaxWidth = 560;
    static constexpr int kDialogMaxWidth = 940;

    // The saved group's id; none when the form closed without saving.
    static QCoro::Task<std::optional<QString>> show(QWidget *context, StudyCycleController *controller,
                                                    std::optional<StudyCycleGroup> group = std::nullopt);

    GroupFormSheet(StudyCycleController *controller, std::optional<StudyCycleGroup> group, bool asDialog, QWidget *parent = nullptr);
    ~GroupFormSheet() override;

    // The colour choices, in order.
    [[nodiscard]] static const QStringList &colorChoices();
    // dd/mm/yyyy.
    [[nodiscard]] static QString formatDate(const QDate &date);

    [[nodiscard]] bool asDialog() const { return m_asDialog; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] QString title() const;
    [[nodiscard]] PlanningTextField *nameField() const { return m_name; }
    [[nodiscard]] PlanningTile *modeOption(StudyGroupMode mode) const { return m_modes.value(int(mode)); }
    [[nodiscard]] PlanningTile *focusTile(const QString &kind) const { return m_focusTiles.value(kind); }
    [[nodiscard]] QList<PlanningTile *> olympiadRows() const { return m_olympiadRows; }
    [[nodiscard]] QString olympiadNote() const; // the spinner's or the empty list's text, else empty
    [[nodiscard]] bool loadingOlympiads() const { return m_loadingOlympiads; }
    [[nodiscard]] QString dateText() const;
    [[nodiscard]] QWidget *dateRow() const { return m_dateRow; }
    [[nodiscard]] QWidget *removeDateButton() const { return m_removeDate; }
    [[nodiscard]] PlanningTile *iconTile(const QString &name) const { return m_iconTiles.value(name); }
    [[nodiscard]] PlanningTile *colorSwatch(const QString &hex) const { return m_swatches.value(hex); }
    [[nodiscard]] WeightSelector *weightSelector() const { return m_weightSelector; }
    [[nodiscard]] bool weightShown() const;
    [[nodiscard]] PlanningSwitchRow *phasesSwitch() const { return m_phases; }
    [[nodiscard]] PlanningSection *styleSection() const { return m_styleSection; }
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }
    [[nodiscard]] PlanningMainButton *cancelButton() const { return m_cancel; }
    [[nodiscard]] QWidget *closeButton() const { return m_close; }
    [[nodiscard]] QString colorHex() const { return m_colorHex; }
    [[nodiscard]] QString iconName() const { return m_iconName; }

    QCoro::Task<> save();

    [[nodiscard]] bool hasHeightForWidth() const override { return !m_asDialog; }
    [[nodiscard]] int heightForWidth(int width) const override;

private:
    QCoro::Task<> loadOlympiads();
    QCoro::Task<> pickTargetDate();
    void selectFocus(const QString &kind);
    void selectOlympiad(const Olympiad &olympiad);
    void buildSheet();
    void buildDialogBody();
    QWidget *modeSelector();
    QWidget *focusSelector();
    QWidget *olympiadPicker();
    QWidget *targetDatePicker();
    QWidget *iconPicker();
    QWidget *colorPicker();
    QWidget *weightPicker();
    QWidget *phasesSwitchRow();
    QWidget *sectionTitle(const QString &text);
    void rebuildOlympiadRows();
    void refresh();
    [[nodiscard]] QColor accent() const;
    [[nodiscard]] bool groupPhasesOn() const;

    QPointer<StudyCycleController> m_controller;
    std::optional<StudyCycleGroup> m_group;
    bool m_asDialog;

    QString m_focusKind = QStringLiteral("olympiad");
    std::optional<QString> m_olympiadId;
    QString m_iconName = QStringLiteral("target");
    QString m_colorHex;
    int m_weight = 6;
    StudyGroupMode m_mode = StudyGroupMode::rodizio;
    bool m_phasesOn = true;
    std::optional<QDate> m_targetDate;
    bool m_targetDateCleared = false;
    bool m_saving = false;
    QList<Olympiad> m_olympiads;
    bool m_loadingOlympiads = false;

    PlanningTextField *m_name = nullptr;
    QList<PlanningTile *> m_modes;
    QHash<QString, PlanningTile *> m_focusTiles;
    QWidget *m_olympiadBox = nullptr;
    QVBoxLayout *m_olympiadList = nullptr;
    QScrollArea *m_olympiadScroll = nullptr;
    QLabel *m_olympiadNote = nullptr;
    QList<PlanningTile *> m_olympiadRows;
    QWidget *m_dateRow = nullptr;
    QLabel *m_dateLabel = nullptr;
    QWidget *m_removeDate = nullptr;
    QHash<QString, PlanningTile *> m_iconTiles;
    QHash<QString, PlanningTile *> m_swatches;
    QWidget *m_weightBox = nullptr;
    WeightSelector *m_weightSelector = nullptr;
    PlanningSwitchRow *m_phases = nullptr;
    PlanningSection *m_styleSection = nullptr;
    QLabel *m_previewIcon = nullptr;
    QLabel *m_sectionIcon = nullptr;
    PlanningMainButton *m_save = nullptr;
    PlanningMainButton *m_cancel = nullptr;
    QWidget *m_close = nullptr;
};

} // namespace kelvra
