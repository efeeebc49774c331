#pragma once
// A question's view in attach mode: a strip above it that attaches the question to the
// conversation or detaches it, and a frame around the view, purple while attached.
//
//   ┌───────────────────────────────────────────┐
//   │ ☐  Anexar esta questão                 📎 │   attached: ☑ "Anexada à conversa"
//   └───────────────────────────────────────────┘   full: "Você atingiu o limite de anexos"
//   ┌ card ─────────────────────────────────────┐         at 0.45, taps ignored
//   │ …                                         │
//   └───────────────────────────────────────────┘

#include "features/screens/questions/widgets/attach/question_attach_mode.h"
#include "platform/ui/pressable.h"

#include <QWidget>

namespace kelvra {

// The strip: a checkbox, the text and an attachment icon; its colours are fixed.
class QuestionAttachStrip : public ui::Pressable {
    Q_OBJECT
public:
    QuestionAttachStrip(bool selected, bool full, QWidget *parent = nullptr);
    [[nodiscard]] bool selected() const { return m_selected; }
    [[nodiscard]] bool full() const { return m_full; }
    [[nodiscard]] bool hovered() const { return m_hovered; }
    [[nodiscard]] QString text() const { return textFor(m_selected, m_full); }
    [[nodiscard]] static QString textFor(bool selected, bool full);
    [[nodiscard]] QSize sizeHint() const override;

    static constexpr qreal kFullOpacity = 0.45;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool m_selected;
    bool m_full;
    bool m_hovered = false;
};

class QuestionAttachSelectable : public QWidget {
    Q_OBJECT
public:
    // Takes child.
    QuestionAttachSelectable(AiQuestionAttachment attachment, QuestionAttachMode mode, QWidget *child,
                             QWidget *parent = nullptr);
    [[nodiscard]] QuestionAttachStrip *strip() const { return m_strip; }
    [[nodiscard]] QWidget *child() const { return m_child; }
    [[nodiscard]] bool selected() const { return m_selected; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AiQuestionAttachment m_attachment;
    QuestionAttachMode m_mode;
    bool m_selected;
    QuestionAttachStrip *m_strip;
    QWidget *m_child;
};

} // namespace kelvra
