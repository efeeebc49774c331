#pragma once
// The frame of a history tab that follows a controller: it shows the loading page, the
// error page, the empty page or the loaded layout (phone or desktop by the window's
// width), builds again only when what it shows changes (so a tab switch or a
// notification that changes nothing keeps the scroll and the finished entrances, and a
// width that crosses kDesktopFrom lays the page out anew), asks for the data once after
// its first frame, and lays loaded content in a scroll that always bounces and refreshes
// when pulled (forced, held until the load ends).

#include "platform/ui/pull_to_refresh.h"

#include <QCoroTask>
#include <QPointer>
#include <QScrollArea>
#include <QString>
#include <QWidget>
#include <optional>

class QVBoxLayout;

namespace kelvra {

class HistoryStateTab : public QWidget {
    Q_OBJECT
public:
    enum class Shows { loading, error, mobile, desktop, empty };
    static constexpr int kDesktopFrom = 1024;
    static constexpr int kContentMax = 1240;
    static inline const QString kUnknownError = QStringLiteral("Erro desconhecido.");

    [[nodiscard]] Shows shows() const { return m_shows; }
    [[nodiscard]] QWidget *body() const { return m_body; }
    // The loaded layout's scroll area and its pull-to-refresh; none otherwise.
    [[nodiscard]] QScrollArea *scroll() const { return m_scroll; }
    [[nodiscard]] ui::PullToRefresh *pull() const { return m_pull; }
    // How many times the body was built (a tab switch must not add one).
    [[nodiscard]] int builds() const { return m_builds; }
    [[nodiscard]] bool asked() const { return m_asked; }

protected:
    // What a tab does before its first show, when its window's width is not known yet:
    // build nothing, stand on the loading page, or follow the controller already.
    enum class BeforeShow { nothing, loading, follows };
    struct Rules {
        BeforeShow beforeShow = BeforeShow::nothing;
        // The body's stretch in the column (a tab with a bar above gives it all the room).
        int bodyStretch = 1;
    };

    explicit HistoryStateTab(Rules rules, QWidget *parent = nullptr);

    // What the controller's state asks to show now.
    [[nodiscard]] virtual Shows wanted() const = 0;
    // The page for a state (the loaded ones lay their content through scrolled()).
    [[nodiscard]] virtual QWidget *buildError() = 0;
    [[nodiscard]] virtual QWidget *buildEmpty();
    [[nodiscard]] virtual QWidget *buildLoaded(bool desktop) = 0;
    // Forgets what the last loaded layout kept (its columns and blocks).
    virtual void clearLoaded() {}
    // The first load, after the first frame; the forced one, awaited by the pull.
    virtual void firstLoad() = 0;
    [[nodiscard]] virtual QCoro::Task<> forcedLoad() = 0;

    // Called on every controller change (and once by each tab's constructor).
    void onChanged();
    // Empty without data; else the phone or the desktop form for the window's width.
    [[nodiscard]] Shows formFor(bool hasData) const;
    [[nodiscard]] double windowWidth() const;
    // Where the body goes (under anything the tab keeps above it).
    [[nodiscard]] QVBoxLayout *column() const { return m_column; }
    // Wraps loaded content in the pullable scroll.
    [[nodiscard]] QWidget *scrolled(QWidget *content);
    // The inner column centred in a row, at most kContentMax wide, with pad around.
    [[nodiscard]] static QWidget *centred(QWidget *inner, int pad);

    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild(Shows shows);

    Rules m_rules;
    QVBoxLayout *m_column;
    Shows m_shows = Shows::loading;
    std::optional<Shows> m_built;
    bool m_asked = false;
    bool m_everShown = false;
    int m_builds = 0;
    QPointer<QWidget> m_body;
    QPointer<QScrollArea> m_scroll;
    QPointer<ui::PullToRefresh> m_pull;
};

} // namespace kelvra
