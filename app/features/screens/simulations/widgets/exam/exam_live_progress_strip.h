#pragma once
// A 40 px strip of the other members' progress: a small people glyph, then one chip per
// member who is not the student, in the order the server gave, scrolling sideways. With
// nobody else listed it takes no space at all. It follows its ExamLiveProgress value.
//
//   👥 (Ana ▰▰▱ 3/10) (Bruno ✓) (Carla ▱▱▱ 0/10)

#include "platform/ui/horizontal_scroll_row.h"

#include <QPointer>

namespace kelvra {

class ExamLiveProgress;
struct LiveMemberProgress;

// What one member's chip shows.
struct ExamMemberChipFacts {
    QString firstName;
    bool finished = false;
    double fraction = 0;   // of the bar, 0 … 1
    QString count;         // "3/10"; empty for a finished member
    QString accessibleName;

    [[nodiscard]] static ExamMemberChipFacts of(const LiveMemberProgress &member, int questionCount);
};

class ExamLiveProgressStrip : public ui::HorizontalScrollRow {
    Q_OBJECT
public:
    static constexpr int kHeight = 40;

    ExamLiveProgressStrip(ExamLiveProgress *progress, int questionCount, QWidget *parent = nullptr);

    [[nodiscard]] QList<ExamMemberChipFacts> chips() const { return m_chips; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    void rebuild();

    QPointer<ExamLiveProgress> m_progress;
    int m_questionCount;
    QList<ExamMemberChipFacts> m_chips;
};

} // namespace kelvra
