#pragma once
// The featured-olympiads picker: up to 4 olympiads, in the order tapped, for the tags
// under the student's name. A tap on a picked one removes it; at 4 the others are
// disabled. «Usar estas» hands the list back; it writes nothing itself.

#include "features/user/profile/models/olympiad_ref.h"
#include "features/user/profile/widgets/boards/board_text.h"
#include "features/user/profile/widgets/editors/showcase_editor_kit.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <optional>

namespace kelvra {

class OlympiadPickList;

// The new list (possibly empty) when confirmed, nothing when dismissed.
QCoro::Task<std::optional<QList<OlympiadRef>>> pickFeaturedOlympiads(QWidget *context, QList<OlympiadRef> current);

class FeaturedPicker : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaximum = 4;

    explicit FeaturedPicker(QList<OlympiadRef> current, QWidget *parent = nullptr);
    ~FeaturedPicker() override;

    [[nodiscard]] static QWidget *build(bool desktop, QList<OlympiadRef> current);
    // Removes a picked olympiad, appends another while fewer than 4 are picked.
    void toggle(const OlympiadRef &olympiad);
    [[nodiscard]] const QList<OlympiadRef> &picked() const { return m_picked; }
    [[nodiscard]] OlympiadPickList *pickList() const { return m_pick; }
    [[nodiscard]] BoardText *counter() const { return m_counter; }
    [[nodiscard]] FilledActionButton *confirmButton() const { return m_confirm; }

private:
    void refresh();

    QList<OlympiadRef> m_picked;
    OlympiadPickList *m_pick = nullptr;
    QPointer<BoardText> m_counter;
    QPointer<FilledActionButton> m_confirm;
};

} // namespace kelvra
