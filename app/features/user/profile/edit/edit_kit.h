#pragma once
// What the edit page's sections share: plain-text labels in a profile text style, the
// outlined and text buttons of the sections (an outlined button without an action is
// disabled), and the pickers the sections open, which tests replace.
//
//   ┌──────────────────────────┐
//   │  ◎ icon  label           │  outlined: 1 px border, radius 12, padding 16 × 9
//   └──────────────────────────┘

#include "core/widgets/profile_type.h"
#include "features/user/profile/models/olympiad_ref.h"
#include "platform/ui/pressable.h"

#include <QCoroTask>
#include <QList>
#include <QStringList>
#include <functional>
#include <optional>

class QLabel;

namespace kelvra {

// A label that never reads its text as rich text, wrapped unless told otherwise.
[[nodiscard]] QLabel *editText(const QString &text, const ProfileTextStyle &style, bool wrap = true);
// The grey eyebrow over a group of a section ("TÍTULO", "TOM").
[[nodiscard]] QLabel *editEyebrow(const QString &text);

class EditOutlinedButton : public ui::Pressable {
    Q_OBJECT
public:
    struct Look {
        char32_t icon = 0;
        qreal iconSize = 15;
        QColor iconColor;
        QString label;
        QColor labelColor;
        QColor border;
    };
    // Disabled (greyed, no cursor, no focus) when onPress is empty.
    EditOutlinedButton(Look look, std::function<void()> onPress, QWidget *parent = nullptr);
    [[nodiscard]] QString label() const { return m_look.label; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};

// A gold text button (no border), its label in one line.
class EditTextButton : public ui::Pressable {
    Q_OBJECT
public:
    EditTextButton(QString label, std::function<void()> onPress, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
};

// The pickers and editors the sections open; each completes with its value, or nothing
// when dismissed. By default the showcase editors; tests put their own in place.
struct EditPickers {
    std::function<QCoro::Task<std::optional<QStringList>>(QWidget *, QStringList, int)> emblems;
    std::function<QCoro::Task<std::optional<QList<OlympiadRef>>>(QWidget *, QList<OlympiadRef>)> featured;
    std::function<QCoro::Task<std::optional<bool>>(QWidget *)> newMedal;
    std::function<QCoro::Task<std::optional<bool>>(QWidget *)> newGoal;

    [[nodiscard]] static const EditPickers &current();
    // An empty member keeps the default for it; an empty set restores all defaults.
    static void replace(EditPickers pickers);
};

} // namespace kelvra
