#pragma once
// The two short choice sheets about the round, on one frame: the welcome back offered to a
// student who returns after ten or more days away (continue, shrink or start a new round)
// and the reasons offered when a block is postponed again (split, questions, known, leave
// the round, postpone once more).
//
// The frame (showRoundChoice) is a DesktopDialog from a 700-wide window, with the icon and
// the options as desktop option rows inside a RoundDialogScope; below that a bottom sheet
// with the title, the message and plain rows, without the icon. A tap on an option closes
// it with the option's value; any other way out answers nothing.
//
//   ╭──────────────────────────────╮
//   │ Que bom te ver de volta      │
//   │ Faz 12 dias que você …       │
//   │ ▶ Continuar                  │
//   │   Seguir de onde parei       │
//   │ ⤡ Diminuir esta rodada       │
//   │ ↺ Começar uma rodada nova    │
//   ╰──────────────────────────────╯

#include "features/screens/study_cycle/models/skip_choice.h"
#include "core/models/study_block.h"

#include <QCoroTask>
#include <QList>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <optional>

namespace kelvra {

class StudyCycleController;

struct RoundChoiceOption {
    char32_t icon = 0;
    QString title;
    QString subtitle;
    QVariant value;
};

// The marker the desktop dialog puts around its options; an option inside it takes the
// desktop look. It holds no data and never asks anything to redraw.
class RoundDialogScope : public QWidget {
    Q_OBJECT
public:
    using QWidget::QWidget;
    // Whether widget is this marker or lies inside one.
    [[nodiscard]] static bool holds(const QWidget *widget);
};

// One option row: a DesktopDialogOption (icon, title, subtitle) followed by an 8 px gap
// inside a RoundDialogScope, else a list row with the icon in purple, the title and the
// subtitle. A tap closes the frame with the option's value.
class RoundSheetOption : public QWidget {
    Q_OBJECT
public:
    // container: where the row goes; its scope decides the look.
    RoundSheetOption(RoundChoiceOption option, QWidget *container);

    [[nodiscard]] const RoundChoiceOption &option() const { return m_option; }
    [[nodiscard]] bool desktopLook() const { return m_desktop; }

private:
    void choose();

    RoundChoiceOption m_option;
    bool m_desktop;
};

// The choice frame; the tapped option's value, or an invalid QVariant when dismissed.
QCoro::Task<QVariant> showRoundChoice(QWidget *context, char32_t icon, QString title, QString message,
                                      QList<RoundChoiceOption> options);

class WelcomeBackSheet {
public:
    static constexpr int kMinDaysAway = 10;
    static constexpr char kSettingPrefix[] = "cycle_welcome_back_";
    static constexpr char kContinue[] = "continue";
    static constexpr char kShrink[] = "shrink";
    static constexpr char kNew[] = "new";

    // Offers the sheet when the student has been away ten whole days or more, the round
    // has pending blocks, it was not offered in this run and not for this absence; then
    // carries out the choice through the controller, with its toast.
    static QCoro::Task<> maybeShow(QWidget *context, StudyCycleController *controller);

    // "cycle_welcome_back_" + the local date of the last activity (yyyy-MM-dd).
    [[nodiscard]] static QString settingKey(const QDateTime &lastActivity);
    [[nodiscard]] static QString message(qint64 days);
    [[nodiscard]] static QList<RoundChoiceOption> options();
    // Whether the sheet was offered in this run.
    [[nodiscard]] static bool offeredThisRun();
    // Tests: a new run.
    static void resetForTests();
};

class SkipReasonSheet {
public:
    // The chosen way out, or none when dismissed. Changes nothing itself.
    static QCoro::Task<std::optional<SkipChoice>> show(QWidget *context, StudyBlock block);

    [[nodiscard]] static QString title();
    // "O que tá pegando em " + the subject name for an implicit topic, else the topic name + "?".
    [[nodiscard]] static QString message(const StudyBlock &block);
    // The options the block is offered, in order, each only under its condition.
    [[nodiscard]] static QList<RoundChoiceOption> options(const StudyBlock &block);
};

} // namespace kelvra
