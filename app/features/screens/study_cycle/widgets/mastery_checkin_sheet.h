#pragma once
// Asks whether the student has really learned a block's content, with three answers sent
// through StudyBlockController::submitCheckin. While an answer is in flight its row shows
// a spinner, the other rows are dimmed and take no tap and "Agora não" is disabled; an
// accepted answer closes the sheet with the controller's last check-in result (and plays
// the "success" sound for "Dominei"); a refused one returns the sheet to asking, silently.
// From a 700-wide window a centred dialog (content at most 440 wide, border, all corners
// rounded), below a bottom sheet with a grab bar. The sheet never dismisses a check-in.
//
//   ╭──────────────────────────────╮
//   │ [⚑] Você terminou uma passada│
//   │ Como você saiu desse conteúdo?│
//   │ 😕 Ainda não entendi       › │
//   │ 😐 Preciso revisar         › │
//   │ 😊 Dominei                 ◌ │
//   │          Agora não           │
//   ╰──────────────────────────────╯

#include "core/models/study_block.h"
#include "features/screens/study_cycle/models/study_credit_result.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"

#include <QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>
#include <memory>
#include <optional>

namespace kelvra {

class StudyBlockController;

// One answer row: the emoji, the label and a chevron, or a purple spinner while this
// answer is being sent; dimmed to 40 % while another one is.
class CheckinAnswerOption : public ui::Pressable {
    Q_OBJECT
public:
    CheckinAnswerOption(QString emoji, QString label, QWidget *parent = nullptr);

    void setState(bool loading, bool dimmed);
    [[nodiscard]] bool loading() const { return m_loading; }
    [[nodiscard]] bool dimmed() const { return m_dimmed; }
    [[nodiscard]] const QString &label() const { return m_label; }

    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_emoji;
    QString m_label;
    bool m_loading = false;
    bool m_dimmed = false;
    ui::ValueAnimation m_spin{0};
};

struct CheckinAnswer {
    const char *emoji;
    const char *label;
    const char *wire;
};

class MasteryCheckinSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 440;

    // The accepted answer's result, or none when the student left without answering.
    static QCoro::Task<std::optional<StudyCheckinResult>> show(QWidget *context, StudyBlock block, StudyBlockController *controller);

    // The answers in the order shown.
    [[nodiscard]] static const std::array<CheckinAnswer, 3> &answers();
    [[nodiscard]] static QString contextLine(const StudyBlock &block);
    [[nodiscard]] static char32_t reasonIcon(const StudyBlock &block);

    // result: where an accepted answer's result is put before the sheet closes.
    MasteryCheckinSheet(StudyBlock block, StudyBlockController *controller, bool asDialog,
                        std::shared_ptr<std::optional<StudyCheckinResult>> result, QWidget *parent = nullptr);

    [[nodiscard]] const std::optional<QString> &inFlight() const { return m_inFlight; }
    [[nodiscard]] CheckinAnswerOption *answerRow(const QString &wire) const;
    [[nodiscard]] QWidget *laterButton() const { return m_later; }

    QCoro::Task<> answer(QString wire);

private:
    void refresh();

    StudyBlock m_block;
    QPointer<StudyBlockController> m_controller;
    std::shared_ptr<std::optional<StudyCheckinResult>> m_result;
    std::optional<QString> m_inFlight;
    QList<CheckinAnswerOption *> m_rows;
    QWidget *m_later = nullptr;
};

} // namespace kelvra
