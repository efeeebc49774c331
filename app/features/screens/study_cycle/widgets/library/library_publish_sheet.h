#pragma once
// Sharing one group through the cycle library: title, description, category, up to six
// tags and whether the schedule goes along. The group becomes a cycle file (the writer of
// the export) without exam date or signature and is submitted; a maker publishes at once,
// everybody else sends it for review. A dialog from a 700-wide window, else a sheet; the
// form keeps everything typed when the send fails.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/library_access.h"
#include "features/screens/study_cycle/models/library_category.h"
#include "features/screens/study_cycle/models/study_cycle_group.h"

#include <QCoroTask>
#include <QPointer>
#include <QStringList>
#include <QWidget>
#include <optional>

class QLineEdit;
class QPlainTextEdit;
class QVBoxLayout;

namespace kelvra {

class PlanningMainButton;
class PlanningSwitchRow;
class StudyCycleController;

class LibraryPublishSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDialogMaxWidth = 600;
    static constexpr int kTitleMax = 60;
    static constexpr int kDescriptionMax = 600;
    static constexpr int kTagCount = 6;

    static QCoro::Task<> show(QWidget *context, LibraryAccess access, StudyCycleController *controller, StudyCycleGroup group);
    // The view of the sheet (a DesktopDialog around the form, or the phone panel).
    [[nodiscard]] static QWidget *build(const Responsive &r, LibraryAccess access, StudyCycleController *controller,
                                        StudyCycleGroup group, bool desktop, int maxHeight = 800);
    // Split at "," and "#", trimmed, lower case, 2 characters at least, first occurrence
    // kept, at most six.
    [[nodiscard]] static QStringList tagList(const QString &text);

    LibraryPublishSheet(const Responsive &r, LibraryAccess access, StudyCycleController *controller, StudyCycleGroup group,
                        QWidget *parent = nullptr);

    [[nodiscard]] bool valid() const;
    [[nodiscard]] std::optional<LibraryCategory> category() const { return m_category; }
    [[nodiscard]] bool sending() const { return m_sending; }
    [[nodiscard]] PlanningMainButton *button() const { return m_button; }
    [[nodiscard]] QString actionLabel() const;
    [[nodiscard]] QString titleText() const;
    void setCategory(LibraryCategory category);

private:
    void refresh();
    QCoro::Task<> send();

    Responsive m_r;
    LibraryAccess m_access;
    QPointer<StudyCycleController> m_controller;
    StudyCycleGroup m_group;
    QLineEdit *m_title = nullptr;
    QPlainTextEdit *m_description = nullptr;
    QLineEdit *m_tags = nullptr;
    PlanningSwitchRow *m_routine = nullptr;
    QWidget *m_categories = nullptr;
    QWidget *m_tagPreview = nullptr;
    PlanningMainButton *m_button = nullptr;
    std::optional<LibraryCategory> m_category;
    bool m_sending = false;
};

} // namespace kelvra
