#pragma once
// What both filter rails show, in a vertically scrolling column: the clear button, 16 px,
// the rail's sections, 8 px and the full-filter button. The sections are the rail's own
// long-lived widgets; the body keeps its scroll position while they change.

#include <QList>
#include <QScrollArea>
#include <functional>

namespace kelvra {

class FilterRailSection;
class QuestionsDisplayNotifier;
class RailClearButton;
class RailFullFilterButton;

class RailBody : public QScrollArea {
    Q_OBJECT
public:
    RailBody(QuestionsDisplayNotifier *display, const QList<FilterRailSection *> &sections, std::function<void()> clear,
             std::function<void()> openFullFilter, QWidget *parent = nullptr);

    void setFilterActive(bool active);
    [[nodiscard]] RailClearButton *clearButton() const { return m_clear; }
    [[nodiscard]] RailFullFilterButton *fullFilterButton() const { return m_full; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void fitContent();

    RailClearButton *m_clear;
    RailFullFilterButton *m_full;
};

} // namespace kelvra
