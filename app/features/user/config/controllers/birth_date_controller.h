#pragma once
// The settings' birth-date block: the student's month and year with the change rules
// (AgeService: free changes, then a 35-day interval, refusals by code), the editor's
// selection and the save. The texts the block shows are computed here; toasts go out
// through message(). One save at a time.

#include "core/user/age/birth_date_info.h"

#include <QCoroTask>
#include <QObject>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

class BirthDateController : public QObject {
    Q_OBJECT
public:
    static constexpr int kYearsShown = 80;

    explicit BirthDateController(QObject *parent = nullptr);

    QCoro::Task<> load();
    // Opens or closes the editor (only while no cooldown runs); the selection stays.
    void toggleEditor();
    void selectMonth(int month);
    void selectYear(int year);
    QCoro::Task<> save();

    [[nodiscard]] bool isLoading() const { return m_loading; }
    [[nodiscard]] bool isSaving() const { return m_saving; }
    [[nodiscard]] bool isEditorOpen() const { return m_editorOpen && showsButton(); }
    [[nodiscard]] const std::optional<BirthDateInfo> &info() const { return m_info; }
    [[nodiscard]] const std::optional<int> &selectedMonth() const { return m_month; }
    [[nodiscard]] const std::optional<int> &selectedYear() const { return m_year; }

    [[nodiscard]] QString subtitle() const { return subtitleFor(m_loading, m_info); }
    [[nodiscard]] QString hint() const { return hintFor(m_info); }
    [[nodiscard]] bool showsButton() const { return !m_loading && cooldownDays(m_info) < 1; }
    // "Salvar" is enabled.
    [[nodiscard]] bool canSave() const { return !m_saving && selectionChanged(m_info, m_month, m_year); }

    [[nodiscard]] static QString subtitleFor(bool loading, const std::optional<BirthDateInfo> &info);
    [[nodiscard]] static QString hintFor(const std::optional<BirthDateInfo> &info);
    [[nodiscard]] static int cooldownDays(const std::optional<BirthDateInfo> &info) { return info ? info->cooldownDaysRemaining : 0; }
    [[nodiscard]] static bool selectionChanged(const std::optional<BirthDateInfo> &info, std::optional<int> month,
                                               std::optional<int> year);
    // "Janeiro" … "Dezembro" for 1 … 12.
    [[nodiscard]] static const QStringList &monthNames();
    // From the given year down, 80 years.
    [[nodiscard]] static QList<int> yearsFrom(int currentYear);

Q_SIGNALS:
    void changed();
    void message(bool success, const QString &text);

private:
    bool m_loading = true;
    bool m_saving = false;
    bool m_editorOpen = false;
    std::optional<int> m_month;
    std::optional<int> m_year;
    std::optional<BirthDateInfo> m_info;
};

} // namespace kelvra
