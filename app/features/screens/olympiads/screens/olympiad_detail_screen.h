#pragma once
// The page at "/olimpiadas/:slug": one olympiad with its independence notice, its Markdown
// description and the links to its official site; the mobile layout below 1024 px (a
// header that collapses from 210 to 56 over a slower hero) and the desktop layout from
// 1024 (top bar, hero with the watermark, the sidebar). Every back goes back when the
// router can, else to "/olimpiadas". Inside AuthPromoOverlay like the list.

#include "features/screens/olympiads/widgets/olympiad_detail_parts.h"

#include <QPointer>
#include <QWidget>

class QStackedWidget;

namespace kelvra {

class AuthPromoOverlay;
class OlympiadDetailController;

class OlympiadDetailScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDesktopWidth = 1024;
    static constexpr int kHeaderMax = 210;
    static constexpr int kHeaderMin = 56;

    explicit OlympiadDetailScreen(QString slug, QWidget *parent = nullptr);
    OlympiadDetailScreen(QString slug, bool signedIn, QWidget *parent);

    [[nodiscard]] OlympiadDetailController *controller() const { return m_ctrl; }
    [[nodiscard]] AuthPromoOverlay *overlay() const { return m_overlay; }
    [[nodiscard]] const QString &slug() const;
    // "loading", "error", "mobile" or "desktop".
    [[nodiscard]] QString state() const;
    [[nodiscard]] const OlympiadDetailActions &actions() const { return m_actions; }
    [[nodiscard]] QWidget *content() const { return m_content; }

    // Where a link of the page goes: the official site, the web application or a
    // description target; what the web-link rule refuses is dropped.
    void handleBack();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildActions();
    void onChanged();
    void rebuildContent();
    QWidget *buildError();

    OlympiadDetailController *m_ctrl;
    AuthPromoOverlay *m_overlay = nullptr;
    QStackedWidget *m_stack = nullptr;
    QWidget *m_loading = nullptr;
    QWidget *m_error = nullptr;
    QPointer<QWidget> m_content;
    OlympiadDetailActions m_actions;
    int m_contentDesktop = -1;
};

} // namespace kelvra
