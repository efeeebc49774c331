#pragma once
// One alternative in the simple style: "(A)" then the content, a light tint of the state
// colour when selected or judged, and the verdict mark or the strike button at the end.
//
//   ┌──────────────────────────────────────────────────┐ radius 10, tint when active
//   │ (A)  content ………………………………………………………………  [✓]  │ padding 12 × 10
//   └──────────────────────────────────────────────────┘

#include "core/widgets/questions/question/alternative_item.h"

namespace kelvra {

struct AlternativeModel;

class SimpleAlternativeRow : public AlternativeItem {
    Q_OBJECT
public:
    SimpleAlternativeRow(const AlternativeModel &alternative, State state, Actions actions, bool isMarkdown,
                         QWidget *parent = nullptr);
    // With a content view of the owner's (the ENEM card's Markdown text); the row takes it.
    SimpleAlternativeRow(QWidget *content, State state, Actions actions, QWidget *parent = nullptr);

    [[nodiscard]] bool active() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

} // namespace kelvra
