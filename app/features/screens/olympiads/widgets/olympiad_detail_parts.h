#pragma once
// The olympiad page's pieces, shared by its two layouts:
// - OlympiadDetailActions: what the page's controls ask for (back, the official site, the
//   web application, a description link, the whole list).
// - OlympiadAreaPill: the area in its colour on a 12 % tint with a 30 % border.
// - OlympiadNotice: the independence notice, one grey paragraph with the links "Kelvra"
//   and, when the olympiad has a site, "site oficial".
// - OlympiadDescription: the description's Markdown in the page's own style (selectable;
//   tables in equal columns); links go to the actions.
// - OlympiadOutlinedButton: the full-width outlined site button.
// - olympiadDescriptionStyle: that style for an area colour, a width class and a scale.

#include "core/models/olympiad.h"
#include "platform/text/markdown_style.h"

#include <QColor>
#include <QWidget>
#include <functional>

namespace kelvra {

class MarkdownView;

struct OlympiadDetailActions {
    std::function<void()> back;
    std::function<void()> openSite;
    std::function<void()> openWeb;
    std::function<void(const QString &target)> openLink;
    std::function<void()> showAll;
};

[[nodiscard]] MarkdownStyle olympiadDescriptionStyle(const QColor &area, bool wide, double scale);
// The notice's Markdown, with the two link targets below.
[[nodiscard]] QString olympiadNoticeMarkdown(const Olympiad &olympiad);
inline constexpr char kNoticeWebTarget[] = "kelvra-notice:web";
inline constexpr char kNoticeSiteTarget[] = "kelvra-notice:site";

class OlympiadAreaPill : public QWidget {
    Q_OBJECT
public:
    OlympiadAreaPill(QString area, QColor color, double textSize = 12, QWidget *parent = nullptr);
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] const QString &area() const { return m_area; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_area;
    QColor m_color;
    double m_size;
};

class OlympiadNotice : public QWidget {
    Q_OBJECT
public:
    OlympiadNotice(const Olympiad &olympiad, const OlympiadDetailActions &actions, QWidget *parent = nullptr);
    [[nodiscard]] MarkdownView *view() const { return m_view; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MarkdownView *m_view;
};

class OlympiadDescription : public QWidget {
    Q_OBJECT
public:
    OlympiadDescription(const QString &markdown, const QColor &area, bool wide, double scale,
                        std::function<void(const QString &)> onLink, QWidget *parent = nullptr);
    [[nodiscard]] MarkdownView *view() const { return m_view; }

private:
    MarkdownView *m_view;
};

class OlympiadOutlinedButton : public QWidget {
    Q_OBJECT
public:
    OlympiadOutlinedButton(const QString &label, std::function<void()> onTap, QWidget *parent = nullptr);
    [[nodiscard]] const QString &label() const { return m_label; }
    void click();

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_label;
    std::function<void()> m_onTap;
    bool m_hovered = false;
};

} // namespace kelvra
