#pragma once
// Reshapes one block of the round before it is done: what it is for (its intent), a short
// note and its planned length, saved through StudyBlockController::edit. From a 700-wide
// window a centred dialog (content at most 480 wide), below a bottom sheet that may take
// the whole height; the same card in both. The chips and the note stay usable while the
// save runs (what was sent is what they held when "Salvar" was pressed); the button shows
// its spinner and takes no press. A failed save keeps everything and shows the controller's
// message; a reply after the sheet closed is dropped.
//
//   ╭──────────────────────────────╮
//   │            ───               │
//   │ Bloco 3                      │
//   │ Matemática › Funções         │
//   │ O que você vai fazer         │
//   │ (Teoria)(Questões)(Revisão)… │
//   │ Observação (opcional)        │
//   │ [                      0/140]│
//   │ Duração                      │
//   │ (15min)(25min)(30min)…       │
//   │ [          ✓ Salvar         ]│
//   ╰──────────────────────────────╯

#include "core/models/study_block.h"
#include "platform/ui/pressable.h"

#include <QColor>
#include <QCoroTask>
#include <QLabel>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <array>

namespace kelvra {

class PlanningMainButton;
class PlanningTextField;
class StudyBlockController;

// A pill-shaped choice with a label, an optional icon and a colour: tinted with the colour
// when selected (light fill, border, icon and bold label), neutral grey otherwise.
class BlockEditChoice : public ui::Pressable {
    Q_OBJECT
public:
    BlockEditChoice(QString label, char32_t icon, QColor color, QWidget *parent = nullptr);

    void setSelected(bool selected);
    [[nodiscard]] bool isSelected() const { return m_selected; }
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] const QColor &color() const { return m_color; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    char32_t m_icon;
    QColor m_color;
    bool m_selected = false;
};

// The small grey caption above each group of controls.
class BlockEditLabel : public QLabel {
    Q_OBJECT
public:
    explicit BlockEditLabel(const QString &text, QWidget *parent = nullptr);
};

struct BlockIntentLook {
    BlockIntent intent;
    const char *label;
    QRgb color;
    char32_t icon;
};

class BlockEditSheet : public QWidget {
    Q_OBJECT
public:
    static constexpr int kMaxWidth = 480;
    static constexpr int kNoteMax = 140;
    static constexpr std::array<int, 8> kDurations{15, 25, 30, 45, 50, 60, 90, 120};

    // Opens the sheet over context and completes when it closes.
    static QCoro::Task<> show(QWidget *context, StudyBlock block, StudyBlockController *controller);

    // The six intents in order, with their labels, colours and icons.
    [[nodiscard]] static const std::array<BlockIntentLook, 6> &intentLooks();
    // "Bloco " + display order + 1.
    [[nodiscard]] static QString heading(const StudyBlock &block);

    BlockEditSheet(StudyBlock block, StudyBlockController *controller, bool asDialog, QWidget *parent = nullptr);

    [[nodiscard]] BlockIntent intent() const { return m_intent; }
    [[nodiscard]] int minutes() const { return m_minutes; }
    [[nodiscard]] bool saving() const { return m_saving; }
    [[nodiscard]] PlanningTextField *noteField() const { return m_note; }
    [[nodiscard]] QString counterText() const;
    [[nodiscard]] BlockEditChoice *intentChip(BlockIntent intent) const;
    [[nodiscard]] BlockEditChoice *durationChip(int minutes) const;
    [[nodiscard]] PlanningMainButton *saveButton() const { return m_save; }

    QCoro::Task<> save();

private:
    void refresh();

    StudyBlock m_block;
    QPointer<StudyBlockController> m_controller;
    BlockIntent m_intent;
    int m_minutes;
    bool m_saving = false;
    PlanningTextField *m_note = nullptr;
    QLabel *m_counter = nullptr;
    QList<BlockEditChoice *> m_intentChips;
    QList<BlockEditChoice *> m_durationChips;
    PlanningMainButton *m_save = nullptr;
};

} // namespace kelvra
