#pragma once
// The medal editor: the result (gold down to participation), the year (this study-day
// year and the 12 before it) and the olympiad; «Salvar» once an olympiad and a result are
// chosen, «Apagar» for an existing medal. It writes through the showcase service and
// closes with true; a refusal shows its error toast and keeps the choices. A medal moved
// to another olympiad or year is saved anew and the old entry then deleted, so an edit
// never leaves two; a failed delete shows its toast and loses nothing.

#include "features/user/profile/models/showcase_olympics.h"

#include "features/user/profile/widgets/editors/showcase_editor_kit.h"
#include "features/user/profile/widgets/editors/showcase_editor_shell.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <optional>

class QComboBox;

namespace kelvra {

class OlympiadPickList;

// Completes with true after a save or a delete, with nothing when dismissed.
QCoro::Task<std::optional<bool>> showMedalEditor(QWidget *context, std::optional<OlympicMedal> existing = std::nullopt);

class MedalEditor : public ShowcaseEditor {
    Q_OBJECT
public:
    static constexpr int kYearsBack = 12;

    explicit MedalEditor(std::optional<OlympicMedal> existing, QWidget *parent = nullptr);

    // The shell around a new editor.
    [[nodiscard]] static QWidget *build(bool desktop, std::optional<OlympicMedal> existing);
    // This study-day year and the 12 before it, newest first.
    [[nodiscard]] static QList<int> offeredYears();

    [[nodiscard]] bool canSave() const { return m_olympiad && m_result && !m_busy; }
    [[nodiscard]] OlympiadPickList *pickList() const { return m_pick; }
    [[nodiscard]] QComboBox *yearBox() const { return m_years; }
    [[nodiscard]] int year() const { return m_year; }
    [[nodiscard]] std::optional<MedalResult> result() const { return m_result; }
    [[nodiscard]] std::optional<OlympiadRef> olympiad() const { return m_olympiad; }

private:
    void refresh() override;
    QCoro::Task<> save() override;
    [[nodiscard]] std::optional<QString> existingId() const override;

    std::optional<OlympicMedal> m_existing;
    std::optional<OlympiadRef> m_olympiad;
    std::optional<MedalResult> m_result;
    int m_year;
    QList<EditorChoiceChip *> m_resultChips;
    QComboBox *m_years = nullptr;
    OlympiadPickList *m_pick = nullptr;
};

} // namespace kelvra
