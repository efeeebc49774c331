#pragma once
// A collapsible section of the planning sheets: a header with an optional leading
// widget, a title, a grey subtitle and a grey chevron, and a body shown only while
// expanded. A press on the header toggles it; the owner may set the subtitle at any time.
// No divider lines. The header is announced as a button named by the title.
//
//   [◆] Ajustar peso e dificuldade            ˅
//       Agora: peso 6, dificuldade 6
//   body…

#include <QWidget>

class QLabel;

namespace kelvra {

class PlanningSectionHeader;

class PlanningSection : public QWidget {
    Q_OBJECT
public:
    PlanningSection(const QString &title, QWidget *body, bool expanded, QWidget *leading = nullptr, QWidget *parent = nullptr);

    void setSubtitle(const QString &subtitle);
    void setExpanded(bool expanded);
    [[nodiscard]] bool isExpanded() const { return m_expanded; }
    [[nodiscard]] QString subtitle() const;
    [[nodiscard]] QWidget *header() const;
    [[nodiscard]] QWidget *body() const { return m_body; }

private:
    PlanningSectionHeader *m_header = nullptr;
    QLabel *m_subtitle = nullptr;
    QWidget *m_body = nullptr;
    bool m_expanded = false;
};

} // namespace kelvra
