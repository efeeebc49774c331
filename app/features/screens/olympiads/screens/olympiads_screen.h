#pragma once
// The page at "/olimpiadas": the catalogue as cards, narrowed by a search field and a row
// of area chips, in a centred column; two columns from 600 px. Cards are made only as
// they scroll into view. The page sits inside AuthPromoOverlay, so visitors get the
// sign-in pill and promotion.

#include <QPointer>
#include <QStringList>
#include <memory>
#include <QWidget>

class QLineEdit;
class QStackedWidget;

namespace kelvra {

class AuthPromoOverlay;
class OlympiadAreaChip;
class OlympiadCountPill;
class OlympiadListController;
class OlympiadRowsSource;
class OlympiadSquareButton;

namespace ui {
class HorizontalScrollRow;
class VirtualList;
} // namespace ui

class OlympiadsScreen : public QWidget {
    Q_OBJECT
public:
    static constexpr int kGridWidth = 600;
    static constexpr int kWideWidth = 1024;

    explicit OlympiadsScreen(QWidget *parent = nullptr);
    // signedIn fixed by the caller (tests); the default reads the session.
    OlympiadsScreen(bool signedIn, QWidget *parent);
    ~OlympiadsScreen() override;

    [[nodiscard]] OlympiadListController *controller() const { return m_ctrl; }
    [[nodiscard]] AuthPromoOverlay *overlay() const { return m_overlay; }
    [[nodiscard]] QLineEdit *searchField() const { return m_search; }
    [[nodiscard]] ui::VirtualList *list() const { return m_list; }
    [[nodiscard]] QList<OlympiadAreaChip *> chips() const;
    [[nodiscard]] ui::HorizontalScrollRow *chipRow() const { return m_chipRow; }
    [[nodiscard]] OlympiadCountPill *countPill() const { return m_count; }
    [[nodiscard]] OlympiadSquareButton *backButton() const { return m_back; }
    [[nodiscard]] OlympiadSquareButton *refreshButton() const { return m_refresh; }
    // "loading", "error", "list" or "empty".
    [[nodiscard]] QString bodyState() const;
    [[nodiscard]] bool isGrid() const { return m_grid; }

protected:
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QWidget *buildScaffold();
    void onChanged();
    void onFilterChanged();
    void rebuildChips();
    void refreshChipSelection();
    void showBody();
    void relayout();
    void openOlympiad(const QString &slug);

    OlympiadListController *m_ctrl;
    AuthPromoOverlay *m_overlay = nullptr;
    QWidget *m_column = nullptr;
    OlympiadSquareButton *m_back = nullptr;
    OlympiadSquareButton *m_refresh = nullptr;
    QWidget *m_eyebrow = nullptr;
    QWidget *m_title = nullptr;
    QWidget *m_subtitle = nullptr;
    QObject *m_titles = nullptr;
    int m_titlesWide = -1;
    OlympiadCountPill *m_count = nullptr;
    QLineEdit *m_search = nullptr;
    ui::HorizontalScrollRow *m_chipRow = nullptr;
    QStackedWidget *m_body = nullptr;
    QWidget *m_skeletons = nullptr;
    QWidget *m_error = nullptr;
    QWidget *m_empty = nullptr;
    ui::VirtualList *m_list = nullptr;
    std::unique_ptr<OlympiadRowsSource> m_rows;
    QStringList m_chipAreas;
    bool m_grid = false;
    bool m_wide = false;
    int m_skeletonMode = -1;
    int m_chipInset = 0;
};

} // namespace kelvra
