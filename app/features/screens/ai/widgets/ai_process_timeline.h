#pragma once
// The steps the AI service reported while it worked on a reply, at the top of the
// assistant's bubble. While the reply is processing the current step shimmers; once it is
// done a folded summary ("Pensou por 2,4s", "Como cheguei nisso") opens onto every step.
//
//   folded, processing      Lendo seu contexto ⌄               (AiShimmerLabel)
//   open                    ⟳ Lendo seu contexto ⌃             (AiTimelineHeader)
//                            • Buscando questões                 (AiTimelineStepRow)
//                            • Lendo seu contexto  ← shimmering while active
//
// Open by default only while processing on the wide layout; once the student toggles it,
// the choice holds for the timeline's life. No steps: nothing at all.

#include "core/models/ai_reply_records.h"
#include "features/screens/ai/widgets/ai_layout.h"
#include "platform/ui/animation.h"
#include "platform/ui/pressable.h"
#include "platform/ui/text_block.h"

#include <QList>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class AiShimmerLabel;

struct AiProcessTimelineInput {
    QList<AiProcessStep> steps;
    bool isProcessing = false;
    std::optional<qint64> thinkingMs;
    std::optional<QString> autoLevelLabel;
};

// The summary row: an icon (loading while processing, the sparkle when done), the label
// and a chevron that turns up when open.
class AiTimelineHeader : public ui::Pressable {
    Q_OBJECT
public:
    static constexpr auto kTurn = std::chrono::milliseconds(180);

    explicit AiTimelineHeader(QWidget *parent = nullptr);
    void setState(bool processing, bool expanded, const QString &label);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] bool isProcessing() const { return m_processing; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_label;
    bool m_processing = false;
    bool m_expanded = false;
    ui::ValueAnimation m_turn{0};
};

// One step: the rail with its dot (purple while active) and the line to the next row,
// then the label (shimmering while active).
class AiTimelineStepRow : public QWidget {
    Q_OBJECT
public:
    explicit AiTimelineStepRow(QWidget *parent = nullptr);
    void setState(const QString &label, bool active, bool last);
    [[nodiscard]] const QString &label() const { return m_label; }
    [[nodiscard]] bool isActive() const { return m_active; }
    [[nodiscard]] bool isLast() const { return m_last; }
    [[nodiscard]] AiShimmerLabel *shimmer() const { return m_shimmer; }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString m_label;
    bool m_active = false;
    bool m_last = false;
    mutable ui::TextBlock m_text;
    AiShimmerLabel *m_shimmer = nullptr;
};

class AiProcessTimeline : public QWidget {
    Q_OBJECT
public:
    static constexpr auto kReveal = std::chrono::milliseconds(180);

    explicit AiProcessTimeline(QWidget *parent = nullptr);

    void setInput(const AiProcessTimelineInput &input);
    [[nodiscard]] const AiProcessTimelineInput &input() const { return m_input; }

    [[nodiscard]] static QString doneLabel(std::optional<qint64> thinkingMs, const std::optional<QString> &autoLevelLabel);
    [[nodiscard]] bool isExpanded() const;
    [[nodiscard]] std::optional<bool> choice() const { return m_choice; }
    void toggle();

    [[nodiscard]] AiTimelineHeader *header() const { return m_header; }
    [[nodiscard]] AiShimmerLabel *foldedLabel() const { return m_folded; }
    [[nodiscard]] QList<AiTimelineStepRow *> rows() const { return m_rows; }
    // The step list's share of its full height now (it eases over 180 ms).
    [[nodiscard]] double reveal() const { return m_reveal.value(); }

    [[nodiscard]] bool hasHeightForWidth() const override { return true; }
    [[nodiscard]] int heightForWidth(int width) const override;
    [[nodiscard]] QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void rebuild();
    void place();
    [[nodiscard]] int stepsHeight(int width) const;
    [[nodiscard]] bool defaultExpanded() const;

    AiProcessTimelineInput m_input;
    std::optional<bool> m_choice;
    AiTimelineHeader *m_header;
    AiShimmerLabel *m_folded;
    QWidget *m_steps;
    QList<AiTimelineStepRow *> m_rows;
    ui::ValueAnimation m_reveal{0};
    bool m_listening = false;
};

} // namespace kelvra
