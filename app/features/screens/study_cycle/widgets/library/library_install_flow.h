#pragma once
// Turning a library cycle into a new group of the student's own cycle, one step at a
// time: how hard each subject is (not for a Lista), what is already known or done (when
// the cycle has topics), and the name with the last choices. The steps are fixed when the
// page starts; moving between them keeps every answer. The answers go to onInstall as
// LibraryInstallChoices; a group id ends the flow through onDone, anything else shows
// the error and keeps the page as it was.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/library_install_choices.h"
#include "features/screens/study_cycle/models/library_item_detail.h"

#include <QCoroTask>
#include <QPointer>
#include <QSet>
#include <QWidget>
#include <functional>
#include <optional>

class QLineEdit;
class QVBoxLayout;

namespace kelvra {

class PlanningMainButton;

struct LibraryInstallOutcome {
    std::optional<QString> groupId;
    std::optional<QString> error;
};

using LibraryInstaller = std::function<QCoro::Task<LibraryInstallOutcome>(QString itemId, LibraryInstallChoices choices)>;

class LibraryInstallFlow : public QWidget {
    Q_OBJECT
public:
    enum class Step { difficulty, known, confirm };
    static constexpr int kNameMax = 40;

    LibraryInstallFlow(const Responsive &r, LibraryItemDetail detail, LibraryInstaller onInstall, std::function<void()> onBack,
                       std::function<void(QString)> onDone, QWidget *parent = nullptr);

    [[nodiscard]] const QList<Step> &steps() const { return m_steps; }
    [[nodiscard]] Step step() const { return m_steps.at(m_stepIndex); }
    [[nodiscard]] bool installing() const { return m_installing; }
    [[nodiscard]] bool usingDefaults() const;
    [[nodiscard]] LibraryInstallChoices choices() const;
    [[nodiscard]] const QList<int> &difficulties() const { return m_difficulty; }

    void next();
    void back();
    void setDifficulty(int subject, int value);
    // Marks or unmarks one topic; setSubjectKnown marks all unless all were marked.
    void setKnown(int subject, int topic, bool known);
    void toggleSubjectKnown(int subject);
    [[nodiscard]] int knownCount(int subject) const;
    void setName(const QString &name);
    // Shown under the name field while it is blank: the cycle then keeps the item's title.
    [[nodiscard]] QString blankNameHint() const;
    void setUseAuthorRoutine(bool on);

Q_SIGNALS:
    void errorShown(const QString &message);

private:
    void rebuild();
    QWidget *difficultyStep();
    QWidget *knownStep();
    QWidget *confirmStep();
    QCoro::Task<> install();
    void showError(const QString &message);
    [[nodiscard]] bool isList() const { return m_detail.item.mode == StudyGroupMode::lista; }

    Responsive m_r;
    LibraryItemDetail m_detail;
    LibraryInstaller m_onInstall;
    std::function<void()> m_onBack;
    std::function<void(QString)> m_onDone;
    QList<Step> m_steps;
    int m_stepIndex = 0;
    QList<int> m_difficulty;
    QList<std::pair<int, int>> m_known; // in marking order
    QSet<int> m_expanded;               // subjects shown open on the known step
    QString m_name;
    bool m_useAuthorRoutine = false;
    bool m_installing = false;
    QVBoxLayout *m_column = nullptr;
    PlanningMainButton *m_primary = nullptr;
    QPointer<QWidget> m_nameHint; // says which name a blank field gives the cycle
};

} // namespace kelvra
