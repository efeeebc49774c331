#pragma once
// A topic of the group detail's structure as one stop on its subject's trail: the status
// node on a continuous line, the name with its size badge (and "Cai muito" for the
// high-priority topics of a planned group), the status line, the pass bar while the topic
// is under way, the size line when the topic has been taking more or less time than its
// size says, the note line with its link, the study button and the topic menu. A Lista
// item is a ListItemTile instead: a checkbox, the name (struck through when done), the
// note line and the short menu.
//
// The tiles only show and report: the study action, the menu action (with the row's
// TopicAction) and the checkbox's new value go to the group screen, which runs them. The
// busy flag turns the study button and the checkbox off in place; the menu stays on.
// Names and notes are drawn as plain text; "Abrir" hands only a well-formed https
// address to the system's URL opener.

#include "core/utils/responsive.h"
#include "features/screens/study_cycle/models/study_cycle_topic.h"

#include <QColor>
#include <QList>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

class QMenu;

namespace kelvra {

class CycleButton;
class TopicStatusLine;

enum class TopicAction { manual, edit, moveTop, known, relearn, scopeOn, scopeOff, archive, unarchive, resetSize, remove };

struct TopicMenuRow {
    TopicAction action;
    QString text;
    char32_t icon = 0;
    std::optional<QColor> color{};
};

// The rows of a topic's menu, in order, each only under its condition; topicTile false
// gives the rows of a Lista item.
[[nodiscard]] QList<TopicMenuRow> topicMenuRows(const StudyCycleTopic &topic, bool topicTile, bool mayMoveToTop);
// The status colour of a kind (the group's colour for a topic in the round).
[[nodiscard]] QColor topicStatusColor(TopicStatusKind kind, QColor groupColor);
// Whether the topic has been taking notably more or less time than its size.
[[nodiscard]] bool topicSizeDrifted(const StudyCycleTopic &topic);
// "Esse conteúdo tem pedido mais tempo: ~2h30 por passada."; none without a drift or for a mastered topic.
[[nodiscard]] std::optional<QString> topicSizeLine(const StudyCycleTopic &topic);
// Opens the link when it is a well-formed https address; false (and nothing opened) otherwise.
bool openTopicLink(const QString &link);
// The height a tile of the topic is expected to take (a Lista item's with listItem), from
// the lines it will show and their fonts, without building it: a section that has not
// built its tiles yet stands in for them with the sum.
[[nodiscard]] int estimatedTopicTileHeight(const Responsive &r, const StudyCycleTopic &topic, bool listItem);
// The topic menu under a button: one action per row, each calling onChoose with its row's action.
[[nodiscard]] QMenu *makeTopicMenu(const QList<TopicMenuRow> &rows, std::function<void(TopicAction)> onChoose, QWidget *parent);

struct TopicTileInput {
    StudyCycleTopic topic;
    QColor groupColor{0xFF8B45A3};
    bool busy = false;
    bool mayMoveToTop = false;
    bool showExamIncidence = false;
    bool isFirst = false;
    bool isLast = false;
    std::function<void()> onStudy{};
    std::function<void(TopicAction)> onMenu{};
};

class TopicTrail;

class TopicTile : public QWidget {
    Q_OBJECT
public:
    TopicTile(const Responsive &r, TopicTileInput input, QWidget *parent = nullptr);

    [[nodiscard]] const TopicTileInput &input() const { return m_input; }
    [[nodiscard]] QList<TopicMenuRow> menuRows() const;
    [[nodiscard]] QMenu *makeMenu(QWidget *parent);
    // Shows the next input in place when only the topic's state moved (status node, status
    // line, pass bar, dimming, menu rows); false, with nothing changed, when the tile's
    // pieces differ (name, badges, lines present, note, archived, colour) and it must be
    // built again.
    bool takeInput(TopicTileInput next);
    // Turns the study button on or off without building the tile again.
    void setBusy(bool busy);
    // New trail ends; the line repaints only when they change.
    void setTrailEnds(bool isFirst, bool isLast);
    void setActions(std::function<void()> onStudy, std::function<void(TopicAction)> onMenu);
    [[nodiscard]] bool dimmed() const;
    [[nodiscard]] CycleButton *studyButton() const { return m_study; }
    [[nodiscard]] TopicTrail *trail() const { return m_trail; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    // What decides the tile's pieces; two inputs with the same shape differ only in what
    // takeInput redraws in place.
    struct Shape {
        QString name;
        TopicSize size = TopicSize::m;
        bool examBadge = false;
        bool statusRow = false;
        bool passBar = false;
        QRgb passColor = 0;
        std::optional<QString> sizeLine;
        std::optional<QString> note;
        std::optional<QString> link;
        bool archived = false;
        QRgb groupColor = 0;
        friend bool operator==(const Shape &, const Shape &) = default;
    };
    [[nodiscard]] static Shape shapeOf(const TopicTileInput &input);
    void followState();

    TopicTileInput m_input;
    TopicTrail *m_trail = nullptr;
    QWidget *m_node = nullptr;
    TopicStatusLine *m_statusLine = nullptr;
    QWidget *m_passBar = nullptr;
    CycleButton *m_study = nullptr;
};

// The trail column: the line through the node, drawn above the centre unless first and
// below it unless last.
class TopicTrail : public QWidget {
    Q_OBJECT
public:
    TopicTrail(qreal width, bool isFirst, bool isLast, QWidget *node, QWidget *parent = nullptr);
    void setEnds(bool isFirst, bool isLast);
    [[nodiscard]] bool isFirst() const { return m_first; }
    [[nodiscard]] bool isLast() const { return m_last; }
    [[nodiscard]] int paintCount() const { return m_paints; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_first;
    bool m_last;
    int m_paints = 0;
};

struct ListItemTileInput {
    StudyCycleTopic topic;
    QColor groupColor{0xFF8B45A3};
    bool busy = false;
    std::function<void(bool ticked)> onToggle{};
    std::function<void(TopicAction)> onMenu{};
};

class ListItemTile : public QWidget {
    Q_OBJECT
public:
    ListItemTile(const Responsive &r, ListItemTileInput input, QWidget *parent = nullptr);

    [[nodiscard]] const ListItemTileInput &input() const { return m_input; }
    [[nodiscard]] QList<TopicMenuRow> menuRows() const;
    [[nodiscard]] QMenu *makeMenu(QWidget *parent);
    void setBusy(bool busy);
    void setActions(std::function<void(bool)> onToggle, std::function<void(TopicAction)> onMenu);
    [[nodiscard]] QWidget *checkBox() const { return m_check; }
    [[nodiscard]] QSize sizeHint() const override;

private:
    ListItemTileInput m_input;
    QWidget *m_check = nullptr;
};

} // namespace kelvra
